#pragma once
// Monotonic clocks in place of GetTickCount / timeGetTime / QueryPerformanceCounter.
#include "core/platform/platform_api.h"

#include <cstdint>

namespace plat {

VPLAT_API int64_t monotonic_ns();       // CLOCK_MONOTONIC in ns
VPLAT_API uint32_t tick_count_ms();     // monotonic_ns in ms, wraps like a 32-bit tick count
VPLAT_API int64_t perf_counter();        // high-resolution count
VPLAT_API int64_t perf_frequency();      // counts per second of perf_counter

}  // namespace plat
