#include "gui/base/desktop_open.h"

#include "core/model/utils.h"

#include <wx/app.h>
#include <wx/timer.h>

#include <atomic>
#include <memory>
#include <utility>

namespace {

constexpr int WATCH_MS = 100;
// An opener that has found no program gives up within seconds; one that runs the program
// in the foreground is still running after this and has succeeded.
constexpr int WATCH_TICKS = 100;

// Watches one opener and tells when it failed; it deletes itself when done.
class OpenerWatch : public wxTimer {
public:
    OpenerWatch(std::function<void()> no_program, std::shared_ptr<std::atomic<bool>> failed)
        : m_no_program(std::move(no_program)), m_failed(std::move(failed)) {
        Start(WATCH_MS);
    }

protected:
    void Notify() override {
        const bool failed = m_failed->load();
        if (!failed && ++m_ticks < WATCH_TICKS) return;
        Stop();
        std::function<void()> tell = failed ? std::move(m_no_program) : nullptr;
        wxTheApp->CallAfter([this] { delete this; });
        if (tell) tell();
    }

private:
    std::function<void()> m_no_program;
    std::shared_ptr<std::atomic<bool>> m_failed;   // set by the opener's waiting thread
    int m_ticks = 0;
};

}  // namespace

void open_on_desktop(const std::string& target, std::function<void()> no_program) {
    auto failed = std::make_shared<std::atomic<bool>>(false);
    if (!shell_open(target, {}, [failed] { failed->store(true); })) {
        if (no_program) no_program();
        return;
    }
    new OpenerWatch(std::move(no_program), std::move(failed));
}
