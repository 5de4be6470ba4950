#pragma once
// The mouse held by one window for one drag: a press on a roll, a lane, a grid, a
// slider, a fader, a splitter or a button, up to its release. Every window of the
// program takes and gives back the mouse through here, and whatever ends a drag gives
// it back: the release of the last button held, the window losing activation (another
// song window or top-level window comes forward, a modal box opens), the window or one
// around it being destroyed. A drag ended by anything but its own release is told so
// with wxEVT_MOUSE_CAPTURE_LOST, which each holder handles by ending its drag.
//
// Why one place: wx keeps a stack of captures and gives the mouse back to the previous
// holder when one releases it. A modal box takes the grab away without taking its holder
// off that stack, so the next drag's release handed the display's pointer grab back to a
// window whose drag was long over: no click worked anywhere, and the window was later
// destroyed while still on the stack. Here at most one window holds the mouse, and none
// once the buttons are up.
#include <source_location>
#include <string>

class wxWindow;

// Takes the mouse for `window` at the press that starts its drag; a capture that another
// window still holds ends first, as lost. Nothing when the window holds it already.
void start_mouse_capture(wxWindow* window, const std::source_location& site = std::source_location::current());
// Gives the mouse back at the end of the window's drag; nothing when it does not hold it.
void end_mouse_capture(wxWindow* window);
// Ends every capture now, each holder told that it lost the mouse.
void end_mouse_captures();
// Starts watching for what ends a drag; once at start-up.
void install_mouse_capture_guard();
// The name of the source file whose code took the mouse last, then forgotten (empty when
// none took it since): for the tests that look for every window that takes it.
std::string take_last_mouse_capture_site();
