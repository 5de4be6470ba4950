#pragma once
// A list in report mode with the column sizing, nested redraw suspension and row
// operations the program's lists share.
#include <wx/listctrl.h>

#include <initializer_list>
#include <string>
#include <vector>

// List view extended styles that mean something here.
inline constexpr unsigned LVS_EX_GRIDLINES = 0x1;
inline constexpr unsigned LVS_EX_CHECKBOXES = 0x4;
inline constexpr unsigned LVS_EX_FULLROWSELECT = 0x20;   // how a report list selects anyway

class CReportListCtrl : public wxListCtrl {
public:
    CReportListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = 0);

    int m_minimum_column_width = 10;
    int m_column_margin = 0;   // added to a measured width

    void add_extended_style(unsigned bits);
    int get_column_count() const { return GetColumnCount(); }
    // Each column (all for a negative index) as wide as the wider of its content and
    // its header, plus the margin, never below the minimum.
    void auto_size_columns(int column = -1);
    // Nested: redraw stays off until every "off" has had its "on".
    void set_redraw(bool on, bool invalidate = true);
    int redraw_suspensions() const { return m_redraw_count; }

    void clear_selection();
    // Clears the selection, then selects and focuses the row when it is 0 or more.
    void select_only(long row);
    void select_row(long row);
    void deselect_row(long row);
    long append_row(const std::string& text);
    // A row with the first text, then the texts of columns 1 .. count - 1 (null skipped);
    // the row index, or -1.
    long insert_row(long index, int column_count, const std::string& first, std::initializer_list<const char*> further);
    void get_selected_rows(std::vector<long>& rows) const;
    void set_row_image(long row, int image);
    // The first row whose first column equals the text, ignoring case; -1 when none.
    long find_row(const std::string& text) const;

private:
    int m_redraw_count = 0;
};
