#pragma once
// Periodic timer in place of timeSetEvent / timeBeginPeriod / timeGetDevCaps: one
// thread per timer waking at absolute deadlines on CLOCK_MONOTONIC; ticks that
// were missed under load are skipped, never queued. The threads run real-time where
// the system permits it.
#include "core/platform/platform_api.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

struct TimerCaps {
    uint32_t period_min;   // ms, 1
    uint32_t period_max;   // ms
};

using TimerId = uint32_t;   // 0 = no timer
using TimerProc = void (*)(TimerId id, void* user);

VPLAT_API bool timer_get_caps(TimerCaps* caps);
VPLAT_API bool timer_begin_period(uint32_t ms);   // false when outside the caps
VPLAT_API bool timer_end_period(uint32_t ms);
// Starts a periodic timer calling proc on the timer's own thread every period_ms.
// Returns 0 when period_ms is outside the caps or the thread cannot start.
VPLAT_API TimerId timer_set_periodic(uint32_t period_ms, TimerProc proc, void* user);
// Stops the timer and joins its thread; after it returns proc is not running and
// will not run again. Must not be called from the timer's own callback.
VPLAT_API bool timer_kill(TimerId id);

// Inside a timer callback: how late this tick woke, in ns after its deadline (0 on
// any other thread). Ticks skipped so far because the thread woke too late or the
// callback ran past the next deadline; 0 for an unknown timer.
VPLAT_API int64_t timer_tick_lateness_ns();
VPLAT_API uint64_t timer_missed_ticks(TimerId id);
// Inside a timer callback: the time of this tick on the timer's own grid of deadlines
// (CLOCK_MONOTONIC ns), the latest deadline at or before now, so a tick that woke late
// by whole periods counts from the deadline it stands for. 0 on any other thread.
VPLAT_API int64_t timer_tick_time_ns();

// How the timer threads are scheduled, e.g. "real-time (SCHED_FIFO, priority 8), memory
// locked"; decided when the first timer starts (and reported once on stderr then),
// empty before.
VPLAT_API std::string timer_scheduling();

// Memory the timer thread reads: zeroed, faulted in, and locked into RAM where the
// memory-lock limit permits, so a tick never waits for a page. nullptr for 0 bytes or
// when no memory is left; locked_free takes nullptr.
VPLAT_API void* locked_alloc(size_t bytes);
VPLAT_API void locked_free(void* block);
// Locks the pages of an existing range (static data); false where not permitted.
VPLAT_API bool lock_memory(const void* p, size_t bytes);

}  // namespace plat
