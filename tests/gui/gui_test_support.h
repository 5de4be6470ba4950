#pragma once
// Helpers for the GUI test programs.
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace gui_test {

// Processes pending and idle events for up to `ms` milliseconds.
void pump_events(int ms = 0);
// Processes events until pred() holds or timeout_ms passed; returns pred().
bool pump_until(const std::function<bool()>& pred, int timeout_ms = 2000);

// Runs `action` once after `ms` milliseconds of the event loop (a popup menu or modal
// loop started meanwhile is up by then).
class Later : public wxTimer {
public:
    explicit Later(std::function<void()> action, int ms = 250) : m_action(std::move(action)) { StartOnce(ms); }
    void Notify() override { m_action(); }

private:
    std::function<void()> m_action;
};

// The files finished (written and closed, or renamed into place) in some folders while
// the object lives, in the order the system saw them.
class FileWrites {
public:
    explicit FileWrites(const std::vector<std::string>& folders);
    ~FileWrites();
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;
    // Each name at the place of its last write; hidden temporary files are left out.
    std::vector<std::string> order();

private:
    int m_fd;
    std::vector<std::string> m_names;
};

}  // namespace gui_test
