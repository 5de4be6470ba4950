/*
 * Builds, paints and scrolls a grid window, and turns mouse, key and scroll events into calls on
 * its cells. Scroll bars, keys and resizing all change the view through set_first_row and
 * set_hscroll_pos; painting and hit testing then start from the first row and column these leave.
 * A left press stores its cell in m_pressed_cell, and movement and release go to that cell, not to
 * the one under the mouse. m_pressed_cell, m_edit_cell and m_drag_cell do not own what they point
 * to, so both ways of removing rows run forget_cell before the cells go. initial_update has to
 * follow construction, because it depends on virtual methods of the concrete view.
 */
#include "gui/grid/CGridViewBase.h"

#include "gui/base/mouse_capture.h"
#include "gui/base/engine_messages.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CInPlaceEdit.h"
#include "gui/controls/CResourceException.h"
#include "gui/controls/drawing_helpers.h"
#include "gui/controls/window_messages.h"
#include "gui/grid/CGridHeader.h"
#include "gui/grid/grid_drawing.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>
#include <new>

namespace {

// RECT's right and bottom lie just outside the area, so plain subtraction gives the size: left 10
// and right 50 make a width of 40.
wxRect rect_of(const RECT& r) { return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Main and keypad variants fold into one GridKey, so grid_key needs no knowledge of wx codes.
GridKey grid_key_of(int code) {
    switch (code) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return GridKey::enter;
    case WXK_UP:
    case WXK_NUMPAD_UP: return GridKey::up;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return GridKey::down;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return GridKey::left;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return GridKey::right;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: return GridKey::home;
    case WXK_END:
    case WXK_NUMPAD_END: return GridKey::end;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: return GridKey::page_up;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: return GridKey::page_down;
    default: return GridKey::other;
    }
}

// The frame window around a view (an MDI child frame is a frame too).
wxWindow* frame_of(wxWindow* window) {
    // The walk starts at the window itself and takes the nearest frame; without one the result is
    // null, which initial_update checks.
    for (wxWindow* w = window; w; w = w->GetParent())
        if (dynamic_cast<wxFrame*>(w)) return w;
    return nullptr;
}

}  // namespace

wxFont make_point_font(const std::string& face, int tenths) {
    // Sizes are kept in tenths so that half points fit in an int: 80 gives 8.0 points, 85 gives
    // 8.5.
    wxFontInfo info(static_cast<float>(tenths) / 10.0f);
    // These faces, and an empty one, ask for a font family instead of a name, which leaves the
    // choice of face to the platform.
    if (face.empty() || face == "MS Sans Serif" || face == "Arial") info.Family(wxFONTFAMILY_SWISS);
    else info.FaceName(wxString::FromUTF8(face));
    return wxFont(info);
}

// wxWANTS_CHARS lets Enter and the arrow keys reach on_key_down instead of being used for dialog
// navigation. The timer is given this window and its id, so its ticks arrive in on_timer.
CGridViewBase::CGridViewBase(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize,
               wxWANTS_CHARS | wxVSCROLL | wxHSCROLL | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_drag_timer(this, GRID_TIMER_DRAG_SCROLL) {
    // Switches off the separate background erase, so the paint has to cover the whole client area;
    // prepare_paint fills it before the cells draw.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The header is just an object here; its window is made in initial_update, and the destructor
    // has to handle both states.
    m_header = new CGridHeader();
    m_header->m_owner = this;
    Bind(wxEVT_PAINT, &CGridViewBase::on_paint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) { on_size(e); });
    Bind(wxEVT_LEFT_DOWN, &CGridViewBase::on_left_down, this);
    Bind(wxEVT_LEFT_DCLICK, &CGridViewBase::on_left_dclick, this);
    Bind(wxEVT_LEFT_UP, &CGridViewBase::on_left_up, this);
    Bind(wxEVT_RIGHT_DOWN, &CGridViewBase::on_right_down, this);
    Bind(wxEVT_RIGHT_DCLICK, &CGridViewBase::on_right_dclick, this);
    Bind(wxEVT_MOTION, &CGridViewBase::on_motion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CGridViewBase::on_capture_lost, this);
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { on_key_down(e); });
    Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
        // GetUnicodeKey gives 0 for a key without a character, and the key code then stands in. A
        // character that type_character does not take is skipped, so other handlers still get it.
        if (e.ControlDown() || e.AltDown() || !type_character(int(e.GetUnicodeKey() ? e.GetUnicodeKey() : e.GetKeyCode())))
            e.Skip();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent& e) { on_timer(e); });
    Bind(EVT_ENGINE_MESSAGE, &CGridViewBase::on_message, this);
    for (auto type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                      wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &CGridViewBase::on_scroll, this);
}

