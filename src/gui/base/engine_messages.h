#pragma once
// Window messages of the engine (posted from its timer and input threads) arrive
// as one event type on the user-interface thread. A window that wants them
// registers with register_engine_window and binds EVT_ENGINE_MESSAGE; the handle it
// gets is what it hands the engine. A message for a window that is gone is dropped.
//
// The engine's threads only push into a fixed-size lock-free queue and, once per
// batch, wake the UI thread through an event descriptor: they never allocate, lock
// or wait. The UI thread empties the queue and delivers each message in order.
#include "core/platform/platform_post.h"

#include <wx/event.h>
#include <wx/window.h>

#include <cstdint>

class CEngineMessageEvent : public wxEvent {
public:
    CEngineMessageEvent(plat::WindowHandle wnd = 0, uint32_t msg = 0, plat::WParam wp = 0, plat::LParam lp = 0);
    wxEvent* Clone() const override { return new CEngineMessageEvent(*this); }

    plat::WindowHandle window() const { return m_window; }
    uint32_t message() const { return m_message; }
    plat::WParam wparam() const { return m_wparam; }
    plat::LParam lparam() const { return m_lparam; }

private:
    plat::WindowHandle m_window;
    uint32_t m_message;
    plat::WParam m_wparam;
    plat::LParam m_lparam;
};

wxDECLARE_EVENT(EVT_ENGINE_MESSAGE, CEngineMessageEvent);

// Installs the poster (false when the UI thread cannot be woken) and removes it.
bool install_engine_poster();
void remove_engine_poster();
// Delivers every queued message now (the wake-up does this by itself).
void deliver_engine_messages();
// Messages dropped because the queue was full.
uint64_t engine_messages_dropped();

// Registers the window; it is unregistered when the window is destroyed.
plat::WindowHandle register_engine_window(wxWindow* window);
