#pragma once
// Geometry of the weight faders: a bank's faders in rows and columns inside its area,
// and the parts of one fader (value bar, name, mute and solo boxes).
#include "core/base/win_types.h"

#include <vector>

struct FADER_BANK_GEOMETRY {
    RECT area{};             // the bank area in the parent's client coordinates
    int min_columns = 2;
    int max_columns = 3;
    int fader_height = 40;
    int vertical_spacing = 2;
    int scroll_bar_height = 0;   // the system's horizontal scroll bar
};

struct FADER_BANK_LAYOUT {
    std::vector<RECT> faders;   // column by column
    RECT content{};
    int rows = 0;
    int columns = 0;
    bool overflow = false;      // more faders than the area holds
};

// Nothing for count 0.
FADER_BANK_LAYOUT layout_fader_bank(const FADER_BANK_GEOMETRY& geometry, int count);

struct FADER_PARTS {
    RECT value{}, name{}, mute{}, solo{};   // right and bottom exclusive
};

// The parts inside a fader of width × height shrunk by one pixel; the value width is
// at least the minimum.
FADER_PARTS fader_parts(int width, int height, int value_width, int value_min_width, int mute_width, int solo_width);

// The divider: the first 6 pixels of the name.
bool fader_on_divider(const FADER_PARTS& parts, int x);
// The value width for a divider dragged to x, or -1 when x lies outside the allowed
// span (at least the minimum width, at most 10 pixels before the mute box).
int fader_divider_width(const FADER_PARTS& parts, int x, int value_min_width);
