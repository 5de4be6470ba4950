// Cutting a MIDI To Style range into riffs, by whole measures or into even pieces.
#include "core/song/midi_to_style_split.h"

#include "core/song/CSong.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Pieces = std::vector<std::pair<uint32_t, uint32_t>>;

// Pairs up the parallel from and thru arrays in stored order, so one comparison checks count,
// bounds and order.
Pieces pieces(const CMidiToStyleRanges& r) {
    Pieces out;
    for (int i = 0; i < r.count(); ++i) out.emplace_back(r.m_from[i], r.m_thru[i]);
    return out;
}

}  // namespace

// Splitting by measure works in whole measures, so 600 moves back to 480, and a one-measure range
// split by two grows to 960. From 0 to 2400 there are five measures, and the fifth makes a short
// piece that is dropped or kept. An even split divides with the remainder discarded: 1000 / 3 is
// 333, so the last piece ends at 999.
TEST(MidiToStyleSplit, PiecesOfARange) {
    CSong song;   // 4/4: 480 clocks a measure
    SPLIT_RANGE_CHOICES by2;
    SPLIT_RANGE_CHOICES by2_keep = by2;
    by2_keep.drop_short_last = 0;
    SPLIT_RANGE_CHOICES even3;
    even3.split_evenly = 1;
    even3.split_by_measure = 0;
    even3.riff_count = 3;
    SPLIT_RANGE_CHOICES neither = even3;
    neither.split_evenly = 0;
    const struct {
        const char* name;
        uint32_t from, thru;
        SPLIT_RANGE_CHOICES choices;
        Pieces expected;
    } cases[] = {
        {"measures 1-5 by 2, short last dropped", 0, 2400, by2, {{0, 960}, {960, 1920}}},
        {"measures 1-5 by 2, short last kept", 0, 2400, by2_keep, {{0, 960}, {960, 1920}, {1920, 2400}}},
        {"one measure by 2 gives two whole measures", 0, 480, by2_keep, {{0, 960}}},
        {"a mid-measure start begins at its measure", 600, 2400, by2, {{480, 1440}, {1440, 2400}}},
        {"1000 clocks into 3 riffs, the last clock left out", 0, 1000, even3, {{0, 333}, {333, 666}, {666, 999}}},
        {"neither choice changes nothing", 100, 1000, neither, {{100, 1000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMidiToStyleRanges ranges;
        ranges.add(c.from, c.thru);
        EXPECT_TRUE(split_midi_to_style_range(ranges, 0, song.m_time_sig_list, c.from, c.thru, c.choices));
        EXPECT_EQ(pieces(ranges), c.expected);
    }
}

// The other ranges stay where they are; the new pieces come after all of them.
TEST(MidiToStyleSplit, TheFirstPieceTakesTheRangesPlace) {
    // The default choices cut 960 to 2400 into 960 to 1920 and a single leftover measure, which is
    // dropped. The count therefore stays at three and the neighbours keep their indexes.
    CSong song;
    CMidiToStyleRanges ranges;
    ranges.add(0, 480);
    ranges.add(960, 2400);
    ranges.add(2400, 2880);
    EXPECT_TRUE(split_midi_to_style_range(ranges, 1, song.m_time_sig_list, 960, 2400, SPLIT_RANGE_CHOICES{}));
    EXPECT_EQ(pieces(ranges), (Pieces{{0, 480}, {960, 1920}, {2400, 2880}}));
}

// An even split whose pieces would be empty is refused and changes nothing.
TEST(MidiToStyleSplit, AnEvenSplitShorterThanTheRiffCountIsRefused) {
    // Two clocks divided by three riffs gives a piece length of 0, so the call returns false
    // before touching the ranges.
    CSong song;
    SPLIT_RANGE_CHOICES even3;
    even3.split_evenly = 1;
    even3.riff_count = 3;
    CMidiToStyleRanges ranges;
    ranges.add(10, 12);
    EXPECT_FALSE(split_midi_to_style_range(ranges, 0, song.m_time_sig_list, 10, 12, even3));
    EXPECT_EQ(pieces(ranges), (Pieces{{10, 12}}));
    EXPECT_EQ(split_too_short_text(3),
              "The range is too short to split into 3 riffs. Please choose fewer riffs or a longer range.");
}
