#pragma once
// The chord sheet's left-button state without a window: what a press starts (select a
// range, drag measures, chords or a band style change, or preview a chord), the null zone
// that a press must leave to become a drag, and how Shift moves a range's nearer end.
#include <cstdint>

enum MeasuresDragMode : int {
    DRAG_NONE = 0,
    DRAG_SELECT = 1,
    DRAG_MEASURES = 2,
    DRAG_CHORDS = 3,
    DRAG_BAND_STYLE = 4,
    DRAG_PREVIEW = 5,
};

struct MEASURES_PRESS {
    int item_kind = 0;            // the cell item hit (MEASURE_ITEM_KINDS), STAFF when none
    bool has_selection = false;   // the song has a time selection
    bool in_selection = false;    // ... and it holds the pressed clock
    bool shift = false;
    bool on_chord = false;        // a chord lies exactly at the pressed clock
    bool band_style_in_cell = false;
    bool preview_active = false;  // a press on a chord previews it
};

// The mode a press starts (a Shift press always selects).
int press_drag_mode(const MEASURES_PRESS& press);

// The range [from, to) with its nearer end moved to the clock: before the range the far
// end stays, after it the start stays, inside the end strictly nearer moves (the end on a tie).
void extend_drag_to(std::uint32_t& from, std::uint32_t& to, std::uint32_t clock);

// The press point grown by `zone` pixels on every side holds (x, y), edges included.
inline bool in_null_zone(int down_x, int down_y, int zone, int x, int y) {
    return x >= down_x - zone && x <= down_x + zone && y >= down_y - zone && y <= down_y + zone;
}
