/*
 * Checks chord scales and tone masks against written-out semitone lists, then the searches that
 * walk such masks over MIDI notes, then the weighted random choices. A mask is twelve flags
 * counted in semitones from a root, so one mask serves any root and the searches take the root
 * separately. build_chord_tone_masks runs before its two tables are read. The frequency checks
 * seed the generator first, which makes their draws repeatable.
 */
#include "core/compose/CWeightedList.h"
#include "core/compose/chord_scales.h"
#include "core/platform/platform_rand.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using Scale = std::array<uint8_t, 7>;

std::vector<int> tones_of(const uint8_t mask[12]) {
    std::vector<int> tones;
    for (int i = 0; i < 12; ++i)
        if (mask[i]) tones.push_back(i);
    return tones;
}

struct ScaleCase {
    const char* name;
    uint8_t type, root, tonic, mode;
    bool fit, major_to_dominant, minor6_to_major6;
    Scale expected;
};

// Scale tones count from the chord root. Fitting replaces a tone that lies outside the key: for G
// in C, 11 above G is F sharp, so it becomes 10, F. For Dm, 8 is B flat and becomes 9, B. F# and
// Bb are not in C major as roots, and those chords keep their major scale.
TEST(ChordScale, BuildsAndFitsToTheKey) {
    const ScaleCase cases[] = {
        {"C in C, fitted", CHORD_MAJOR, 0, 0, 0, true, false, false, {0, 2, 4, 5, 7, 9, 11}},
        {"C in C, major to dominant", CHORD_MAJOR, 0, 0, 0, true, true, false, {0, 2, 4, 5, 7, 9, 10}},
        {"Dm in C becomes Dorian", CHORD_MINOR, 2, 0, 0, true, false, false, {0, 2, 3, 5, 7, 9, 10}},
        {"Am in C is left Aeolian", CHORD_MINOR, 9, 0, 0, true, false, false, {0, 2, 3, 5, 7, 8, 10}},
        {"G in C becomes Mixolydian", CHORD_MAJOR, 7, 0, 0, true, false, false, {0, 2, 4, 5, 7, 9, 10}},
        {"G in A minor becomes Mixolydian", CHORD_MAJOR, 7, 9, 5, true, false, false, {0, 2, 4, 5, 7, 9, 10}},
        {"G unfitted keeps its own scale", CHORD_MAJOR, 7, 0, 0, false, false, false, {0, 2, 4, 5, 7, 9, 11}},
        {"F# in C is never fitted", CHORD_MAJOR, 6, 0, 0, true, false, false, {0, 2, 4, 5, 7, 9, 11}},
        {"Cm with minor 6 to major 6", CHORD_MINOR, 0, 0, 0, false, false, true, {0, 2, 3, 5, 7, 9, 10}},
        {"Cmaj7 keeps its seventh", CHORD_MAJ7, 0, 0, 0, false, true, false, {0, 2, 4, 5, 7, 9, 11}},
        {"Bb in C keeps its major scale", CHORD_MAJOR, 10, 0, 0, true, false, false,
         {0, 2, 4, 5, 7, 9, 11}},
    };
    for (const ScaleCase& c : cases) {
        Scale s{};
        build_chord_scale(s.data(), CHORD_SPEC{c.type, c.root, c.root}, c.tonic, c.mode, c.fit, c.major_to_dominant,
                          c.minor6_to_major6);
        EXPECT_EQ(s, c.expected) << c.name;
    }
}

// The second table adds the chord's own ninth, not a fixed tone: 2 for a major triad, but 1 for
// type 53.
TEST(ChordScale, ChordToneTables) {
    build_chord_tone_masks();
    build_chord_tone_masks();  // idempotent
    EXPECT_EQ(tones_of(chord_tone_mask_table[CHORD_MAJ7]), (std::vector<int>{0, 4, 7, 11}));
    EXPECT_EQ(tones_of(chord_tone_mask_table[12]), (std::vector<int>{0, 3, 6, 9}));  // dim7
    EXPECT_EQ(tones_of(chord_tone_mask_table[CHORD_SUS4]), (std::vector<int>{0, 5, 7}));
    EXPECT_EQ(tones_of(chord_tone_ninth_mask_table[CHORD_MAJOR]), (std::vector<int>{0, 2, 4, 7}));
    EXPECT_EQ(tones_of(chord_tone_ninth_mask_table[53]), (std::vector<int>{0, 1, 4, 7, 10}));  // 7b9
}

