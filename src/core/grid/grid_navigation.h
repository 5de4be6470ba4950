#pragma once
// The keyboard of the grid views without a window: what a navigation key does to the
// current cell and the scroll positions. Both grid views use it; a fast grid (one row
// height, a window of row objects over many data rows) pages by the rows its client shows.
#include "core/grid/grid_geometry.h"

enum class GridKey { other, enter, up, down, left, right, home, end, page_up, page_down };

// The current cell and the first visible row and column (the scroll positions).
struct GridPlace {
    int row = 0;
    int column = 0;
    int first_row = 0;
    int first_column = 0;
    friend bool operator==(const GridPlace&, const GridPlace&) = default;
};

struct GridNavigator {
    GridAxis rows;      // every row of a grid; every data row of a fast grid
    GridAxis columns;
    int client_width = 0;
    int client_height = 0;
    bool fast = false;

    int cell_visibility(const GridPlace& p, int row, int column) const;
    // Rows shown whole from `first`: the rows that fit, or in a fast grid the client's row count.
    int visible_rows(int first) const;
    int page_up_row(int first) const;
    int page_down_row(int first) const;
};

struct GridKeyResult {
    GridPlace place;
    bool handled = false;   // a navigation key; anything else is left to the concrete view
    bool row_set = false;   // the current row was set: the view tells on_current_row_changed
    bool enter = false;     // the current cell gets on_enter_key (when it is enabled)
    bool repaint = false;   // the whole view repaints (it scrolled, or the key always refreshes)
};

// What `key` (with Ctrl held or not) does from place p. A grid without rows or columns has no
// current cell and takes no key.
GridKeyResult grid_key(const GridNavigator& nav, GridPlace p, GridKey key, bool ctrl);

// The first visible row after bringing `row` into view with `margin` rows above it: unchanged
// while the row lies between `first` and the last row shown whole.
int grid_scroll_to_row(const GridNavigator& nav, int first, int row, int margin);
// The first visible column after bringing `column` into view: unchanged while it is shown
// whole; the column itself when it lies left of `first` or is wider than the client; else
// the first column from which it shows whole.
int grid_scroll_to_column(const GridNavigator& nav, int first, int column);
