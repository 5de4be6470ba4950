#include "core/platform/platform_timer.h"
#include "core/platform/platform_time.h"
#include "core/platform/timer_thread.h"

#include <sys/prctl.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace plat {
namespace {

constexpr uint32_t PERIOD_MIN_MS = 1;
constexpr uint32_t PERIOD_MAX_MS = 1000000;
// A long period is slept in slices so that timer_kill never waits longer than this.
constexpr int64_t SLICE_NS = 10'000'000;

void sleep_until_ns(int64_t deadline) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(deadline / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(deadline % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

thread_local int64_t t_tick_lateness_ns = 0;
thread_local int64_t t_tick_time_ns = 0;

struct Timer {
    TimerId id = 0;
    std::atomic<uint64_t> missed{0};
    int64_t period_ns = 0;
    TimerProc proc = nullptr;
    void* user = nullptr;
    std::atomic<bool> stop{false};
    std::thread thread;

    void run() {
        // The default 50 us slack of ordinary threads is most of a 1 ms timer's lateness.
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        detail::prepare_timer_thread();
        int64_t target = monotonic_ns() + period_ns;
        while (!stop.load(std::memory_order_acquire)) {
            const int64_t now = monotonic_ns();
            if (now < target) {
                sleep_until_ns(target - now > SLICE_NS ? now + SLICE_NS : target);
                continue;
            }
            t_tick_lateness_ns = now - target;
            t_tick_time_ns = target + t_tick_lateness_ns / period_ns * period_ns;
            proc(id, user);
            // Absolute deadlines on the period's grid: no drift. Ticks missed while the
            // thread was late or the callback ran long are skipped, never delivered in a burst.
            target += period_ns;
            const int64_t after = monotonic_ns();
            if (after >= target) {
                const int64_t skipped = (after - target) / period_ns + 1;
                target += skipped * period_ns;
                missed.fetch_add(static_cast<uint64_t>(skipped), std::memory_order_relaxed);
            }
        }
    }
};

std::mutex g_timers_mutex;
// Never destroyed, so that no exit-time destructor meets a running timer thread;
// stop_all_timers stops them at exit instead.
auto& g_timers = *new std::map<TimerId, std::unique_ptr<Timer>>;   // guarded by g_timers_mutex
TimerId g_next_id = 1;                                              // guarded by g_timers_mutex
bool g_exit_hook = false;                                           // guarded by g_timers_mutex

// Timers still running at exit would call into code that is being torn down.
void stop_all_timers() {
    std::map<TimerId, std::unique_ptr<Timer>> running;
    {
        std::lock_guard lock(g_timers_mutex);
        running.swap(g_timers);
    }
    for (auto& [id, timer] : running) {
        timer->stop.store(true, std::memory_order_release);
        if (timer->thread.get_id() == std::this_thread::get_id()) {
            // exit called from this timer's callback: the thread ends with the process and
            // still uses its Timer, so that one is left allocated.
            timer->thread.detach();
            (void)timer.release();
        } else {
            timer->thread.join();
        }
    }
}

bool in_caps(uint32_t ms) { return ms >= PERIOD_MIN_MS && ms <= PERIOD_MAX_MS; }

}  // namespace

bool timer_get_caps(TimerCaps* caps) {
    if (caps == nullptr) return false;
    caps->period_min = PERIOD_MIN_MS;
    caps->period_max = PERIOD_MAX_MS;
    return true;
}

// The timer always runs at its own period's resolution; these only check the value.
bool timer_begin_period(uint32_t ms) { return in_caps(ms); }
bool timer_end_period(uint32_t ms) { return in_caps(ms); }

TimerId timer_set_periodic(uint32_t period_ms, TimerProc proc, void* user) {
    if (!in_caps(period_ms) || proc == nullptr) return 0;
    auto timer = std::make_unique<Timer>();
    timer->period_ns = static_cast<int64_t>(period_ms) * 1'000'000;
    timer->proc = proc;
    timer->user = user;
    std::lock_guard lock(g_timers_mutex);
    if (!g_exit_hook) {
        std::atexit(&stop_all_timers);
        g_exit_hook = true;
    }
    TimerId id = g_next_id;
    while (id == 0 || g_timers.count(id)) ++id;
    g_next_id = id + 1;
    timer->id = id;
    try {
        Timer* t = timer.get();
        timer->thread = std::thread([t] { t->run(); });
    } catch (const std::system_error&) {
        return 0;
    }
    g_timers.emplace(id, std::move(timer));
    return id;
}

bool timer_kill(TimerId id) {
    std::unique_ptr<Timer> timer;
    {
        std::lock_guard lock(g_timers_mutex);
        auto it = g_timers.find(id);
        if (it == g_timers.end()) return false;
        // Joining our own thread would never return.
        if (it->second->thread.get_id() == std::this_thread::get_id()) return false;
        timer = std::move(it->second);
        g_timers.erase(it);
    }
    timer->stop.store(true, std::memory_order_release);
    timer->thread.join();
    return true;
}

int64_t timer_tick_lateness_ns() { return t_tick_lateness_ns; }

int64_t timer_tick_time_ns() { return t_tick_time_ns; }

uint64_t timer_missed_ticks(TimerId id) {
    std::lock_guard lock(g_timers_mutex);
    auto it = g_timers.find(id);
    return it == g_timers.end() ? 0 : it->second->missed.load(std::memory_order_relaxed);
}

}  // namespace plat