TEST(ChordScale, ModeTables) {
    // Every church mode has seven tones, repeated in the second half.
    for (int mode = 0; mode < 7; ++mode) {
        int count = 0;
        for (int i = 0; i < 12; ++i) {
            count += mode_scale_table[mode][i];
            EXPECT_EQ(mode_scale_table[mode][i], mode_scale_table[mode][i + 12]);
        }
        EXPECT_EQ(count, 7) << mode;
    }
    // Row 7 does not repeat itself: its halves hold two six-tone scales, the minor blues and, from
    // offset 12, the major blues.
    EXPECT_EQ(tones_of(mode_scale_table[7]), (std::vector<int>{0, 3, 5, 6, 7, 10}));
    EXPECT_EQ(tones_of(mode_scale_table[7] + 12), (std::vector<int>{0, 2, 3, 4, 7, 9}));
}

struct MaskCase {
    uint8_t type;
    std::vector<int> masks[9];  // scale types 2-10
};

// In these rows types 2 to 7 have as many tones as their number, while 8, 9 and 10 have six, seven
// and eight. Types 2 to 7 also follow the chord's fifth, 8 for the augmented chord and 6 for 7b5;
// the last three types of the augmented chord equal those of plain major.
TEST(ChordScale, DerivedMasks) {
    const MaskCase cases[] = {
        {CHORD_MAJOR,
         {{0, 7}, {0, 4, 7}, {0, 4, 7, 9}, {0, 2, 4, 7, 9}, {0, 2, 4, 7, 9, 11}, {0, 2, 4, 5, 7, 9, 11},
          {0, 2, 3, 4, 7, 9}, {0, 2, 3, 4, 7, 8, 9}, {0, 2, 4, 5, 7, 8, 9, 11}}},
        {CHORD_7,
         {{0, 7}, {0, 4, 7}, {0, 4, 7, 10}, {0, 4, 7, 9, 10}, {0, 2, 4, 5, 7, 10}, {0, 2, 4, 5, 7, 9, 10},
          {0, 3, 5, 6, 7, 10}, {0, 2, 3, 4, 7, 8, 9}, {0, 2, 4, 5, 7, 9, 10, 11}}},
        {CHORD_M7,
         {{0, 7}, {0, 3, 7}, {0, 3, 7, 10}, {0, 3, 5, 7, 10}, {0, 2, 3, 5, 7, 10}, {0, 2, 3, 5, 7, 8, 10},
          {0, 3, 5, 6, 7, 10}, {0, 3, 5, 6, 7, 10, 11}, {0, 2, 3, 4, 5, 7, 9, 10}}},
        {CHORD_SUS4,
         {{0, 7}, {0, 5, 7}, {0, 5, 7, 9}, {0, 2, 4, 7, 9}, {0, 2, 4, 7, 9, 11}, {0, 2, 4, 5, 7, 9, 11},
          {0, 2, 3, 4, 7, 9}, {0, 2, 3, 4, 7, 8, 9}, {0, 2, 4, 5, 7, 8, 9, 11}}},
        {4 /* aug */,
         {{0, 8}, {0, 4, 8}, {0, 4, 8, 10}, {0, 2, 4, 8, 9}, {0, 2, 4, 8, 9, 11}, {0, 2, 4, 5, 8, 9, 11},
          {0, 2, 3, 4, 7, 9}, {0, 2, 3, 4, 7, 8, 9}, {0, 2, 4, 5, 7, 8, 9, 11}}},
        {47 /* 7b5, altered */,
         {{0, 6}, {0, 4, 6}, {0, 4, 6, 10}, {0, 4, 6, 9, 10}, {0, 2, 4, 5, 6, 10}, {0, 2, 4, 5, 6, 9, 10},
          {0, 3, 5, 6, 7, 10}, {0, 3, 5, 6, 7, 10, 11}, {0, 1, 3, 5, 6, 7, 8, 10}}},
    };
    for (const MaskCase& c : cases) {
        const CHORD_TYPE_INFO& row = chord_type_table[c.type];
        // masks starts uninitialised and all its cells are compared, so make_derived_masks has to
        // write the zeros too.
        uint8_t masks[9][12];
        make_derived_masks(masks, row.scale, row.chord_tone, row.chord_class);
        for (int t = 0; t < 9; ++t)
            EXPECT_EQ(tones_of(masks[t]), c.masks[t]) << "chord type " << int(c.type) << ", scale type " << t + 2;
    }
}

