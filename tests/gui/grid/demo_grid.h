#pragma once
// The demo grids the grid tests drive: cells that show their row and column type and
// record every call the view makes, a grid of 256 x 21 such cells (or any size), a fast
// grid over any number of data rows, and a shown frame that holds either in a grid panel.
#include "gui/grid/CGridPanel.h"
#include "gui/grid/CGridView.h"
#include "gui/grid/CGridViewFast.h"

#include <wx/frame.h>
#include <wx/image.h>

#include <string>
#include <vector>

namespace grid_test {

inline constexpr int ROW_HEIGHT = 16;
inline constexpr int COLUMN_WIDTH = 60;
inline constexpr COLORREF CELL_COLOUR = RGB(255, 255, 224);   // what visible cells paint

// What the cells were told, as "down 3.2" (call, row, column type) and the like.
struct CallLog {
    std::vector<std::string> calls;
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    int count(const std::string& call) const;
};

class DemoCell : public CGridCell {
public:
    explicit DemoCell(CallLog& log);
    ~DemoCell() override;
    static int alive;   // cell objects that exist

    void on_lbutton_down(unsigned flags, int x, int y) override;
    void on_lbutton_up(unsigned flags, int x, int y) override;
    void on_rbutton_down(unsigned flags, int x, int y) override;
    int on_enter_key() override;
    void draw_background(wxDC& dc, const wxRect& rect) override;
    void draw(wxDC& dc, const wxRect& rect) override;
    int begin_edit(int first_character) override;
    void end_edit(int cancelled, int key) override;
    void drag_scroll(int direction) override;
    void end_drag() override;
    int is_visible() override { return visible; }
    int is_enabled() override { return enabled; }
    void on_hold_timer() override;

    int enabled = 1;
    int visible = 1;
    bool brackets_its_paint = false;   // draw calls begin_draw and end_draw

private:
    void note(const std::string& call);
    CallLog& m_log;
};

// A grid of rows x columns demo cells, ROW_HEIGHT by COLUMN_WIDTH, captions "Col <type>".
class DemoGrid : public CGridView {
public:
    DemoGrid(wxWindow* parent, CallLog& log, int rows = 256, int columns = 21, int column_width = COLUMN_WIDTH);
    int build_grid() override;
    void columns_changed() override;
    void on_header_rclick(int column) override;
    void on_current_row_changed(int flag) override;
    void on_rclick(unsigned flags, int x, int y, CGridCell* cell) override;

    DemoCell* cell(int row, int column) const { return static_cast<DemoCell*>(get_cell(row, column)); }
    bool drag_ticking() const { return m_drag_timer.IsRunning(); }
    int drag_interval() const { return m_drag_timer.IsRunning() ? m_drag_timer.GetInterval() : 0; }
    bool fail_build = false;
    int line_width = 1;

private:
    CallLog& m_log;
    int m_row_count, m_column_count, m_column_width;
};

// A fast grid of `data_rows` rows over a window of demo cells, 6 columns.
class DemoFastGrid : public CGridViewFast {
public:
    DemoFastGrid(wxWindow* parent, CallLog& log, int data_rows);
    int build_grid() override;
    void add_visible_rows(int count) override;
    DemoCell* cell(int data_row, int column) const { return static_cast<DemoCell*>(get_cell(data_row, column)); }
    std::vector<int> added;   // the counts add_visible_rows was asked for

private:
    void add_cells(CGridRow& row);
    CallLog& m_log;
    int m_data_rows;
};

// A shown frame whose grid panel holds the grid that `make` creates on the panel.
template <class Grid>
class DemoFrame {
public:
    template <class Make>
    DemoFrame(const wxSize& client, Make make, bool update = true);
    ~DemoFrame();
    DemoFrame(const DemoFrame&) = delete;
    DemoFrame& operator=(const DemoFrame&) = delete;

    wxFrame* frame = nullptr;
    CGridPanel* panel = nullptr;
    Grid* grid = nullptr;
};

// Shows the frame and waits until it is active and painted.
void show_and_wait(wxFrame* frame);
void destroy_frame(wxFrame* frame);

template <class Grid>
template <class Make>
DemoFrame<Grid>::DemoFrame(const wxSize& client, Make make, bool update) {
    frame = new wxFrame(nullptr, wxID_ANY, "Demo grid", wxPoint(20, 20), wxDefaultSize);
    frame->SetClientSize(client);
    panel = new CGridPanel(frame);
    grid = make(panel);
    panel->set_grid(grid);
    show_and_wait(frame);
    if (update) grid->initial_update();
    grid->SetFocus();
    show_and_wait(frame);
}

template <class Grid>
DemoFrame<Grid>::~DemoFrame() {
    destroy_frame(frame);
}

// The grid's own paint into a picture of its client size.
wxImage paint_image(CGridViewBase* grid);
// What the screen shows of a window's client area.
wxImage screen_image(wxWindow* window);
// Saves a picture as "<name>.png" in $VORBEL_SCREENSHOT_DIR when that is set.
void keep_screenshot(const wxImage& image, const std::string& name);
bool is_colour(const wxImage& image, int x, int y, COLORREF colour);

// Mouse input as the window gets it from the toolkit, at client coordinates.
void send_mouse(wxWindow* window, wxEventType type, int x, int y, bool ctrl = false);
void click(wxWindow* window, int x, int y);

}  // namespace grid_test