CGridViewBase::~CGridViewBase() {
    // The timer and the mouse capture go first, so no tick or mouse event is directed at a view
    // that is half taken down.
    m_drag_timer.Stop();
    end_mouse_capture(this);
    m_edit.reset();
    if (m_header) {
        // Cut before the header is destroyed, so the header holds no pointer to a view that is
        // going away.
        m_header->m_owner = nullptr;
        // A header without a window has no parent to delete it, so it is deleted here. One with a
        // window is a child of the same parent as the view: if that parent is being deleted it
        // deletes the header itself, and a Destroy here would compete with it.
        if (!m_header->is_created()) delete m_header;
        else if (!GetParent() || !GetParent()->IsBeingDeleted()) m_header->Destroy();
        m_header = nullptr;
    }
    // The derived part is already gone, so the virtual calls inside reset run this class's
    // versions; a derived on_delete_row is not reached from here.
    CGridViewBase::reset();
}

bool CGridViewBase::initial_update() {
    if (!build_grid()) {
        // The view lies inside this frame, so nothing after this call touches a member.
        if (wxWindow* frame = frame_of(this)) frame->Destroy();
        warning_box("Unable to initialize window.");
        return false;
    }
    // The grid is built before the header, so its columns exist when the header window is made. A
    // header that fails does not change the result: the method still returns true.
    if (m_show_header && m_header) {
        if (!m_header->create(GetParent(), GRID_CAPTION_FACE, GRID_CAPTION_TENTHS)) {
            warning_box("Unable to create header.");
        } else {
            if (wxSizer* sizer = GetContainingSizer()) {
                // The header goes right above the view in the panel's column.
                if (!sizer->GetItem(m_header)) {
                    // Finds the view's own place in the sizer, so that inserting there pushes the
                    // view down by one. With a tool bar at 0 and the view at 1, the header goes to
                    // 1 and the view to 2. If the view is not a direct item, index ends at the
                    // item count and the header goes last.
                    std::size_t index = 0;
                    for (auto* item : sizer->GetChildren()) {
                        if (item->GetWindow() == this) break;
                        ++index;
                    }
                    sizer->Insert(index, m_header, 0, wxEXPAND);
                }
                // The sizer item has proportion 0, so the minimum height decides how tall the
                // header is; -1 leaves the width to wxEXPAND.
                m_header->SetMinSize(wxSize(-1, m_header->height()));
                GetParent()->Layout();
            }
            on_header_ready();
        }
    }
    // Setting the same positions again fits them to the rows and columns just built; for the
    // columns this clamps the position and sizes the horizontal bar.
    set_first_row(m_first_row);
    set_hscroll_pos(m_first_column);
    return true;
}

// Clears the descriptors alone. The displayed widths and captions stay until set_column_count
// replaces them, so column_count() does not change here.
void CGridViewBase::remove_all_columns() { m_columns.clear(); }

void CGridViewBase::add_column(const GRID_COLUMN& column) { m_columns.push_back(column); }

void CGridViewBase::remove_all_rows() {
    while (!m_rows.empty()) {
        // The row leaves the list before on_delete_row sees it, so a hook that walks m_rows no
        // longer finds it. The local pointer keeps the row alive for the hook and deletes it at
        // the end of the pass.
        std::unique_ptr<CGridRow> row = std::move(m_rows.front());
        m_rows.erase(m_rows.begin());
        for (auto& cell : row->m_cells) forget_cell(cell.get());
        on_delete_row(*row);
    }
}

void CGridViewBase::on_delete_row(CGridRow& row) { row.delete_cells(); }

void CGridViewBase::reset() {
    remove_all_columns();
    remove_all_rows();
}

void CGridViewBase::draw_grid_lines(wxDC& dc) {
    const int line = m_grid_line_width;
    if (line <= 0) return;
    const wxSize size = m_paint_size;
    // Lines are filled rectangles without an outline, since a pen would add its own width. With a
    // row height of 20 and a line of 1, the first line covers y = 20 and the next row starts at
    // 21, the same steps paint_cells takes.
    wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    wxDCBrushChanger brush(dc, wxBrush(colour_of(m_grid_line_colour)));
    // Each line fills the gap after its row or column exactly.
    int y = 0;
    for (int r = painted_rows_start(); r < int(m_rows.size()) && y <= size.y; ++r) {
        y += m_rows[std::size_t(r)]->m_height;
        dc.DrawRectangle(0, y, size.x, line);
        y += line;
    }
    int x = 0;
    for (int c = m_first_column; c < column_count() && x <= size.x; ++c) {
        x += m_widths[std::size_t(c)];
        dc.DrawRectangle(x, 0, line, size.y);
        x += line;
    }
}

