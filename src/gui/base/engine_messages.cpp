#include "gui/base/engine_messages.h"

#include "core/app/CEngineMessageQueue.h"

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include <atomic>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

wxDEFINE_EVENT(EVT_ENGINE_MESSAGE, CEngineMessageEvent);

CEngineMessageEvent::CEngineMessageEvent(plat::WindowHandle wnd, uint32_t msg, plat::WParam wp, plat::LParam lp)
    : wxEvent(0, EVT_ENGINE_MESSAGE), m_window(wnd), m_message(msg), m_wparam(wp), m_lparam(lp) {}

namespace {

CEngineMessageQueue g_queue;
// Set by the producer that wakes the UI thread, cleared by the UI thread before it
// empties the queue: one wake-up per batch, and none is lost.
std::atomic<bool> g_wake_pending{false};
std::atomic<int> g_wake_fd{-1};

void deliver(const ENGINE_MESSAGE& m) {
    // The window may have been destroyed after the engine posted; its handle is then unknown.
    auto* window = static_cast<wxWindow*>(plat::window_from_handle(m.window));
    if (!window) return;
    CEngineMessageEvent event(m.window, m.message, m.wparam, m.lparam);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

// Timer and input threads: a push and, for the first message of a batch, one write.
bool post_engine_message(void*, plat::WindowHandle wnd, uint32_t msg, plat::WParam wp, plat::LParam lp) {
    if (!g_queue.push(ENGINE_MESSAGE{wnd, msg, wp, lp})) return false;
    if (!g_wake_pending.exchange(true, std::memory_order_acq_rel)) {
        const uint64_t one = 1;
        const int fd = g_wake_fd.load(std::memory_order_acquire);
        if (fd >= 0) (void)!::write(fd, &one, sizeof one);   // non-blocking; the counter cannot fill
    }
    return true;
}

class CWakeHandler : public wxEventLoopSourceHandler {
public:
    void OnReadWaiting() override { deliver_engine_messages(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}
};

CWakeHandler g_wake_handler;
wxEventLoopSource* g_wake_source = nullptr;

}  // namespace

bool install_engine_poster() {
    if (g_wake_fd.load() < 0) {
        const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (fd < 0) return false;
        g_wake_source = wxEventLoopBase::AddSourceForFD(fd, &g_wake_handler, wxEVENT_SOURCE_INPUT);
        if (!g_wake_source) {
            ::close(fd);
            return false;
        }
        g_wake_fd.store(fd, std::memory_order_release);
    }
    plat::set_poster(&post_engine_message, nullptr);
    return true;
}

void remove_engine_poster() {
    plat::set_poster(nullptr, nullptr);
    delete g_wake_source;
    g_wake_source = nullptr;
    const int fd = g_wake_fd.exchange(-1);
    if (fd >= 0) ::close(fd);
    g_wake_pending.store(false);
}

void deliver_engine_messages() {
    uint64_t count;
    const int fd = g_wake_fd.load(std::memory_order_acquire);
    if (fd >= 0) (void)!::read(fd, &count, sizeof count);
    // An exchange, not a store: it reads the producers' exchanges, so their pushes are seen.
    g_wake_pending.exchange(false, std::memory_order_acq_rel);
    ENGINE_MESSAGE m;
    while (g_queue.pop(m)) deliver(m);
}

uint64_t engine_messages_dropped() { return g_queue.dropped(); }

plat::WindowHandle register_engine_window(wxWindow* window) {
    const plat::WindowHandle handle = plat::register_window(window);
    window->Bind(wxEVT_DESTROY, [window, handle](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == window) plat::unregister_window(handle);
        e.Skip();
    });
    return handle;
}
