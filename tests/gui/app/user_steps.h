#pragma once
// A user's steps on a busy display: an event can reach a window that is not mapped or
// placed yet, or none, and what it opens can take seconds to show. The user waits for
// what the step opens and, when nothing came, does it again.
#include "gui_test_support.h"

#include <functional>
#include <wx/timer.h>

namespace app_test {

// Does `step` (a click, a key) until `shown` holds, waiting `wait_ms` after each of at
// most `tries`; false when it never did.
inline bool step_until(const std::function<void()>& step, const std::function<bool()>& shown, int tries = 3,
                       int wait_ms = 4000) {
    for (int i = 0; i < tries; ++i) {
        step();
        if (gui_test::pump_until(shown, wait_ms)) return true;
    }
    return false;
}

// Runs `action` once, at the first tick of the event loop (a modal box's or a menu's
// loop too) at which `ready` holds: what a user does once a box or a menu shows.
class WhenReady : public wxTimer {
public:
    WhenReady(std::function<bool()> ready, std::function<void()> action)
        : m_ready(std::move(ready)), m_action(std::move(action)) {
        Start(100);
    }
    void Notify() override {
        if (!m_ready()) return;
        Stop();
        m_action();
    }
    bool done() const { return !IsRunning(); }

private:
    std::function<bool()> m_ready;
    std::function<void()> m_action;
};

}  // namespace app_test
