#pragma once
// The program's random generator: the classic C runtime linear congruential
// generator with 15-bit results. Composer weights are scaled to 0..32767, so the
// program never uses std::rand, whose range and sequence differ between libraries.
#include "platform/platform_api.h"

#include <cstddef>
#include <cstdint>

namespace plat {

inline constexpr int RAND_MAX_15 = 32767;

VPLAT_API void srand(uint32_t seed);
VPLAT_API int rand();  // 0..32767
// The next `count` values of rand(), as that many calls would return them, and the
// generator left where they would leave it; a pool of thousands is filled at once.
VPLAT_API void rand_fill(uint16_t* values, std::size_t count);

}  // namespace plat
