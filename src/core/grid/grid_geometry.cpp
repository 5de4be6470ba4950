/*
 * Computes positions, hit tests and limits for grids and their column headers from plain numbers.
 * GridAxis holds the sizes of one direction and answers by arithmetic when they are uniform,
 * otherwise by adding them up entry by entry. The cell and fast-grid functions build on it. The
 * header functions share walk_header, which passes each visited column and its left edge to a
 * visitor and stops when that returns true. No function here keeps state between calls.
 */
#include "core/grid/grid_geometry.h"

#include <algorithm>

GridAxis GridAxis::uniform(int count, int size, int line) {
    GridAxis axis;
    axis.m_count = std::max(count, 0);
    axis.m_line = line;
    axis.m_uniform = true;
    axis.m_size = size;
    return axis;
}

// At most one of the two loops runs: the first adds the entries from `from` up to `index`, the
// second subtracts those from `index` up to `from`. The entry at the far end is not counted, as
// the result is its start.
int GridAxis::offset(int from, int index) const {
    if (m_uniform) return (index - from) * (m_size + m_line);
    int pos = 0;
    for (int i = from; i < index; ++i) pos += size(i) + m_line;
    for (int i = index; i < from; ++i) pos -= size(i) + m_line;
    return pos;
}

int GridAxis::band_at(int first, int pos) const {
    // A negative pos must be refused before the division below, which truncates toward zero and
    // would place -5 in the first band.
    if (pos < 0 || first < 0) return -1;
    if (m_uniform) {
        const int step = m_size + m_line;
        // Keeps the division from a zero step, when size and line are both 0.
        if (step <= 0) return -1;
        const int index = first + pos / step;
        return index < m_count ? index : -1;
    }
    for (int i = first, start = 0; i < m_count; ++i) {
        const int end = start + size(i) + m_line;
        if (pos < end) return i;
        start = end;
    }
    return -1;
}

int GridAxis::fitting(int first, int extent) const {
    int n = 0;
    for (int i = std::max(first, 0), sum = 0; i < m_count; ++i, ++n) {
        sum += size(i) + m_line;
        if (sum > extent) break;
    }
    return n;
}

// Advances by the number of entries that fit, so the first one cut off at the end of this page
// heads the next.
int GridAxis::page_forward(int first, int extent) const {
    if (m_count == 0) return 0;
    const int next = std::max(first, 0) + fitting(first, extent);
    return std::min(next, m_count - 1);
}

int GridAxis::page_back(int first, int extent) const {
    int sum = 0;
    for (int i = std::min(first, m_count) - 1; i >= 0; --i) {
        sum += size(i) + m_line;
        // With 20-pixel rows, a line of 1, first 10 and extent 50, the sums are 21, 42 and 63; row
        // 7 passes the extent, so the page starts at row 8. When row 9 alone is too tall it is
        // returned itself, so that paging back still moves.
        if (sum > extent) return i == first - 1 ? i : i + 1;
    }
    return 0;
}

int grid_cell_rect(const GridAxis& rows, const GridAxis& columns, int first_row, int first_column, int row,
                   int column, int client_width, int client_height, RECT& rect) {
    rect = RECT{};
    if (!rows.contains(row) || !rows.contains(first_row) || !columns.contains(column) ||
        !columns.contains(first_column))
        return GRID_NOT_VISIBLE;
    rect.left = columns.offset(first_column, column);
    rect.top = rows.offset(first_row, row);
    rect.right = rect.left + columns.size(column);
    rect.bottom = rect.top + rows.size(row);
    // The right and bottom edges count as corner points, so a cell that ends exactly at the
    // client's edge is only partly visible: right = 100 in a client 100 wide fails x <
    // client_width.
    auto inside = [&](int x, int y) { return x >= 0 && x < client_width && y >= 0 && y < client_height; };
    const int corners = int(inside(rect.left, rect.top)) + int(inside(rect.right, rect.bottom));
    return corners == 2 ? GRID_FULLY_VISIBLE : corners == 1 ? GRID_PARTLY_VISIBLE : GRID_NOT_VISIBLE;
}

