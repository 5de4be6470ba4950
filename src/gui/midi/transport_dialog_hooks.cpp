/*
 * Fills four entries of the shared g_doc_command_hooks with functions that run the dialogs, then
 * installs the playback hooks of the waiting dialogs. Only clock_source returns its dialog's
 * result, and the punch and loop entry passes on the song, not the document.
 */
#include "gui/midi/transport_dialog_hooks.h"

#include "gui/document/CPunchLoopSettingsDlg.h"
#include "gui/document/CSongInfoDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "gui/midi/CClockSourceDlg.h"
#include "gui/midi/CMetronomeSettingsDlg.h"
#include "gui/midi/waiting_dialogs.h"

void install_transport_dialog_hooks() {
    DOC_COMMAND_HOOKS& h = g_doc_command_hooks;
    h.clock_source = [](CVorbelDoc* doc) { return run_clock_source_dialog(*doc); };
    h.metronome_settings = [](CVorbelDoc* doc) { run_metronome_settings_dialog(*doc); };
    h.punch_loop_recording_settings = [](CVorbelDoc* doc) { run_punch_loop_settings_dialog(doc->song()); };
    h.song_information = [](CVorbelDoc* doc) { run_song_info_dialog(*doc); };
    install_waiting_dialog_hooks();
}
