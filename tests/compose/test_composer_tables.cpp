// Answers the composers keep instead of working them out at every note.
#include "core/compose/tempo_scale.h"
#include "core/compose/vibrato_wave.h"

#include <gtest/gtest.h>

#include <cmath>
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

// A kept sample is the sine itself, bit for bit, over more period lengths than are kept
// and past the kept length of a period.
TEST(VibratoWave, KeptSamplesAreTheSine) {
    CVibratoWave wave;
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t period = 0; period < 40; ++period)
            for (uint32_t elapsed = 0; elapsed < 300; elapsed += 1 + elapsed / 100)
                for (bool centred : {true, false}) {
                    const double want = CVibratoWave::sine(elapsed, period, centred);
                    ASSERT_EQ(wave.sample(elapsed, period, centred), want) << period << " " << elapsed << " " << centred;
                }
    // The formula the pass used before the samples were kept.
    const double pi = 3.14159265358979323846;
    EXPECT_EQ(CVibratoWave::sine(5, 24, true), std::sin(5.0 / 24 * 2.0 * pi + pi));
    EXPECT_EQ(CVibratoWave::sine(5, 0, false), std::sin(5.0 / 1 * 2.0 * pi + 1.5 * pi));
}
