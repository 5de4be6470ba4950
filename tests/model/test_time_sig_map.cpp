/*
 * Checks the time signature map: measure numbering, conversion between clocks and measure, beat
 * and tick, and the reading of typed positions. Numbers in code count measures and beats from 0,
 * while the text form counts them from 1; ticks start at 0 in both. A whole note is 480 clocks, so
 * a beat of n/d lasts 480 / d clocks and a measure n times that. Signatures have to sit on measure
 * starts, and the map moves them there when it renumbers.
 */
#include "core/model/CTimeSigEventList.h"

#include "event_list_checks.h"

#include <gtest/gtest.h>

namespace {

// Builds a raw event without any check, so that the tests can offer invalid signatures to the map.
EVENT32 time_sig(uint32_t clock, int num, int den) {
    EVENT32 e{};
    e.clocks = clock;
    e.status = EV_TIME_SIG;
    e.data1 = static_cast<uint8_t>(num);
    e.data2 = static_cast<uint8_t>(den);
    return e;
}

// A plain CTimeSigEventList starts out held. Clearing hold lets an empty map create its own 4/4 at
// clock 0 when it is first read.
struct Map : CTimeSigEventList {
    Map() { set_hold(false); }
};

}  // namespace

TEST(TimeSigMap, EmptyUnheldMapGainsFourFour) {
    Map map;
    EXPECT_EQ(map.measure_at(0), 0);
    ASSERT_EQ(map.count(), 2u);
    EXPECT_EQ(map[0].data1, 4);
    EXPECT_EQ(map[0].data2, 4);
    EXPECT_EQ(uint16_t{map[0].dur}, 120);

    CTimeSigEventList held;  // held: no start signature
    // Preset to -1 to prove that all three results are written even when there is no signature.
    // The last argument asks for counting from 1, hence 1, 1 and tick 0.
    int m = -1, b = -1, t = -1;
    held.clocks_to_mbt(1000, m, &b, &t, true);
    EXPECT_EQ(held.count(), 0u);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(t, 0);
}

TEST(TimeSigMap, PositionsAsText) {
    Map map;
    struct Row {
        uint32_t clock;
        const char* text;
    };
    // 1199 is two measures of 480 with 239 left: one beat of 120 and 119 ticks, so measure 3, beat
    // 2.
    for (const Row& r : {Row{0, "1.1.000"}, Row{480, "2.1.000"}, Row{500, "2.1.020"}, Row{1199, "3.2.119"}})
        EXPECT_EQ(map.clocks_to_text(r.clock), r.text);
    map.set_colon_separator(true);
    EXPECT_EQ(map.clocks_to_text(1199), "3:2:119");

    Map six_eight;
    six_eight.append_time_sig(0, 6, 8);
    // An eighth is 60 clocks, six make 360, and clock 400 is therefore 40 ticks into measure 2.
    EXPECT_EQ(CTimeSigEventList::measure_length(six_eight[0]), 360u);
    EXPECT_EQ(six_eight.clocks_to_text(400), "2.1.040");
}

TEST(TimeSigMap, InsertRenumbersOntoMeasureStarts) {
    Map map;
    map.measure_at(0);
    ASSERT_NE(map.insert_time_sig(time_sig(1000, 3, 4)), nullptr);
    ASSERT_EQ(map.count(), 3u);
    // Clock 1000 lies inside the measure that starts at 960, so the signature moves back to 960.
    // From there 3/4 measures of 360 clocks start at 1320 and 1680.
    EXPECT_EQ(map[1].clocks, 960u);
    EXPECT_EQ(time_sig_measure(map[1]), 2);
    EXPECT_EQ(uint16_t{map[1].dur}, 120);
    EXPECT_EQ(map.measure_to_clocks(3), 1320u);
    EXPECT_EQ(map.clocks_to_text(1400), "4.1.080");
    uint32_t start = 0, next = 0;
    map.measure_bounds(1400, start, next);
    EXPECT_EQ(start, 1320u);
    EXPECT_EQ(next, 1680u);
    EXPECT_TRUE(map.is_in_measure_of(1679, 1400));
    // The next measure's start is no longer part of the measure.
    EXPECT_FALSE(map.is_in_measure_of(1680, 1400));
    EXPECT_EQ(map.measure_start_at(959), 480u);
}

TEST(TimeSigMap, InvalidSignaturesNeverEnter) {
    Map map;
    map.measure_at(0);
    // A denominator has to be a power of two from 1 to 32; 64 and 128 are powers of two but too
    // large.
    for (int den : {0, 3, 5, 64, 128}) {
        EXPECT_EQ(map.insert_time_sig(time_sig(480, 3, den)), nullptr) << den;
        EXPECT_EQ(map.append_time_sig(960, 3, den), nullptr) << den;
    }
    EXPECT_EQ(map.insert_time_sig(time_sig(480, 0, 4)), nullptr);
    // Nor through the plain list operations.
    map.append(time_sig(960, 5, 0));
    map.insert(time_sig(480, 0, 8), true);
    EXPECT_EQ(map.count(), 2u);
    for (int den : {1, 2, 4, 8, 16, 32}) EXPECT_TRUE(CTimeSigEventList::is_valid_time_sig(7, den));
    // 208 measures take 99840 clocks; the 160 left are one beat and 40 ticks.
    EXPECT_EQ(map.clocks_to_text(100000), "209.2.040");  // every read still works
}

