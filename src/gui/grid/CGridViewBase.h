#pragma once
// What both grid views share: a window that shows rows of CGridCell objects against a
// list of columns under a CGridHeader, with grid lines, one current cell marked by a
// 3-pixel inverted frame, scrolling by whole rows and columns, keyboard navigation, mouse
// routing to the cells, drag auto-scroll and an in-place edit. CGridView keeps one row
// object per row; CGridViewFast keeps a window of row objects over many data rows.
//
// Use: a concrete view derives from CGridView or CGridViewFast, is created as the grid
// of a CGridPanel (which places the header above it), overrides build_grid to call the
// base and then make its columns (add_column, set_column_count, set_column), rows and
// cells, and calls initial_update() once the panel is built. The view never owns song
// data. A subclass that binds EVT_ENGINE_MESSAGE itself skips the messages it does not
// handle, so that WM_GRID_EDIT_DONE still reaches the grid.
//
// Two lists describe the columns and the concrete view keeps them in step: the
// descriptors (what layouts store) and the displayed widths and captions; displayed
// column i is descriptor i, and every row has one cell per displayed column.
#include "core/base/win_types.h"
#include "core/grid/grid_column.h"
#include "core/grid/grid_drag_scroll.h"
#include "core/grid/grid_navigation.h"
#include "gui/base/key_dispatch.h"
#include "gui/grid/CGridRow.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEngineMessageEvent;
class CGridHeader;
class CInPlaceEdit;
class wxKeyEvent;
class wxDC;
class wxMouseCaptureLostEvent;
class wxScrollWinEvent;

inline constexpr int GRID_TIMER_DRAG_SCROLL = 1000;   // repeating, interval from the speed table
inline constexpr int GRID_TIMER_HOLD = 1001;          // one-shot, CGridView only
inline constexpr std::uint32_t WM_GRID_EDIT_DONE = 1124;   // from the in-place edit to its grid
inline constexpr int GRID_HEADER_ID = 100;
inline constexpr int GRID_EDIT_ID = 101;
inline constexpr int GRID_EDIT_NUMBERS = 3;           // input mode: digits, '-', '.' and backspace

// Scroll requests, as the scroll bars and the keys make them.
enum class GridScroll { line_back, line_forward, page_back, page_forward, thumb_track, thumb_position };

// A point font of the face at tenths of a point; the program's old face names ("MS Sans
// Serif", "Arial") are the GUI's sans-serif face.
wxFont make_point_font(const std::string& face, int tenths);

class CGridViewBase : public wxWindow, public CKeyPlace, private GridDragScroll::Actions {
public:
    CGridViewBase(wxWindow* parent, wxWindowID id);
    ~CGridViewBase() override;

    // Builds the grid (build_grid) and the header. A failed build destroys the frame
    // around the view and shows "Unable to initialize window."; a header that cannot be
    // made shows "Unable to create header." and the grid works without one.
    virtual bool initial_update();

    // --- hooks a concrete view overrides
    virtual void remove_all_columns();
    virtual void add_column(const GRID_COLUMN& column);
    // Takes the rows out one by one, on_delete_row for each, and deletes them.
    virtual void remove_all_rows();
    virtual void on_delete_row(CGridRow& row);
    virtual void reset();   // every column, then every row
    virtual void draw_grid_lines(wxDC& dc);
    // Inserts `count` rows of `height` at `index` (0..rows - 1; any index of an empty
    // grid means 0) and renumbers the rows behind; 0 when the index is out of range.
    // No cells are made; 0 too when memory runs out (the rows made so far stay).
    virtual int insert_rows(int index, int count, int height);
    // Deletes up to `count` rows from `index` and renumbers the rows behind; the current
    // row stays as it is.
    virtual void delete_rows(int index, int count);
    virtual void rebuild_grid();   // remove_all_rows, then build_grid
    // The base sets the default look (grid line 1 black, white background, insets 1);
    // 0 reports a failure.
    virtual int build_grid();
    virtual void columns_changed() {}           // after the header moved or resized a column
    virtual void on_header_rclick(int column);  // a right press on a caption
    virtual void on_current_row_changed(int flag);

