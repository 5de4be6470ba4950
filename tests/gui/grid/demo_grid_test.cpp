// The demo grid of 256 x 21 cells driven as a user drives it: keys and header drags through
// the toolkit's own input, checked by the current cell and by the frame on the screen. With
// VORBEL_SCREENSHOT_DIR set it keeps a picture of the grid with its header.
#include "demo_grid.h"
#include "gui_test_support.h"
#include "gui/grid/CGridHeader.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

using namespace grid_test;

namespace {

// The frame's ring on the screen: 2 pixels outside to 1 inside the cell's left edge are
// inverted (the grid line turns white), the next pixel is the cell's own.
void expect_frame_at(DemoGrid* grid, int row, int column) {
    wxRect r;
    ASSERT_NE(grid->get_cell_rect(r, row, column), GRID_NOT_VISIBLE);
    const wxImage screen = screen_image(grid);
    ASSERT_TRUE(screen.IsOk());
    const int y = r.y + r.height / 2;
    const COLORREF inverted_cell = RGB(0, 0, 31);
    EXPECT_TRUE(is_colour(screen, r.x + 1, y, CELL_COLOUR));
    EXPECT_TRUE(is_colour(screen, r.x, y, inverted_cell));
    if (r.x > 0) {
        EXPECT_TRUE(is_colour(screen, r.x - 1, y, RGB(255, 255, 255)));
        EXPECT_TRUE(is_colour(screen, r.x - 2, y, inverted_cell));
    }
    EXPECT_TRUE(is_colour(screen, r.GetRight() + 2, y, inverted_cell));
    // The cell below keeps its black grid line.
    EXPECT_TRUE(is_colour(screen, r.x - 1, y + 2 * (ROW_HEIGHT + 1), RGB(0, 0, 0)));
}

}  // namespace

TEST(DemoGrid, ArrowsPageDownAndHeaderDragsThroughRealInput) {
    CallLog log;
    DemoFrame<DemoGrid> window(wxSize(800, 600), [&](wxWindow* parent) { return new DemoGrid(parent, log); });
    DemoGrid* grid = window.grid;
    CGridHeader* header = grid->header();
    gui_test::click_at(grid, wxPoint(COLUMN_WIDTH + 20, ROW_HEIGHT + 8));
    ASSERT_TRUE(gui_test::pump_until([&] { return grid->current_row() == 1 && grid->current_column() == 1; }));
    for (int key : {WXK_DOWN, WXK_DOWN, WXK_RIGHT}) gui_test::key(key);
    ASSERT_TRUE(gui_test::pump_until([&] { return grid->current_row() == 3 && grid->current_column() == 2; }));
    expect_frame_at(grid, 3, 2);

    const int shown = grid->count_visible_rows();
    gui_test::key(WXK_PAGEDOWN);
    ASSERT_TRUE(gui_test::pump_until([&] { return grid->current_row() == shown; }));
    EXPECT_EQ(grid->first_visible_row(), shown);
    expect_frame_at(grid, shown, 2);

    // Widen column 1 by its divider, then drag column 3's caption onto column 5.
    auto header_point = [&](int x) { return wxPoint(x, header->GetClientSize().y / 2); };
    auto drag = [&](int from, int to) {
        std::vector<wxPoint> over;
        for (int step = 1; step <= 4; ++step) over.push_back(header_point(from + (to - from) * step / 4));
        EXPECT_TRUE(gui_test::drag(header, header_point(from), over)) << "the press reached no window";
    };
    drag(2 * (COLUMN_WIDTH + 1), 2 * (COLUMN_WIDTH + 1) + 40);
    ASSERT_TRUE(gui_test::pump_until([&] { return grid->widths()[1] == COLUMN_WIDTH + 40; }));
    EXPECT_EQ(header->drag_mode(), CGridHeader::IDLE);
    EXPECT_EQ(grid->columns()[1].width, COLUMN_WIDTH + 40);
    const int step = COLUMN_WIDTH + 1;
    drag(40 + 3 * step + 20, 40 + 5 * step + 20);
    ASSERT_TRUE(gui_test::pump_until([&] { return grid->columns()[3].type == 4; }));
    std::vector<int> types;
    for (const GRID_COLUMN& c : grid->columns()) types.push_back(c.type);
    EXPECT_EQ(std::vector<int>(types.begin(), types.begin() + 7), (std::vector<int>{0, 1, 2, 4, 3, 5, 6}));
    EXPECT_EQ(grid->current_row(), shown);
    EXPECT_EQ(grid->current_column(), 2);
    EXPECT_EQ(grid->first_visible_row(), shown);

    keep_screenshot(screen_image(window.panel), "issue-23-demo-grid");
}
