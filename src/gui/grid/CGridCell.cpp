/*
 * Supplies the neutral defaults of a grid cell: input does nothing or reports 0 for unhandled, a
 * cell is visible and enabled, and a double click counts as another press. Drawing outside the
 * view's paint is bracketed by begin_draw and end_draw, which toggle the view's current-cell
 * frame, while redraw goes through the view's own paint of the cell rectangle. Both routes find
 * the view through owner().
 */
#include "gui/grid/CGridCell.h"

#include "gui/grid/CGridView.h"
#include "gui/grid/CGridViewFast.h"

void CGridCell::on_lbutton_down(unsigned, int, int) {}
void CGridCell::on_lbutton_up(unsigned, int, int) {}
void CGridCell::on_lbutton_dblclk(unsigned flags, int x, int y) { on_lbutton_down(flags, x, y); }
void CGridCell::on_rbutton_down(unsigned, int, int) {}
void CGridCell::on_rbutton_dblclk(unsigned flags, int x, int y) { on_rbutton_down(flags, x, y); }
int CGridCell::on_mouse_move(unsigned, int, int) { return 0; }
int CGridCell::on_enter_key() { return 0; }
void CGridCell::step_value(int) {}
int CGridCell::begin_edit(int) { return 0; }
void CGridCell::end_edit(int, int) {}
void CGridCell::drag_scroll(int) {}
void CGridCell::end_drag() {}
int CGridCell::is_visible() { return 1; }
int CGridCell::is_enabled() { return 1; }
void CGridCell::on_popup_value_changed(int) {}
void CGridCell::on_popup_value_done(int) {}
void CGridCell::on_hold_timer() {}

void CGridCell::begin_draw() {
    if (!owner_is_painting()) toggle_owner_frame();
}

void CGridCell::end_draw() {
    if (!owner_is_painting()) toggle_owner_frame();
}

void CGridCell::redraw() {
    CGridViewBase* view = owner();
    if (!view || m_cell_rect.IsEmpty()) return;
    view->RefreshRect(m_cell_rect);
    // Update paints the invalidated rectangle at once instead of at the next idle paint.
    view->Update();
}

CGridViewBase* CGridCell::owner() const {
    if (m_owner_fast) return m_owner_fast;
    return m_owner_view;
}

int CGridCell::owner_is_painting() const {
    const CGridViewBase* view = owner();
    return view && view->is_painting() ? 1 : 0;
}

void CGridCell::toggle_owner_frame() {
    if (CGridViewBase* view = owner()) view->toggle_current_frame();
}

// With a top row of 40, window row 3 gives data row 43.
int CGridCell::data_row() const { return m_owner_fast ? m_row + m_owner_fast->top_row() : m_row; }
