/*
 * Connects the application shell to the documents through g_shell_hooks. Activating a song window
 * directs the engine's messages to it, the transport hooks forward to the document they are given,
 * and the tempo step looks up the active document itself. The remaining hooks load, save and free
 * presets, voicings and layouts. They read the folders when they run and not when they are
 * installed, so the settings must be in place only by then.
 */
#include "gui/document/document_shell_hooks.h"

#include "core/base/CIniFileException.h"
#include "core/base/data_folders.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/app/tempo_keys.h"
#include "core/app/shell_state.h"
#include "gui/base/CSongWindowView.h"
#include "gui/base/command_ids.h"
#include "gui/base/shell_hooks.h"
#include "gui/base/shell_services.h"
#include "core/grid/CGridLayouts.h"
#include "core/document/CHarmonyPresets.h"
#include "core/grid/CTrackLayouts.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/document_dialog_hooks.h"
#include "core/fileio/style_files.h"
#include "core/midi/sequencer_binding.h"
#include "core/song/CSong.h"
#include "core/styles/voicing_tables.h"

namespace {

// The engine's state and LED messages go to the active song's tracks window, and the
// song's instruments are set up on its ports and channels.
void point_engine_at_song(CVorbelDoc* doc) {
    // A dynamic_cast of a null view gives null, so a song without a tracks window skips the
    // notifications. The port and channel settings at the end are sent all the same.
    if (auto* view = dynamic_cast<CSongWindowView*>(doc->find_tracks_view()); view && sequencer_dll_loaded()) {
        const plat::WindowHandle window = view->engine_window();
        seq32_setup_isr_state_change_notification(window, static_cast<uint16_t>(WM_SEQ_ISR_STATE_CHANGE));
        if (!g_settings_values.disable_track_leds)
            seq32_setup_track_led_event_notification(window, static_cast<uint16_t>(WM_SEQ_TRACK_LED_EVENT));
    }
    doc->song().m_tracks.send_settings_once_per_port_channel();
}

// One step of the tempo at the active song's position, handed to the engine. No undo item.
void change_active_tempo(int delta) {
    CVorbelDoc* doc = shell_services().active_document();
    if (!doc) return;
    CSong& song = doc->song();
    TEMPO_STEP step;
    // When no step is made, the function ends before the song is marked modified and before the
    // engine or a view is told.
    if (!step_tempo(song.m_tempo_list, song.get_current_clocks(), delta, step)) return;
    // The engine is given the index of the tempo entry along with its new value.
    if (sequencer_dll_loaded()) seq32_refresh_isr_tempo(step.index, static_cast<uint16_t>(step.tempo));
    doc->set_modified(true);
    doc->send_hint(HINT_TEMPO_CHANGED);
    if (g_shell_hooks.update_transport_bar) g_shell_hooks.update_transport_bar();
}

}  // namespace

void install_document_shell_hooks() {
    install_document_song_hooks();
    install_document_dialog_hooks();
    g_shell_hooks.song_window_activated = &point_engine_at_song;
    g_shell_hooks.change_tempo = &change_active_tempo;
    // The Space and W keys and the tool bar reach the active song's transport.
    g_shell_hooks.play_song = [](CVorbelDoc* doc) { doc->on_play(); };
    // Goes through run_command(), where the transport switch takes it first; play_song calls
    // on_play() directly and so also stops a running engine.
    g_shell_hooks.rewind_song = [](CVorbelDoc* doc) { doc->run_command(cmd::REWIND); };
    g_shell_hooks.rewind_and_play_song = [](CVorbelDoc* doc) { doc->run_command(cmd::REWIND_AND_PLAY); };
    // The result is 1 whatever on_compose() did, so it says nothing about success.
    g_shell_hooks.compose_song = [](CVorbelDoc* doc) {
        doc->on_compose();
        return 1;
    };
    g_shell_hooks.load_harmony_presets = [] {
        // The folder must be set before load(), which takes no path of its own.
        g_harmony_presets.set_folder(g_config_folder);
        g_harmony_presets.load();
    };
    // The exception ends here: the user sees the path and the cause, and the caller learns of the
    // failure from false.
    g_shell_hooks.save_harmony_presets = [] {
        try {
            g_harmony_presets.save();
            return true;
        } catch (const CIniFileException& e) {
            warning_box("Unable to save " + g_harmony_presets.path() + ".\n" + get_file_exception_text(e.m_cause));
            return false;
        }
    };
    g_shell_hooks.load_default_voicing_table = [] {
        // A failure is reported and the table keeps what it held; start-up goes on.
        std::string folder = g_settings_values.voicing_table_path;
        // With a folder of C:\Voicings the path becomes C:/Voicings/Default.vt. An empty folder
        // gets no slash, which would point at the root, and gives plain Default.vt.
        for (char& c : folder)
            if (c == '\\') c = '/';
        if (!folder.empty() && folder.back() != '/') folder += '/';
        // A nonzero code is a failure.
        if (const int code = load_default_voicing_table(folder + "Default.vt")) set_app_error_code(code, true);
    };
    g_shell_hooks.free_default_voicing_table = [] {
        // Empties the voicings of each bank but keeps the banks themselves.
        for (VOICING_BANK& bank : g_default_voicing_table.banks) bank.voicings.clear();
    };
    g_shell_hooks.read_layouts = [] {
        g_track_layouts.set_folder(g_config_folder);
        g_track_layouts.read();
        // This object takes a full file path where the track layouts take a folder, and it reports
        // a failed read through its error text.
        g_event_list_layouts.m_file_path = g_config_folder + CGridLayouts::FILE_NAME;
        if (!g_event_list_layouts.read()) warning_box(g_event_list_layouts.m_error_text);
    };
    // The result is passed on without a message, unlike the event list layouts below, which warn
    // first.
    g_shell_hooks.write_track_layouts = [] { return g_track_layouts.write(); };
    g_shell_hooks.write_event_list_layouts = [] {
        if (g_event_list_layouts.write()) return true;
        warning_box(g_event_list_layouts.m_error_text);
        return false;
    };
}
