#pragma once
// Geometry and value mapping of the popup value slider: where it opens so that its
// knob lies under the pointer, which value a pointer position means, where the knob
// is drawn and how the value reads. Values are 0..127 whatever the caller passes.
#include "core/base/win_types.h"

#include <string>

struct POPUP_SLIDER_LAYOUT {
    bool vertical = true;
    int background_width = 0;
    int background_height = 0;
    int knob_width = 0;
    int knob_height = 0;
    int min = 0;
    int max = 127;

    // The travel along y (vertical) or x (horizontal), client coordinates, inclusive.
    int travel_start() const;
    int travel_end() const;
};

// The knob's top-left corner in the slider for a value.
POINT popup_slider_knob(const POPUP_SLIDER_LAYOUT& layout, int value);

// The slider's screen rectangle for a pointer at (x, y) and the value at opening,
// kept inside `area` (the display's work area): an edge past the area moves the
// slider inward to 10 pixels from it, on all four sides.
RECT popup_slider_rect(const POPUP_SLIDER_LAYOUT& layout, int x, int y, int initial_value, const RECT& area);

// The value for a pointer at client (x, y); off the slider sideways gives the value
// at opening.
int popup_slider_value_at(const POPUP_SLIDER_LAYOUT& layout, int x, int y, int initial_value);

// What the slider shows: "L64" .. "CENTER" .. "R63" as a pan position, else the value
// plus the display offset.
std::string popup_slider_text(int value, int display_offset, bool pan_display);

int clamp_midi_value(int value);
