/*
 * Hands right presses, single or double, to the shared reporter with the mouse key flags, and lets
 * the event go on to the standard button when nothing was reported.
 */
#include "gui/controls/CRightClickButton.h"

#include "gui/controls/window_messages.h"

CRightClickButton::CRightClickButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                     const wxSize& size)
    : wxButton(parent, id, label, pos, size), CRightClickReporter(this) {
    Bind(wxEVT_RIGHT_DOWN, &CRightClickButton::on_right_down, this);
    Bind(wxEVT_RIGHT_DCLICK, &CRightClickButton::on_right_down, this);
}

void CRightClickButton::on_right_down(wxMouseEvent& event) {
    if (!report_down(mouse_key_flags(event))) event.Skip();
}
