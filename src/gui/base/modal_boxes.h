#pragma once
// Modal boxes and popup menus (and popups of our own that run their own loop, such as
// the popup fader) and the windows they belong to. A box or a popup menu
// runs its own event loop on the stack of the code that opened it; the box is a child of
// its owner, and that code often goes on with the owner's objects once the box or menu
// returns. So no window of ours is destroyed while one runs: a close that arrives
// meanwhile (a log-out, a song closed from elsewhere) first dismisses the popup menu (it
// chooses nothing), then ends the boxes, innermost first, each as its Cancel, Escape or
// close box would, and is made once none is left.
#include <functional>

class wxDialog;
class wxWindow;

// Starts keeping track of the modal boxes and popup menus that run; once, at start-up.
void install_modal_box_tracking();

// True while a modal box runs.
bool modal_box_running();
// The innermost modal box that runs, null when none does: it holds the keys, and no key
// reaches a window beneath it.
wxDialog* innermost_modal_box();

// A popup of our own with a loop of its own: while the object lives, a close waits for it
// as for a popup menu, and ends it with `dismiss` (as its release would).
class CTrackedPopup {
public:
    explicit CTrackedPopup(std::function<void()> dismiss);
    ~CTrackedPopup();
    CTrackedPopup(const CTrackedPopup&) = delete;
    CTrackedPopup& operator=(const CTrackedPopup&) = delete;
};

// When no modal box or popup menu runs, false. Otherwise dismisses the popup menu, else
// ends the innermost box, makes `close` once every one has returned and its code has gone
// back to the event loop, and returns true: the caller gives up this attempt. With `window` given, `close` is dropped when
// that window is gone by then.
bool close_after_modal_boxes(std::function<void()> close, wxWindow* window = nullptr);

// Whether the box was ended by a close here (a log-out, its owner closed) rather than
// answered by its user: what it shows as chosen was not chosen. Asked before the box
// object is destroyed.
bool modal_box_ended_by_close(const wxDialog* box);

// For a window destroyed all the same: the running boxes it owns (directly or through
// its children) are taken from it and ended, so that the window does not delete them.
void release_modal_boxes(wxWindow* window);
