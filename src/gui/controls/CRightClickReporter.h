#pragma once
// What the right-click button and list box share: the owner, the two message ids and
// the report of the release. The release reaches the control even when the pointer
// has left it: GTK keeps the pointer grabbed by the control that took the press.
#include <wx/window.h>

#include <cstdint>

class CRightClickReporter {
public:
    wxWindow* m_owner = nullptr;
    std::uint32_t m_right_down_message = 0;
    std::uint32_t m_right_up_message = 0;

protected:
    explicit CRightClickReporter(wxWindow* control);
    // Posts the down message with wparam; false when the control does not report.
    bool report_down(std::uintptr_t wparam);
    void on_right_up(wxMouseEvent& event);

private:
    wxWindow* m_control;
};
