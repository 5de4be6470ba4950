#pragma once
// How busy the machine is, the one measure every time limit of the tests grows with: the
// GUI tests' waits and per-test limits, and the limit of each test program
// (time_limit.cpp, which ctest runs every test under).
#include <chrono>
#include <functional>

namespace test {

// How many times longer work takes now than on an idle machine: the wall time of a short
// stretch of busy work over the processor time it got (1 when it had a core to itself),
// measured again at most once a second, at most 8.
double machine_slowness();

// Time as an idle machine would have counted it since the start: each stretch of wall
// time divided by the slowness measured in it. A limit set for an idle machine is held
// against this, so it grows with the load while the limited work runs. Read it at least
// once a second.
class IdleTime {
public:
    IdleTime();
    double seconds();
    double wall_seconds() const;

private:
    std::chrono::steady_clock::time_point m_start, m_last;
    double m_idle = 0;
};

// Looks at `pred` until it holds or `idle_ms` of an idle machine's time passed (the bound
// grows with the slowness measured meanwhile, as every limit of the tests does), running
// `between` between two looks, and a millisecond's sleep; returns pred(). The one wait of
// the tests for what another thread, process or the display brings about.
bool wait_until(const std::function<bool()>& pred, int idle_ms, const std::function<void()>& between = {});

}  // namespace test
