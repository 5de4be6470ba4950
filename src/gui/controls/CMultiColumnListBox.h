#pragma once
// A list box whose items flow down a column and on into the next, the columns side by
// side at a set width and scrolled sideways, as the classic multi-column list box
// shows them. A left click selects an item and sends wxEVT_LISTBOX with its index; a
// right press reports to the owner as the right-click list box does, with the item
// under the pointer as wparam (a press on no item reports nothing).
#include "gui/controls/CRightClickReporter.h"

#include <wx/window.h>

#include <string>
#include <vector>

class CMultiColumnListBox : public wxWindow, public CRightClickReporter {
public:
    CMultiColumnListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize);
    void attach(wxWindow* owner) { m_owner = owner; }

    // Empties the list, adds the strings in order and selects the index when it exists.
    void fill(const std::vector<std::string>& strings, int selection);
    int count() const { return static_cast<int>(m_items.size()); }
    const std::string& text(int index) const { return m_items.at(static_cast<std::size_t>(index)); }
    int selection() const { return m_selection; }
    // -1 removes the selection.
    void set_selection(int index);
    // The width of every column in pixels (at least 1).
    void set_column_width(int width);
    int column_width() const { return m_column_width; }
    // The item under a point of the client area, -1 for none; and an item's rectangle
    // where it shows now (empty when it is scrolled away).
    int hit_test(const wxPoint& point) const;
    wxRect item_rect(int index) const;
    int rows_per_column() const;
    int first_column() const { return m_first_column; }
    // Scrolls so that the column is the first shown (clamped to the scroll range).
    void scroll_to_column(int column);

private:
    int column_count() const;
    int visible_columns() const;
    void update_scroll_bar();
    void on_paint(wxPaintEvent& event);
    void on_left_down(wxMouseEvent& event);
    void on_right_down(wxMouseEvent& event);
    void on_scroll(wxScrollWinEvent& event);
    void on_wheel(wxMouseEvent& event);

    std::vector<std::string> m_items;
    int m_selection = -1;
    int m_column_width = 60;
    int m_first_column = 0;
};
