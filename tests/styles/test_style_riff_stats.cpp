/*
 * Derives summary values from a riff's events and checks the rules for compiled event values.
 * compile_riff_stats first repairs the riff's clocks, then scans the events for channels, note
 * limits, controllers and bends, and writes the results into the riff. The note limits rest on the
 * same arithmetic that get_normalized_composed_value is tested for on its own.
 * check_musician_riffs covers a whole musician and stops at the first riff with bad clocks.
 * Message boxes are caught by a recorder, so a test can also require that none appeared.
 */
#include "core/styles/riff_stats.h"

#include "common/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Status is note-on for controller types as well: ctype decides what the event is, and data2
// carries a controller's value.
EVENT32 compiled(uint32_t clocks, uint8_t ctype, uint8_t cval = 0, uint8_t octoff = 0, int8_t noff = 0,
                 uint8_t cchn = 0, uint8_t flags = 0, uint8_t data2 = 0) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = EV_NOTE_ON;
    e.ctype = ctype;
    e.cval = cval;
    e.octoff = octoff;
    e.noff = noff;
    e.cchn = cchn;
    e.flags = flags;
    e.data2 = data2;
    return e;
}

// Adds one element beyond the given events for the end-of-track, placed at the riff's end clock,
// so an empty list still makes a riff with one event.
RIFF riff_with(const std::vector<EVENT32>& events, uint32_t start, uint32_t end, uint32_t leadin = 0) {
    RIFF r{};
    r.start = start;
    r.end = end;
    r.leadin_length = leadin;
    EXPECT_EQ(r.events.append(events.size() + 1, ERR_MAX_EVENTS_EXCEEDED), 0);
    for (std::size_t i = 0; i < events.size(); ++i) r.events[i] = events[i];
    r.events.back().status = EV_END_OF_TRACK;
    r.events.back().clocks = end;
    return r;
}

TEST(RiffStats, ClockRepairs) {
    // The lead-in starts at start minus its length, 240 - 120 = 120, and a length above start
    // becomes 0. An end before start moves to start + 480, so 500 gives 980. The start is capped
    // at 100000 while its end stays.
    struct Case {
        uint32_t start, end, leadin;
        uint32_t want_start, want_end, want_leadin, want_leadin_start;
    } cases[] = {
        {500, 400, 0, 500, 980, 0, 500},          // end before start: one measure after start
        {240, 960, 480, 240, 960, 0, 240},        // leadin longer than start is dropped
        {240, 960, 120, 240, 960, 120, 120},      // a good leadin stays
        {200000, 300000, 0, 100000, 300000, 0, 100000},  // start is capped
    };
    for (const Case& c : cases) {
        RIFF r = riff_with({}, c.start, c.end, c.leadin);
        compile_riff_stats(r);
        EXPECT_EQ(r.start, c.want_start);
        EXPECT_EQ(r.end, c.want_end);
        EXPECT_EQ(r.leadin_length, c.want_leadin);
        EXPECT_EQ(r.leadin_start, c.want_leadin_start);
    }
}

