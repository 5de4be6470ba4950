/*
 * Supplies the cells, grids and helpers that the grid tests share. Cells and DemoGrid append the
 * calls they get as text to a CallLog held by reference, so a test empties the log, sends input
 * and compares the strings in order. The log must therefore outlive the window. The free functions
 * bring a frame to the front, hand mouse events straight to a window's handler, and turn either
 * the grid's own paint or the real screen into an image for exact pixel checks.
 */
#include "demo_grid.h"

#include "gui/controls/CInPlaceEdit.h"
#include "gui_test_support.h"
#include "gui/grid/grid_drawing.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace grid_test {

int CallLog::count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

// Raised in the constructor and lowered in the destructor, so an equal value before and after a
// scroll shows that the number of cell objects did not change.
int DemoCell::alive = 0;

DemoCell::DemoCell(CallLog& log) : m_log(log) { ++alive; }

DemoCell::~DemoCell() { --alive; }

// The row is taken from data_row() at the time of the call, so a reused cell of a fast grid logs
// the row it shows now. The second number is the column's type, not its position: a press on type
// 1 in data row 999 gives "down 999.1".
void DemoCell::note(const std::string& call) {
    m_log.calls.push_back(call + " " + std::to_string(data_row()) + "." + std::to_string(m_column_type));
}

void DemoCell::on_lbutton_down(unsigned, int, int) { note("down"); }
void DemoCell::on_lbutton_up(unsigned, int, int) { note("up"); }
void DemoCell::on_rbutton_down(unsigned, int, int) { note("rdown"); }
void DemoCell::drag_scroll(int direction) { note(direction > 0 ? "drag+" : "drag-"); }
void DemoCell::end_drag() { note("end_drag"); }
void DemoCell::on_hold_timer() { note("hold"); }

int DemoCell::on_enter_key() {
    note("enter");
    return 1;
}

void DemoCell::draw_background(wxDC& dc, const wxRect& rect) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(GetRValue(CELL_COLOUR), GetGValue(CELL_COLOUR), GetBValue(CELL_COLOUR))));
    dc.DrawRectangle(rect);
}

void DemoCell::draw(wxDC& dc, const wxRect& rect) {
    if (brackets_its_paint) begin_draw();
    CGridViewBase* view = owner();
    view->select_cell_font(dc);
    wxDCClipper clip(dc, rect);
    // Text starts 3 pixels in, which leaves the pixels at the cell's left edge in CELL_COLOUR for
    // the frame checks.
    draw_cell_text(dc, std::to_string(data_row()) + "." + std::to_string(m_column_type), rect.x + 3, rect.y);
    view->restore_cell_font(dc);
    if (brackets_its_paint) end_draw();
}

// A first character replaces "start" ('7' leaves "7" in the edit), while 0 keeps it.
int DemoCell::begin_edit(int first_character) {
    return owner()->begin_inplace_edit(this, "start", 0, "", 80, first_character);
}

// Reads the text from the owner's edit, so that edit must still exist during this call. Escape
// after typing 7 in row 2, type 1 logs "end_edit 1 27 7 2.1".
void DemoCell::end_edit(int cancelled, int key) {
    note("end_edit " + std::to_string(cancelled) + " " + std::to_string(key) + " " + owner()->inplace_edit()->m_text);
}

DemoGrid::DemoGrid(wxWindow* parent, CallLog& log, int rows, int columns, int column_width)
    : CGridView(parent), m_log(log), m_row_count(rows), m_column_count(columns), m_column_width(column_width) {}

int DemoGrid::build_grid() {
    CGridView::build_grid();
    // Returning 0 makes initial_update() report failure, which the failed-build test relies on.
    if (fail_build) return 0;
    set_grid_lines(line_width, RGB(0, 0, 0));
    // Defaults go only into an empty list, so columns already there keep their width, type and
    // order. The loops below count by that list, not by m_column_count.
    if (m_columns.empty())
        for (int c = 0; c < m_column_count; ++c) add_column(GRID_COLUMN{m_column_width, c, "Col " + std::to_string(c)});
    set_column_count(int(m_columns.size()));
    for (int c = 0; c < column_count(); ++c) set_column(c, m_columns[std::size_t(c)].width, m_columns[std::size_t(c)].caption);
    for (int r = 0; r < m_row_count; ++r) {
        CGridRow* row = append_row(ROW_HEIGHT);
        for (int c = 0; c < column_count(); ++c) {
            auto cell = std::make_unique<DemoCell>(m_log);
            // Owner and type are set while the cell is still held here, since add_cell takes over
            // the pointer. The type has to fit 8 bits.
            cell->m_owner_view = this;
            cell->m_column_type = std::uint8_t(m_columns[std::size_t(c)].type);
            row->add_cell(std::move(cell), r, c);
        }
    }
    return 1;
}

