/*
 * Stacks a grid's windows in a vertical sizer: a tool bar is inserted at the top, and the grid
 * takes the spare height.
 */
#include "gui/grid/CGridPanel.h"

#include "gui/grid/CGridViewBase.h"

#include <wx/sizer.h>

CGridPanel::CGridPanel(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) { SetSizer(new wxBoxSizer(wxVERTICAL)); }

void CGridPanel::set_tool_bar(wxWindow* tool_bar) {
    GetSizer()->Insert(0, tool_bar, 0, wxEXPAND);
    Layout();
}

void CGridPanel::set_grid(CGridViewBase* grid) {
    m_grid = grid;
    GetSizer()->Add(grid, 1, wxEXPAND);
    Layout();
}
