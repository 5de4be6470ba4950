#pragma once
// Geometry of the grid views without a window: where rows and columns lie, what a
// point hits, how far a page reaches, and what the column header hits and allows.
//
// A grid is drawn from its first visible row and column at the client's top-left
// corner; every row (or column) is followed by a grid line of `line` pixels, which
// belongs to the row above it (or the column left of it) for hit tests.
#include "core/base/win_types.h"

#include <vector>

// One direction of a grid: the sizes of its rows (or columns) and the grid line after each.
class GridAxis {
public:
    GridAxis() = default;
    GridAxis(std::vector<int> sizes, int line) : m_sizes(std::move(sizes)), m_count(int(m_sizes.size())), m_line(line) {}
    // `count` entries of one size: every position is arithmetic.
    static GridAxis uniform(int count, int size, int line);

    int count() const { return m_count; }
    int line() const { return m_line; }
    int size(int index) const { return m_uniform ? m_size : m_sizes[std::size_t(index)]; }
    bool contains(int index) const { return index >= 0 && index < m_count; }

    // Start of `index` relative to the start of `from` (negative when before it).
    int offset(int from, int index) const;
    // The entry from `first` on whose band (start <= pos < start + size + line) holds pos; -1 when none.
    int band_at(int first, int pos) const;
    // How many consecutive entries from `first` end, their line included, within `extent`.
    int fitting(int first, int extent) const;
    // The first entry from `first` whose end (line included) passes `extent`; the last entry when all fit.
    int page_forward(int first, int extent) const;
    // The entry a page back from `first` starts at: walking back from first - 1, the entry after
    // the one that makes the sum pass `extent` (first - 1 when that one alone does); 0 past the start.
    int page_back(int first, int extent) const;

private:
    std::vector<int> m_sizes;
    int m_count = 0;
    int m_line = 0;
    bool m_uniform = false;
    int m_size = 0;
};

// How much of a cell the client area shows.
enum GridVisibility { GRID_FULLY_VISIBLE = 0, GRID_NOT_VISIBLE = 1, GRID_PARTLY_VISIBLE = 2 };

// The rectangle of cell (row, column) in client coordinates, from the first visible row and
// column, and how visible it is: fully when both its top-left and its bottom-right corner lie
// in the client area (right and bottom edges excluded), partly when one does. A cell or first
// visible index outside the grid gives an empty rectangle and GRID_NOT_VISIBLE.
int grid_cell_rect(const GridAxis& rows, const GridAxis& columns, int first_row, int first_column, int row,
                   int column, int client_width, int client_height, RECT& rect);

// The data row a click at y selects in a fast grid: window row w (data row top + w) whose band
// holds y, or the window row that shows the last data row when that comes first, so that a click
// below the list selects its last row. -1 when nothing is hit.
int fast_grid_row_at(int y, int top_row, int data_rows, int window_rows, int row_height, int line);
// The rows a client height shows whole in a grid of one row height.
int fast_grid_rows_in_client(int client_height, int row_height, int line);

// The column header: columns from the owner's first visible column, the first starting at
// `origin` (header coordinates); a walk ends where the next column would start beyond the
// client's right edge.
struct HeaderColumns {
    const GridAxis& columns;
    int first = 0;
    int origin = 0;
    int client_width = 0;
};
// The column whose span left <= x <= left + width holds x; -1 when none.
int header_column_at(const HeaderColumns& h, int x);
// The column whose divider (its right end plus the grid line) lies within grip / 2 of x; -1 when none.
int header_divider_at(const HeaderColumns& h, int x, int grip);
// The column's span over the client height; empty when it is before the first visible column
// or starts beyond the client's right edge.
RECT header_column_rect(const HeaderColumns& h, int column, int client_height);
// The x range a column move keeps the pointer in: from the origin to just before the end of the
// last column, and at most to 10 pixels before the client's right edge.
int header_move_limit_x(const HeaderColumns& h, int x);

inline constexpr int HEADER_GRIP = 6;
inline constexpr int HEADER_MIN_WIDTH = 10;
inline constexpr int HEADER_MAX_WIDTH = 2000;
inline constexpr int HEADER_EDGE = 10;   // pixels a drag keeps from the header's right edge
// Where a divider drag keeps the pointer (there is no cursor clipping): the column, `width`
// pixels wide at the press at `press_x`, stays 10..2000 pixels wide and the pointer 10 pixels
// from the right edge, which wins when the two disagree.
int header_resize_limit_x(int x, int press_x, int width, int client_width);
// A column's width after the pointer moved by dx: limited to 10..2000.
int header_resized_width(int width, int dx);

// Where a column taken at `from` and dropped on `to` is inserted: at `to` when it moves left or
// onto its right neighbour (the two swap), else in front of the column dropped on (to - 1).
// -1 refuses: an index outside 0..count - 1, a drop on itself, or, with the first column
// locked, a move of column 0 or a drop on it.
int column_move_index(int from, int to, int count, bool lock_first);

// Moves the entry at `from` to `index` (as column_move_index gives it).
template <class T>
void move_entry(std::vector<T>& entries, int from, int index) {
    T moving = std::move(entries[std::size_t(from)]);
    entries.erase(entries.begin() + from);
    entries.insert(entries.begin() + index, std::move(moving));
}