void DemoGrid::columns_changed() { m_log.calls.push_back("columns_changed"); }
void DemoGrid::on_header_rclick(int column) { m_log.calls.push_back("header_rclick " + std::to_string(column)); }
void DemoGrid::on_current_row_changed(int) { m_log.calls.push_back("row " + std::to_string(current_row())); }
void DemoGrid::on_rclick(unsigned, int, int, CGridCell*) { m_log.calls.push_back("rclick"); }

DemoFastGrid::DemoFastGrid(wxWindow* parent, CallLog& log, int data_rows)
    : CGridViewFast(parent), m_log(log), m_data_rows(data_rows) {}

// Sets only the number of data rows and appends no row itself; row objects come through
// add_visible_rows, so 1000 data rows need no more objects than the window shows.
int DemoFastGrid::build_grid() {
    CGridViewFast::build_grid();
    if (m_columns.empty())
        for (int c = 0; c < 6; ++c) add_column(GRID_COLUMN{COLUMN_WIDTH, c, "Col " + std::to_string(c)});
    set_column_count(int(m_columns.size()));
    for (int c = 0; c < column_count(); ++c) set_column(c, m_columns[std::size_t(c)].width, m_columns[std::size_t(c)].caption);
    set_row_count(m_data_rows);
    return 1;
}

void DemoFastGrid::add_visible_rows(int count) {
    added.push_back(count);
    for (int i = 0; i < count; ++i) add_cells(*append_row(row_height()));
}

void DemoFastGrid::add_cells(CGridRow& row) {
    for (int c = 0; c < column_count(); ++c) {
        auto cell = std::make_unique<DemoCell>(m_log);
        // A fast grid's cell gets its owner through m_owner_fast, where DemoGrid sets
        // m_owner_view.
        cell->m_owner_fast = this;
        cell->m_column_type = std::uint8_t(m_columns[std::size_t(c)].type);
        row.add_cell(std::move(cell), row.m_index, c);
    }
}

void show_and_wait(wxFrame* frame) {
    frame->Show();
    frame->Raise();
    gui_test::activate(frame);
    frame->Update();
    gui_test::display_caught_up();
}

// wxWidgets deletes a top-level window later, from idle processing. Pumping here makes the grid
// and its cells go before the caller's log does.
void destroy_frame(wxFrame* frame) {
    frame->Destroy();
    gui_test::pump_until_idle();
}

wxImage paint_image(CGridViewBase* grid) {
    const wxSize size = grid->GetClientSize();
    wxBitmap bitmap(size, 24);
    {
        // The inner block ends the memory DC's hold on the bitmap before it is converted.
        wxMemoryDC dc(bitmap);
        grid->paint_to(dc, size);
    }
    return bitmap.ConvertToImage();
}

wxImage screen_image(wxWindow* window) {
    gui_test::redrawn(window);
    // Read from the X server each time: a second blit from the toolkit's screen DC gives
    // the picture of the first.
    const std::string file = (std::filesystem::temp_directory_path() / "grid-screen.png").string();
    // Captures the whole screen with ImageMagick. On failure the caller gets an invalid image, to
    // be checked with IsOk() before reading pixels.
    if (std::system(("import -window root '" + file + "'").c_str()) != 0) return wxImage();
    wxImage screen;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    screen.LoadFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG);
    std::filesystem::remove(file);
    // Cuts the client area out by screen position, so the window has to lie wholly on the screen
    // with nothing over it.
    return screen.GetSubImage(wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize()));
}

void keep_screenshot(const wxImage& image, const std::string& name) {
    const char* folder = std::getenv("VORBEL_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    image.SaveFile(wxString::FromUTF8(std::string(folder) + "/" + name + ".png"), wxBITMAP_TYPE_PNG);
}

// Compares exactly, without tolerance; x and y must lie inside the image.
bool is_colour(const wxImage& image, int x, int y, COLORREF colour) {
    return image.GetRed(x, y) == GetRValue(colour) && image.GetGreen(x, y) == GetGValue(colour) &&
           image.GetBlue(x, y) == GetBValue(colour);
}

// The event is handled before this returns, so a test can read the log at once, with no pumping.
void send_mouse(wxWindow* window, wxEventType type, int x, int y, bool ctrl) {
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.SetPosition(wxPoint(x, y));
    event.SetControlDown(ctrl);
    // Motion counts as a move with the button held, which is what drag tests need; a release
    // reports the button as already up.
    event.SetLeftDown(type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK || type == wxEVT_MOTION);
    window->GetEventHandler()->ProcessEvent(event);
}

void click(wxWindow* window, int x, int y) {
    send_mouse(window, wxEVT_LEFT_DOWN, x, y);
    send_mouse(window, wxEVT_LEFT_UP, x, y);
}

}  // namespace grid_test
