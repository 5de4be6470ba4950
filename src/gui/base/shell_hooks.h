#pragma once
// What start-up, exit and the application commands call in parts of the program
// that their owners fill in: the harmony presets, the default voicing table, the
// column layouts, the song transport and the dialogs of the device, patch and
// preference windows. An empty hook is skipped (a writer counts as successful).
#include <functional>
#include <string>

class CVorbelDoc;

struct SHELL_HOOKS {
    // Tables loaded at start-up and written at exit.
    std::function<void()> load_harmony_presets;
    std::function<bool()> save_harmony_presets;   // "Harmony Presets.ini"
    std::function<void()> load_default_voicing_table;
    std::function<void()> free_default_voicing_table;
    std::function<void()> read_layouts;            // track and event list layouts
    std::function<bool()> write_track_layouts;
    std::function<bool()> write_event_list_layouts;

    // The song transport on a document.
    std::function<void(CVorbelDoc*)> play_song;
    std::function<void(CVorbelDoc*)> rewind_song;
    std::function<void(CVorbelDoc*)> rewind_and_play_song;
    std::function<int(CVorbelDoc*)> compose_song;

    // The migration dialog of the previous version's files (report: say when there is nothing to do).
    std::function<void(bool report_nothing)> run_migration_dialog;
    // Refreshes the transport bar from the active song.
    std::function<void()> update_transport_bar;
    // Changes the tempo at the song position by delta (+1, +10, -1, -10) through the transport bar.
    std::function<void(int delta)> change_tempo;
    // A song window was activated while the engine is stopped: point the engine's state
    // and LED messages at the song's tracks view and send its track settings.
    std::function<void(CVorbelDoc*)> song_window_activated;
};
extern SHELL_HOOKS g_shell_hooks;
