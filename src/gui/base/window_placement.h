#pragma once
// The one place where the program's dialogs and viewers are put on the screen: centred
// over the window that asked for them, wholly on the work area of its screen, and fitted
// to it when larger (core/base/window_place.h).
//
// A window is put where its frame goes with the window manager's edges that the last
// framed window showed, so that it comes up in its place. Where its frame turns out
// otherwise (the first window framed, the desktop's message box made as it shows) or the
// window manager put it elsewhere (the first of its kind came up at the screen's corner),
// it is put where it was asked to go again once it shows with its real frame, and then
// left alone: a window the user has pressed or typed in is never moved under the next
// click.
#include "core/base/window_place.h"

class wxTopLevelWindow;
class wxWindow;

// The window a dialog or viewer opens over: the top-level window of `asker`, else the
// active top-level window, else the program's main window; null when none is shown.
wxTopLevelWindow* asking_window(wxWindow* asker);

// Puts the window over `owner` (its top-level window; see asking_window), before the
// window shows or while it shows.
void place_over_owner(wxTopLevelWindow* window, wxWindow* owner);

// Puts the shown window in front of the others on the screen, the keyboard staying where
// it is (the toolkit's Raise gives the window the keyboard too). A window manager keeps a
// dialog in front of its owner by itself; without one, a window that gives the keyboard
// back to its owner's window (whose top-level window then comes forward) does this.
void raise_keeping_keyboard(wxTopLevelWindow* window);

// True once the window shows where it was put, in its frame: it moves no more by itself,
// but to where a new size of its own goes before the user acts in it.
bool window_placed(const wxTopLevelWindow* window);

// The window's rectangle on the screen with the window manager's frame once it shows;
// before, the rectangle it is given.
PLACE_RECT frame_rect(const wxTopLevelWindow* window);
// The work area of the screen that holds the point (the first screen when none does).
PLACE_RECT work_area_at(int x, int y);
