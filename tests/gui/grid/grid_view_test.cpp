// The grid view on a shown demo grid: mouse routing to the cells, the current-cell frame,
// painting, drag auto-scroll, the keys and the in-place edit.
#include "core/base/message_boxes.h"
#include "gui/controls/CInPlaceEdit.h"
#include "demo_grid.h"
#include "gui_test_support.h"
#include "gui/grid/CGridHeader.h"
#include "gui/grid/grid_drawing.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace grid_test;

namespace {

using Calls = std::vector<std::string>;

// Cell (row, column) of the demo grid scrolled to its start: its client rectangle.
wxRect cell_rect(int row, int column, int line = 1) {
    return wxRect(column * (COLUMN_WIDTH + line), row * (ROW_HEIGHT + line), COLUMN_WIDTH, ROW_HEIGHT);
}

class GridView : public ::testing::Test {
protected:
    void open(int rows = 256, int columns = 21, int line = 1) {
        window = std::make_unique<DemoFrame<DemoGrid>>(wxSize(800, 600), [&](wxWindow* parent) {
            auto* grid = new DemoGrid(parent, log, rows, columns);
            grid->line_width = line;
            return grid;
        });
        grid = window->grid;
        log.take();
    }
    void TearDown() override { window.reset(); }

    CallLog log;
    std::unique_ptr<DemoFrame<DemoGrid>> window;
    DemoGrid* grid = nullptr;
};

}  // namespace

TEST_F(GridView, GridLinePixelBelongsToTheRowAbove) {
    open();
    click(grid, 70, ROW_HEIGHT);   // the line under row 0
    EXPECT_EQ(grid->current_row(), 0);
    EXPECT_EQ(grid->current_column(), 1);
    EXPECT_EQ(log.take(), (Calls{"row 0", "down 0.1", "up 0.1"}));
    click(grid, 70, ROW_HEIGHT + 1);
    EXPECT_EQ(grid->current_row(), 1);
    click(grid, COLUMN_WIDTH, 40);   // the line right of column 0
    EXPECT_EQ(grid->current_column(), 0);
    EXPECT_EQ(grid->current_row(), 2);
}

TEST_F(GridView, DisabledCellBecomesCurrentButGetsNoInput) {
    open();
    grid->cell(3, 2)->enabled = 0;
    const wxRect r = cell_rect(3, 2);
    click(grid, r.x + 5, r.y + 5);
    EXPECT_EQ(grid->current_row(), 3);
    EXPECT_EQ(grid->current_column(), 2);
    EXPECT_EQ(log.take(), Calls{"row 3"});   // neither the press nor the release reaches a cell
    send_mouse(grid, wxEVT_LEFT_DCLICK, r.x + 5, r.y + 5);
    send_mouse(grid, wxEVT_LEFT_UP, r.x + 5, r.y + 5);
    send_mouse(grid, wxEVT_RIGHT_DOWN, r.x + 5, r.y + 5);
    gui_test::key(WXK_RETURN);
    EXPECT_EQ(log.take(), Calls{"row 3"});   // the right press made it current again
    grid->cell(3, 2)->enabled = 1;
    wxUIActionSimulator().Char(WXK_RETURN);
    EXPECT_TRUE(gui_test::pump_until([&] { return log.count("enter 3.2") == 1; }));
}

TEST_F(GridView, DoubleClicksAndRightPresses) {
    open();
    const wxRect r = cell_rect(4, 1);
    click(grid, r.x + 5, r.y + 5);
    log.take();
    // On the current cell: the frame stays, and without its own handler the cell takes
    // the double click as a second press.
    send_mouse(grid, wxEVT_LEFT_DCLICK, r.x + 5, r.y + 5);
    send_mouse(grid, wxEVT_LEFT_UP, r.x + 5, r.y + 5);
    EXPECT_EQ(log.take(), (Calls{"down 4.1", "up 4.1"}));
    const wxRect other = cell_rect(6, 2);
    send_mouse(grid, wxEVT_LEFT_DCLICK, other.x + 5, other.y + 5);
    send_mouse(grid, wxEVT_LEFT_UP, other.x + 5, other.y + 5);
    EXPECT_EQ(log.take(), (Calls{"row 6", "down 6.2", "up 6.2"}));
    send_mouse(grid, wxEVT_RIGHT_DOWN, r.x + 5, r.y + 5);
    EXPECT_EQ(log.take(), (Calls{"row 4", "rdown 4.1"}));
    grid->m_right_click_hook = 1;   // the view takes right presses for itself
    send_mouse(grid, wxEVT_RIGHT_DOWN, other.x + 5, other.y + 5);
    EXPECT_EQ(log.take(), (Calls{"row 6", "rclick"}));
    send_mouse(grid, wxEVT_RIGHT_DCLICK, other.x + 5, other.y + 5);   // the hook is not asked
    EXPECT_EQ(log.take(), Calls{"rdown 6.2"});
}