TEST(TimeSigMap, TypedPositions) {
    Map map;
    struct Row {
        const char* text;
        uint32_t clock;
    };
    // Missing, zero, negative or unreadable parts count as the first measure, the first beat or
    // tick 0. Parts that are too large carry on: "1.9" is eight beats past the start, 960. Both
    // separators are accepted.
    const Row rows[] = {{"2.3.010", 730}, {"5", 1920},    {"1.9", 960},  {"1:1:250", 250}, {"0.0.0", 0},
                        {"1.0", 0},       {"1.-3", 0},    {"2.1.-40", 480}, {"", 0},       {"x", 0},
                        {"3:2", 1080},    {"1.1.999999999", 999999999}};
    for (const Row& r : rows) EXPECT_EQ(map.text_to_clocks(r.text), r.clock) << r.text;
    int m, b, t;
    map.parse_mbt("0.0.0", m, b, t);
    EXPECT_EQ(m + b + t, 0);
    map.parse_mbt("1:1:250", m, b, t);
    // 250 ticks become two beats of 120 and 10 ticks, counted from 0.
    EXPECT_EQ(b, 2);
    EXPECT_EQ(t, 10);
}

// Carrying with the 3/4 of measure 2 instead would leave two beats over and give 720.
TEST(TimeSigMap, TypedCarryUsesTheSignatureNamed) {
    Map map;
    map.append_time_sig(0, 4, 4);
    map.append_time_sig(480, 3, 4);
    // measure 1 is 4/4: beat 6 carries one measure of four beats, into measure 2 (3/4)
    EXPECT_EQ(map.text_to_clocks("1.6"), 480u + 120u);
}

TEST(TimeSigMap, StripRedundant) {
    Map map;
    map.append_time_sig(0, 4, 4);
    map.append_time_sig(960, 4, 4);
    map.append_time_sig(1920, 3, 4);
    map.strip_redundant();
    ASSERT_EQ(map.count(), 3u);
    EXPECT_EQ(map[1].clocks, 1920u);

    Map same_clock;
    same_clock.append_time_sig(0, 4, 4);
    same_clock.append_time_sig(960, 3, 4);
    same_clock.append_time_sig(960, 2, 4);
    same_clock.strip_redundant();
    ASSERT_EQ(same_clock.count(), 3u);
    // Of two signatures on one clock the first one stays, here 3/4 rather than 2/4.
    EXPECT_EQ(same_clock[1].data1, 3);
}

// Every clock converts to a position and back, across many signature changes.
TEST(TimeSigMap, ClockPositionRoundTrip) {
    Map map;
    const int sigs[][2] = {{4, 4}, {3, 4}, {6, 8}, {7, 16}, {5, 4}, {2, 2}, {9, 8}, {1, 32}, {12, 16}, {4, 4}};
    uint32_t clock = 0;
    for (const auto& s : sigs) {
        map.append_time_sig(clock, s[0], s[1]);
        // For 4/4 this adds 3 * 480 + 17 = 1457, which is 17 clocks past a measure start.
        clock += 3 * (s[0] * 480 / s[1]) + 17;  // unaligned: renumbering snaps it
    }
    map.update_measure_numbers();
    ASSERT_TRUE(evtest::well_formed(map));
    int previous_measure = 0;
    // A step of 7 shares no factor with the beat lengths, so the samples fall on changing ticks.
    // The extra 5000 clocks cover the open stretch after the last signature.
    for (uint32_t c = 0; c < clock + 5000; c += 7) {
        int m, b, t;
        // False asks for counting from 0, which mbt_to_clocks and measure_to_clocks expect.
        map.clocks_to_mbt(c, m, &b, &t, false);
        ASSERT_EQ(map.mbt_to_clocks(m, b, t), c) << c;
        ASSERT_EQ(map.text_to_clocks(map.clocks_to_text(c)), c) << map.clocks_to_text(c);
        ASSERT_GE(m, previous_measure);
        previous_measure = m;
        ASSERT_EQ(map.measure_start_at(c), map.measure_to_clocks(m));
        ASSERT_TRUE(map.is_in_measure_of(c, map.measure_to_clocks(m)));
    }
}

// Whatever is typed, a position never lies before the measure it names.
TEST(TimeSigMap, TypedPositionNeverBeforeItsMeasure) {
    Map map;
    map.append_time_sig(0, 4, 4);
    map.append_time_sig(960, 7, 8);
    // Two measures of 480 and four of 420 end at 2640, so typed measures 7 to 12 fall under 3/16.
    map.append_time_sig(2640, 3, 16);
    const char* beats[] = {"", "0", "-5", "1", "3", "99"};
    const char* ticks[] = {"", "0", "-1", "7", "500", "-99999999999"};
    for (int measure = 0; measure <= 12; ++measure) {
        // A typed measure 0 means the same as measure 1.
        const uint32_t start = map.measure_to_clocks(measure == 0 ? 0 : measure - 1);
        for (const char* b : beats) {
            for (const char* t : ticks) {
                std::string text = std::to_string(measure);
                if (*b) text += std::string(".") + b;
                if (*b && *t) text += std::string(":") + t;
                // Not an equality, because large beats and ticks may carry into later measures.
                EXPECT_GE(map.text_to_clocks(text), start) << text;
            }
        }
    }
}
