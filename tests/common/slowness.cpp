/*
 * Turns wall time into the time an idle machine would have needed. machine_slowness caches the
 * ratio that measure_slowness takes from a short busy loop, IdleTime divides each stretch of wall
 * time by it, and wait_until holds its limit against the sum.
 */
#include "common/slowness.h"

#include <algorithm>
#include <ctime>
#include <mutex>
#include <thread>

namespace test {

namespace {

double measure_slowness() {
    const auto cpu_now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    };
    const auto wall = std::chrono::steady_clock::now();
    const auto cpu = cpu_now();
    volatile unsigned sink = 0;
    // If the thread got 5 ms of processor in these 20 ms, the result is 4; the volatile sink keeps
    // the loop from being optimized away.
    while (std::chrono::steady_clock::now() - wall < std::chrono::milliseconds(20))
        for (unsigned i = 0; i < 1000; ++i) sink = sink + i;
    const double used = std::chrono::duration<double>(cpu_now() - cpu).count();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    return used > 0 ? std::clamp(took / used, 1.0, 8.0) : 8.0;
}

}  // namespace

double machine_slowness() {
    static std::mutex mutex;
    static double slowness = 1;
    static std::chrono::steady_clock::time_point measured;
    std::lock_guard lock(mutex);
    const auto now = std::chrono::steady_clock::now();
    if (measured == std::chrono::steady_clock::time_point() || now - measured > std::chrono::seconds(1)) {
        slowness = measure_slowness();
        measured = std::chrono::steady_clock::now();
    }
    return slowness;
}

IdleTime::IdleTime() : m_start(std::chrono::steady_clock::now()), m_last(m_start) {}

double IdleTime::seconds() {
    const double slowness = machine_slowness();
    const auto now = std::chrono::steady_clock::now();
    // 3 s of wall time at slowness 2 add 1.5 s; earlier stretches keep the slowness they were
    // counted with.
    m_idle += std::chrono::duration<double>(now - m_last).count() / slowness;
    m_last = now;
    return m_idle;
}

bool wait_until(const std::function<bool()>& pred, int idle_ms, const std::function<void()>& between) {
    IdleTime waited;
    while (!pred() && waited.seconds() * 1000 < idle_ms) {
        if (between) between();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Looked at once more, also after success, so pred must stay true once it holds and must not
    // consume what it finds.
    return pred();
}

double IdleTime::wall_seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

}  // namespace test