    // --- the current cell
    // Stores the row (no range check) and tells on_current_row_changed.
    void set_current_row(int row, int flag = 0);
    int current_row() const { return m_current_row; }
    int current_column() const { return m_current_column; }
    // The current row and column as plain values (no notification, no repaint).
    void put_current_cell(int row, int column);
    // The cell at (row, column), rows as the view counts them; null outside the grid.
    virtual CGridCell* get_cell(int row, int column) const = 0;
    // The cell's rectangle in client coordinates and its GridVisibility.
    int get_cell_rect(wxRect& rect, int row, int column) const;
    // Stores the cell and content rectangles when the cell is at or after the first visible
    // row and column; otherwise leaves the cell unchanged.
    virtual void layout_cell(CGridCell& cell, int row, int column);
    // Repaints the current-cell frame (the frame is drawn in the paint).
    void toggle_current_frame();
    // The grid's keys act at the current cell: it is scrolled into view, whole where it
    // fits, before a key acts there.
    wxRect key_place() const override;
    void show_key_place() override;

    // --- columns
    void set_column_count(int count);
    void set_column(int index, int width, const std::string& caption);
    int column_count() const { return int(m_widths.size()); }
    const std::vector<int>& widths() const { return m_widths; }
    const std::vector<std::string>& captions() const { return m_captions; }
    const std::vector<GRID_COLUMN>& columns() const { return m_columns; }
    // A new width for displayed column i and its descriptor (the header's resize).
    void set_column_width(int index, int width);
    // Moves a column as the header's drop asks (column_move_index); 0 when refused.
    int move_column(int from, int to);

    // --- rows
    // Appends a row of `height` (index = its place); null when memory runs out.
    CGridRow* append_row(int height);
    int row_object_count() const { return int(m_rows.size()); }
    CGridRow* row_object(int index) const;

    // --- look
    void set_grid_lines(int width, COLORREF colour);
    int grid_line_width() const { return m_grid_line_width; }
    void set_background_colour(COLORREF colour) { m_background_colour = colour; }
    void set_insets(int left, int top, int right, int bottom);
    // The cell rectangle around a content rectangle the paint gave a cell: the content
    // widened by the four insets.
    wxRect cell_around(const wxRect& content) const;
    void create_cell_font();
    // Cells bracket their text with these: the cell font in, the replaced font back.
    void select_cell_font(wxDC& dc);
    void restore_cell_font(wxDC& dc);
    const std::string& font_face() const { return m_font_face; }
    int font_size() const { return m_font_size; }
    void set_font_face(const std::string& face, int tenths);

    // --- scrolling and painting
    int first_visible_row() const { return m_first_row; }   // the top row in a fast grid
    int first_visible_column() const { return m_first_column; }
    virtual void set_first_row(int row) = 0;   // set_vscroll_pos or set_top_row
    void set_hscroll_pos(int column);
    void vscroll(GridScroll code, int track = 0);
    void hscroll(GridScroll code, int track = 0);
    // An open in-place edit is stored and closed, as a change of focus ends it.
    void settle_edit();
    // Repaints the view and then its header, at once.
    void refresh();
    bool is_painting() const { return m_painting; }
    // Paints the client area of `size` into dc, frame and move highlight included (the
    // window's paint does this into its off-screen picture).
    void paint_to(wxDC& dc, const wxSize& size, const wxRegion* damaged = nullptr);

    // --- in-place edit
    // Opens an edit over the cell's rectangle with the text selected; a first character
    // replaces it. The cell's end_edit follows when the edit ends. 1 when it opened.
    int begin_inplace_edit(CGridCell* cell, const std::string& text, int input_mode, const std::string& font_face,
                           int font_size, int first_character);
    const CInPlaceEdit* inplace_edit() const { return m_edit.get(); }

    // --- header
    CGridHeader* header() const { return m_header; }
    bool show_header() const { return m_show_header; }
    void set_show_header(bool show) { m_show_header = show; }
    void header_gone() { m_header = nullptr; }

