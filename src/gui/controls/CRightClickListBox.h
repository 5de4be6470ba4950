#pragma once
// A list box that reports the right mouse button to an owner window, as the
// right-click button does, with the row under the pointer as the down message's
// wparam; a press on no row reports nothing.
#include "gui/controls/CRightClickReporter.h"

#include <wx/listbox.h>

#include <string>
#include <vector>

class CRightClickListBox : public wxListBox, public CRightClickReporter {
public:
    CRightClickListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0);
    void attach(wxWindow* owner) { m_owner = owner; }
    // Empties the list, adds the strings in order and selects the row when it exists.
    void fill(const std::vector<std::string>& strings, int selection);

private:
    void on_right_down(wxMouseEvent& event);
};
