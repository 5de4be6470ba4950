/*
 * Extends a report-mode wxListCtrl with row, selection and column-width helpers that take UTF-8
 * text. Redraw suspension is counted, so a helper such as auto_size_columns can suspend drawing
 * inside a caller that has already done so.
 */
#include "gui/controls/CReportListCtrl.h"

#include "gui/controls/dialog_helpers.h"

#include <algorithm>

// Whatever list type the caller's style names is replaced by report mode, which the column
// functions depend on.
CReportListCtrl::CReportListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, (style & ~wxLC_MASK_TYPE) | wxLC_REPORT) {}

// Only adds features: a bit that is absent switches nothing off, and bits other than these two are
// ignored.
void CReportListCtrl::add_extended_style(unsigned bits) {
    if (bits & LVS_EX_GRIDLINES) SetWindowStyleFlag(GetWindowStyleFlag() | wxLC_HRULES | wxLC_VRULES);
    if (bits & LVS_EX_CHECKBOXES) EnableCheckBoxes(true);
}

void CReportListCtrl::auto_size_columns(int column) {
    const int count = GetColumnCount();
    const int first = column < 0 ? 0 : column;
    // A column past the end sizes nothing: with 5 columns, column 7 gives first 7 and last 4, and
    // the loop does not run.
    const int last = column < 0 ? count - 1 : std::min(column, count - 1);
    set_redraw(false);
    for (int c = first; c <= last; ++c) {
        // Each automatic width has to be applied before it can be read back, so the column is
        // resized twice for measuring.
        SetColumnWidth(c, wxLIST_AUTOSIZE);
        const int content = GetColumnWidth(c);
        SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
        const int header = GetColumnWidth(c);
        // Content 60, header 75, margin 10 and minimum 40 give 85.
        SetColumnWidth(c, std::max(std::max(content, header) + m_column_margin, m_minimum_column_width));
    }
    set_redraw(true, true);
}

// Calls nest: off, off, on, on takes the count through 1, 2, 1, 0, freezing at the first and
// thawing at the last. An invalidate request on an inner call is dropped.
void CReportListCtrl::set_redraw(bool on, bool invalidate) {
    if (!on) {
        if (m_redraw_count++ == 0) Freeze();
        return;
    }
    // A surplus call to switch on must not thaw a window that was not frozen here; the count is
    // then put back to 0.
    const bool suspended = m_redraw_count > 0;
    if (--m_redraw_count > 0) return;
    m_redraw_count = 0;
    if (suspended) Thaw();
    if (invalidate) Refresh();
}

void CReportListCtrl::clear_selection() { clear_list_selection(this); }

void CReportListCtrl::select_only(long row) { select_list_row(this, row, false); }

void CReportListCtrl::select_row(long row) { SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED); }

void CReportListCtrl::deselect_row(long row) { SetItemState(row, 0, wxLIST_STATE_SELECTED); }

long CReportListCtrl::append_row(const std::string& text) {
    return InsertItem(GetItemCount(), wxString::FromUTF8(text));
}

long CReportListCtrl::insert_row(long index, int column_count, const std::string& first,
                                 std::initializer_list<const char*> further) {
    wxListItem item;
    item.SetId(index);
    item.SetText(wxString::FromUTF8(first));
    item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_STATE);
    item.SetState(0);
    // Naming the selected bit in the mask with a state of 0 makes the new row start unselected.
    item.SetStateMask(wxLIST_STATE_SELECTED);
    const long row = InsertItem(item);
    if (row < 0) return -1;
    int column = 1;
    for (const char* text : further) {
        // The count includes the first column, so 3 allows at most two further texts.
        if (column >= column_count) break;
        // A null text leaves its cell empty but still uses up the column.
        if (text) SetItem(row, column, wxString::FromUTF8(text));
        ++column;
    }
    return row;
}

void CReportListCtrl::get_selected_rows(std::vector<long>& rows) const {
    rows.clear();
    // Starting at -1 includes row 0, and each search goes on after the last hit, so rows come out
    // in ascending order.
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
}

void CReportListCtrl::set_row_image(long row, int image) { SetItemImage(row, image); }

long CReportListCtrl::find_row(const std::string& text) const {
    const wxString wanted = wxString::FromUTF8(text);
    for (long row = 0; row < GetItemCount(); ++row)
        if (GetItemText(row).CmpNoCase(wanted) == 0) return row;
    return -1;
}
