/*
 * Checks the split of a height into a tracks span and a measures span. The upper share is the one
 * rounded down, so 601 at 33 percent gives the tracks 198 on top but 199 below.
 */
#include "core/document/tile_spans.h"

#include <gtest/gtest.h>

TEST(TileSpans, TheTracksShareOfTheHeightOnTopOrBelow) {
    struct Case {
        int height, percent;
        bool tracks_on_top;
        TILE_SPANS expected;
    };
    const Case cases[] = {
        {600, 50, true, {0, 300, 300, 600}},
        {601, 33, true, {0, 198, 198, 601}},     // 601 * 33 / 100 = 198.33
        {601, 33, false, {402, 601, 0, 402}},    // (100 - 33) * 601 / 100 = 402.67
        {7, 90, false, {0, 7, 0, 0}},            // 10 * 7 / 100 rounds down to nothing
        {0, 50, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const TILE_SPANS s = tile_tracks_and_measures_spans(c.height, c.percent, c.tracks_on_top);
        // Adds the inputs to the failure text, since the four checks below name only the field
        // that differs.
        SCOPED_TRACE(testing::Message() << c.height << " " << c.percent << " " << c.tracks_on_top);
        EXPECT_EQ(s.tracks_top, c.expected.tracks_top);
        EXPECT_EQ(s.tracks_bottom, c.expected.tracks_bottom);
        EXPECT_EQ(s.measures_top, c.expected.measures_top);
        EXPECT_EQ(s.measures_bottom, c.expected.measures_bottom);
    }
}
