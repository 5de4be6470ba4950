/*
 * Wraps a message number and its two parameters in an event for a window, either queued for later
 * or handled before the call returns, and translates mouse state into key flags.
 */
#include "gui/controls/window_messages.h"

#include <wx/event.h>
#include <wx/window.h>

void post_window_message(wxWindow* target, std::uint32_t message, plat::WParam wparam, plat::LParam lparam) {
    if (!target || message == 0) return;
    // The queue takes ownership and deletes the event, so it must come from the heap.
    auto* event = new CEngineMessageEvent(0, message, wparam, lparam);
    event->SetEventObject(target);
    wxQueueEvent(target->GetEventHandler(), event);
}

void send_window_message(wxWindow* target, std::uint32_t message, plat::WParam wparam, plat::LParam lparam) {
    if (!target || message == 0) return;
    // Handling ends before the return, so a local event is enough.
    CEngineMessageEvent event(0, message, wparam, lparam);
    event.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(event);
}

unsigned mouse_key_flags(const wxMouseEvent& event) {
    unsigned flags = 0;
    if (event.LeftIsDown()) flags |= MK_LBUTTON;
    if (event.RightIsDown()) flags |= MK_RBUTTON;
    if (event.MiddleIsDown()) flags |= MK_MBUTTON;
    if (event.ShiftDown()) flags |= MK_SHIFT;
    if (event.ControlDown()) flags |= MK_CONTROL;
    return flags;
}
