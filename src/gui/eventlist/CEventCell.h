#pragma once
// A cell of the event list editor. The column type decides what it shows and how it
// edits (event_list_editing.h has the rules): the selection mark, the time (moved to its
// sorted place), typed values, the three menus (type, compiled type, bender zone type)
// and the flags. A cell keeps no event: it looks its event up from its data row at every
// call, so after scrolling the same cell serves another event.
#include "gui/grid/CGridCell.h"

#include <string>

struct EVENT32;
class CEventListGrid;

class CEventCell : public CGridCell {
public:
    explicit CEventCell(int column_type);

    void draw_background(wxDC& dc, const wxRect& cell_rect) override;
    void draw(wxDC& dc, const wxRect& content_rect) override;
    int is_visible() override;
    int is_enabled() override;

    void on_lbutton_down(unsigned flags, int x, int y) override;
    void on_lbutton_dblclk(unsigned flags, int x, int y) override;
    void on_rbutton_down(unsigned flags, int x, int y) override;
    int on_enter_key() override;
    void step_value(int step) override;
    int begin_edit(int first_character) override;
    void end_edit(int cancelled, int ending_key) override;
    void drag_scroll(int direction) override;
    void end_drag() override;

    // Runs the cell's menu below the cell and applies the choice.
    void open_menu(bool left_button);
    // The selection click with the modifier keys.
    void select_click(bool ctrl, bool shift);

private:
    // A double click or Enter on the cell.
    void activate();
    CEventListGrid& grid() const;
    EVENT32* event() const;
    bool is_typed() const;
    bool is_menu() const;
    // After a change of the event: repaint (the cell, or the whole view) and tell the views.
    void changed(bool whole_view);
    void apply_time(std::uint32_t clocks);
    void apply_menu_choice(int value);

    bool m_drag_recorded = false;
};
