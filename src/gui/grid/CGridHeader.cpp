/*
 * Draws the caption strip and turns mouse input on it into column resizes, column moves and
 * right-click reports. A left press picks the drag mode, on_motion applies a resize step by step
 * or moves the highlight, and finish_drag ends the drag for a release and for a lost capture
 * alike. Hit tests and drawing share m_column_origin, which the paint and each handled press read
 * again from the two windows' screen positions. A move changes the owner's columns only at the end
 * of the drag and then rebuilds its grid.
 */
#include "gui/grid/CGridHeader.h"

#include "gui/base/mouse_capture.h"
#include "gui/grid/CGridViewBase.h"
#include "gui/grid/grid_drawing.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>
#include <utility>

CGridHeader::~CGridHeader() {
    // The mouse handlers are bound after m_created is set, so a header without a window has no
    // capture to end.
    if (m_created) end_mouse_capture(this);
    if (m_owner) m_owner->header_gone();
}

int CGridHeader::create(wxWindow* parent, const std::string& font_face, int tenths) {
    if (m_created) return 1;
    // This style stops wxWidgets from erasing the background before the paint event; paint_to
    // clears the whole strip itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!parent || !Create(parent, GRID_HEADER_ID, wxDefaultPosition, wxDefaultSize,
                           wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, wxString()))
        return 0;
    m_created = true;
    Bind(wxEVT_PAINT, &CGridHeader::on_paint, this);
    Bind(wxEVT_LEFT_DOWN, &CGridHeader::on_left_down, this);
    // A quick second press arrives as a double click instead of a press, so without this binding
    // it could not start a drag.
    Bind(wxEVT_LEFT_DCLICK, &CGridHeader::on_left_down, this);
    Bind(wxEVT_LEFT_UP, &CGridHeader::on_left_up, this);
    Bind(wxEVT_RIGHT_DOWN, &CGridHeader::on_right_down, this);
    Bind(wxEVT_RIGHT_DCLICK, &CGridHeader::on_right_down, this);
    Bind(wxEVT_MOTION, &CGridHeader::on_motion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CGridHeader::on_capture_lost, this);
    m_caption_font = make_point_font(font_face, tenths);
    SetFont(m_caption_font);
    // With both margins 0, a text height of 14 gives 14 pixels and a text height of 9 gives the
    // minimum of 12.
    m_height = std::max(12, GetCharHeight() + m_top_margin + m_bottom_margin);
    return 1;
}

void CGridHeader::refresh() {
    if (!m_created || !m_owner || !m_owner->show_header()) return;
    Refresh();
    Update();
}

// Callers keep the returned axis in a local variable for as long as they use the HeaderColumns
// made from it.
GridAxis CGridHeader::owner_axis() const {
    return m_owner ? GridAxis(m_owner->widths(), m_owner->grid_line_width()) : GridAxis();
}

HeaderColumns CGridHeader::columns_of(const GridAxis& axis) const {
    return HeaderColumns{axis, m_owner ? m_owner->first_visible_column() : 0, m_column_origin, GetClientSize().x};
}

int CGridHeader::origin_from_owner() const {
    if (!m_owner || !m_created) return 0;
    // If the owner's client area starts at screen x 103 and the header's at 100, the origin is 3.
    return m_owner->ClientToScreen(wxPoint(0, 0)).x - ClientToScreen(wxPoint(0, 0)).x;
}

int CGridHeader::divider_at(int x, int grip) const {
    const GridAxis axis = owner_axis();
    return header_divider_at(columns_of(axis), x, grip);
}

int CGridHeader::column_at(int x) const {
    const GridAxis axis = owner_axis();
    return header_column_at(columns_of(axis), x);
}

