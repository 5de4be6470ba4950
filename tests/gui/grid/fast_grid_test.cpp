// The fast grid on a shown demo list: the window of row objects, scrolling without new
// cells, growing and shrinking, the keys and clicks by data row.
#include "demo_grid.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <memory>

using namespace grid_test;

namespace {

// Holds one shown fast grid per test. Tests call open() themselves, because the number of data
// rows and whether the initial update runs differ between them.
class FastGrid : public ::testing::Test {
protected:
    void open(int data_rows, bool update = true) {
        window = std::make_unique<DemoFrame<DemoFastGrid>>(
            wxSize(400, 300), [&](wxWindow* parent) { return new DemoFastGrid(parent, log, data_rows); }, update);
        grid = window->grid;
        // Drops whatever was logged while the window opened, so tests compare only their own
        // input.
        log.take();
    }
    void TearDown() override { window.reset(); }
    // Grows or shrinks the frame's client height and waits for the grid to follow.
    void resize_by(int dy) {
        // Taken before the resize, as the grid's height changes with the frame's. A wait that runs
        // out is not reported here; the checks after the call would show it.
        const int wanted = grid->GetClientSize().y + dy;
        window->frame->SetClientSize(window->frame->GetClientSize() + wxSize(0, dy));
        gui_test::pump_until([&] { return grid->GetClientSize().y == wanted; });
    }

    // Declared before the window, since the cells refer to it until they are destroyed.
    CallLog log;
    std::unique_ptr<DemoFrame<DemoFastGrid>> window;
    DemoFastGrid* grid = nullptr;
};

}  // namespace

TEST_F(FastGrid, ShortListStillHasAFullWindowAndAClickBelowSelectsItsLastRow) {
    open(3);
    ASSERT_GT(grid->rows_in_client(), 5);
    EXPECT_EQ(grid->row_object_count(), grid->rows_in_client() + 1);
    // x 70 is past column 0's 60 pixels, so column 1 is hit. The press lands below the three rows
    // and goes to the last one, row 2.
    click(grid, 70, grid->GetClientSize().y - 5);
    EXPECT_EQ(grid->current_row(), 2);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"down 2.1", "up 2.1"}));
}

TEST_F(FastGrid, ScrollingMovesTheDataRowsOfTheSameCells) {
    open(1000);
    // Keeps the object's address: after one line of scrolling the same cell must answer for data
    // row 1 instead of 0.
    CGridCell* top = grid->row_object(0)->cell(0);
    EXPECT_EQ(top->data_row(), grid->top_row());
    const int cells = DemoCell::alive;
    grid->vscroll(GridScroll::line_forward);
    EXPECT_EQ(grid->top_row(), 1);
    EXPECT_EQ(grid->row_object(0)->cell(0), top);
    EXPECT_EQ(top->data_row(), 1);
    EXPECT_EQ(grid->get_cell(1, 0), top);
    grid->vscroll(GridScroll::thumb_track, 990);
    EXPECT_EQ(top->data_row(), 990);
    // A page on from 990 would pass the end, so the top row stops at 999, and the rest of the
    // window has no data rows to show.
    grid->vscroll(GridScroll::page_forward);
    EXPECT_EQ(grid->top_row(), 999);   // limited to the last data row
    EXPECT_EQ(DemoCell::alive, cells);
}

TEST_F(FastGrid, GrowingAddsOneRowObjectAndShrinkingDropsTheTopOne) {
    open(1000);
    const int rows = grid->row_object_count();
    // Forgets the count recorded when the window was first filled.
    grid->added.clear();
    resize_by(16);
    EXPECT_EQ(grid->added, std::vector<int>{1});
    EXPECT_EQ(grid->row_object_count(), rows + 1);
    CGridCell* second = grid->row_object(1)->cell(0);
    // The first row object is dropped, not the last, so the former second one moves to index 0 and
    // takes over the top data row.
    resize_by(-16);
    EXPECT_EQ(grid->row_object_count(), rows);
    EXPECT_EQ(grid->row_object(0)->cell(0), second);   // renumbered: it shows the top row now
    EXPECT_EQ(second->data_row(), grid->top_row());
}

TEST_F(FastGrid, CtrlEndMakesTheLastRowCurrentAtTheTop) {
    open(1000);
    // Goes through the toolkit's real keyboard input, so the result arrives only after pumping,
    // unlike click().
    wxUIActionSimulator().Char(WXK_END, wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::pump_until([&] { return grid->current_row() == 999; }));
    EXPECT_EQ(grid->top_row(), 999);
    EXPECT_EQ(grid->get_cell(999, 0)->data_row(), 999);
    click(grid, 70, 5);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"down 999.1", "up 999.1"}));
}

TEST_F(FastGrid, ResizeBeforeTheInitialUpdateLeavesTheRowWindowAlone) {
    // Without the initial update there are no row objects yet, and a resize must not add any;
    // initial_update() then fills the window for the new height.
    open(1000, false);
    resize_by(40);
    EXPECT_FALSE(grid->is_ready());
    EXPECT_EQ(grid->row_object_count(), 0);
    EXPECT_TRUE(grid->added.empty());
    grid->initial_update();
    EXPECT_TRUE(grid->is_ready());
    EXPECT_EQ(grid->row_object_count(), grid->rows_in_client() + 1);
}