int CGridViewBase::insert_rows(int index, int count, int height) {
    // An index equal to the row count is refused in a grid that has rows, so adding at the end is
    // the work of append_row.
    if (m_rows.empty()) index = 0;
    else if (index < 0 || index >= int(m_rows.size())) return 0;
    int made = 0;
    try {
        for (; made < count; ++made) {
            auto row = std::make_unique<CGridRow>();
            row->m_height = height;
            // Adding made keeps the new rows together and in order: two rows inserted at 1 go to 1
            // and 2, and the old row 1 becomes row 3.
            m_rows.insert(m_rows.begin() + index + made, std::move(row));
        }
    } catch (const std::bad_alloc&) {
    }
    // Runs after a failed allocation too, because the rows inserted before it have already moved
    // the later ones.
    for (int r = index; r < int(m_rows.size()); ++r) m_rows[std::size_t(r)]->renumber(r);
    return made == count ? 1 : 0;
}

void CGridViewBase::delete_rows(int index, int count) {
    if (m_rows.empty() || index < 0 || index >= int(m_rows.size())) return;
    // Clips the request to the rows that exist: with 5 rows, index 3 and count 10 remove 2. A
    // count of zero or less removes none.
    count = std::min(count, int(m_rows.size()) - index);
    for (int i = 0; i < count; ++i) {
        // The index stays the same on each pass because the erase moves the next row into it.
        std::unique_ptr<CGridRow> row = std::move(m_rows[std::size_t(index)]);
        m_rows.erase(m_rows.begin() + index);
        for (auto& cell : row->m_cells) forget_cell(cell.get());
        on_delete_row(*row);
    }
    for (int r = index; r < int(m_rows.size()); ++r) m_rows[std::size_t(r)]->renumber(r);
}

// Columns are left alone. The base add_column appends, so a build_grid that makes columns has to
// clear the old descriptors before it runs a second time.
void CGridViewBase::rebuild_grid() {
    remove_all_rows();
    build_grid();
}

int CGridViewBase::build_grid() {
    // These calls overwrite the current look, so an override that wants other lines or insets sets
    // them after calling the base.
    set_grid_lines(1, RGB(0, 0, 0));
    m_background_colour = RGB(255, 255, 255);
    set_insets(1, 1, 1, 1);
    return 1;
}

void CGridViewBase::on_header_rclick(int) {}

void CGridViewBase::on_current_row_changed(int) {}

// The row is stored before the hook runs, so current_row() already gives the new one there. The
// column depends on the caller: apply_key stores it first, move_frame_to afterwards.
void CGridViewBase::set_current_row(int row, int flag) {
    m_current_row = row;
    on_current_row_changed(flag);
}

void CGridViewBase::put_current_cell(int row, int column) {
    m_current_row = row;
    m_current_column = column;
}

int CGridViewBase::get_cell_rect(wxRect& rect, int row, int column) const {
    const GridNavigator nav = navigator();
    RECT r;
    // The visibility is returned, not acted on: current_cell_rect turns GRID_NOT_VISIBLE into an
    // empty rectangle, while begin_inplace_edit takes the rectangle regardless.
    const int seen = grid_cell_rect(nav.rows, nav.columns, m_first_row, m_first_column, row, column, nav.client_width,
                                    nav.client_height, r);
    rect = rect_of(r);
    return seen;
}

void CGridViewBase::layout_cell(CGridCell& cell, int row, int column) {
    if (row < m_first_row || row >= int(m_rows.size()) || column < m_first_column || column >= column_count())
        return;
    store_layout(cell, row, column);
}

void CGridViewBase::store_layout(CGridCell& cell, int row, int column) {
    wxRect rect;
    get_cell_rect(rect, row, column);
    cell.set_cell_rect(rect);
    cell.set_content_rect(content_of(rect));
}

// With all insets 1, a cell at 0,0 of 50 by 20 has its content at 1,1 of 48 by 18. cell_around is
// the exact inverse, so the two have to change together.
wxRect CGridViewBase::content_of(const wxRect& cell) const {
    return wxRect(cell.x + m_inset_left, cell.y + m_inset_top, cell.width - m_inset_left - m_inset_right,
                  cell.height - m_inset_top - m_inset_bottom);
}

wxRect CGridViewBase::cell_around(const wxRect& content) const {
    return wxRect(content.x - m_inset_left, content.y - m_inset_top, content.width + m_inset_left + m_inset_right,
                  content.height + m_inset_top + m_inset_bottom);
}

