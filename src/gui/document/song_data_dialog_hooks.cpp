/*
 * Collects the copy and paste dialog functions in one record and moves it into the song data code.
 */
#include "gui/document/song_data_dialog_hooks.h"

#include "gui/document/CCopySongDataDlg.h"
#include "gui/document/CPasteSongDataDlg.h"
#include "core/fileio/song_data_edit.h"

void install_song_data_dialog_hooks() {
    SONG_DATA_DIALOG_HOOKS hooks;
    hooks.copy_dialog = &run_copy_song_data_dialog;
    hooks.paste_dialog = &run_paste_song_data_dialog;
    set_song_data_dialog_hooks(std::move(hooks));
}
