/*
 * Posts right-button messages to an owner window for a control: the derived control calls in with
 * its own value on a press, while the release is handled here.
 */
#include "gui/controls/CRightClickReporter.h"

#include "gui/controls/window_messages.h"

CRightClickReporter::CRightClickReporter(wxWindow* control) : m_control(control) {
    control->Bind(wxEVT_RIGHT_UP, &CRightClickReporter::on_right_up, this);
}

bool CRightClickReporter::report_down(std::uintptr_t wparam) {
    if (!m_owner || m_right_down_message == 0) return false;
    post_window_message(m_owner, m_right_down_message, wparam, reinterpret_cast<plat::LParam>(m_control));
    return true;
}

void CRightClickReporter::on_right_up(wxMouseEvent& event) {
    // The up message has its own id, so a control can report presses without reporting releases.
    if (!m_owner || m_right_up_message == 0) {
        event.Skip();
        return;
    }
    post_window_message(m_owner, m_right_up_message, mouse_key_flags(event), reinterpret_cast<plat::LParam>(m_control));
}

