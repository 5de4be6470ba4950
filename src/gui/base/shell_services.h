#pragma once
// What the song windows and dialogs ask of the main window and the application. The
// shell puts its implementation in at start-up; until then (and in programs without
// the shell) every request does nothing and every question answers "none".
#include <wx/defs.h>
#include <wx/aui/tabmdi.h>   // needs wxUSE_AUI from wx/defs.h first

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CVorbelDoc;
class wxDocManager;
class wxDocTemplate;
class wxMenu;
class wxMenuBar;
class wxView;
struct DOCUMENT_HINT;

// The kinds of song window whose document template a window may ask for.
enum class SONG_VIEW_KIND { tracks, measures, event_list, style_builder };

class CShellServices {
public:
    virtual ~CShellServices() = default;

    // --- the main window
    // Null before the main window is made and after it closed.
    virtual wxAuiMDIParentFrame* main_frame() const { return nullptr; }
    // Runs the action once the main window has its place and size on the desktop (a
    // start's maximise may still be on its way).
    virtual void when_main_window_placed(std::function<void()> action) { action(); }
    virtual void update_title() {}
    // Every song window calls this when it is activated or deactivated.
    virtual void song_frame_activated(bool) {}
    // The status bar's first pane shows text (empty: the pane's own text again).
    virtual void show_pane_text(const std::string&) {}
    // Ctrl+P is Print's in a measures window and the piano roll's everywhere else.
    virtual void give_ctrl_p_to_print(wxMenuBar*, bool) {}
    // Pop-ups of the menu bar's menus that windows show on their own (the caller owns them).
    virtual wxMenu* make_styles_menu() { return nullptr; }
    virtual wxMenu* make_progression_menu() { return nullptr; }
    virtual wxMenu* make_drum_fill_menu() { return nullptr; }
    virtual wxMenu* make_tracks_menu() { return nullptr; }
    virtual wxMenu* make_select_menu() { return nullptr; }

    // --- the transport bar
    virtual void transport_refresh_all() {}
    virtual void transport_follow_hint(CVorbelDoc&, int, const DOCUMENT_HINT*, std::uint32_t) {}
    // A waiting dialog (MIDI input or MIDI Time Code) is up.
    virtual bool transport_wait_dialog_up() const { return false; }

    // --- the application
    virtual wxDocManager* doc_manager() const { return nullptr; }
    virtual wxDocTemplate* view_template(SONG_VIEW_KIND) const { return nullptr; }
    // Brings the song's window of the template forward, or opens one; null when none could be made.
    virtual wxView* open_song_view(CVorbelDoc*, wxDocTemplate*) { return nullptr; }
    // Queues Tile Tracks and Measures with the tracks height it was last given, unasked,
    // once the main window has its place and size.
    virtual void queue_tile_without_asking() {}
    virtual CVorbelDoc* active_document() const { return nullptr; }
    // Opens a file (a song or a Standard MIDI File) as a new song, as File > Open does;
    // null when it could not be opened (the user has been told).
    virtual CVorbelDoc* open_song_file(const std::string&) { return nullptr; }
    // Before a window starts the Style Builder on a song whose Style Builder is open: asks
    // whether to close that one; true when it was closed (the caller starts again once it
    // has gone), false when none is open or the user keeps it.
    virtual bool close_style_builder_in_use(CVorbelDoc*) { return false; }
    virtual void collect_open_documents(std::vector<CVorbelDoc*>&) const {}
    // A song is going away: the shell forgets it as the last active one. False when
    // there is no application.
    virtual bool forget_document(CVorbelDoc*) { return false; }
    virtual void play_active_song() {}
    virtual void rewind_active_song() {}
    virtual void rewind_and_play_active_song() {}
    virtual void stop_playback() {}
    virtual int compose_active_song() { return 0; }
    // Opens the song's style editor (or brings it forward) with the style item selected (0: as it was).
    // With after_song_change the item is selected once the editor has taken in the song
    // change its caller announces next (a new editor would otherwise select the song).
    virtual void open_style_editor(CVorbelDoc*, std::uint32_t /*style_item_id*/, bool /*after_song_change*/) {}
    virtual bool scroll_views_during_playback() const { return false; }
    // Whether MIDI input starts playback (the waiting dialog turns it off while it starts the song).
    virtual int& start_playback_on_midi_input();
};

// The services in force: the shell's, else the empty ones.
CShellServices& shell_services();
// The shell's implementation (null puts the empty one back); the caller keeps it alive.
void set_shell_services(CShellServices* services);
