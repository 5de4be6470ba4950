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
// AUI gives the frame itself the focus whenever it selects its page (a click into the
// window, a command that brings it forward), where no key is handled: the focus goes on
// to the window inside that had it last, else to the view's keyboard window.
class CSongChildFrame : public CSongChildFrameBase {
public:
    CSongChildFrame();
    ~CSongChildFrame() override;
    void GTKHandleRealized() override;
    void SetFocus() override;
    // The window inside that takes the keys when the frame is given the focus.
    wxWindow* focus_target() const;
    // A mouse button pressed on `clicked` at `at` (screen coordinates). A press anywhere
    // into a song window that is not the active one (its background, a caption) brings it
    // forward, as a press on a control in it does. Where the keys go: to the control
    // pressed when it takes keys; on a page where nothing pressed takes keys (its
    // background, its tab bar, a label, a picture), to the page (page_key_window) unless
    // they are on it already; elsewhere (a tool bar) they stay, or, into a window not
    // active, go to the window that had them last there, else its keyboard window. So the
    // tree beside a page takes them only when it is pressed or reached by a key.
    static void on_press(wxWindow* clicked, const wxPoint& at);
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
    // Scrolls the frame's tab into view on its tab strip (a new song's tab lands at the
    // strip's end, past its right edge once many windows are open).
    void show_tab();

private:
    wxWeakRef<wxWindow> m_last_focus;
};

// The window of a page that takes the keys the page is given: its control nearest `at`
// (screen coordinates; wxDefaultPosition: its first control), else the page itself.
wxWindow* page_key_window(wxWindow* page, const wxPoint& at = wxDefaultPosition);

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
