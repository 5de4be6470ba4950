// The column header over a shown demo grid of 6 columns: resizing by the dividers, moving
// by the captions, the locked first column, right presses and the minimum height.
#include "demo_grid.h"
#include "gui_test_support.h"
#include "gui/grid/CGridHeader.h"

#include <gtest/gtest.h>

#include <memory>

using namespace grid_test;

namespace {

constexpr int STEP = COLUMN_WIDTH + 1;
int divider(int column) { return (column + 1) * STEP; }   // in header coordinates
int caption(int column) { return column * STEP + COLUMN_WIDTH / 2; }

class GridHeader : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<DemoFrame<DemoGrid>>(wxSize(800, 400),
                                                       [&](wxWindow* parent) { return new DemoGrid(parent, log, 40, 6); });
        grid = window->grid;
        header = grid->header();
        ASSERT_TRUE(header && header->is_created());
        log.take();
    }
    void TearDown() override { window.reset(); }

    // A left drag along the header from x to x2, released there.
    void drag(int x, int x2) {
        send_mouse(header, wxEVT_LEFT_DOWN, x, 5);
        send_mouse(header, wxEVT_MOTION, x2, 5);
        send_mouse(header, wxEVT_LEFT_UP, x2, 5);
    }
    std::vector<int> types() const {
        std::vector<int> out;
        for (const GRID_COLUMN& c : grid->columns()) out.push_back(c.type);
        return out;
    }

    CallLog log;
    std::unique_ptr<DemoFrame<DemoGrid>> window;
    DemoGrid* grid = nullptr;
    CGridHeader* header = nullptr;
};

}  // namespace

TEST_F(GridHeader, ThreePixelsFromADividerResizeAndFourMove) {
    const std::pair<int, int> cases[] = {{divider(1) - 3, CGridHeader::RESIZING}, {divider(1) + 3, CGridHeader::RESIZING},
                                         {divider(1) - 4, CGridHeader::MOVING},   {divider(1) + 4, CGridHeader::MOVING}};
    for (auto [x, mode] : cases) {
        send_mouse(header, wxEVT_LEFT_DOWN, x, 5);
        EXPECT_EQ(header->drag_mode(), mode) << x;
        send_mouse(header, wxEVT_LEFT_UP, x, 5);
        EXPECT_EQ(header->drag_mode(), CGridHeader::IDLE);
    }
    EXPECT_EQ(types(), (std::vector<int>{0, 1, 2, 3, 4, 5}));   // each move dropped on itself
}

TEST_F(GridHeader, ResizeStopsAtTenPixelsAndBeforeTheRightEdge) {
    drag(divider(0), -500);
    EXPECT_EQ(grid->widths()[0], 10);
    EXPECT_EQ(grid->columns()[0].width, 10);
    EXPECT_EQ(log.count("columns_changed"), 1);
    drag(11, 5000);   // the divider is now at 11; the pointer stops 10 pixels before the edge
    const int edge = header->GetClientSize().x - 10;
    EXPECT_EQ(grid->widths()[0], 10 + edge - 11);
    EXPECT_EQ(grid->columns()[0].width, grid->widths()[0]);
}

TEST_F(GridHeader, DropsKeepTheCurrentCellAndTheScrollPositions) {
    grid->set_vscroll_pos(3);
    grid->put_current_cell(5, 4);
    send_mouse(header, wxEVT_LEFT_DOWN, caption(2), 5);
    EXPECT_EQ(header->highlighted_column(), 2);
    send_mouse(header, wxEVT_MOTION, caption(3), 5);
    EXPECT_EQ(header->highlighted_column(), 3);
    send_mouse(header, wxEVT_LEFT_UP, caption(3), 5);
    EXPECT_EQ(header->highlighted_column(), -1);
    EXPECT_EQ(types(), (std::vector<int>{0, 1, 3, 2, 4, 5}));   // 2 on 3: the two swap
    EXPECT_EQ(grid->cell(0, 2)->m_column_type, 3);
    EXPECT_EQ(grid->captions()[2], "Col 3");
    EXPECT_EQ(grid->current_row(), 5);
    EXPECT_EQ(grid->current_column(), 4);
    EXPECT_EQ(grid->first_visible_row(), 3);
    EXPECT_EQ(log.count("row 5"), 0);   // put back as plain values
    drag(caption(2), caption(5));   // 2 on 5: in front of the column that was at 5
    EXPECT_EQ(types(), (std::vector<int>{0, 1, 2, 4, 3, 5}));
    drag(caption(4), caption(1));
    EXPECT_EQ(types(), (std::vector<int>{0, 3, 1, 2, 4, 5}));
    drag(caption(4), 700);   // past the last column: dropped on it
    EXPECT_EQ(types(), (std::vector<int>{0, 3, 1, 2, 5, 4}));
}

TEST_F(GridHeader, LockedFirstColumnStaysFirst) {
    header->m_lock_first_column = 1;
    send_mouse(header, wxEVT_LEFT_DOWN, caption(0), 5);
    EXPECT_EQ(header->drag_mode(), CGridHeader::IDLE);
    send_mouse(header, wxEVT_LEFT_UP, caption(0), 5);
    drag(caption(2), caption(0));
    EXPECT_EQ(types(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(log.count("columns_changed"), 0);
    drag(divider(0), divider(0) + 20);   // its width still changes
    EXPECT_EQ(grid->widths()[0], COLUMN_WIDTH + 20);
}

TEST_F(GridHeader, RightPressOnACaptionOnly) {
    send_mouse(header, wxEVT_RIGHT_DOWN, caption(3), 5);
    send_mouse(header, wxEVT_RIGHT_DOWN, 600, 5);   // right of the last column
    send_mouse(header, wxEVT_RIGHT_DCLICK, caption(0), 5);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"header_rclick 3", "header_rclick 0"}));
}

TEST_F(GridHeader, HeightIsTheFontsWithTwelvePixelsAtLeast) {
    EXPECT_GE(header->height(), 12);
    EXPECT_EQ(header->GetSize().y, header->height());
    EXPECT_EQ(header->create(window->panel, "Arial", 85), 1);   // exists already
    auto* tiny = new CGridHeader();
    ASSERT_EQ(tiny->create(window->panel, "Arial", 10), 1);
    EXPECT_EQ(tiny->height(), 12);
    tiny->Destroy();
}