wxRect CGridViewBase::current_cell_rect() const {
    // A cell scrolled off above or to the left is ruled out before its rectangle is asked for.
    // Callers take the empty result as "no frame to draw or repaint".
    if (m_current_row < m_first_row || m_current_column < m_first_column) return {};
    wxRect rect;
    return get_cell_rect(rect, m_current_row, m_current_column) == GRID_NOT_VISIBLE ? wxRect() : rect;
}

void CGridViewBase::toggle_current_frame() {
    // paint_to draws the frame itself after the cells; a refresh requested during the cell
    // painting would queue another paint.
    if (m_painting) return;
    const wxRect rect = current_cell_rect();
    // The inflation matches the outer edge of the ring in paint_to. A smaller area would leave
    // parts of the old ring on screen.
    if (!rect.IsEmpty()) RefreshRect(wxRect(rect).Inflate(2));
}

wxRect CGridViewBase::key_place() const {
    const GridNavigator nav = navigator();
    if (!nav.rows.contains(m_current_row) || !nav.columns.contains(m_current_column)) return {};
    wxRect rect;
    get_cell_rect(rect, m_current_row, m_current_column);
    return rect;
}

void CGridViewBase::show_key_place() {
    const GridNavigator nav = navigator();
    if (!nav.rows.contains(m_current_row) || !nav.columns.contains(m_current_column)) return;
    // Both targets are worked out before anything changes, so a cell already in place costs no
    // repaint and leaves an open edit alone.
    const int first_row = grid_scroll_to_row(nav, m_first_row, m_current_row, 0);
    const int first_column = grid_scroll_to_column(nav, m_first_column, m_current_column);
    if (first_row == m_first_row && first_column == m_first_column) return;
    settle_edit();
    if (first_row != m_first_row) set_first_row(first_row);
    if (first_column != m_first_column) set_hscroll_pos(first_column);
    refresh();
}

void CGridViewBase::move_frame_to(int row, int column) {
    // The first call marks the old frame for repainting and the second the new one, so the
    // position has to change between them. Neither draws at once.
    toggle_current_frame();
    set_current_row(row, 0);
    m_current_column = column;
    toggle_current_frame();
}

// Old widths and captions are lost: each column starts with width 0 and no caption until
// set_column fills it. A negative count is taken as 0.
void CGridViewBase::set_column_count(int count) {
    m_widths.assign(std::size_t(std::max(count, 0)), 0);
    m_captions.assign(std::size_t(std::max(count, 0)), std::string());
}

void CGridViewBase::set_column(int index, int width, const std::string& caption) {
    if (index < 0 || index >= column_count()) return;
    m_widths[std::size_t(index)] = width;
    m_captions[std::size_t(index)] = caption;
}

void CGridViewBase::set_column_width(int index, int width) {
    if (index < 0 || index >= column_count()) return;
    m_widths[std::size_t(index)] = width;
    // Descriptors and displayed columns are filled by separate calls, so a displayed column may
    // have no descriptor yet.
    if (index < int(m_columns.size())) m_columns[std::size_t(index)].width = width;
}

int CGridViewBase::move_column(int from, int to) {
    const bool locked = m_header && m_header->m_lock_first_column;
    const int index = column_move_index(from, to, int(m_columns.size()), locked);
    if (index < 0) return 0;
    // Just the descriptors move. Widths, captions and the cells in the rows keep their old order
    // until the concrete view's columns_changed brings them into step.
    move_entry(m_columns, from, index);
    columns_changed();
    return 1;
}

