#pragma once
// The window a grid view lives in: a column of an optional tool bar at the top, the grid's
// header and the grid, which takes the rest. The grid's initial_update puts its header into
// the column right above it.
#include <wx/panel.h>

class CGridViewBase;

class CGridPanel : public wxPanel {
public:
    explicit CGridPanel(wxWindow* parent, wxWindowID id = wxID_ANY);

    void set_tool_bar(wxWindow* tool_bar);
    // Adds the grid (a child of this panel) below everything else.
    void set_grid(CGridViewBase* grid);
    CGridViewBase* grid() const { return m_grid; }

private:
    CGridViewBase* m_grid = nullptr;
};