int fast_grid_row_at(int y, int top_row, int data_rows, int window_rows, int row_height, int line) {
    if (y < 0) return -1;
    // With top_row 95 and 100 data rows, last is 4. A click in band 7 is limited to 4 and selects
    // row 99, as does a click below all window rows, because 4 is less than window_rows.
    const int last = data_rows - 1 - top_row;   // window row of the last data row
    const int band = GridAxis::uniform(window_rows, row_height, line).band_at(0, y);
    if (last < 0) return -1;
    if (band >= 0) return top_row + std::min(band, last);
    return last < window_rows ? top_row + last : -1;
}

int fast_grid_rows_in_client(int client_height, int row_height, int line) {
    const int step = row_height + line;
    return step > 0 && client_height > 0 ? client_height / step : 0;
}

namespace {

// Calls visit(column, left) for each column of the header's walk until it returns true;
// gives the column it stopped at, or -1.
template <class Visit>
int walk_header(const HeaderColumns& h, Visit visit) {
    int left = h.origin;
    for (int i = std::max(h.first, 0); i < h.columns.count(); ++i) {
        if (visit(i, left)) return i;
        left += h.columns.size(i) + h.columns.line();
        // A column that starts exactly at client_width is still visited.
        if (left > h.client_width) break;
    }
    return -1;
}

}  // namespace

int header_column_at(const HeaderColumns& h, int x) {
    // Tells why the walk stopped: true when x lies before the column or in the line pixels beyond
    // its right end. The walk returns an index in both cases, so only this flag separates a miss
    // from a hit.
    bool past = false;
    const int hit = walk_header(h, [&](int i, int left) {
        if (x >= left && x <= left + h.columns.size(i)) return true;
        past = x < left + h.columns.size(i) + h.columns.line();
        return past;
    });
    return past ? -1 : hit;
}

int header_divider_at(const HeaderColumns& h, int x, int grip) {
    bool beyond = false;
    const int hit = walk_header(h, [&](int i, int left) {
        const int divider = left + h.columns.size(i) + h.columns.line();
        beyond = divider > h.client_width;   // not drawn, so not gripped
        return beyond || (x >= divider - grip / 2 && x <= divider + grip / 2);
    });
    return beyond ? -1 : hit;
}

RECT header_column_rect(const HeaderColumns& h, int column, int client_height) {
    RECT rect{};
    walk_header(h, [&](int i, int left) {
        if (i != column) return false;
        rect = RECT{left, 0, left + h.columns.size(i), client_height};
        return true;
    });
    return rect;
}

// Visits every column of the walk without stopping, so end is left at the right end of the last
// one. With columns reaching 500 in a client of 300, end becomes 290 and the largest result is
// 289. The origin is applied last and wins when the range is empty.
int header_move_limit_x(const HeaderColumns& h, int x) {
    int end = h.origin;
    walk_header(h, [&](int i, int left) {
        end = left + h.columns.size(i) + h.columns.line();
        return false;
    });
    end = std::min(end, h.client_width - HEADER_EDGE);
    return std::max(std::min(x, end - 1), h.origin);
}

// A column 50 wide pressed at 120 in a client of 400 gives a range of 80 to 390: at 80 the pointer
// has moved by -40, which leaves the minimum width of 10.
int header_resize_limit_x(int x, int press_x, int width, int client_width) {
    const int low = press_x - width + HEADER_MIN_WIDTH;
    const int high = std::min(press_x - width + HEADER_MAX_WIDTH, client_width - HEADER_EDGE);
    return std::min(std::max(x, low), high);
}

int header_resized_width(int width, int dx) { return std::clamp(width + dx, HEADER_MIN_WIDTH, HEADER_MAX_WIDTH); }

// The result counts positions after the column has been taken out, as move_entry erases before it
// inserts. Moving 1 onto 4 gives 3, just in front of the old column 4, which has shifted down by
// one. Moving 1 onto 2 gives 2, which puts it behind its neighbour.
int column_move_index(int from, int to, int count, bool lock_first) {
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return -1;
    if (lock_first && (from == 0 || to == 0)) return -1;
    if (from > to || to == from + 1) return to;
    return to - 1;
}
