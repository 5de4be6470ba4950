/*
 * Derives the tick and performance counts from one CLOCK_MONOTONIC reading in nanoseconds.
 */
#include "core/platform/platform_time.h"

#include <ctime>

namespace plat {

int64_t monotonic_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Wraps after 2^32 ms, about 49.7 days; uint32_t differences stay right across one wrap.
uint32_t tick_count_ms() { return static_cast<uint32_t>(monotonic_ns() / 1000000); }

int64_t perf_counter() { return monotonic_ns(); }

int64_t perf_frequency() { return 1000000000; }

}  // namespace plat