CGridRow* CGridViewBase::append_row(int height) {
    try {
        auto row = std::make_unique<CGridRow>();
        row->m_height = height;
        row->m_index = int(m_rows.size());
        // If the list cannot grow, row still owns the object and frees it as the exception leaves
        // the block. The new row has no cells yet.
        m_rows.push_back(std::move(row));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_rows.back().get();
}

CGridRow* CGridViewBase::row_object(int index) const {
    return index >= 0 && index < int(m_rows.size()) ? m_rows[std::size_t(index)].get() : nullptr;
}

void CGridViewBase::set_grid_lines(int width, COLORREF colour) {
    m_grid_line_width = width;
    m_grid_line_colour = colour;
}

void CGridViewBase::set_insets(int left, int top, int right, int bottom) {
    m_inset_left = left;
    m_inset_top = top;
    m_inset_right = right;
    m_inset_bottom = bottom;
}

// set_font_face merely stores its values, so this has to run after it for a new face to show.
// Until the first call m_cell_font is not valid, and select_cell_font and restore_cell_font do
// nothing.
void CGridViewBase::create_cell_font() { m_cell_font = make_point_font(m_font_face, m_font_size); }

// Setting a font costs a new native font on every call, so a DC that has the font keeps it:
// the paint selects the cell font once for all cells.
static void set_font_if_other(wxDC& dc, const wxFont& font) {
    if (!(dc.GetFont() == font)) dc.SetFont(font);
}

void CGridViewBase::select_cell_font(wxDC& dc) {
    if (!m_cell_font.IsOk()) return;
    // Saved on a stack, so bracketed calls may nest. Within a paint the DC usually holds the cell
    // font already, and the pair then sets no font.
    m_saved_fonts.push_back(dc.GetFont());
    set_font_if_other(dc, m_cell_font);
}

void CGridViewBase::restore_cell_font(wxDC& dc) {
    if (!m_cell_font.IsOk() || m_saved_fonts.empty()) return;
    set_font_if_other(dc, m_saved_fonts.back());
    m_saved_fonts.pop_back();
}

void CGridViewBase::set_font_face(const std::string& face, int tenths) {
    m_font_face = face;
    m_font_size = tenths;
}

void CGridViewBase::set_scroll_bar(int orientation, int position, int count, int shown) {
    // Positions run 0..count - 1; the thumb shows what fits.
    const int thumb = std::max(shown, 1);
    if (count <= 0) SetScrollbar(orientation, 0, 0, 0);
    else SetScrollbar(orientation, position, thumb, count - 1 + thumb);
}

void CGridViewBase::set_hscroll_pos(int column) {
    // With 5 columns the position is held to 0..4; without columns it is 0. It is stored before
    // fitting() counts what is visible from it. Nothing is repainted here, which is left to the
    // caller.
    m_first_column = std::clamp(column, 0, std::max(column_count() - 1, 0));
    const GridNavigator nav = navigator();
    set_scroll_bar(wxHORIZONTAL, m_first_column, column_count(), nav.columns.fitting(m_first_column, nav.client_width));
}

void CGridViewBase::settle_edit() {
    if (!m_edit || !m_edit->is_open()) return;
    // The edit has to be closed before the next call, because on_grid_edit_done returns at once
    // while it is open.
    m_edit->end_edit();
    on_grid_edit_done(0, 0);   // at once: the message the edit posted finds it ended
}

// An edit open over a cell is stored before the cell scrolls away: no edit is left over
// another row, or out of view, for the next click to store unseen.
void CGridViewBase::hscroll(GridScroll code, int track) {
    int pos = m_first_column;
    switch (code) {
    case GridScroll::line_back:
    // A page moves by one column, the same as a line.
    case GridScroll::page_back: --pos; break;
    case GridScroll::line_forward:
    case GridScroll::page_forward: ++pos; break;
    case GridScroll::thumb_track:
    case GridScroll::thumb_position: pos = track; break;
    }
    pos = std::clamp(pos, 0, std::max(column_count() - 1, 0));
    // Compared after clamping, so a step past either end, such as -1 held to 0, neither closes an
    // edit nor repaints.
    if (pos == m_first_column) return;
    settle_edit();
    set_hscroll_pos(pos);
    refresh();
}

void CGridViewBase::vscroll(GridScroll code, int track) {
    int pos = m_first_row;
    switch (code) {
    case GridScroll::line_back: --pos; break;
    case GridScroll::line_forward: ++pos; break;
    case GridScroll::page_back: pos = scroll_page_back(); break;
    case GridScroll::page_forward: pos = scroll_page_forward(); break;
    case GridScroll::thumb_track: pos = track; break;
    case GridScroll::thumb_position: return;   // the end of a drag keeps the position
    }
    // The page hooks and the thumb may give a row outside the grid, so the limit comes before the
    // comparison.
    pos = limit_row(pos);
    if (pos == m_first_row) return;
    settle_edit();
    set_first_row(pos);
    refresh();
}

void CGridViewBase::refresh() {
    Refresh();
    // Update runs the pending paint before it returns, so the cells already stand at their new
    // position when the header follows.
    Update();
    if (m_header) m_header->refresh();
}

// Counts the navigator's rows, not m_rows, as a view may hold fewer row objects than it has rows.
// An empty grid gives 0.
int CGridViewBase::limit_row(int row) const { return std::clamp(row, 0, std::max(navigator().rows.count() - 1, 0)); }

void CGridViewBase::paint_to(wxDC& dc, const wxSize& size, const wxRegion* damaged) {
    m_paint_size = size;
    m_painting = true;
    prepare_paint(dc, size);
    if (m_cell_font.IsOk()) dc.SetFont(m_cell_font);
    paint_cells(dc, size, damaged);
    draw_grid_lines(dc);
    m_painting = false;
    const wxRect frame = current_cell_rect();
    // The ring runs from 2 pixels outside the cell to 1 inside. For a cell at 10,10 of 50 by 20
    // the outer edge is 8,8 of 54 by 24 and the inner 11,11 of 48 by 18. Inverting works on pixels
    // already drawn, so it comes after the cells and the grid lines.
    if (!frame.IsEmpty()) invert_ring(dc, wxRect(frame).Inflate(2), wxRect(frame).Deflate(1));
    const wxRect highlight = move_highlight();
    if (!highlight.IsEmpty()) invert_area(dc, wxRect(highlight.x, 0, highlight.width, size.y));
    // The size painted may differ from the window's when another DC is the target, so the window's
    // own size is put back.
    m_paint_size = GetClientSize();
}

// Only the cells the damage touches are drawn: a meter lit while a song plays damages one
// cell, and drawing every other cell's text under the clip would cost the whole grid.
void CGridViewBase::paint_cells(wxDC& dc, const wxSize& size, const wxRegion* damaged) {
    const int line = m_grid_line_width;
    int y = 0;
    for (int r = painted_rows_start(); r < int(m_rows.size()); ++r) {
        const CGridRow& row = *m_rows[std::size_t(r)];
        int x = 0;
        for (int c = m_first_column; c < column_count(); ++c) {
            const int width = m_widths[std::size_t(c)];
            CGridCell* cell = row.cell(c);
            const wxRect rect(x, y, width, row.m_height);
            // Damage just beside a cell counts as touching it: with a 1-pixel line the margin is
            // 2, which is also how far the current-cell ring reaches out.
            if (cell && cell->is_visible() && (!damaged || damaged->Contains(wxRect(rect).Inflate(line + 1)) != wxOutRegion)) {
                cell->draw_background(dc, rect);
                cell->draw(dc, content_of(rect));
            }
            // Advances for missing and hidden cells too, so the later columns keep their places.
            // The test comes after drawing, so a column cut off by the right edge is still
            // painted.
            x += width + line;
            if (x > size.x) break;
        }
        y += row.m_height + line;
        if (y > size.y) break;
    }
}

wxRect CGridViewBase::move_highlight() const {
    if (!m_header || m_header->highlighted_column() < 0) return {};
    const wxRect r = m_header->get_column_rect(m_header->highlighted_column());
    // Shifts the header's x into the view's coordinates. The height of 1 just keeps the rectangle
    // from being empty; paint_to uses the x and width and takes the full height itself.
    return r.IsEmpty() ? wxRect() : wxRect(r.x - m_header->column_origin(), 0, r.width, 1);
}

void CGridViewBase::on_paint(wxPaintEvent&) {
    const wxRegion damaged = GetUpdateRegion();
    paint_window(this, [this, &damaged](wxDC& dc, const wxSize& size) { paint_to(dc, size, &damaged); });
}

void CGridViewBase::on_size(wxSizeEvent& event) {
    event.Skip();
    m_paint_size = GetClientSize();
    // A new size changes how many rows and columns fit, so both positions are set again even
    // though they stay the same.
    set_first_row(m_first_row);
    set_hscroll_pos(m_first_column);
}

CGridCell* CGridViewBase::cell_at(const CGridRow* row, int x, int* column) const {
    // The column is reported even when there is no row or the row has no cell there; a negative
    // column means x hit none.
    const int c = GridAxis(m_widths, m_grid_line_width).band_at(m_first_column, x);
    if (column) *column = c;
    return row && c >= 0 ? row->cell(c) : nullptr;
}

void CGridViewBase::forget_cell(const CGridCell* cell) {
    if (m_pressed_cell == cell) m_pressed_cell = nullptr;
    if (m_edit_cell == cell) m_edit_cell = nullptr;
    if (m_drag_cell == cell) m_drag_cell = nullptr;
}

bool CGridViewBase::take_right_press(unsigned, int, int, CGridCell*) { return false; }

CGridCell* CGridViewBase::hit(const wxMouseEvent& event, int& row, int& column) {
    CGridRow* row_object = nullptr;
    row = row_at(event.GetY(), &row_object);
    // column is not written on this path, so the callers start it at -1.
    if (row < 0) return nullptr;
    CGridCell* cell = cell_at(row_object, event.GetX(), &column);
    // A cell's stored rectangles may date from another scroll position, so they are brought up to
    // date before the cell handles the mouse.
    if (cell) layout_cell(*cell, row, column);
    return cell;
}

void CGridViewBase::on_left_down(wxMouseEvent& event) {
    SetFocus();
    const int x = event.GetX(), y = event.GetY();
    note_press(x, y);
    int row = -1, column = -1;
    CGridCell* cell = hit(event, row, column);
    if (!cell) return;
    // Captured before the cell is called, so a release outside the window still arrives. A
    // disabled cell also gets this far: it becomes current but receives no press.
    start_mouse_capture(this);
    move_frame_to(row, column);
    if (!cell->is_enabled()) return;
    m_pressed_cell = cell;
    cell->on_lbutton_down(mouse_key_flags(event), x, y);
    // The cell's handler may delete its own row, and forget_cell then clears m_pressed_cell. The
    // comparison therefore has to come before the flag is read through cell.
    if (m_pressed_cell == cell && (cell->m_flags & CGridCell::FLAG_DRAG_SCROLL)) {
        m_drag.arm(y);
        m_drag_cell = cell;
    }
}

void CGridViewBase::on_left_dclick(wxMouseEvent& event) {
    SetFocus();
    int row = -1, column = -1;
    CGridCell* cell = hit(event, row, column);
    if (!cell) return;
    start_mouse_capture(this);
    // Skipped for the cell that is already current, so on_current_row_changed does not run again
    // for it.
    if (row != m_current_row || column != m_current_column) move_frame_to(row, column);
    if (!cell->is_enabled()) return;
    m_pressed_cell = cell;
    cell->on_lbutton_dblclk(mouse_key_flags(event), event.GetX(), event.GetY());
}

void CGridViewBase::on_left_up(wxMouseEvent& event) { release_left(mouse_key_flags(event), event.GetX(), event.GetY()); }

// wxWidgets requires a window that captures the mouse to handle this event. It is treated as a
// release with no keys held, so the pressed cell still gets its on_lbutton_up.
void CGridViewBase::on_capture_lost(wxMouseCaptureLostEvent&) {
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    release_left(0, at.x, at.y);
}

void CGridViewBase::release_left(unsigned flags, int x, int y) {
    // Comes before m_drag_cell is cleared, because end_drag and drag_scroll reach the cell through
    // that pointer.
    m_drag.release(*this);
    end_mouse_capture(this);
    m_drag_cell = nullptr;
    // The pointer is cleared before the call, so a handler that deletes the cell or causes another
    // release finds no pressed cell left.
    if (CGridCell* cell = std::exchange(m_pressed_cell, nullptr)) cell->on_lbutton_up(flags, x, y);
}

void CGridViewBase::on_right_down(wxMouseEvent& event) {
    SetFocus();
    int row = -1, column = -1;
    CGridCell* cell = hit(event, row, column);
    if (!cell) return;
    move_frame_to(row, column);
    const unsigned flags = mouse_key_flags(event);
    // The view is asked first, for disabled cells as well; the cell gets the press when the view
    // declines and the cell is enabled.
    if (take_right_press(flags, event.GetX(), event.GetY(), cell)) return;
    if (cell->is_enabled()) cell->on_rbutton_down(flags, event.GetX(), event.GetY());
}

void CGridViewBase::on_right_dclick(wxMouseEvent& event) {
    int row = -1, column = -1;
    CGridCell* cell = hit(event, row, column);
    if (!cell) return;
    if (row != m_current_row || column != m_current_column) move_frame_to(row, column);
    if (cell->is_enabled()) cell->on_rbutton_dblclk(mouse_key_flags(event), event.GetX(), event.GetY());
}

void CGridViewBase::on_motion(wxMouseEvent& event) {
    // While a drag is armed it takes the movement, and the pressed cell gets no on_mouse_move.
    if (m_drag.armed()) {
        m_drag.move(event.GetY(), *this);
    } else if (m_pressed_cell && m_pressed_cell->on_mouse_move(mouse_key_flags(event), event.GetX(), event.GetY())) {
        return;
    }
    event.Skip();
}

void CGridViewBase::on_timer(wxTimerEvent& event) {
    // Other timer ids are ignored here, so a view with its own timers overrides this and passes
    // this id on to the base.
    if (event.GetId() == GRID_TIMER_DRAG_SCROLL) m_drag.tick(*this);
}

// Repeats until stop_timer; starting a running timer again gives it the new interval.
bool CGridViewBase::start_timer(int interval_ms) { return m_drag_timer.Start(interval_ms); }

void CGridViewBase::stop_timer() { m_drag_timer.Stop(); }

void CGridViewBase::drag_scroll(int direction) {
    // The cell may have been forgotten with its row while the timer was still running.
    if (m_drag_cell) m_drag_cell->drag_scroll(direction);
}

void CGridViewBase::end_drag() {
    if (m_drag_cell) m_drag_cell->end_drag();
}

bool CGridViewBase::type_character(int) { return false; }

void CGridViewBase::on_key_down(wxKeyEvent& event) {
    const GridKey key = grid_key_of(event.GetKeyCode());
    // Enter with Ctrl or Alt is a command's key: it opens no edit.
    if (key == GridKey::enter && (event.ControlDown() || event.AltDown())) {
        event.Skip();
        return;
    }
    const GridPlace place{m_current_row, m_current_column, m_first_row, m_first_column};
    const GridKeyResult result = grid_key(navigator(), place, key, event.ControlDown());
    // Skipping matters for typing: wxEVT_CHAR follows a key press that was not consumed, and that
    // event feeds type_character.
    if (!result.handled) {
        event.Skip();
        return;
    }
    apply_key(result);
}

void CGridViewBase::apply_key(const GridKeyResult& result) {
    if (result.enter) {
        CGridCell* cell = get_cell(m_current_row, m_current_column);
        if (cell && cell->is_enabled()) cell->on_enter_key();
        return;
    }
    const GridPlace& p = result.place;
    // Marks the old frame before any position changes; afterwards its rectangle could no longer be
    // worked out.
    toggle_current_frame();
    m_current_column = p.column;
    // row_set decides whether on_current_row_changed hears of the key; otherwise the row is stored
    // silently.
    if (result.row_set) set_current_row(p.row, 0);
    else m_current_row = p.row;
    if (p.first_row != m_first_row) set_first_row(p.first_row);
    if (p.first_column != m_first_column) set_hscroll_pos(p.first_column);
    // A full repaint includes the new frame; without one, just the new frame's area is marked.
    if (result.repaint) refresh();
    else toggle_current_frame();
}

void CGridViewBase::on_scroll(wxScrollWinEvent& event) {
    const wxEventType type = event.GetEventType();
    // A thumb release keeps this default, which vscroll ignores and hscroll takes as a position.
    GridScroll code = GridScroll::thumb_position;
    if (type == wxEVT_SCROLLWIN_LINEUP) code = GridScroll::line_back;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN) code = GridScroll::line_forward;
    else if (type == wxEVT_SCROLLWIN_PAGEUP) code = GridScroll::page_back;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN) code = GridScroll::page_forward;
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK) code = GridScroll::thumb_track;
    if (event.GetOrientation() == wxVERTICAL) vscroll(code, event.GetPosition());
    else hscroll(code, event.GetPosition());
}