TEST(RiffStats, StatisticsOfTheWindow) {
    test::BoxRecorder boxes;
    // The window opens at the lead-in, 120 - 120 = 0, not at the start. Events at clocks 0 and 60
    // therefore count, while the one at 900 lies past the end at 480 and would otherwise give 16
    // channels and a lowest note of 12.
    RIFF r = riff_with(
        {
            compiled(0, 3, 0, 0, 0, 0x01, 0, 90),        // volume before any note, before start (early)
            compiled(60, 0x71, 4, 48, 0, 0x02),          // chord absolute: 48 + 4 = 52
            compiled(120, 0x70, 2, 60, 1, 0x00, EVF_WRAP),  // fixup step 2 (4) + 60 + 2*1 = 66, wrap
            compiled(180, 0x90, 0, 36, 3, 0x00, EVF_WRAP | EVF_NOFF_ABS),  // 36 + 3 = 39, wrap
            compiled(200, 4, 0, 0, 0, 0x00, 0, 70),      // expression after a note: ignored
            compiled(900, 0x71, 0, 12, 0, 0x0F),          // outside the window: ignored
        },
        120, 480, 120);
    compile_riff_stats(r);
    EXPECT_EQ(r.initial_volume, 90);
    EXPECT_EQ(r.initial_expression, 127);
    // One more than the highest channel used inside the window, which is 2.
    EXPECT_EQ(r.channel_count, 3);
    EXPECT_EQ(r.lowest_note, 39);
    // This comes from the chord absolute event at clock 60. The type 0x90 event has a lower
    // octoff, 36, but does not take part here.
    EXPECT_EQ(r.lowest_octave_note, 48);
    EXPECT_EQ(r.lowest_wrap_note, 39);
    EXPECT_EQ(r.highest_wrap_note, 66);
    EXPECT_EQ(r.flags2 & RIFF_F2_HAS_CONTROLLERS, RIFF_F2_HAS_CONTROLLERS);
    EXPECT_EQ(r.flags2 & RIFF_F2_EARLY_CONTROLLERS, RIFF_F2_EARLY_CONTROLLERS);
    EXPECT_EQ(r.flags2 & RIFF_F2_HAS_BENDS, 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(RiffStats, NothingQualifiesGivesTheNeutralValues) {
    EVENT32 plain{};
    plain.clocks = 10;
    plain.status = EV_NOTE_ON;
    plain.cchn = 0x04;  // uncompiled, but its channel counts
    RIFF r = riff_with({plain}, 0, 480);
    // All bits are set beforehand to show which ones the scan owns: 0xFF becomes 0x1F.
    r.flags2 = 0xFF;
    compile_riff_stats(r);
    EXPECT_EQ(r.channel_count, 5);
    EXPECT_EQ(r.lowest_note, 255);
    EXPECT_EQ(r.lowest_octave_note, 255);
    EXPECT_EQ(r.lowest_wrap_note, 255);
    EXPECT_EQ(r.highest_wrap_note, 0);
    EXPECT_EQ(r.initial_volume, 127);
    EXPECT_EQ(r.flags2, 0x1F);  // bits 5-7 cleared, the rest kept
}

TEST(RiffStats, BendsAndBenderZones) {
    {
        test::BoxRecorder boxes;
        RIFF r = riff_with({compiled(0, 1)}, 0, 480);
        compile_riff_stats(r);
        EXPECT_EQ(r.flags2 & (RIFF_F2_HAS_BENDS | RIFF_F2_HAS_CONTROLLERS), RIFF_F2_HAS_BENDS | RIFF_F2_HAS_CONTROLLERS);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "A chord based bender event was found with no preceding bender zone events");
    }
    {
        test::BoxRecorder boxes;
        // With zone events ahead of the bends the warning stays away. The riff starts at clock 0,
        // so nothing can count as early.
        RIFF r = riff_with({compiled(0, 0, 0, 0, 0, 0x10), compiled(0, 0, 0, 0, 0, 0x50), compiled(0, 0, 0, 0, 0, 0x60),
                            compiled(10, 1), compiled(20, 2)},
                           0, 480);
        compile_riff_stats(r);
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_EQ(r.flags2 & RIFF_F2_EARLY_CONTROLLERS, 0);
    }
}

TEST(RiffStats, VoicingNotesAreBroughtIntoRange) {
    // octoff is held to 1 through 19 and cval to at most one below it. The pair 30 and 25
    // therefore becomes cval 18 and octoff 19, while 3 and 8 already fit.
    RIFF r = riff_with({compiled(0, 0x50, 5, 0), compiled(1, 0x63, 30, 25), compiled(2, 0x55, 3, 8)}, 0, 480);
    compile_riff_stats(r);
    EXPECT_EQ(r.events[0].octoff, 1);
    EXPECT_EQ(r.events[0].cval, 0);
    EXPECT_EQ(r.events[1].octoff, 19);
    EXPECT_EQ(r.events[1].cval, 18);
    EXPECT_EQ(r.events[2].octoff, 8);
    EXPECT_EQ(r.events[2].cval, 3);
}

TEST(RiffStats, StopsAtTheCountWithoutAnEndOfTrack) {
    EVENT32 events[2] = {compiled(0, 0x71, 0, 40, 0, 0x01), compiled(10, 0x71, 0, 20, 0, 0x07)};
    RIFF r{};
    r.end = 480;
    // A count of 1 hides the second event, which would raise the channels to 8 and lower the
    // lowest note to 20.
    compile_riff_stats(events, 1, r);
    EXPECT_EQ(r.channel_count, 2);
    EXPECT_EQ(r.lowest_note, 40);
}

TEST(NormalizedValue, Types) {
    // A relative noff counts twice, an absolute one once: 60 - 2 = 58 with EVF_NOFF_ABS, but 2 - 2
    // * 2 = -2, clamped to 0, without it. The final value is held within 0 and 127.
    struct Case {
        uint8_t type, cval, octoff;
        int8_t noff;
        uint8_t flags;
        uint8_t want, want_cval;
    } cases[] = {
        {0x70, 9, 48, 0, 0, 52, 2},              // cval reduced mod 7: step 2 is 4 semitones
        {0x71, 11, 120, 0, 0, 127, 11},          // clamped from 131
        {0x71, 14, 0, -2, 0, 0, 2},              // 2 - 4 clamped to 0
        {0x71, 0, 60, -2, EVF_NOFF_ABS, 58, 0},  // absolute offset
        {0x72, 0, 60, 0, 0, 70, 0},
        {0x73, 0, 60, 1, 0, 65, 0},
        {0x91, 0, 60, 0, 0, 60, 0},
        {0x94, 0, 60, 0, 0, 64, 0},
        {0x96, 0, 60, 0, 0, 67, 0},
    };
    for (const Case& c : cases) {
        EVENT32 e = compiled(0, c.type, c.cval, c.octoff, c.noff, 0, c.flags);
        EXPECT_EQ(get_normalized_composed_value(e), c.want) << std::hex << int(c.type);
        // The reduced cval is written back into the event, so 14 comes back as 2.
        EXPECT_EQ(e.cval, c.want_cval);
    }
    test::BoxRecorder boxes;
    EVENT32 e = compiled(0, 0xB0);
    EXPECT_EQ(get_normalized_composed_value(e), 64);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Unknown compiled type found in get_normalized_composed_value");
}

TEST(CheckMusicianRiffs, FailsOnTheFirstBadRiffAndCountsChannels) {
    MUSICIAN_STYLE m{};
    ASSERT_EQ(m.grooves.append(2, ERR_MAX_VORBIN_STYLES_EXCEEDED), 0);
    ASSERT_EQ(m.transitions.append(1, ERR_MAX_VORBIN_STYLES_EXCEEDED), 0);
    m.grooves[0].riffs.append(1, ERR_MAX_RIFFS_EXCEEDED);
    m.grooves[0].riffs[0] = riff_with({compiled(0, 0x71, 0, 48, 0, 0x03)}, 0, 480);
    m.grooves[1].riffs.append(2, ERR_MAX_RIFFS_EXCEEDED);  // the first has no events: skipped
    m.grooves[1].riffs[1] = riff_with({compiled(0, 0x71, 0, 48, 0, 0x05)}, 0, 480);
    m.transitions[0].riffs.append(1, ERR_MAX_RIFFS_EXCEEDED);
    m.transitions[0].riffs[0] = riff_with({}, 0, 480);

    EXPECT_EQ(check_musician_riffs(m), 1);
    EXPECT_EQ(m.max_riff_channels, 6);

    m.transitions[0].riffs[0].start = 500;
    m.transitions[0].riffs[0].end = 400;
    EXPECT_EQ(check_musician_riffs(m), 0);
    EXPECT_STREQ(g_riff_check_text, "Invalid riff clock length. (transition 1, riff 1)");
    EXPECT_EQ(m.transitions[0].riffs[0].end, 400u);  // tested before the repair

    // The transition is still bad, but grooves are checked first, so this riff is reported.
    // Numbers in the text start at 1 and count the skipped riff without events. An end equal to
    // the start fails as well.
    m.grooves[1].riffs[1].end = 0;
    EXPECT_EQ(check_musician_riffs(m), 0);
    EXPECT_STREQ(g_riff_check_text, "Invalid riff clock length. (groove 2, riff 2)");

    MUSICIAN_STYLE empty{};
    EXPECT_EQ(check_musician_riffs(empty), 1);
    EXPECT_EQ(empty.max_riff_channels, 1);
}

TEST(ValidateCompiledValue, Limits) {
    struct Case {
        uint8_t type, value;
        int ok;
        const char* text;
    } cases[] = {
        {0x50, 19, 1, ""}, {0x63, 20, 0, "Invalid voice number"},
        {0x70, 6, 1, ""},  {0x70, 7, 0, "Invalid chord based fixup note"},
        {0x71, 11, 1, ""}, {0x71, 12, 0, "Invalid chord based absolute note"},
        {0xD3, 3, 1, ""},  {0xD0, 4, 0, "Invalid wildcard groove arp note"},
        {0xF0, 255, 1, ""},
    };
    for (const Case& c : cases) {
        // A fresh string for each case shows that an accepted value leaves the text untouched.
        std::string text;
        EXPECT_EQ(validate_compiled_value(c.type, c.value, &text), c.ok);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(validate_compiled_value(c.type, c.value, nullptr), c.ok);
    }
}

}  // namespace
