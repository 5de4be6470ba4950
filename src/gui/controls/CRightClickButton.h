#pragma once
// A push button that reports the right mouse button to an owner window (the chord
// entry previews a chord while it is held). With an owner and a message id set, a
// right press posts the down message and captures the mouse until the release, which
// posts the up message; wparam is the mouse key flags, lparam the button. Without
// them the button behaves as the standard one.
#include "gui/controls/CRightClickReporter.h"

#include <wx/button.h>

class CRightClickButton : public wxButton, public CRightClickReporter {
public:
    CRightClickButton(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    void attach(wxWindow* owner) { m_owner = owner; }

private:
    void on_right_down(wxMouseEvent& event);
};
