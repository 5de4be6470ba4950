#pragma once
// The grid view for long lists (the event list editor's base): every row has one height,
// and the view keeps only a window of row objects, as many as the client shows whole plus
// one, whose cells show whichever data rows are scrolled into view. The current row, the
// rows of get_cell, layout_cell and get_cell_rect are data rows; a cell's m_row is its
// window row and data_row() the data row it shows. Scrolling makes no cell objects.
//
// The concrete view sets its row height, gives the data row count (set_row_count), and
// makes the window's rows in add_visible_rows, which the view calls whenever the client
// needs more of them; surplus rows are deleted from the top of the window.
#include "gui/grid/CGridViewBase.h"

class CGridViewFast : public CGridViewBase {
public:
    explicit CGridViewFast(wxWindow* parent, wxWindowID id = wxID_ANY);

    // The window needs `count` more row objects: append_row(row_height()) and their cells.
    virtual void add_visible_rows(int count);
    int build_grid() override;   // the default look, top row 0, the view fills its background

    void set_row_count(int count);
    int row_count() const { return m_data_rows; }
    // The data row at the top of the window; the scroll bar shows it limited to the rows.
    void set_top_row(int row);
    int top_row() const { return m_first_row; }
    int rows_in_client() const;
    void reset_scroll();
    void scroll_to_current_row(int margin);
    int row_height() const { return m_row_height; }
    void set_row_height(int height) { m_row_height = height; }
    bool is_ready() const { return m_ready; }

    CGridCell* get_cell(int data_row, int column) const override;
    // Lays the cell out when its data row is in the window (top row .. top row + rows_in_client).
    void layout_cell(CGridCell& cell, int data_row, int column) override;
    void set_first_row(int row) override { set_top_row(row); }

    // 0: the paint leaves the background to the window's own colour.
    int m_paint_background = 0;

protected:
    GridNavigator navigator() const override;
    int scroll_page_back() const override { return m_first_row - rows_in_client(); }
    int scroll_page_forward() const override { return m_first_row + rows_in_client(); }
    int painted_rows_start() const override { return 0; }
    int row_at(int y, CGridRow** row) const override;
    void prepare_paint(wxDC& dc, const wxSize& size) override;
    void on_header_ready() override;
    void on_size(wxSizeEvent& event) override;
    // Makes the row window as large as the client needs.
    void fit_row_window();

    int m_data_rows = 0;
    int m_row_height = 15;
    bool m_ready = false;
};
