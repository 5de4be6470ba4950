/*
 * Works out where a key press takes the current cell and the view. grid_key copies the caller's
 * place into a result, changes only that copy and sets flags for what the view must do next. Arrow
 * keys go through step, which serves both directions by way of member pointers; the paging and
 * Home/End keys set the place directly. The two scroll functions at the end bring a given row or
 * column into view. All of them measure with the axes and client size held in GridNavigator.
 */
#include "core/grid/grid_navigation.h"

#include <algorithm>

int GridNavigator::cell_visibility(const GridPlace& p, int row, int column) const {
    RECT rect;
    return grid_cell_rect(rows, columns, p.first_row, p.first_column, row, column, client_width, client_height, rect);
}

// A fast grid's count does not depend on `first`, since one row height, read from row 0, holds for
// all rows; otherwise the rows are added up from `first`.
int GridNavigator::visible_rows(int first) const {
    if (fast) return fast_grid_rows_in_client(client_height, rows.size(0), rows.line());
    return rows.fitting(first, client_height);
}

int GridNavigator::page_up_row(int first) const {
    if (fast) return std::max(first - visible_rows(first), 0);
    return first == 0 ? 0 : rows.page_back(first, client_height);
}

int GridNavigator::page_down_row(int first) const {
    if (fast) return std::min(first + visible_rows(first), rows.count() - 1);
    return rows.page_forward(first, client_height);
}

namespace {

// Gives 0 for an empty axis as well, as the upper bound never drops below 0.
int limit(int value, int count) { return std::clamp(value, 0, std::max(count - 1, 0)); }

// Up, Down, Left and Right: one scheme for both directions. The "along" fields are the row
// (or column) being moved, the "across" ones the other direction.
struct Direction {
    // Pointers to members of GridPlace, so that step can move a row or a column with the same
    // code.
    int GridPlace::*index;
    int GridPlace::*first;
    int GridPlace::*across_index;
    int GridPlace::*across_first;
    int count;
    bool rows;
};

// Without Ctrl the cell moves first and the view follows only as far as needed: not at all when
// the target is fully visible, one line when partly, and with the target in first position when
// not visible. row_set is set for vertical moves even when the limit holds the cell in place, as
// with Up on row 0.
void step(const GridNavigator& nav, const Direction& d, int delta, bool ctrl, GridKeyResult& r) {
    GridPlace& p = r.place;
    const int last = d.count - 1;
    auto scroll_line = [&] {
        const int moved = limit(p.*d.first + delta, d.count);
        r.repaint = moved != p.*d.first;
        p.*d.first = moved;
    };
    // When the current cell is out of view, Ctrl is ignored and the plain move below brings the
    // cell back.
    if (ctrl && nav.cell_visibility(p, p.row, p.column) != GRID_NOT_VISIBLE) {
        // Ctrl moves the cell together with the view, one line.
        const bool can = delta < 0 ? p.*d.first != 0 : p.*d.index != last && p.*d.first < last;
        if (can) {
            p.*d.index += delta;
            r.row_set = d.rows;
            scroll_line();
        }
        return;
    }
    const int target = limit(p.*d.index + delta, d.count);
    // Measured at the old scroll position, before the view moves.
    const int seen = d.rows ? nav.cell_visibility(p, target, p.column) : nav.cell_visibility(p, p.row, target);
    p.*d.index = target;
    r.row_set = d.rows;
    if (seen == GRID_PARTLY_VISIBLE) {
        scroll_line();
    } else if (seen == GRID_NOT_VISIBLE) {
        p.*d.first = target;
        // The cell may still be cut off in the other direction, for instance when the view was
        // scrolled sideways away from it; then that direction is scrolled to the cell too.
        if (nav.cell_visibility(p, p.row, p.column) != GRID_FULLY_VISIBLE) p.*d.across_first = p.*d.across_index;
        r.repaint = true;
    }
}

}  // namespace

GridKeyResult grid_key(const GridNavigator& nav, GridPlace p, GridKey key, bool ctrl) {
    GridKeyResult r;
    r.place = p;
    const int rows = nav.rows.count(), columns = nav.columns.count();
    // The result still carries the unchanged place, with handled false.
    if (key == GridKey::other || rows == 0 || columns == 0) return r;
    r.handled = true;
    const Direction vertical{&GridPlace::row, &GridPlace::first_row, &GridPlace::column, &GridPlace::first_column,
                             rows, true};
    const Direction horizontal{&GridPlace::column, &GridPlace::first_column, &GridPlace::row, &GridPlace::first_row,
                               columns, false};
    GridPlace& q = r.place;
    auto set_row = [&](int row, bool scroll) {
        q.row = limit(row, rows);
        if (scroll) q.first_row = q.row;
        r.row_set = true;
        r.repaint = true;
    };
    switch (key) {
    case GridKey::enter: r.enter = true; break;
    case GridKey::up: step(nav, vertical, -1, ctrl, r); break;
    case GridKey::down: step(nav, vertical, +1, ctrl, r); break;
    case GridKey::left: step(nav, horizontal, -1, ctrl, r); break;
    case GridKey::right: step(nav, horizontal, +1, ctrl, r); break;
    case GridKey::home:
    case GridKey::end:
        if (ctrl) {
            set_row(key == GridKey::home ? 0 : rows - 1, true);
        } else {
            q.column = q.first_column = key == GridKey::home ? 0 : columns - 1;
            r.repaint = true;
        }
        break;
    case GridKey::page_up:
        // With Ctrl the current row goes to the top of the page in view and the view stays.
        if (ctrl) set_row(q.first_row, false);
        else set_row(nav.page_up_row(q.first_row), true);
        break;
    case GridKey::page_down:
        // The row before the next page is the last one of this page: with ten rows fitting from
        // row 20 of 100, 30 - 1 gives 29.
        if (ctrl) set_row(nav.page_down_row(q.first_row) - 1, false);
        else set_row(nav.page_down_row(q.first_row), true);
        break;
    case GridKey::other: break;
    }
    return r;
}

int grid_scroll_to_column(const GridNavigator& nav, int first, int column) {
    if (!nav.columns.contains(column) || column < first) return nav.columns.contains(column) ? column : first;
    // Moves right one column at a time until the wanted one fits. With columns 100 wide, no line,
    // a client of 250, first 0 and column 4, it stops at 3, from where columns 3 and 4 fit. It
    // ends at `column` at the latest.
    int left = first;
    while (left < column && column >= left + nav.columns.fitting(left, nav.client_width)) ++left;
    return left;
}

int grid_scroll_to_row(const GridNavigator& nav, int first, int row, int margin) {
    if (row >= first && row < first + nav.visible_rows(first)) return first;
    int top = std::max(row - margin, 0);
    // A margin too large for the client would push the row out of view again: row 20 with margin 3
    // and two visible rows starts at 17 and shows 17 and 18, so the row itself becomes the top.
    if (row >= top + nav.visible_rows(top)) top = row;
    return limit(top, nav.rows.count());
}
