#pragma once
// Read-only searches over event arrays, for code that holds a const list.
#include "core/model/event32.h"

#include <cstdint>

// Index of the first element at or after the clock (count when none), without
// touching the array.
inline uint32_t first_index_at_or_after(const EVENT32* events, uint32_t count, uint32_t clock) {
    uint32_t low = 0, high = count;
    while (low < high) {
        const uint32_t mid = low + (high - low) / 2;
        if (events[mid].clocks < clock)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// A clock computed in 64 bits, held inside the 32-bit clock range.
inline uint32_t clamp_clock64(int64_t v) {
    if (v < 0) return 0;
    if (v > 0xFFFFFFFFLL) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(v);
}
