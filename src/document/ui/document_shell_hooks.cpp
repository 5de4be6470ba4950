/*
 * Fills the shell's hook table with the document side's functions, so that the shell can drive
 * songs, presets, voicing tables and layouts through the table. Nothing is loaded at installation:
 * each lambda does its work when the shell calls it, and reads the folders and settings as they
 * are then. Install this before the shell calls the hooks.
 */
#include "document/ui/document_shell_hooks.h"

#include "base/CIniFileException.h"
#include "base/data_folders.h"
#include "base/message_boxes.h"
#include "base/settings_values.h"
#include "app/ui/command_ids.h"
#include "app/ui/shell_hooks.h"
#include "app/ui/shell_startup.h"
#include "document/CGridLayouts.h"
#include "document/CHarmonyPresets.h"
#include "document/CTrackLayouts.h"
#include "document/ui/CVorbelDoc.h"
#include "fileio/style_files.h"
#include "styles/voicing_tables.h"

void install_document_shell_hooks() {
    install_document_song_hooks();
    // The Space and W keys and the tool bar reach the active song's transport.
    g_shell_hooks.play_song = [](CVorbelDoc* doc) { doc->on_play(); };
    g_shell_hooks.rewind_song = [](CVorbelDoc* doc) { doc->run_command(cmd::REWIND); };
    g_shell_hooks.rewind_and_play_song = [](CVorbelDoc* doc) { doc->run_command(cmd::REWIND_AND_PLAY); };
    // The constant 1 tells the caller that a compose command was passed on; it is no result from
    // on_compose().
    g_shell_hooks.compose_song = [](CVorbelDoc* doc) {
        doc->on_compose();
        return 1;
    };
    g_shell_hooks.load_harmony_presets = [] {
        // The folder is set at call time, before the load that reads from it, since
        // g_config_folder may not be filled when the hooks are installed.
        g_harmony_presets.set_folder(g_config_folder);
        g_harmony_presets.load();
    };
    g_shell_hooks.save_harmony_presets = [] {
        // The exception stops here: the user sees the path that failed and the caller gets false,
        // so that it can go on with its other saves.
        try {
            g_harmony_presets.save();
            return true;
        } catch (const CIniFileException&) {
            warning_box("Unable to save " + g_harmony_presets.path() + ".");
            return false;
        }
    };
    g_shell_hooks.load_default_voicing_table = [] {
        // A failure is reported and the table keeps what it held; start-up goes on.
        std::string folder = g_settings_values.voicing_table_path;
        // Makes a stored path usable with forward slashes: "Tables\Main" becomes "Tables/Main",
        // then "Tables/Main/Default.vt". An empty setting gets no slash, which would otherwise
        // point at the root folder.
        for (char& c : folder)
            if (c == '\\') c = '/';
        if (!folder.empty() && folder.back() != '/') folder += '/';
        if (const int code = load_default_voicing_table(folder + "Default.vt")) set_app_error_code(code, true);
    };
    g_shell_hooks.free_default_voicing_table = [] {
        // Empties the voicings of each bank but leaves the banks themselves in place.
        for (VOICING_BANK& bank : g_default_voicing_table.banks) bank.voicings.clear();
    };
    g_shell_hooks.read_layouts = [] {
        // Both layout files come from the config folder; a failed read of the event list layouts
        // is shown here and does not stop the caller.
        g_track_layouts.set_folder(g_config_folder);
        g_track_layouts.read();
        g_event_list_layouts.m_file_path = g_config_folder + CGridLayouts::FILE_NAME;
        if (!g_event_list_layouts.read()) warning_box(g_event_list_layouts.m_error_text);
    };
    g_shell_hooks.write_track_layouts = [] { return g_track_layouts.write(); };
    g_shell_hooks.write_event_list_layouts = [] {
        if (g_event_list_layouts.write()) return true;
        warning_box(g_event_list_layouts.m_error_text);
        return false;
    };
}