// A count above 0 leaves out the start note: 3 up from 60 passes 64 and 67 and lands on 72. Count
// 0 takes the start note itself if it fits, else the next tone in the search direction. Searches
// that run out give 127 going up and 0 going down.
TEST(MaskSearch, NthToneAboveAndBelow) {
    const uint8_t triad[12] = {1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0};  // C E G
    EXPECT_EQ(nth_mask_tone_above(1, 60, triad, 0), 64);
    EXPECT_EQ(nth_mask_tone_above(3, 60, triad, 0), 72);
    EXPECT_EQ(nth_mask_tone_above(0, 60, triad, 0), 60);
    EXPECT_EQ(nth_mask_tone_above(0, 61, triad, 0), 64);
    EXPECT_EQ(nth_mask_tone_above(1, 60, triad, 2), 62);  // the same mask over D: D F# A
    EXPECT_EQ(nth_mask_tone_above(5, 124, triad, 0), 127);
    EXPECT_EQ(nth_mask_tone_below(1, 60, triad, 0), 55);
    EXPECT_EQ(nth_mask_tone_below(0, 60, triad, 0), 60);
    EXPECT_EQ(nth_mask_tone_below(1, 0, triad, 0), 0);
    EXPECT_EQ(nth_mask_tone_below(3, 7, triad, 0), 0);
    EXPECT_EQ(nth_mask_tone(-2, 60, triad, 0), 52);
    EXPECT_EQ(nth_mask_tone(2, 60, triad, 0), 67);
    EXPECT_EQ(nth_mask_tone(-1, 0, triad, 0), 0);
    EXPECT_EQ(nth_mask_tone(-1, 4, triad, 0), 0);  // 0 is a C and is found
    EXPECT_TRUE(is_in_mask(124, 0, triad));
    EXPECT_FALSE(is_in_mask(125, 0, triad));
}

