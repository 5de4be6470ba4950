#include "app/ui/engine_messages.h"

wxDEFINE_EVENT(EVT_ENGINE_MESSAGE, CEngineMessageEvent);

CEngineMessageEvent::CEngineMessageEvent(plat::WindowHandle wnd, uint32_t msg, plat::WParam wp, plat::LParam lp)
    : wxEvent(0, EVT_ENGINE_MESSAGE), m_window(wnd), m_message(msg), m_wparam(wp), m_lparam(lp) {}

namespace {

// Runs on any thread: wxQueueEvent is thread-safe and never blocks for long.
bool post_engine_message(void* ctx, plat::WindowHandle wnd, uint32_t msg, plat::WParam wp, plat::LParam lp) {
    wxQueueEvent(static_cast<wxEvtHandler*>(ctx), new CEngineMessageEvent(wnd, msg, wp, lp));
    return true;
}

}  // namespace

void install_engine_poster(wxEvtHandler* sink) { plat::set_poster(&post_engine_message, sink); }
void remove_engine_poster() { plat::set_poster(nullptr, nullptr); }

void deliver_engine_message(CEngineMessageEvent& event) {
    // The window may have been destroyed after the engine posted; its handle is then unknown.
    auto* window = static_cast<wxWindow*>(plat::window_from_handle(event.window()));
    if (!window) return;
    CEngineMessageEvent copy(event);
    copy.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(copy);
}

plat::WindowHandle register_engine_window(wxWindow* window) {
    const plat::WindowHandle handle = plat::register_window(window);
    window->Bind(wxEVT_DESTROY, [window, handle](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == window) plat::unregister_window(handle);
        e.Skip();
    });
    return handle;
}
