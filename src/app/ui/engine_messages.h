#pragma once
// Window messages of the engine (posted from its timer and input threads) arrive
// as one event type on the user-interface thread. A window that wants them
// registers with register_engine_window and binds EVT_ENGINE_MESSAGE; the handle it
// gets is what it hands the engine. A message for a window that is gone is dropped.
#include "platform/platform_post.h"

#include <wx/event.h>
#include <wx/window.h>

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

// Installs the poster that queues engine messages to `sink` (the application).
void install_engine_poster(wxEvtHandler* sink);
void remove_engine_poster();
// Delivers one queued message to its window, or drops it when the window is gone.
void deliver_engine_message(CEngineMessageEvent& event);

// Registers the window; it is unregistered when the window is destroyed.
plat::WindowHandle register_engine_window(wxWindow* window);