// The searches against their plain definition, pitch class worked out at every note,
// over every start note (and some outside 0-127), root and count, on sparse masks.
TEST(MaskSearch, MatchesThePlainSearchEverywhere) {
    // The remainder is taken twice because k - root can be negative: k 1 with root 14 gives -13,
    // then -1, then 11.
    const auto in = [](int k, int root, const uint8_t* m) { return m[((k - root) % 12 + 12) % 12] != 0; };
    // The loop may stop short of 127, since 127 is the answer both for a hit there and for running
    // out. Notes below 0 are stepped over without counting.
    const auto above = [&](int n, int note, const uint8_t* m, int root) {
        int wanted = n == 0 ? 1 : n;
        for (int k = n == 0 ? note : note + 1; k < 127; ++k)
            if (k >= 0 && in(k, root, m) && --wanted == 0) return k;
        return 127;
    };
    // Mirrors the upward search with 0 as the floor; from a start above 127, counting begins only
    // at 127.
    const auto below = [&](int n, int note, const uint8_t* m, int root) {
        if (note <= 0) return 0;
        int wanted = n == 0 ? 1 : n;
        for (int k = n == 0 ? note : note - 1; k > 0; --k)
            if (k <= 127 && in(k, root, m) && --wanted == 0) return k;
        return 0;
    };
    const uint8_t masks[][12] = {{1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0},
                                 {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                                 {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1},
                                 {}};
    for (const auto& m : masks)
        for (int root = -3; root < 15; ++root)
            for (int note = -14; note < 142; ++note)
                for (int n = -15; n <= 15; ++n) {
                    const int want = n >= 0 ? above(n, note, m, root) : below(-n, note, m, root);
                    ASSERT_EQ(nth_mask_tone(static_cast<int16_t>(n), note, m, root), want) << root << " " << note << " " << n;
                    // nth_mask_tone sends 0 upward, so the downward search at count 0 needs its
                    // own check. Negative n is kept out because the count is passed as uint8_t.
                    if (n >= 0) {
                        ASSERT_EQ(nth_mask_tone_below(static_cast<uint8_t>(n), note, m, root), below(n, note, m, root));
                    }
                }
}

// When the steps leave the range, the full count is taken again from the start note the other way:
// 2 up from 70 would pass 72, so 67 and then 64 is reached and went_up becomes 0. If neither way
// fits, as with 3 from 71 within 70 to 72, the result is 72, the one triad tone in range.
TEST(MaskSearch, StepWithinRange) {
    const uint8_t triad[12] = {1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0};
    struct Case {
        int16_t steps;
        int note, low, high;
        int expected;
        int went_up;  // -1: left untouched
    } cases[] = {
        {2, 60, 48, 72, 67, -1},  {2, 70, 48, 72, 64, 0},  {-1, 50, 48, 72, 48, -1}, {-2, 50, 48, 72, 55, 1},
        {0, 61, 48, 72, 64, -1},  {0, 71, 48, 70, 67, -1}, {0, 60, 48, 72, 60, -1},  {3, 71, 70, 72, 72, 0},
        {3, 71, 71, 71, 71, 0},   {-3, 49, 48, 50, 48, 1}, {1, 72, 48, 72, 67, 0},
    };
    for (const Case& c : cases) {
        // 9 is neither 0 nor 1, so it shows whether the call left the flag alone.
        uint8_t went_up = 9;
        EXPECT_EQ(step_in_mask_within_range(c.steps, c.note, triad, 0, c.low, c.high, went_up), c.expected)
            << c.steps << " from " << c.note;
        EXPECT_EQ(went_up, c.went_up < 0 ? 9 : c.went_up) << c.steps << " from " << c.note;
    }
}

TEST(WeightedList, DrawsInProportionAndNeverAZeroWeight) {
    CWeightedList list;
    ASSERT_EQ(list.add(10, 1), 1);
    ASSERT_EQ(list.add(20, 0), 1);
    ASSERT_EQ(list.add(30, 3), 1);
    ASSERT_EQ(list.add(40, 6), 1);
    // The weights add up to 1 + 0 + 3 + 6 = 10, giving shares of 0.1, 0.3 and 0.6. Over 100000
    // draws the standard deviation is below 0.0016, well inside the tolerance.
    plat::srand(12345);
    constexpr int draws = 100000;
    int seen[5] = {};
    for (int i = 0; i < draws; ++i) {
        const uint32_t v = list.choose();
        // Also guards the count below, where v / 10 must stay within the five cells of seen.
        ASSERT_TRUE(v == 10 || v == 30 || v == 40) << v;
        ++seen[v / 10];
    }
    EXPECT_EQ(seen[2], 0);
    EXPECT_NEAR(seen[1] / double(draws), 0.1, 0.006);
    EXPECT_NEAR(seen[3] / double(draws), 0.3, 0.006);
    EXPECT_NEAR(seen[4] / double(draws), 0.6, 0.006);
}

// An empty list yields 0, while a list whose weights are all zero yields its first value, 7. A
// refused add leaves both count and total as they were.
TEST(WeightedList, HundredEntryLimitEmptyAndZeroTotal) {
    CWeightedList list;
    EXPECT_EQ(list.choose(), 0u);
    list.add(7, 0);
    list.add(8, 0);
    EXPECT_EQ(list.choose(), 7u);

    list.clear();
    for (uint32_t i = 0; i < 100; ++i) ASSERT_EQ(list.add(i, i == 99 ? 1 : 0), 1);
    EXPECT_EQ(list.add(500, 1000), 0);
    EXPECT_EQ(list.count(), 100u);
    EXPECT_EQ(list.total(), 1u);
    // Only the hundredth entry carries weight, so it is always the one drawn.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(list.choose(), 99u);
}

// Returns a position, not a value, so the 0 given when nothing weighs looks the same as a draw of
// the first entry.
TEST(WeightedIndex, ProportionalAndZeroWhenNothingWeighs) {
    const int32_t weights[4] = {0, 3, 0, 1};
    plat::srand(7);
    int seen[4] = {};
    constexpr int draws = 100000;
    for (int i = 0; i < draws; ++i) ++seen[choose_weighted_index(weights, 4)];
    EXPECT_EQ(seen[0] + seen[2], 0);
    EXPECT_NEAR(seen[1] / double(draws), 0.75, 0.006);
    const int32_t none[3] = {0, 0, 0};
    EXPECT_EQ(choose_weighted_index(none, 3), 0);
    // Byte weights must be read as unsigned; as a signed byte 200 would be negative.
    const uint8_t bytes[2] = {0, 200};
    EXPECT_EQ(choose_weighted_index(bytes, 2), 1);
}

}  // namespace