wxRect CGridHeader::get_column_rect(int column) const {
    const GridAxis axis = owner_axis();
    const RECT r = header_column_rect(columns_of(axis), column, GetClientSize().y);
    return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void CGridHeader::highlight_column(int column) {
    // The old column is invalidated before the index changes, so that its inversion is painted
    // away; -1 on either side is ignored by refresh_column.
    refresh_column(m_highlighted_column);
    m_highlighted_column = column;
    refresh_column(column);
}

void CGridHeader::refresh_column(int column) {
    if (column < 0) return;
    const wxRect r = get_column_rect(column);
    if (r.IsEmpty()) return;
    RefreshRect(r);
    // The owner's client x lacks the origin offset: header x 53 with an origin of 3 is x 50 in the
    // view. The whole client height is invalidated because the highlight also covers the view.
    if (m_owner) m_owner->RefreshRect(wxRect(r.x - m_column_origin, 0, r.width, m_owner->GetClientSize().y));
}

void CGridHeader::paint_to(wxDC& dc, const wxSize& size) {
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    if (!m_owner) return;
    m_column_origin = origin_from_owner();
    {
        wxDCFontChanger font(dc, m_caption_font);
        wxDCTextColourChanger text(dc, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
        const wxPen shadow(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
        const wxPen light(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
        const int line = m_owner->grid_line_width();
        int left = m_column_origin;
        for (int c = m_owner->first_visible_column(); c < m_owner->column_count(); ++c) {
            const int width = m_owner->widths()[std::size_t(c)];
            const wxRect area(left + m_text_indent, m_top_margin, width - m_right_margin,
                              size.y - m_bottom_margin - m_top_margin);
            // A column no wider than the right margin leaves no room for text, but its divider is
            // still drawn.
            if (area.width > 0 && area.height > 0) {
                wxDCClipper clip(dc, area);
                dc.DrawLabel(wxString::FromUTF8(m_owner->captions()[std::size_t(c)]), area,
                             wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
            }
            // With left 0, width 80 and a grid line of 1, x is 81: the shadow goes to 80, the
            // light line to 81, and the next column starts at 81.
            const int x = left + width + line;
            if (x > size.x) break;
            dc.SetPen(shadow);
            dc.DrawLine(x - 1, 0, x - 1, size.y);
            dc.SetPen(light);
            dc.DrawLine(x, 0, x, size.y);
            left = x;
        }
    }
    // Inverting comes last so that the caption and dividers already drawn are inverted too.
    if (m_highlighted_column >= 0) invert_area(dc, get_column_rect(m_highlighted_column));
}

void CGridHeader::on_paint(wxPaintEvent&) {
    paint_window(this, [this](wxDC& dc, const wxSize& size) { paint_to(dc, size); });
}

void CGridHeader::on_left_down(wxMouseEvent& event) {
    // A press during a running drag is ignored, so the drag keeps its column and start values.
    if (!m_owner || m_drag_mode != IDLE) return;
    m_column_origin = origin_from_owner();
    const int x = event.GetX();
    // Dividers are tested before captions, so a press within the grip of a divider resizes even
    // though it also lies on a caption.
    const int divider = divider_at(x, HEADER_GRIP);
    if (divider >= 0) {
        start_mouse_capture(this);
        m_drag_mode = RESIZING;
        m_drag_column = divider;
        // m_last_x moves along with the drag to give each step's change, while m_press_x and
        // m_press_width stay fixed as the base of the pointer's limits.
        m_last_x = m_press_x = x;
        m_press_width = m_owner->widths()[std::size_t(divider)];
        return;
    }
    const int column = column_at(x);
    if (column < 0 || column >= m_owner->column_count() || (m_lock_first_column && column == 0)) return;
    start_mouse_capture(this);
    m_drag_mode = MOVING;
    m_drag_column = column;
    m_highlighted_column = -1;
    highlight_column(column);
}

void CGridHeader::on_motion(wxMouseEvent& event) {
    if (!m_owner) return;
    const int x = event.GetX();
    if (m_drag_mode == RESIZING) {
        const int limited = header_resize_limit_x(x, m_press_x, m_press_width, GetClientSize().x);
        // Each move passes on just the change since the last one: a press at 100 followed by moves
        // to 110 and 115 passes 10 and then 5, if the limit lets them through. Storing the limited
        // x rather than the raw one keeps pointer travel beyond the limit from counting as a
        // change later.
        const int width = header_resized_width(m_owner->widths()[std::size_t(m_drag_column)], limited - m_last_x);
        m_owner->set_column_width(m_drag_column, width);
        m_last_x = limited;
        m_owner->columns_changed();
        m_owner->refresh();
    } else if (m_drag_mode == MOVING) {
        const GridAxis axis = owner_axis();
        const int target = column_at(header_move_limit_x(columns_of(axis), x));
        // Comparing first avoids repainting both windows for every mouse move within the same
        // column.
        if (target != m_highlighted_column) highlight_column(target);
    } else {
        // Without a drag, the pointer shows where a press would resize; wxNullCursor brings back
        // the default cursor.
        SetCursor(divider_at(x, HEADER_GRIP) >= 0 ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
    }
}

void CGridHeader::on_left_up(wxMouseEvent& event) { finish_drag(event.GetX()); }

// wxWidgets requires a window that captures the mouse to handle this event. It carries no
// position, so the current screen position of the pointer is converted, and a move is completed as
// at a release.
void CGridHeader::on_capture_lost(wxMouseCaptureLostEvent&) {
    finish_drag(ScreenToClient(wxGetMousePosition()).x);
}

void CGridHeader::finish_drag(int x) {
    end_mouse_capture(this);
    // The mode is reset before any owner call, so events that arrive during the rebuild find no
    // drag. A resize needs nothing more here because on_motion has already applied the widths, and
    // a release without a drag returns as well.
    const int mode = std::exchange(m_drag_mode, IDLE);
    if (mode != MOVING || !m_owner) return;
    // The highlight is cleared while the widths and column order still match the rectangle that
    // was inverted.
    highlight_column(-1);
    const GridAxis axis = owner_axis();
    const int target = column_at(header_move_limit_x(columns_of(axis), x));
    if (target < 0 || !m_owner->move_column(m_drag_column, target)) return;
    // The rebuilt grid keeps the current cell and both scroll positions.
    CGridViewBase* owner = m_owner;
    // These values must be read before rebuild_grid. The scroll positions are put back after the
    // current cell, so they have the last word on what is shown.
    const int row = owner->current_row(), column = owner->current_column();
    const int first_row = owner->first_visible_row(), first_column = owner->first_visible_column();
    owner->rebuild_grid();
    owner->put_current_cell(row, column);
    owner->set_hscroll_pos(first_column);
    owner->set_first_row(first_row);
    owner->refresh();
}

void CGridHeader::on_right_down(wxMouseEvent& event) {
    if (!m_owner) return;
    m_column_origin = origin_from_owner();
    const int column = column_at(event.GetX());
    // A press beside the columns is dropped, so the owner receives a valid displayed index.
    if (column >= 0 && column < m_owner->column_count()) m_owner->on_header_rclick(column);
}
