#include "compose/tempo_scale.h"

#include <gtest/gtest.h>

#include <random>

// The kept answers are the divisions' own at every tempo, including one of 0, on the
// edges where a length turns from shorter to not, and as the tempo changes under them.
TEST(TempoScale, AnswersAsTheDivisionsDo) {
    CTempoScale scale;
    std::mt19937 rng(3);
    const uint32_t tempos[] = {120, 1, 0, 37, 95, 120, 133, 240, 999, 65535, 60};
    for (uint32_t bpm : tempos) {
        SCOPED_TRACE(bpm);
        for (uint32_t ms = 0; ms < 2100; ms += 1 + ms / 50) {
            ASSERT_EQ(scale.clocks(bpm, ms), ms_to_clocks(ms, bpm, PPQ)) << ms;
            const uint32_t edge = ms_to_clocks(ms, bpm, PPQ);
            for (uint32_t c : {0u, edge > 0 ? edge - 1 : 0u, edge, edge + 1, edge + 2, 0xFFFFFFFFu,
                               static_cast<uint32_t>(rng() % 100000)})
                ASSERT_EQ(scale.shorter(bpm, c, ms), clocks_to_ms(c, bpm, PPQ) < ms) << ms << " ms, " << c << " clocks";
        }
    }
}
