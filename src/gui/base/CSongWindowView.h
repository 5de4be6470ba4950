#pragma once
// A song window in an AUI child frame of the main window: the frame, its engine
// handle and its activation. This class itself only shows the song's name (the views
// not built yet); the tracks view derives from it and fills the frame with its grid.
#include "core/platform/platform_post.h"

#include <wx/docview.h>
#include <wx/aui/tabmdi.h>
#include <wx/weakref.h>

#include <cstdint>
#include <string>

class CEventList;
class CSong;
class CSongTrack;
class wxStaticText;

using CSongChildFrameBase = wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>;

// A song window's frame. AUI makes it a plain child window inside its notebook, so it
// must not run the top-level window's realize step, which takes the frame's widget for
// a GTK window (a GLib warning and a Gtk-CRITICAL per window). Construct it empty and
// then Create it, so that creation already calls the override.
//
// Each window has one owner of its keys: the control the user pressed or reached by Tab
// or a shortcut, when it takes keys; else the frame itself, which answers no editing key
// (wxWindow::FindFocus() is then the frame). AUI gives the frame the focus whenever it
// selects its page: the focus goes on to the owner the window had.
class CSongChildFrame : public CSongChildFrameBase {
public:
    CSongChildFrame();
    ~CSongChildFrame() override;
    void GTKHandleRealized() override;
    void SetFocus() override;
    // The window inside that takes the keys when the frame is given the focus: the frame
    // itself when it owns them, or when the control that had them is out of view.
    wxWindow* focus_target() const;
    // A mouse button pressed on `clicked` at `at` (screen coordinates), before the window
    // pressed handles it. A press anywhere in a song window (its scroll bars, tool bars and
    // greyed controls too) brings it forward. The keys go to the control pressed when it
    // takes keys; after a press on anything else (background, label, sash, scroll bar,
    // an empty tab strip, a greyed control, a tool bar) the window itself owns them. A
    // press on the main window's own bars (tool bar, transport bar) leaves the keys with
    // the active song window itself. `button`: wxMOUSE_BTN_LEFT, _MIDDLE or _RIGHT.
    static void on_press(wxWindow* clicked, const wxPoint& at, bool on_scroll_bar = false, int button = 1);
    // A left press that no window handled, as the application is given it last: wx would
    // give the window pressed the focus (a panel passes it on to its first control, a
    // field that selects its text); where the press leaves the keys with a window itself,
    // it counts as handled instead.
    static void on_unhandled_left_down(wxMouseEvent& event);
    // Tab (Shift+Tab: `backward`) typed in `focus`. The toolkit's own Tab stops on the
    // frame itself, which takes no key, and goes on into the main window's other
    // windows: inside a song window it goes round the window's controls (and its tree or
    // list) in order instead. False where the window keeps Tab (a grid, the chord sheet)
    // or lies in no song window.
    static bool on_tab_key(wxWindow* focus, bool backward);
    // A window took the keys (`now`: a key came to it): a song window around it
    // remembers it as the window that takes them when the frame comes forward again,
    // and comes forward itself (with `now` before the key is handled).
    static void on_focus(wxWindow* focused, bool now = false);
    bool is_active() const;
    // The frame itself takes the keys from the control that had them.
    void take_keys_itself();
    // After a scroll inside: keys on a control now out of view go to the frame itself.
    void drop_hidden_keys();
    // The main window in front with the keys on no window (the control that had them
    // was destroyed): the active song window itself takes them, else the toolkit gives
    // every key to the menu bar's accelerators, past the rule of who owns the keys.
    static void hold_lost_keys(wxAuiMDIParentFrame* main_frame);
    // Scrolls the frame's tab into view on its tab strip (a new song's tab lands at the
    // strip's end, past its right edge once many windows are open), and those of its
    // song's windows in front of the other strips.
    void show_tab();

private:
    // The song window a press leaves the keys with, and their owner there (`keys`); null
    // where the press decides nothing.
    static CSongChildFrame* pressed(wxWindow* clicked, const wxPoint& at, bool on_scroll_bar, wxWindow*& keys);
    void focus_itself();

    wxWeakRef<wxWindow> m_last_focus;   // the frame itself: it owns the keys
    bool m_guarded = false;             // the toolkit's arrow keys move no keys in the window
};

// The window of a page that takes the keys the page is given: its first control, else
// the page itself.
wxWindow* page_key_window(wxWindow* page);

class CSongWindowView : public wxView {
public:
    CSongWindowView() = default;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool delete_window) override;
    void OnActivateView(bool activate, wxView* activated, wxView* deactivated) override;
    void OnChangeFilename() override;

    // Gives the window's keyboard window the focus unless the focus is inside it already.
    void take_keyboard();

    // The handle through which the engine posts to this window.
    plat::WindowHandle engine_window() const { return m_engine_window; }
    // The frame's title; the song's name unless the kind of window has its own pattern.
    virtual std::string frame_title() const;
    // The track events the window edits (event list and piano roll windows), else null.
    virtual const CEventList* shown_event_list() const { return nullptr; }
    // The window that takes the keys when this one comes forward (its grid, sheet, tree);
    // null: the first control inside that takes the focus.
    virtual wxWindow* keyboard_window() const { return nullptr; }

protected:
    // The frame the window lives in, not yet created; a kind of window with a frame
    // class of its own makes that one.
    virtual CSongChildFrame* new_frame() const { return new CSongChildFrame; }
    // Fills the new frame (before it is laid out and shown).
    virtual void create_content(wxWindow* frame);
    // Follows the song track whose list the window shows (nothing for other lists).
    void follow_track_of(const CSong& song, const CEventList* list);
    // After a change of the whole song. Undo and redo put tracks back slot by slot, so
    // the record whose list the window holds may now carry another track: the followed
    // track when its events now lie in another record (the window takes that list),
    // else null. When the track is gone the frame closes after the hint round, the user
    // is told ("event list", "piano roll"), and `gone` is set.
    CSongTrack* moved_track(const CSong& song, const CEventList* shown, const char* window_name, bool& gone);

private:
    wxStaticText* m_label = nullptr;
    std::uint32_t m_track_id = 0;   // the followed song track; 0: none
    plat::WindowHandle m_engine_window = 0;

    wxDECLARE_DYNAMIC_CLASS(CSongWindowView);
};
