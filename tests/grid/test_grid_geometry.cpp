// Geometry of the grid views without a window: hit tests, cell rectangles, pages, the
// fast grid's rows, the header's hit tests and limits, and the column-move rule.
#include "core/grid/grid_geometry.h"

#include <gtest/gtest.h>

namespace {

// Rows 15 high (one 30 high) under 1-pixel lines.
GridAxis rows_with_a_tall_one() { return GridAxis({15, 15, 30, 15, 15, 15}, 1); }

}  // namespace

TEST(GridAxis, GridLineBelongsToTheRowAbove) {
    const GridAxis rows = rows_with_a_tall_one();
    const GridAxis touching({15, 15, 15}, 0);
    struct Case {
        const GridAxis& axis;
        int first, y, row;
    } cases[] = {
        {rows, 0, 0, 0},   {rows, 0, 14, 0},  {rows, 0, 15, 0},   // the line under row 0
        {rows, 0, 16, 1},  {rows, 0, 62, 2},  {rows, 0, 63, 3},  {rows, 2, 0, 2},
        {rows, 2, 30, 2},  {rows, 2, 31, 3},  {rows, 0, 200, -1}, {rows, 0, -1, -1},
        {touching, 0, 15, 1}, {touching, 0, 44, 2}, {touching, 0, 45, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.axis.band_at(c.first, c.y), c.row) << "first " << c.first << " y " << c.y;
}

TEST(GridAxis, UniformRowsAgreeWithListedOnes) {
    const GridAxis listed(std::vector<int>(50, 15), 1);
    const GridAxis uniform = GridAxis::uniform(50, 15, 1);
    for (int first : {0, 3, 49})
        for (int pos : {0, 15, 16, 100, 799, 800, 5000}) EXPECT_EQ(uniform.band_at(first, pos), listed.band_at(first, pos));
    for (int from : {0, 7, 49})
        for (int i : {0, 10, 49}) EXPECT_EQ(uniform.offset(from, i), listed.offset(from, i));
    EXPECT_EQ(uniform.offset(10, 4), -96);
}

TEST(GridAxis, PagesForwardAndBack) {
    const GridAxis rows = rows_with_a_tall_one();   // ends from row 0: 16 32 63 79 95 111
    struct Case {
        int first, extent, fitting, forward, back;
    } cases[] = {
        {0, 63, 3, 3, 0},     // rows 0-2 end at 63 exactly: they fit
        {0, 62, 2, 2, 0},
        {0, 500, 6, 5, 0},    // all fit: the last row
        {3, 40, 2, 5, 2},     // back from 3: row 2 (31), row 1 (47 > 40): the row after it
        {3, 20, 1, 4, 2},     // row 2 alone is too tall: the row just above
        {5, 100, 1, 5, 0},    // back walks past row 0
        {5, 10, 0, 5, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rows.fitting(c.first, c.extent), c.fitting) << c.first << "/" << c.extent;
        EXPECT_EQ(rows.page_forward(c.first, c.extent), c.forward) << c.first << "/" << c.extent;
        EXPECT_EQ(rows.page_back(c.first, c.extent), c.back) << c.first << "/" << c.extent;
    }
}

TEST(GridCellRect, RectangleAndVisibilityFromTheFirstVisibleCell) {
    const GridAxis rows = GridAxis::uniform(10, 15, 1);
    const GridAxis columns({40, 60, 50}, 1);
    struct Case {
        int first_row, first_column, row, column, width, height, visibility;
        RECT rect;
    } cases[] = {
        {0, 0, 0, 0, 200, 100, GRID_FULLY_VISIBLE, {0, 0, 40, 15}},
        {0, 0, 2, 1, 200, 100, GRID_FULLY_VISIBLE, {41, 32, 101, 47}},
        {0, 0, 5, 0, 200, 90, GRID_PARTLY_VISIBLE, {0, 80, 40, 95}},   // cut by the bottom
        {0, 0, 0, 2, 152, 100, GRID_PARTLY_VISIBLE, {102, 0, 152, 15}},   // ends on the edge
        {3, 0, 1, 0, 200, 100, GRID_NOT_VISIBLE, {0, -32, 40, -17}},   // above the first row
        {0, 1, 0, 0, 200, 100, GRID_NOT_VISIBLE, {-41, 0, -1, 15}},
        {0, 0, 10, 0, 200, 100, GRID_NOT_VISIBLE, {}},                 // no such row
        {12, 0, 0, 0, 200, 100, GRID_NOT_VISIBLE, {}},
    };
    for (const Case& c : cases) {
        RECT rect;
        EXPECT_EQ(grid_cell_rect(rows, columns, c.first_row, c.first_column, c.row, c.column, c.width, c.height, rect),
                  c.visibility)
            << c.row << "," << c.column;
        EXPECT_EQ(rect, c.rect) << c.row << "," << c.column;
    }
}

TEST(FastGrid, ClickBelowTheListSelectsItsLastRow) {
    // Window of 7 row objects of 15 + 1 pixels.
    struct Case {
        int y, top, data_rows, row;
    } cases[] = {
        {0, 0, 3, 0},    {16, 0, 3, 1},   {15, 0, 3, 0},
        {60, 0, 3, 2},   {500, 0, 3, 2},    // below the window too
        {20, 40, 100, 41}, {100, 40, 100, 46},
        {200, 40, 100, -1},                 // more data below the window: nothing
        {40, 98, 100, 99},
        {5, 0, 0, -1},                      // an empty list hits nothing
    };
    for (const Case& c : cases) EXPECT_EQ(fast_grid_row_at(c.y, c.top, c.data_rows, 7, 15, 1), c.row) << c.y << "/" << c.top;
    EXPECT_EQ(fast_grid_rows_in_client(100, 15, 1), 6);
    EXPECT_EQ(fast_grid_rows_in_client(96, 15, 1), 6);
    EXPECT_EQ(fast_grid_rows_in_client(95, 15, 1), 5);
    EXPECT_EQ(fast_grid_rows_in_client(100, 0, 0), 0);
}

TEST(GridHeader, DividersTakeThreePixelsEitherSide) {
    const GridAxis columns({50, 50, 50, 50}, 1);   // dividers at 51, 102, 153, 204
    const HeaderColumns h{columns, 0, 0, 300};
    struct Case {
        int x, divider, column;
    } cases[] = {
        {48, 0, 0}, {54, 0, 1}, {47, -1, 0}, {55, -1, 1},
        {50, 0, 0},  {51, 0, 1},    // a caption's span includes its right edge
        {0, -1, 0},  {201, 3, 3}, {260, -1, -1},   // right of the last column
    };
    for (const Case& c : cases) {
        EXPECT_EQ(header_divider_at(h, c.x, HEADER_GRIP), c.divider) << c.x;
        EXPECT_EQ(header_column_at(h, c.x), c.column) << c.x;
    }
    // From the second visible column on, starting 20 pixels into the header.
    const HeaderColumns scrolled{columns, 2, 20, 300};
    EXPECT_EQ(header_column_at(scrolled, 25), 2);
    EXPECT_EQ(header_column_at(scrolled, 10), -1);
    EXPECT_EQ(header_divider_at(scrolled, 71, HEADER_GRIP), 2);
    EXPECT_EQ(header_column_rect(scrolled, 3, 18), (RECT{71, 0, 121, 18}));
    EXPECT_EQ(header_column_rect(scrolled, 1, 18), RECT{});   // before the first visible
    // A narrow header ends the walk: a divider beyond the edge is not there.
    const HeaderColumns narrow{columns, 0, 0, 100};
    EXPECT_EQ(header_divider_at(narrow, 102, HEADER_GRIP), -1);
    EXPECT_EQ(header_column_rect(narrow, 2, 18), RECT{});
}

TEST(GridHeader, ResizeKeepsTenToTwoThousandPixelsAndTheEdge) {
    // A 60-pixel column pressed at its divider x = 100 in a 3000-pixel header.
    EXPECT_EQ(header_resize_limit_x(0, 100, 60, 3000), 50);      // 10 pixels wide
    EXPECT_EQ(header_resize_limit_x(2900, 100, 60, 3000), 2040);   // 2000 pixels wide
    EXPECT_EQ(header_resize_limit_x(500, 100, 60, 400), 390);    // 10 pixels before the edge
    EXPECT_EQ(header_resize_limit_x(120, 100, 60, 400), 120);
    EXPECT_EQ(header_resized_width(60, -100), HEADER_MIN_WIDTH);
    EXPECT_EQ(header_resized_width(60, 5000), HEADER_MAX_WIDTH);
    EXPECT_EQ(header_resized_width(60, 15), 75);
    // A move keeps the pointer over the columns and off the right edge.
    const GridAxis columns({50, 50}, 1);
    EXPECT_EQ(header_move_limit_x(HeaderColumns{columns, 0, 0, 300}, 400), 101);
    EXPECT_EQ(header_move_limit_x(HeaderColumns{columns, 0, 0, 80}, 400), 69);
    EXPECT_EQ(header_move_limit_x(HeaderColumns{columns, 0, 5, 300}, -9), 5);
}

TEST(GridHeader, ColumnMoveRule) {
    struct Case {
        int from, to;
        bool lock;
        int index;
    } cases[] = {
        {2, 2, false, -1},   // on itself
        {2, 3, false, 3},    // onto the right neighbour: the two swap
        {2, 5, false, 4},    // in front of the column dropped on
        {5, 2, false, 2},   {1, 0, false, 0},  {0, 1, false, 1},
        {1, 0, true, -1},    // nothing lands on a locked first column
        {0, 3, true, -1},   {3, 1, true, 1},   {-1, 2, false, -1}, {2, 6, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(column_move_index(c.from, c.to, 6, c.lock), c.index) << c.from << "->" << c.to << " " << c.lock;
    std::vector<int> order{0, 1, 2, 3, 4, 5};
    move_entry(order, 2, column_move_index(2, 5, 6, false));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 4, 2, 5}));
    move_entry(order, 1, column_move_index(1, 2, 6, false));
    EXPECT_EQ(order, (std::vector<int>{0, 3, 1, 4, 2, 5}));
}
