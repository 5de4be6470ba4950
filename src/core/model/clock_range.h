#pragma once
#include <cstdint>

// A range of clocks, both ends included.
struct CLOCK_RANGE {
    std::uint32_t from = 0;
    std::uint32_t thru = 0;
};