TEST_F(GridView, FrameIsARingAroundTheCurrentCellAndSkipsInvisibleCells) {
    open();
    const wxRect r = cell_rect(2, 3);
    click(grid, r.x + 5, r.y + 5);
    grid->cell(5, 1)->visible = 0;
    grid->cell(5, 1)->brackets_its_paint = true;
    grid->cell(2, 3)->brackets_its_paint = true;   // begin_draw/end_draw inside the paint
    const wxImage image = paint_image(grid);
    const int y = r.y + r.height / 2;
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    const COLORREF inverted_cell = RGB(0, 0, 31);
    // Left edge of the current cell: 2 pixels outside to 1 inside are inverted, once.
    EXPECT_TRUE(is_colour(image, r.x - 3, y, CELL_COLOUR));
    EXPECT_TRUE(is_colour(image, r.x - 2, y, inverted_cell));
    EXPECT_TRUE(is_colour(image, r.x - 1, y, white));   // the grid line
    EXPECT_TRUE(is_colour(image, r.x, y, inverted_cell));
    EXPECT_TRUE(is_colour(image, r.x + 1, y, CELL_COLOUR));
    EXPECT_TRUE(is_colour(image, r.GetRight() + 2, y, inverted_cell));
    EXPECT_TRUE(is_colour(image, r.GetRight() + 3, y, CELL_COLOUR));
    // Elsewhere the grid line is black, and the hidden cell shows the view's background.
    const wxRect hidden = cell_rect(5, 1);
    EXPECT_TRUE(is_colour(image, hidden.x - 1, hidden.y + 3, black));
    EXPECT_TRUE(is_colour(image, hidden.x + 5, hidden.y + 5, white));
    EXPECT_TRUE(is_colour(image, hidden.x + 5, hidden.GetBottom() + 1, black));
    // The frame is drawn over a hidden current cell too.
    click(grid, hidden.x + 5, hidden.y + 5);
    const wxImage framed = paint_image(grid);
    EXPECT_TRUE(is_colour(framed, hidden.x, hidden.y + 5, black));
    EXPECT_TRUE(is_colour(framed, hidden.x + 1, hidden.y + 5, white));
}

TEST_F(GridView, NoGridLinesMakeRowsTouch) {
    open(256, 21, 0);
    const wxImage image = paint_image(grid);
    for (int y : {ROW_HEIGHT - 1, ROW_HEIGHT, 2 * ROW_HEIGHT}) EXPECT_TRUE(is_colour(image, 150, y, CELL_COLOUR)) << y;
    EXPECT_TRUE(is_colour(image, COLUMN_WIDTH, 30, CELL_COLOUR));
    click(grid, 5, ROW_HEIGHT);   // the first pixel of row 1
    EXPECT_EQ(grid->current_row(), 1);
}

TEST_F(GridView, DragScrollByDistanceFromThePress) {
    open();
    DemoCell* cell = grid->cell(10, 1);
    cell->m_flags |= CGridCell::FLAG_DRAG_SCROLL;
    const int x = 70, y = 10 * (ROW_HEIGHT + 1) + 5;
    send_mouse(grid, wxEVT_LEFT_DOWN, x, y);
    log.take();
    send_mouse(grid, wxEVT_MOTION, x, y + 5);
    EXPECT_FALSE(grid->drag_ticking());
    send_mouse(grid, wxEVT_MOTION, x, y + 6);
    EXPECT_EQ(grid->drag_interval(), 800);
    EXPECT_EQ(log.take(), Calls{"drag- 10.1"});
    send_mouse(grid, wxEVT_MOTION, x, y + 25);
    EXPECT_EQ(grid->drag_interval(), 300);
    send_mouse(grid, wxEVT_MOTION, x, y - 25);   // above the press point: reversed
    EXPECT_EQ(grid->drag_interval(), 300);
    EXPECT_EQ(log.take(), (Calls{"drag- 10.1", "drag+ 10.1"}));
    ASSERT_TRUE(gui_test::pump_until([&] { return log.count("drag+ 10.1") >= 1; }, 3000));   // the ticks
    send_mouse(grid, wxEVT_MOTION, x, y + 2);    // within 5 pixels: the ticks stop
    EXPECT_FALSE(grid->drag_ticking());
    send_mouse(grid, wxEVT_MOTION, x, y - 25);
    EXPECT_EQ(grid->drag_interval(), 300);
    log.take();
    send_mouse(grid, wxEVT_MOTION, x, y);
    send_mouse(grid, wxEVT_LEFT_UP, x, y);
    EXPECT_FALSE(grid->drag_ticking());
    EXPECT_EQ(log.take(), (Calls{"end_drag 10.1", "up 10.1"}));
    // A press that never left the 5 pixels ends without end_drag.
    send_mouse(grid, wxEVT_LEFT_DOWN, x, y);
    send_mouse(grid, wxEVT_MOTION, x, y + 4);
    send_mouse(grid, wxEVT_LEFT_UP, x, y + 4);
    EXPECT_EQ(log.take(), (Calls{"row 10", "down 10.1", "up 10.1"}));
}

