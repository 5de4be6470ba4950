/*
 * Places the faders of a bank and splits a single fader into its boxes. The bank grows by columns
 * first, and by rows only when the largest column count still leaves too few places. The parts of
 * a fader are laid out from the right edge inwards, and the two divider functions work on the
 * resulting rectangles.
 */
#include "core/base/fader_layout.h"

#include <algorithm>

FADER_BANK_LAYOUT layout_fader_bank(const FADER_BANK_GEOMETRY& g, int count) {
    FADER_BANK_LAYOUT out;
    if (count <= 0) return out;
    // At least 1, because the next line divides by it.
    const int row_height = std::max(1, g.fader_height + g.vertical_spacing);
    int rows = (g.area.bottom - g.area.top) / row_height;
    const int upper = std::max(1, std::max(g.min_columns, g.max_columns));
    int columns = std::max(1, g.min_columns);
    // With an area 126 high and rows of 42 there are 3 rows; at 2 to 3 columns, 7 faders take 3
    // columns. Ten exceed the 9 places, so the rows grow to 4 and run past the area. Either way
    // rows ends up at 1 or more, which the wrap to the next column relies on.
    if (rows * upper < count) {
        columns = upper;
        while (rows * columns < count) ++rows;
        out.overflow = true;
    } else {
        while (rows * columns < count) ++columns;
    }
    const int column_width = (g.area.right - g.area.left) / columns;
    out.rows = rows;
    out.columns = columns;
    out.content = g.area;
    int x = g.area.left, y = g.area.top, in_column = 0;
    for (int i = 0; i < count; ++i) {
        const RECT r{x, y, x + column_width, y + g.fader_height};
        out.faders.push_back(r);
        out.content.right = std::max(out.content.right, r.right);
        y += row_height;
        if (++in_column == rows) {
            in_column = 0;
            x += column_width;
            y = g.area.top;
        } else {
            out.content.bottom = std::max(out.content.bottom, y);
        }
    }
    if (out.overflow) out.content.bottom += 2 * g.scroll_bar_height;
    return out;
}

FADER_PARTS fader_parts(int width, int height, int value_width, int value_min_width, int mute_width, int solo_width) {
    const RECT inner{1, 1, width - 1, height - 1};
    FADER_PARTS p;
    p.solo = {inner.right - solo_width, inner.top, inner.right, inner.bottom};
    p.mute = {p.solo.left - mute_width, inner.top, p.solo.left, inner.bottom};
    const int remaining = p.mute.left - 1 - inner.left;
    const int name_width = std::max(0, remaining - std::max(value_width, value_min_width));
    p.name = {p.mute.left - name_width, inner.top, p.mute.left, inner.bottom};
    p.value = {inner.left, inner.top, std::max(inner.left, p.name.left), inner.bottom};
    return p;
}

bool fader_on_divider(const FADER_PARTS& parts, int x) { return x >= parts.name.left && x < parts.name.left + 6; }

int fader_divider_width(const FADER_PARTS& parts, int x, int value_min_width) {
    if (x < value_min_width || x > parts.mute.left - 10) return -1;
    return x - parts.value.left;
}
