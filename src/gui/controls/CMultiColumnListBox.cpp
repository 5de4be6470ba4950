/*
 * Lays strings out in columns from top to bottom and left to right, and turns between item index
 * and pixel position by arithmetic alone. Rows per column and visible columns are worked out anew
 * from the client size and font whenever they are needed; only the column width, the first shown
 * column, the selection and the items are kept. Painting goes through item_rect and clicks go
 * through hit_test, so the two must use the same row height and column formula. Scrolling moves by
 * whole columns, and a change of contents, size or column width has to pass through
 * update_scroll_bar to keep the first column in range.
 */
#include "gui/controls/CMultiColumnListBox.h"

#include "gui/controls/window_messages.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

CMultiColumnListBox::CMultiColumnListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_SUNKEN | wxHSCROLL | wxFULL_REPAINT_ON_RESIZE),
      CRightClickReporter(this) {
    // wxAutoBufferedPaintDC needs this style, and it keeps the background from being erased before
    // on_paint covers it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CMultiColumnListBox::on_paint, this);
    Bind(wxEVT_LEFT_DOWN, &CMultiColumnListBox::on_left_down, this);
    // The second press of a quick pair arrives as a double click, so without this binding fast
    // clicking would miss every other press.
    Bind(wxEVT_LEFT_DCLICK, &CMultiColumnListBox::on_left_down, this);
    Bind(wxEVT_RIGHT_DOWN, &CMultiColumnListBox::on_right_down, this);
    Bind(wxEVT_RIGHT_DCLICK, &CMultiColumnListBox::on_right_down, this);
    Bind(wxEVT_MOUSEWHEEL, &CMultiColumnListBox::on_wheel, this);
    // A new height changes the rows per column and so the number of columns, which can leave the
    // first column past the end.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        update_scroll_bar();
        event.Skip();
    });
    for (auto type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                      wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE,
                      wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM})
        Bind(type, &CMultiColumnListBox::on_scroll, this);
}

void CMultiColumnListBox::fill(const std::vector<std::string>& strings, int selection) {
    m_items = strings;
    // An index outside the new list becomes -1; m_items is replaced first because count() reads
    // it.
    m_selection = selection >= 0 && selection < count() ? selection : -1;
    m_first_column = 0;
    update_scroll_bar();
    Refresh();
}

void CMultiColumnListBox::set_selection(int index) {
    const int s = index >= 0 && index < count() ? index : -1;
    if (s == m_selection) return;
    m_selection = s;
    Refresh();
}

void CMultiColumnListBox::set_column_width(int width) {
    // Hit testing and visible_columns() divide by the width, so it must not reach 0.
    m_column_width = std::max(1, width);
    update_scroll_bar();
    Refresh();
}

int CMultiColumnListBox::rows_per_column() const {
    // With a character height of 15 a row takes 17 pixels, so a client height of 100 gives 5 rows.
    // The result is at least 1 even in a tiny window, because callers divide by it.
    return std::max(1, GetClientSize().y / std::max(1, GetCharHeight() + 2));
}

// Rounds up, so a partly filled column counts: 11 items in rows of 5 give (11 + 4) / 5 = 3
// columns.
int CMultiColumnListBox::column_count() const { return (count() + rows_per_column() - 1) / rows_per_column(); }

int CMultiColumnListBox::visible_columns() const { return std::max(1, GetClientSize().x / m_column_width); }

void CMultiColumnListBox::scroll_to_column(int column) {
    // The last start still fills the window: 10 columns with 4 visible allow a start from 0 to 6.
    const int last = std::max(0, column_count() - visible_columns());
    const int c = std::clamp(column, 0, last);
    if (c == m_first_column) return;
    m_first_column = c;
    update_scroll_bar();
    Refresh();
}

void CMultiColumnListBox::update_scroll_bar() {
    m_first_column = std::clamp(m_first_column, 0, std::max(0, column_count() - visible_columns()));
    // The range is never below the thumb size, so a list that fits gives a full-length thumb with
    // nowhere to go.
    SetScrollbar(wxHORIZONTAL, m_first_column, visible_columns(), std::max(column_count(), visible_columns()));
}

wxRect CMultiColumnListBox::item_rect(int index) const {
    if (index < 0 || index >= count()) return {};
    const int rows = rows_per_column();
    const int column = index / rows - m_first_column;
    // One column beyond the whole ones is accepted, since part of it may show at the right edge.
    if (column < 0 || column >= visible_columns() + 1) return {};
    const int height = GetCharHeight() + 2;
    return {column * m_column_width, (index % rows) * height, m_column_width, height};
}

int CMultiColumnListBox::hit_test(const wxPoint& point) const {
    if (point.x < 0 || point.y < 0) return -1;
    const int rows = rows_per_column();
    const int row = point.y / (GetCharHeight() + 2);
    // The strip under the last full row belongs to no item; without this test it would hit the top
    // of the next column.
    if (row >= rows) return -1;
    // With 5 rows, a width of 60 and first column 1, x = 70 falls in column 1 + 1 = 2, and row 1
    // there is item 2 * 5 + 1 = 11.
    const int index = (point.x / m_column_width + m_first_column) * rows + row;
    return index < count() ? index : -1;
}

void CMultiColumnListBox::on_paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetFont(GetFont());
    for (int i = 0; i < count(); ++i) {
        const wxRect r = item_rect(i);
        if (r.IsEmpty() || r.x >= size.x) continue;
        const bool selected = i == m_selection;
        if (selected) {
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
            dc.DrawRectangle(r);
        }
        dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_LISTBOXTEXT));
        dc.DrawText(wxString::FromUTF8(m_items[static_cast<std::size_t>(i)]), r.x + 2, r.y + 1);
    }
}

void CMultiColumnListBox::on_left_down(wxMouseEvent& event) {
    const int index = hit_test(event.GetPosition());
    if (index < 0) return;
    set_selection(index);
    // The event goes out for a click on the selected item as well, while set_selection by itself
    // sends none.
    wxCommandEvent selected(wxEVT_LISTBOX, GetId());
    selected.SetEventObject(this);
    selected.SetInt(index);
    selected.SetString(wxString::FromUTF8(text(index)));
    ProcessWindowEvent(selected);
}

void CMultiColumnListBox::on_right_down(wxMouseEvent& event) {
    // Without an owner or a message to report, the press is passed on for other handlers.
    if (!m_owner || m_right_down_message == 0) {
        event.Skip();
        return;
    }
    const int index = hit_test(event.GetPosition());
    if (index >= 0) report_down(static_cast<std::uintptr_t>(index));
}

void CMultiColumnListBox::on_scroll(wxScrollWinEvent& event) {
    const wxEventType type = event.GetEventType();
    int column = m_first_column;
    if (type == wxEVT_SCROLLWIN_LINEUP) column -= 1;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN) column += 1;
    else if (type == wxEVT_SCROLLWIN_PAGEUP) column -= visible_columns();
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN) column += visible_columns();
    else if (type == wxEVT_SCROLLWIN_TOP) column = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM) column = column_count();
    else column = event.GetPosition();
    // The steps above may run past either end, as the jump to the bottom does by asking for
    // column_count(); the clamp here brings them back.
    scroll_to_column(column);
}

void CMultiColumnListBox::on_wheel(wxMouseEvent& event) {
    if (event.GetWheelRotation() == 0) return;
    // One event moves one column however large the rotation; turning the wheel towards the user
    // moves to the right.
    scroll_to_column(m_first_column + (event.GetWheelRotation() < 0 ? 1 : -1));
}
