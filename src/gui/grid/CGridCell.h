#pragma once
// The base of every cell of a grid view. Each column of a concrete grid has its own cell
// class; the view owns the geometry, the current cell, scrolling, the mouse capture, the
// timers and the in-place edit, and talks to a cell only through the virtual operations
// below. A cell draws itself into the rectangle the view gives it and reaches back into
// its view through owner() (or the typed owner pointer of its kind of grid).
//
// The concrete view's cell factory makes the cell, sets its column type and exactly one of
// the two owner pointers, and puts it into its row with CGridRow::add_cell, which sets the
// row object, row and column. In a CGridView the row is the row's index in the whole grid;
// in a CGridViewFast it is the index in the window of visible rows, and data_row() is the
// data row shown there. A cell dies with its row; it never deletes itself.
#include <wx/gdicmn.h>

#include <cstdint>
#include <string>

class CGridRow;
class CGridView;
class CGridViewBase;
class CGridViewFast;
class wxDC;

class CGridCell {
public:
    static constexpr std::uint8_t FLAG_DRAG_SCROLL = 0x01;   // the other bits are the subclasses'
    static constexpr std::uint8_t NO_COLUMN_TYPE = 255;

    CGridCell() = default;
    virtual ~CGridCell() = default;
    CGridCell(const CGridCell&) = delete;
    CGridCell& operator=(const CGridCell&) = delete;

    // Input the view routes to the cell. Presses, double clicks and Enter come only while
    // is_enabled(); the left release goes to the cell that got the press, wherever the
    // pointer is. Coordinates are the view's client coordinates; flags are MK_* key flags.
    virtual void on_lbutton_down(unsigned flags, int x, int y);
    virtual void on_lbutton_up(unsigned flags, int x, int y);
    virtual void on_lbutton_dblclk(unsigned flags, int x, int y);   // default: a second press
    virtual void on_rbutton_down(unsigned flags, int x, int y);
    virtual void on_rbutton_dblclk(unsigned flags, int x, int y);   // default: a second right press
    // A move while the cell holds the left press and no drag auto-scroll is armed;
    // nonzero when handled.
    virtual int on_mouse_move(unsigned flags, int x, int y);
    virtual int on_enter_key();
    // The concrete views' step keys.
    virtual void step_value(int step);

    // Painting. The view's paint gives each visible cell its background (the cell
    // rectangle) and then its content rectangle; both are drawn into the view's
    // off-screen picture, after which the view adds the current-cell frame.
    virtual void draw_background(wxDC& dc, const wxRect& cell_rect) = 0;
    virtual void draw(wxDC& dc, const wxRect& content_rect) = 0;
    // Around painting outside the view's paint (nothing while the view paints): the
    // current-cell frame is repainted with the cell.
    virtual void begin_draw();
    virtual void end_draw();
    // Paints the cell again now, through the view's paint of its rectangle.
    virtual void redraw();

    // Starts typing into the cell (first character 0 for none); nonzero when an in-place
    // edit started. end_edit gets cancelled 1 for Escape and the ending key (9 Tab,
    // 13 Enter or a click outside, 38 Up, 40 Down, 27 Escape, 0 focus lost); the view's
    // edit still holds the typed text during the call.
    virtual int begin_edit(int first_character);
    virtual void end_edit(int cancelled, int ending_key);

    // Drag auto-scroll (FLAG_DRAG_SCROLL): a step when the timer starts and at each tick
    // (+1 above the press point, -1 below), and end_drag at the release when it ran.
    virtual void drag_scroll(int direction);
    virtual void end_drag();

    virtual int is_visible();   // 0: the paint leaves the cell's area to the background
    virtual int is_enabled();   // 0: no press, double click, right press or Enter

    // The popup value slider's reports while it is dragged and when it closes.
    virtual void on_popup_value_changed(int value);
    virtual void on_popup_value_done(int value);
    // The hold timer that the cell started with CGridView::start_hold_timer fired.
    virtual void on_hold_timer();

    void set_cell_rect(const wxRect& rect) { m_cell_rect = rect; }
    void set_content_rect(const wxRect& rect) { m_content_rect = rect; }
    int owner_is_painting() const;
    // Repaints the owner's current-cell frame.
    void toggle_owner_frame();
    // The row plus the owner's top row in a fast grid; the row in a normal grid.
    int data_row() const;
    void set_text(const std::string& text) { m_text = text; }
    // The fast owner when set, else the normal one.
    CGridViewBase* owner() const;

    CGridView* m_owner_view = nullptr;
    CGridViewFast* m_owner_fast = nullptr;
    CGridRow* m_row_object = nullptr;
    std::uint8_t m_column_type = NO_COLUMN_TYPE;
    int m_row = -1;
    int m_column = -1;
    std::string m_text;      // kept for the subclass; the framework neither draws nor reads it
    wxRect m_content_rect;   // valid once the view laid the cell out (layout_cell)
    wxRect m_cell_rect;
    std::uint8_t m_flags = 0;
};