int CGridViewBase::begin_inplace_edit(CGridCell* cell, const std::string& text, int input_mode,
                                      const std::string& font_face, int font_size, int first_character) {
    m_edit.reset();
    m_edit_cell = nullptr;
    if (!cell) return 0;
    wxRect rect;
    get_cell_rect(rect, cell->data_row(), cell->m_column);   // whatever its visibility
    try {
        auto edit = std::make_unique<CInPlaceEdit>();
        edit->m_notify_message = WM_GRID_EDIT_DONE;
        edit->m_text = text;
        edit->m_filter = input_mode == GRID_EDIT_NUMBERS ? IN_PLACE_FILTER_NUMBER : 0;
        edit->m_font_face = font_face;
        edit->m_font_size = font_size;
        edit->create(this, rect, GRID_EDIT_ID);
        // Handed over once create has succeeded. If it throws, the local pointer frees the edit
        // and m_edit stays null, so a failed start leaves no half-made edit.
        m_edit = std::move(edit);
    } catch (const CResourceException&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_edit_cell = cell;
    if (first_character != 0) m_edit->type_character(first_character);
    return 1;
}

void CGridViewBase::on_message(CEngineMessageEvent& event) {
    if (event.message() != WM_GRID_EDIT_DONE) {
        // Lets other handlers see messages that are not the grid's own.
        event.Skip();
        return;
    }
    on_grid_edit_done(int(event.wparam()), int(event.lparam()));
}

void CGridViewBase::on_grid_edit_done(int cancelled, int key) {
    // A message that an earlier edit posted after a new one opened is not this edit's end.
    if (!m_edit || m_edit->is_open()) return;
    if (keys_return_to_owner(this, key)) SetFocus();   // a next edit takes the focus again
    const CInPlaceEdit* ending = m_edit.get();
    // If the edited row was deleted meanwhile, forget_cell has cleared this pointer, and the edit
    // closes without telling any cell.
    if (m_edit_cell) m_edit_cell->end_edit(cancelled, key);
    if (m_edit.get() != ending) return;   // end_edit opened the next edit
    m_edit.reset();
    m_edit_cell = nullptr;
}
