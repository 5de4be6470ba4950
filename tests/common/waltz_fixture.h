#pragma once
// The 3/4 Standard MIDI File tests/data/stylebuilder/waltz.mid (written by make_waltz.py
// beside it): four measures of a waltz over C, a drummer, a bass and a piano.
#include "core/styles/style_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace waltz {

inline const std::string MIDI = VORBEL_TEST_DATA "/stylebuilder/waltz.mid";
inline constexpr uint32_t BAR = 360;   // a 3/4 measure

// A band style made from its first two measures: in 3/4, a musician per track, whose
// latest groove has one riff of those two measures.
inline void expect_made_from_two_bars(const BAND_STYLE& made) {
    EXPECT_EQ(made.time_sig_numerator, 3);
    EXPECT_EQ(made.time_sig_denominator, 4);
    EXPECT_EQ(made.measure_clocks, BAR);
    ASSERT_EQ(made.musician_count(), 3u);
    for (const MUSICIAN_STYLE& m : made.musicians) {
        ASSERT_GT(m.grooves.count(), 0u) << m.name;
        const VORBIN_STYLE& latest = m.grooves[m.grooves.count() - 1u];
        ASSERT_EQ(latest.riff_count(), 1u) << m.name;
        EXPECT_EQ(latest.riffs[0].end, 2 * BAR) << m.name;
    }
}

}  // namespace waltz
