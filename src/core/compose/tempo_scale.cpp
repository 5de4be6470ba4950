#include "core/compose/tempo_scale.h"

uint32_t CTempoScale::least_clocks(uint32_t bpm, uint32_t ms) {
    if (clocks_to_ms(0xFFFFFFFFu, bpm, PPQ) < ms) return UNSET;
    // clocks_to_ms never falls as clocks grow: from the estimate, step to the edge.
    uint64_t x = uint64_t{ms} * bpm * PPQ / 60000;
    if (x > 0xFFFFFFFFu) x = 0xFFFFFFFFu;
    while (x > 0 && clocks_to_ms(static_cast<uint32_t>(x - 1), bpm, PPQ) >= ms) --x;
    while (clocks_to_ms(static_cast<uint32_t>(x), bpm, PPQ) < ms) ++x;
    return static_cast<uint32_t>(x);
}
