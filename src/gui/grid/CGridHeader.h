#pragma once
// The column header of a grid view: a strip above the view that shows the captions of
// the visible columns with 3D dividers. Dragging a divider resizes its column (10 to 2000
// pixels), dragging a caption onto another column moves the column there, and a right
// press on a caption goes to the owner's on_header_rclick. The header keeps no column data:
// it reads and writes its owner's widths, captions and descriptors, and refers to columns
// by displayed index (0 = the grid's first column, not the first visible one).
//
// The owner view makes the header object, and its initial_update creates the window as a
// sibling above the view (CGridPanel's column) with create().
#include "core/grid/grid_geometry.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/window.h>

#include <string>

class CGridViewBase;
class wxDC;
class wxMouseCaptureLostEvent;

// The captions' font.
inline constexpr const char* GRID_CAPTION_FACE = "Arial";
inline constexpr int GRID_CAPTION_TENTHS = 85;

class CGridHeader : public wxWindow {
public:
    enum DragMode { IDLE = 0, RESIZING = 1, MOVING = 2 };

    CGridHeader() = default;
    ~CGridHeader() override;

    // Makes the window (id 100) as a child of parent, with the caption font of the face at
    // tenths of a point; its height is the font's text height plus the margins, at least 12
    // pixels. 1 at once when it exists; 0 when the window cannot be made.
    int create(wxWindow* parent, const std::string& font_face, int tenths);
    bool is_created() const { return m_created; }
    // Repaints the header at once when it exists and its owner shows a header.
    void refresh();

    // Hit tests in header coordinates over the owner's visible columns.
    int divider_at(int x, int grip) const;
    int column_at(int x) const;
    wxRect get_column_rect(int column) const;
    // Shows column c inverted in the header and over the owner view (-1: none).
    void highlight_column(int column);

    int height() const { return m_height; }
    const wxFont& caption_font() const { return m_caption_font; }
    int column_origin() const { return m_column_origin; }
    int highlighted_column() const { return m_highlighted_column; }
    int drag_mode() const { return m_drag_mode; }
    // Paints the header of `size` into dc (the window paints this into its off-screen picture).
    void paint_to(wxDC& dc, const wxSize& size);

    int m_lock_first_column = 0;   // column 0 stays first: it is not moved and nothing lands on it
    CGridViewBase* m_owner = nullptr;
    int m_top_margin = 0;
    int m_bottom_margin = 0;
    int m_text_indent = 3;
    int m_right_margin = 1;

private:
    HeaderColumns columns_of(const GridAxis& axis) const;
    GridAxis owner_axis() const;
    // x from the owner's client left to the header's client left, on the screen.
    int origin_from_owner() const;
    void on_paint(wxPaintEvent& event);
    void on_left_down(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_right_down(wxMouseEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_capture_lost(wxMouseCaptureLostEvent& event);
    void finish_drag(int x);
    // The owner view's rectangle that mirrors a header rectangle.
    void refresh_column(int column);

    bool m_created = false;
    int m_height = 12;
    wxFont m_caption_font;
    int m_column_origin = 0;
    int m_drag_mode = IDLE;
    int m_drag_column = -1;
    int m_last_x = 0;
    int m_press_x = 0;       // where a resize started, and the width then: the pointer's range
    int m_press_width = 0;
    int m_highlighted_column = -1;
};