TEST_F(GridView, KeysThroughTheKeyboard) {
    open();
    wxUIActionSimulator sim;
    // Types a key and waits until the grid shows its effect.
    auto key = [&](int code, int modifiers, const std::function<bool()>& done) {
        sim.Char(code, modifiers);
        return gui_test::pump_until(done);
    };
    ASSERT_TRUE(key(WXK_END, wxMOD_CONTROL, [&] { return grid->current_row() == 255; }));
    EXPECT_EQ(grid->first_visible_row(), 255);
    log.take();
    // On the last row: the row stays, and the view still hears of it.
    ASSERT_TRUE(key(WXK_DOWN, wxMOD_NONE, [&] { return log.count("row 255") == 1; }));
    EXPECT_EQ(grid->current_row(), 255);
    ASSERT_TRUE(key(WXK_RIGHT, wxMOD_NONE, [&] { return grid->current_column() == 1; }));
    ASSERT_TRUE(key(WXK_RIGHT, wxMOD_NONE, [&] { return grid->current_column() == 2; }));
    ASSERT_TRUE(key(WXK_HOME, wxMOD_NONE, [&] { return grid->current_column() == 0; }));   // column 0 only
    EXPECT_EQ(grid->current_row(), 255);
    ASSERT_TRUE(key(WXK_HOME, wxMOD_CONTROL, [&] { return grid->current_row() == 0; }));
    EXPECT_EQ(grid->first_visible_row(), 0);
    EXPECT_EQ(grid->current_column(), 0);
}

TEST_F(GridView, PageDownWhenEveryRowFits) {
    open(10);
    wxUIActionSimulator().Char(WXK_PAGEDOWN);
    ASSERT_TRUE(gui_test::pump_until([&] { return grid->current_row() == 9; }));
    EXPECT_EQ(grid->first_visible_row(), 9);
}

TEST_F(GridView, InPlaceEditStartedByACharacterAndCancelledByEscape) {
    open();
    click(grid, 70, 40);
    log.take();
    DemoCell* cell = grid->cell(2, 1);
    ASSERT_EQ(cell->begin_edit('7'), 1);
    wxTextCtrl* edit = grid->inplace_edit()->edit_window();
    ASSERT_TRUE(gui_test::pump_until([&] { return edit->GetValue() == "7"; }));
    EXPECT_EQ(edit->GetPosition(), cell_rect(2, 1).GetPosition());
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == edit; }));
    wxUIActionSimulator().Char(WXK_ESCAPE);
    ASSERT_TRUE(gui_test::pump_until([&] { return !log.calls.empty(); }));
    EXPECT_EQ(log.take(), Calls{"end_edit 1 27 7 2.1"});
    EXPECT_EQ(grid->inplace_edit(), nullptr);
    // Enter keeps the typed text.
    ASSERT_EQ(cell->begin_edit(0), 1);
    edit = grid->inplace_edit()->edit_window();
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == edit; }));
    wxUIActionSimulator().Char(WXK_RETURN);
    ASSERT_TRUE(gui_test::pump_until([&] { return !log.calls.empty(); }));
    EXPECT_EQ(log.take(), Calls{"end_edit 0 13 start 2.1"});
    EXPECT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == grid; }));
}

TEST_F(GridView, RowsInsertedAndDeletedAreRenumbered) {
    open(6, 3);
    ASSERT_EQ(grid->insert_rows(2, 2, 30), 1);
    EXPECT_EQ(grid->row_object_count(), 8);
    EXPECT_EQ(grid->row_object(3)->m_height, 30);
    EXPECT_EQ(grid->cell(5, 1)->m_row, 5);   // the old row 3
    EXPECT_EQ(grid->insert_rows(8, 1, 30), 0);
    click(grid, 70, 5);
    DemoCell* pressed = grid->cell(0, 1);
    send_mouse(grid, wxEVT_LEFT_DOWN, 70, 5);
    grid->delete_rows(0, 3);   // the pressed cell goes with its row
    send_mouse(grid, wxEVT_LEFT_UP, 70, 5);
    EXPECT_NE(grid->cell(0, 1), pressed);
    EXPECT_EQ(grid->row_object_count(), 5);
    EXPECT_EQ(grid->cell(4, 2)->m_row, 4);
    grid->delete_rows(3, 10);   // cut at the end
    EXPECT_EQ(grid->row_object_count(), 3);
}