    std::string m_layout_name;   // for the concrete view; the base never reads it

protected:
    // The grids differ here.
    virtual GridNavigator navigator() const = 0;
    virtual int painted_rows_start() const = 0;   // first row object the paint walks
    // The row a point hits (as the view counts rows) and its row object; -1 when none.
    virtual int row_at(int y, CGridRow** row) const = 0;
    // Fills the background and sets up the DC before the cells paint.
    virtual void prepare_paint(wxDC& dc, const wxSize& size) = 0;
    virtual void on_header_ready() {}
    // Where the vertical bar's page up and page down scroll to (limited afterwards).
    virtual int scroll_page_back() const = 0;
    virtual int scroll_page_forward() const = 0;
    virtual void note_press(int x, int y) { (void)x, (void)y; }
    // A right press on a cell (already made current); true when the view took it itself.
    virtual bool take_right_press(unsigned flags, int x, int y, CGridCell* cell);
    virtual void on_key_down(wxKeyEvent& event);
    // A character typed into the grid (the concrete grid opens an edit of the current
    // cell with it, or steps its value); true when taken. One typed with Ctrl or Alt is
    // a command's key and never comes here.
    virtual bool type_character(int character);
    virtual void on_size(wxSizeEvent& event);
    virtual void on_timer(wxTimerEvent& event);
    // Clears every pointer to a cell whose row is deleted.
    virtual void forget_cell(const CGridCell* cell);

    // The cell of a row object under x and its column (-1 when none).
    CGridCell* cell_at(const CGridRow* row, int x, int* column) const;
    void store_layout(CGridCell& cell, int row, int column);
    wxRect content_of(const wxRect& cell) const;
    // The current cell's rectangle; empty when it is above or left of the first visible
    // row or column or not shown at all.
    wxRect current_cell_rect() const;
    // A scroll bar over `count` positions at `position`, its thumb as large as `shown`.
    void set_scroll_bar(int orientation, int position, int count, int shown);
    int limit_row(int row) const;
    // The view's span of the header's column-move highlight (x and width).
    wxRect move_highlight() const;

    std::vector<std::unique_ptr<CGridRow>> m_rows;
    std::vector<GRID_COLUMN> m_columns;
    std::vector<int> m_widths;
    std::vector<std::string> m_captions;
    int m_current_row = 0;
    int m_current_column = 0;
    int m_first_row = 0;
    int m_first_column = 0;
    int m_inset_left = 1, m_inset_top = 1, m_inset_right = 1, m_inset_bottom = 1;
    int m_grid_line_width = 1;
    COLORREF m_grid_line_colour = RGB(0, 0, 0);
    COLORREF m_background_colour = RGB(255, 255, 255);
    bool m_show_header = true;
    bool m_painting = false;
    wxSize m_paint_size;
    CGridHeader* m_header = nullptr;
    wxFont m_cell_font;
    std::vector<wxFont> m_saved_fonts;
    std::string m_font_face = "MS Sans Serif";
    int m_font_size = 80;
    std::unique_ptr<CInPlaceEdit> m_edit;
    CGridCell* m_pressed_cell = nullptr;
    CGridCell* m_edit_cell = nullptr;
    CGridCell* m_drag_cell = nullptr;
    GridDragScroll m_drag;
    wxTimer m_drag_timer;

private:
    void paint_cells(wxDC& dc, const wxSize& size, const wxRegion* damaged);
    void on_paint(wxPaintEvent& event);
    void on_left_down(wxMouseEvent& event);
    void on_left_dclick(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_right_down(wxMouseEvent& event);
    void on_right_dclick(wxMouseEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_capture_lost(wxMouseCaptureLostEvent& event);
    void on_scroll(wxScrollWinEvent& event);
    void on_message(CEngineMessageEvent& event);
    void on_grid_edit_done(int cancelled, int key);
    // The cell under the mouse, laid out; null when none.
    CGridCell* hit(const wxMouseEvent& event, int& row, int& column);
    void release_left(unsigned flags, int x, int y);
    // Makes the cell current and repaints the frame where it was and where it is.
    void move_frame_to(int row, int column);
    void apply_key(const GridKeyResult& result);

    bool start_timer(int interval_ms) override;
    void stop_timer() override;
    void drag_scroll(int direction) override;
    void end_drag() override;
};
