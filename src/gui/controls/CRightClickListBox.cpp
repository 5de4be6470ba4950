/*
 * Turns a right press on a list row into the shared down report with the row index as its value,
 * and can replace the rows in one call.
 */
#include "gui/controls/CRightClickListBox.h"

#include "gui/controls/window_messages.h"

CRightClickListBox::CRightClickListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style)
    : wxListBox(parent, id, pos, size, 0, nullptr, style), CRightClickReporter(this) {
    Bind(wxEVT_RIGHT_DOWN, &CRightClickListBox::on_right_down, this);
    Bind(wxEVT_RIGHT_DCLICK, &CRightClickListBox::on_right_down, this);
}

void CRightClickListBox::on_right_down(wxMouseEvent& event) {
    if (!m_owner || m_right_down_message == 0) {
        event.Skip();
        return;
    }
    // HitTest gives -1 when no row lies under the pointer, so the range test has to come before
    // the cast to an unsigned value.
    const int row = HitTest(event.GetPosition());
    if (row < 0 || row >= static_cast<int>(GetCount())) return;   // a click on no item reports nothing
    report_down(static_cast<std::uintptr_t>(row));
}

void CRightClickListBox::fill(const std::vector<std::string>& strings, int selection) {
    Clear();
    for (const std::string& s : strings) Append(wxString::FromUTF8(s));
    if (selection >= 0 && selection < static_cast<int>(GetCount())) SetSelection(selection);
}