TEST_F(GridView, HoldTimerFiresOnce) {
    open();
    grid->start_hold_timer(20, grid->cell(1, 1));
    ASSERT_TRUE(gui_test::pump_until([&] { return log.count("hold 1.1") == 1; }));
    gui_test::pump_events(80);   // four hold times: no second firing must come
    EXPECT_EQ(log.count("hold 1.1"), 1);
    grid->start_hold_timer(20, grid->cell(1, 1));
    grid->kill_callback_timer();
    gui_test::pump_events(80);   // four hold times: the killed timer must not fire
    EXPECT_EQ(log.count("hold 1.1"), 1);
}

TEST(GridViewStart, FailedBuildClosesTheFrameWithAMessage) {
    std::vector<std::string> boxes;
    UiHooks hooks;
    hooks.box = [&](BoxKind, const std::string& text) {
        boxes.push_back(text);
        return IDOK;
    };
    const UiHooks old = set_ui_hooks(hooks);
    CallLog log;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Demo grid");
    auto* panel = new CGridPanel(frame);
    auto* grid = new DemoGrid(panel, log);
    panel->set_grid(grid);
    grid->fail_build = true;
    wxWeakRef<wxFrame> alive(frame);
    EXPECT_FALSE(grid->initial_update());
    set_ui_hooks(old);
    EXPECT_EQ(boxes, std::vector<std::string>{"Unable to initialize window."});
    gui_test::pump_until([&] {
        wxTheApp->ProcessIdle();
        return !alive;
    });
    EXPECT_FALSE(alive);
}

TEST(GridDrawing, CellTextLooksAsTheDcDrawsIt) {
    auto picture = [](bool cell_text, int mode) {
        wxBitmap bitmap(120, 30, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(make_point_font("MS Sans Serif", 80));
        dc.SetTextForeground(*wxRED);
        dc.SetTextBackground(*wxBLUE);
        dc.SetBackgroundMode(mode);
        if (cell_text) draw_cell_text(dc, "12.5 Ctr", 7, 4);
        else dc.DrawText("12.5 Ctr", 7, 4);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    for (int mode : {int(wxBRUSHSTYLE_TRANSPARENT), int(wxBRUSHSTYLE_SOLID)}) {
        const wxImage a = picture(false, mode), b = picture(true, mode);
        EXPECT_EQ(0, memcmp(a.GetData(), b.GetData(), std::size_t(a.GetWidth()) * a.GetHeight() * 3)) << int(mode);
    }
}

// Inversion turns each channel into 255 minus itself, exactly, only inside the rectangle
// and the picture; the shapes drawn after it are drawn as usual, with the DC's own brush.
TEST(GridDrawing, InversionIsExactAndLeavesTheDcAsItWas) {
    const wxColour stripes[] = {wxColour(0, 0, 0), wxColour(255, 255, 255), wxColour(12, 200, 77),
                                wxColour(128, 127, 1), wxColour(255, 255, 224)};
    wxBitmap bitmap(50, 20, 24);
    wxMemoryDC dc(bitmap);
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int k = 0; k < 5; ++k) {
        dc.SetBrush(wxBrush(stripes[k]));
        dc.DrawRectangle(k * 10, 0, 10, 20);
    }
    dc.SetBrush(wxBrush(wxColour(40, 50, 60)));
    invert_area(dc, wxRect(3, 2, 60, 10));   // runs past the right edge
    dc.DrawRectangle(10, 15, 5, 5);   // on white, where a leftover difference would show
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    for (int x = 0; x < 50; ++x) {
        for (const int y : {1, 2, 11, 12, 14}) {
            const wxColour c = stripes[x / 10];
            const bool inside = x >= 3 && y >= 2 && y < 12;
            const int r = inside ? 255 - c.Red() : c.Red(), g = inside ? 255 - c.Green() : c.Green(),
                      b = inside ? 255 - c.Blue() : c.Blue();
            ASSERT_EQ(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)), wxColour(r, g, b))
                << x << "," << y;
        }
    }
    EXPECT_EQ(wxColour(image.GetRed(12, 17), image.GetGreen(12, 17), image.GetBlue(12, 17)), wxColour(40, 50, 60));
}
