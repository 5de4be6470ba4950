#pragma once
// Helpers for the GUI test programs.
#include <chrono>
#include <functional>

namespace gui_test {

// Processes pending and idle events for up to `ms` milliseconds.
void pump_events(int ms = 0);
// Processes events until pred() holds or timeout_ms passed; returns pred().
bool pump_until(const std::function<bool()>& pred, int timeout_ms = 2000);

}  // namespace gui_test
