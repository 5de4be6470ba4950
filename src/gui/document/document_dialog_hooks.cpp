/*
 * Fills the document's command hooks with functions that open the actual dialogs. Several lambdas
 * only turn the document into its song, since those dialogs take a CSong. The export settings and
 * unused band style prompts are handed over through setters instead of the hook table. The song
 * edit and band style option hooks are installed from here too, so one call connects them all.
 */
#include "gui/document/document_dialog_hooks.h"

#include "gui/controls/shared_dialogs.h"
#include "gui/document/CAddProgressionStyleDlg.h"
#include "gui/document/CCreateChordsDlg.h"
#include "gui/document/CLoadBandStyleOptionsDlg.h"
#include "gui/document/CMidiExportSettingsDlg.h"
#include "gui/document/CMidiToStyleDlg.h"
#include "gui/document/CRemoveUnusedBandStylesDlg.h"
#include "gui/document/CUndoHistoryDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "gui/document/song_edit_dialog_hooks.h"
#include "core/fileio/CMidiExportSettingsForm.h"
#include "core/fileio/riff_export_command.h"
#include "core/fileio/song_files.h"

void install_document_dialog_hooks() {
    DOC_COMMAND_HOOKS& h = g_doc_command_hooks;
    h.undo_history = [](CVorbelDoc* doc, bool redo, int& picked) {
        return run_undo_history_dialog(doc->song(), redo, picked);
    };
    // The call inside names the free function, not the hook being set, so it does not call itself.
    h.enter_clocks = [](unsigned initial, const std::string& title, const std::string& prompt, int help_id) {
        return enter_clocks(initial, title, prompt, help_id);
    };
    h.add_progression_style = [](CVorbelDoc* doc, std::string& position, std::string& preset) {
        return run_add_progression_style_dialog(doc->song(), position, preset);
    };
    h.create_chords = [](CVorbelDoc* doc, CREATE_CHORDS_SETTINGS& settings) {
        return run_create_chords_dialog(doc->song(), settings);
    };
    h.midi_to_style = &run_midi_to_style_dialog;
    set_midi_export_settings_hook([](CSong& song) {
        // The shared settings are prepared for this song before the dialog opens on them.
        prepare_midi_export_settings(song);
        return run_midi_export_settings_dialog(g_midi_export_settings, &song);
    });
    // Riff export edits the settings its caller passes in, and has no song to give, hence the
    // null.
    set_riff_export_settings_hook(
        [](MIDI_EXPORT_SETTINGS& settings) { return run_midi_export_settings_dialog(settings, nullptr); });
    set_unused_band_styles_prompt(&prompt_remove_unused_band_styles);
    install_song_edit_dialog_hooks();
    install_band_style_options_dialog_hook();
}
