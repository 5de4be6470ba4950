/*
 * Converts between a value, the knob's place in the slider and the pointer. One value is one pixel
 * of travel, and vertical sliders run upside down, with 127 at the top. The knob is placed by its
 * corner but pointed at by its centre, so half its size is added or taken away between the two.
 */
#include "core/base/popup_slider_math.h"

#include <algorithm>

namespace {

// The knob's fixed place across the travel, and the margin to its travel's ends.
constexpr int VERTICAL_KNOB_X = 14;
constexpr int HORIZONTAL_KNOB_Y = 31;
constexpr int TRAVEL_MARGIN = 2;
constexpr int EDGE_GAP = 10;

// A maximum below the minimum gives a travel of 0 and not a negative one.
int travel_length(const POPUP_SLIDER_LAYOUT& layout) {
    const int min = clamp_midi_value(layout.min);
    return std::max(clamp_midi_value(layout.max), min) - min;
}

// Moves [start, start + size) inside [area_start, area_end), EDGE_GAP from the edge it crossed.
int keep_inside(int start, int size, int area_start, int area_end) {
    if (start < area_start) start = area_start + EDGE_GAP;
    else if (start + size > area_end) start = area_end - size - EDGE_GAP;
    // A slider larger than the area keeps its start visible and runs over the far end.
    return std::max(start, area_start);
}

}  // namespace

int clamp_midi_value(int value) { return std::clamp(value, 0, 127); }

int POPUP_SLIDER_LAYOUT::travel_start() const {
    return (vertical ? knob_height : knob_width) / 2 + TRAVEL_MARGIN;
}

int POPUP_SLIDER_LAYOUT::travel_end() const { return travel_start() + travel_length(*this); }

POINT popup_slider_knob(const POPUP_SLIDER_LAYOUT& layout, int value) {
    value = clamp_midi_value(value);
    if (layout.vertical) return POINT{VERTICAL_KNOB_X, 127 - value + TRAVEL_MARGIN};
    return POINT{value + TRAVEL_MARGIN, HORIZONTAL_KNOB_Y};
}

RECT popup_slider_rect(const POPUP_SLIDER_LAYOUT& layout, int x, int y, int initial_value, const RECT& area) {
    const POINT knob = popup_slider_knob(layout, initial_value);
    // The knob's centre lands on the pointer.
    int left = x - layout.knob_width / 2 - knob.x;
    // With a knob 20 high and value 127, the knob is at 2, so the top lands 12 above the pointer.
    int top = y - layout.knob_height / 2 - knob.y;
    left = keep_inside(left, layout.background_width, area.left, area.right);
    top = keep_inside(top, layout.background_height, area.top, area.bottom);
    return RECT{left, top, left + layout.background_width, top + layout.background_height};
}

int popup_slider_value_at(const POPUP_SLIDER_LAYOUT& layout, int x, int y, int initial_value) {
    const int along = layout.vertical ? y : x;
    const int across = layout.vertical ? x : y;
    const int across_size = layout.vertical ? layout.background_width : layout.background_height;
    if (across < 0 || across >= across_size) return clamp_midi_value(initial_value);
    const int at = std::clamp(along, layout.travel_start(), layout.travel_end());
    // Undoes popup_slider_knob for the knob's centre: with a knob 20 high, 12 gives 127 and 139
    // gives 0.
    if (layout.vertical) return clamp_midi_value(127 - at + layout.knob_height / 2 + TRAVEL_MARGIN);
    return clamp_midi_value(at - TRAVEL_MARGIN - layout.knob_width / 2);
}

std::string popup_slider_text(int value, int display_offset, bool pan_display) {
    if (!pan_display) return std::to_string(value + display_offset);
    if (value == 64) return "CENTER";
    // 64 is the centre, so the left side reaches L64 at 0 and the right only R63 at 127.
    return value < 64 ? "L" + std::to_string(64 - value) : "R" + std::to_string(value - 64);
}
