#include "gui_test_support.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <algorithm>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace gui_test {

void pump_events(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
}

bool pump_until(const std::function<bool()>& pred, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!pred() && std::chrono::steady_clock::now() < end) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
}

FileWrites::FileWrites(const std::vector<std::string>& folders) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    for (const std::string& f : folders) inotify_add_watch(m_fd, f.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
}

FileWrites::~FileWrites() { close(m_fd); }

std::vector<std::string> FileWrites::order() {
    alignas(inotify_event) char buf[65536];
    for (ssize_t n; (n = read(m_fd, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (e->len && e->name[0] != '.') {
                std::erase(m_names, std::string(e->name));
                m_names.emplace_back(e->name);
            }
            p += sizeof(inotify_event) + e->len;
        }
    return m_names;
}

}  // namespace gui_test
