#pragma once
// The first show of a top-level window with a menu bar.
class wxTopLevelWindow;

// Under a window manager wx realizes a window it is about to show at a 2 x 1 pixel
// allocation and, when the window has a menu bar, GTK lays the menu bar and tool bar out
// once at that width (a Gtk-CRITICAL and a Gtk-WARNING at every start). Given its own
// size as its allocation before the first show, the window is realized at that size.
// Call just before the first Show().
void allocate_before_first_show(wxTopLevelWindow* window);
