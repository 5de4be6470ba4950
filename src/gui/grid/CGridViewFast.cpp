/*
 * Shows a list of any length through a small set of row objects that scrolling reuses. Data rows
 * and window rows differ by m_first_row, so moving the top row changes what each object stands
 * for. Size changes and the header becoming ready both end in fit_row_window, which adds or
 * deletes row objects to suit the client height. Scrolling requests all pass through set_top_row,
 * which keeps the scroll bar in step.
 */
#include "gui/grid/CGridViewFast.h"

#include <wx/dc.h>

#include <algorithm>

CGridViewFast::CGridViewFast(wxWindow* parent, wxWindowID id) : CGridViewBase(parent, id) {}

void CGridViewFast::add_visible_rows(int) {}

int CGridViewFast::build_grid() {
    m_first_row = 0;
    CGridViewBase::build_grid();
    m_paint_background = 1;
    return 1;
}

void CGridViewFast::set_row_count(int count) {
    // A negative count becomes 0. The top row is then set again, unchanged, so the scroll bar
    // takes up the new total.
    m_data_rows = std::max(count, 0);
    set_top_row(m_first_row);
}

void CGridViewFast::set_top_row(int row) {
    m_first_row = row;
    set_scroll_bar(wxVERTICAL, limit_row(row), m_data_rows, rows_in_client());
}

int CGridViewFast::rows_in_client() const {
    return fast_grid_rows_in_client(GetClientSize().y, m_row_height, m_grid_line_width);
}

void CGridViewFast::reset_scroll() {
    set_top_row(0);
    set_hscroll_pos(0);
}

void CGridViewFast::scroll_to_current_row(int margin) {
    set_top_row(grid_scroll_to_row(navigator(), m_first_row, m_current_row, margin));
}

CGridCell* CGridViewFast::get_cell(int data_row, int column) const {
    // With top row 40, data row 43 is window row 3. The result is null where row_object has no row
    // for that index.
    const CGridRow* row = row_object(data_row - m_first_row);
    return row ? row->cell(column) : nullptr;
}

void CGridViewFast::layout_cell(CGridCell& cell, int data_row, int column) {
    // The upper bound is inclusive because the window holds one row more than fits whole, the one
    // cut off at the bottom.
    if (data_row < m_first_row || data_row > m_first_row + rows_in_client() || column < m_first_column ||
        column >= column_count())
        return;
    store_layout(cell, data_row, column);
}

GridNavigator CGridViewFast::navigator() const {
    const wxSize client = GetClientSize();
    return GridNavigator{GridAxis::uniform(m_data_rows, m_row_height, m_grid_line_width),
                         GridAxis(m_widths, m_grid_line_width), client.x, client.y, true};
}

int CGridViewFast::row_at(int y, CGridRow** row) const {
    const int data_row =
        fast_grid_row_at(y, m_first_row, m_data_rows, row_object_count(), m_row_height, m_grid_line_width);
    if (row) *row = data_row < 0 ? nullptr : row_object(data_row - m_first_row);
    return data_row;
}

void CGridViewFast::prepare_paint(wxDC& dc, const wxSize& size) {
    const wxColour fill = m_paint_background ? wxColour(GetRValue(m_background_colour), GetGValue(m_background_colour),
                                                        GetBValue(m_background_colour))
                                             : GetBackgroundColour();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(fill));
    dc.DrawRectangle(wxPoint(0, 0), size);
}

void CGridViewFast::on_header_ready() {
    m_ready = true;
    fit_row_window();
}

void CGridViewFast::on_size(wxSizeEvent& event) {
    CGridViewBase::on_size(event);
    // Sizes that arrive before the header is ready make no rows; on_header_ready catches up.
    if (m_ready) fit_row_window();
}

void CGridViewFast::fit_row_window() {
    const int wanted = rows_in_client() + 1;
    const int have = row_object_count();
    if (have > wanted) delete_rows(0, have - wanted);
    else if (have < wanted) add_visible_rows(wanted - have);
    refresh();
}
