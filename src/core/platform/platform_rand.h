#pragma once
// The program's random generator: the classic C runtime linear congruential
// generator with 15-bit results. Composer weights are scaled to 0..32767, so the
// program never uses std::rand, whose range and sequence differ between libraries.
#include "core/platform/platform_api.h"

#include <cstddef>
#include <cstdint>

namespace plat {

inline constexpr int RAND_MAX_15 = 32767;

VPLAT_API void srand(uint32_t seed);
VPLAT_API int rand();  // 0..32767

// The next values of rand() set aside: rand_take(count) moves the generator past
// `count` values at once, without computing them, and the stream it returns gives
// those values, in order, as they are needed (rand_stream_read). A pool of thousands
// of values is refilled for the cost of the few that are read.
struct RAND_STREAM {
    uint32_t state = 0;
    std::size_t left = 0;
};
VPLAT_API RAND_STREAM rand_take(std::size_t count);
// The stream's next `count` values (at most what it has left).
VPLAT_API void rand_stream_read(RAND_STREAM& stream, uint16_t* values, std::size_t count);

}  // namespace plat
