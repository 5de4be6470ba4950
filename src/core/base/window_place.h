#pragma once
// Where a dialog or viewer opens: centred over the window that asked for it and wholly
// on the work area of the screen. Screen pixels; the rectangles take in the window
// manager's frame.

struct PLACE_RECT {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PLACE_RECT&) const = default;
};

// The window's rectangle: no larger than the work area, centred over the owner (over the
// work area without one, or with one that lies wholly off it), then moved as little as
// takes it wholly onto the work area.
PLACE_RECT place_over_owner(int width, int height, const PLACE_RECT* owner, const PLACE_RECT& work);
