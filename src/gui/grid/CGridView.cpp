/*
 * Implements the grid whose rows are objects with heights of their own. Scrolling and hit tests
 * build a fresh GridNavigator from the row heights, column widths and client size, so no cached
 * geometry can go stale when these change. New vertical positions go through set_vscroll_pos,
 * which limits the row and sets the scroll bar. The view has one hold timer, whose tick goes back
 * to the cell that started it last.
 */
#include "gui/grid/CGridView.h"

#include <wx/dc.h>

#include <algorithm>

CGridView::CGridView(wxWindow* parent, wxWindowID id)
    : CGridViewBase(parent, id), m_hold_timer(this, GRID_TIMER_HOLD) {}

void CGridView::start_hold_timer(int milliseconds, CGridCell* cell) {
    // A second start replaces the waiting cell and restarts the timer, so the earlier cell gets no
    // tick.
    m_hold_cell = cell;
    m_hold_timer.StartOnce(milliseconds);
}

void CGridView::kill_callback_timer() { m_hold_timer.Stop(); }

void CGridView::on_rclick(unsigned, int, int, CGridCell*) {}

int CGridView::build_grid() {
    CGridViewBase::build_grid();
    m_text_colour = RGB(0, 0, 0);
    return 1;
}

CGridCell* CGridView::get_cell(int row, int column) const {
    const CGridRow* r = row_object(row);
    return r ? r->cell(column) : nullptr;
}

GridNavigator CGridView::navigator() const {
    std::vector<int> heights;
    heights.reserve(m_rows.size());
    for (const auto& row : m_rows) heights.push_back(row->m_height);
    const wxSize client = GetClientSize();
    return GridNavigator{GridAxis(std::move(heights), m_grid_line_width), GridAxis(m_widths, m_grid_line_width),
                         client.x, client.y, false};
}

void CGridView::set_vscroll_pos(int row) {
    // The first row must be set before the scroll bar, because count_visible_rows counts from
    // m_first_row.
    m_first_row = limit_row(row);
    set_scroll_bar(wxVERTICAL, m_first_row, row_object_count(), count_visible_rows());
}

void CGridView::reset_scroll() {
    set_vscroll_pos(0);
    set_hscroll_pos(0);
}

void CGridView::scroll_to_current_row(int margin) {
    set_vscroll_pos(grid_scroll_to_row(navigator(), m_first_row, m_current_row, margin));
}

int CGridView::count_visible_rows() const { return navigator().visible_rows(m_first_row); }

int CGridView::page_down_row() const { return navigator().page_down_row(m_first_row); }

int CGridView::page_up_row() const { return navigator().page_up_row(m_first_row); }

int CGridView::row_at(int y, CGridRow** row) const {
    const int index = navigator().rows.band_at(m_first_row, y);
    if (row) *row = row_object(index);
    return index;
}

void CGridView::prepare_paint(wxDC& dc, const wxSize& size) {
    before_paint();
    // Without a pen the rectangle gets no outline, so the background colour reaches the edges.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(GetRValue(m_background_colour), GetGValue(m_background_colour),
                                 GetBValue(m_background_colour))));
    dc.DrawRectangle(wxPoint(0, 0), size);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(wxColour(GetRValue(m_text_colour), GetGValue(m_text_colour), GetBValue(m_text_colour)));
}

void CGridView::note_press(int x, int y) {
    m_press_x = x;
    m_press_y = y;
}

bool CGridView::take_right_press(unsigned flags, int x, int y, CGridCell* cell) {
    // Returning true claims the press for the view; false leaves it to the cell.
    if (!m_right_click_hook) return false;
    on_rclick(flags, x, y, cell);
    return true;
}

void CGridView::on_timer(wxTimerEvent& event) {
    if (event.GetId() != GRID_TIMER_HOLD) {
        CGridViewBase::on_timer(event);
        return;
    }
    // Stopping before the call lets on_hold_timer start the timer again without having it stopped
    // afterwards.
    m_hold_timer.Stop();
    if (m_hold_cell) m_hold_cell->on_hold_timer();
}

void CGridView::forget_cell(const CGridCell* cell) {
    CGridViewBase::forget_cell(cell);
    // Dropping the pointer and the timer together keeps a later tick from reaching a cell that is
    // gone.
    if (m_hold_cell == cell) {
        m_hold_cell = nullptr;
        m_hold_timer.Stop();
    }
}
