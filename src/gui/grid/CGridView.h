#pragma once
// The grid view with one row object per row (rows may differ in height): the base of the
// tracks view. Adds to the shared grid the text colour of the paint, the point of the last
// left press, a one-shot hold timer that a cell starts, and a right-click hook that gives
// right presses to the view's on_rclick instead of to the cell.
#include "gui/grid/CGridViewBase.h"

class CGridView : public CGridViewBase {
public:
    explicit CGridView(wxWindow* parent, wxWindowID id = wxID_ANY);

    // Remembers the cell and starts timer 1001 once; the cell gets on_hold_timer.
    virtual void start_hold_timer(int milliseconds, CGridCell* cell);
    void kill_callback_timer();
    // Called first in every paint.
    virtual void before_paint() {}
    // Right presses while the right-click hook is set (the press made the cell current).
    virtual void on_rclick(unsigned flags, int x, int y, CGridCell* cell);
    int build_grid() override;

    CGridCell* get_cell(int row, int column) const override;
    void set_first_row(int row) override { set_vscroll_pos(row); }
    // The vertical bar over every row, at `row` limited to 0..rows - 1.
    void set_vscroll_pos(int row);
    void reset_scroll();
    // Brings the current row into view with `margin` rows above it, unless it is shown
    // whole already; no repaint.
    void scroll_to_current_row(int margin);
    int count_visible_rows() const;
    int page_down_row() const;
    int page_up_row() const;

    int press_x() const { return m_press_x; }
    int press_y() const { return m_press_y; }
    void set_text_colour(COLORREF colour) { m_text_colour = colour; }
    int m_right_click_hook = 0;

protected:
    GridNavigator navigator() const override;
    int scroll_page_back() const override { return page_up_row(); }
    int scroll_page_forward() const override { return page_down_row(); }
    int painted_rows_start() const override { return m_first_row; }
    int row_at(int y, CGridRow** row) const override;
    void prepare_paint(wxDC& dc, const wxSize& size) override;
    void note_press(int x, int y) override;
    bool take_right_press(unsigned flags, int x, int y, CGridCell* cell) override;
    void on_timer(wxTimerEvent& event) override;
    void forget_cell(const CGridCell* cell) override;

    COLORREF m_text_colour = RGB(0, 0, 0);
    int m_press_x = 0;
    int m_press_y = 0;
    CGridCell* m_hold_cell = nullptr;
    wxTimer m_hold_timer;
};
