// Pitch-bend articulations, vibrato and the expression swell of the bender composer,
// and the breakpoint curves they are drawn from.
#include "core/compose/CBenderComposer.h"
#include "core/model/CChordEventList.h"
#include "core/model/CKeySigEventList.h"
#include "core/model/CTempoEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "model/event_list_checks.h"
#include "core/platform/platform_rand.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// ---- breakpoint curves --------------------------------------------------------------

TEST(BreakpointCurve, InterpolatesAndExtrapolatesWithTruncation) {
    CBreakpointCurve c;
    EXPECT_EQ(c.value_at(10), 0);  // fewer than two points
    c.add_point(0, 0);
    EXPECT_EQ(c.value_at(10), 0);
    EXPECT_EQ(c.span(), 0u);
    c.add_point(80, 1365);
    // The slope is 1365 / 80, and fractions are cut off: x = 40 gives 682.5 and so 682, x = 120
    // continues the line to 2047.5 and so 2047, x = 3 gives 51.
    const std::vector<std::pair<uint32_t, int32_t>> cases = {{0, 0}, {40, 682}, {80, 1365}, {120, 2047}, {3, 51}};
    for (auto [x, y] : cases) EXPECT_EQ(c.value_at(x), y) << x;
    EXPECT_EQ(c.span(), 80u);

    CBreakpointCurve falling;  // segments chosen by the first point at or after x
    for (auto [x, y] : std::vector<std::pair<uint32_t, uint32_t>>{{100, 90}, {124, 127}, {220, 100}}) falling.add_point(x, y);
    // 37 * 50 / 24 is cut to 77 before it is subtracted, giving 13; rounding the exact 12.9 down
    // would give 12.
    EXPECT_EQ(falling.value_at(50), 90 - (127 - 90) * 50 / 24);  // before the first point: first segment
    EXPECT_EQ(falling.value_at(124), 127);
    EXPECT_EQ(falling.value_at(172), 127 - 27 * 48 / 96);
    EXPECT_EQ(falling.value_at(268), 100 - 27 * 48 / 96);  // after the last: last segment

    // A segment of zero width has no slope to divide by, so this case needs its own answer.
    CBreakpointCurve step;
    step.add_point(10, 5);
    step.add_point(10, 9);
    EXPECT_EQ(step.value_at(10), 5);  // equal x at both ends: the left y
}

// A full curve refuses the next point by returning 0 and keeps its count; clear makes it usable
// again.
TEST(BreakpointCurve, HoldsAtMostAHundredPointsAndScalesInto) {
    CBreakpointCurve c;
    for (uint32_t i = 0; i < 100; ++i) EXPECT_EQ(c.add_point(i, i), 1);
    EXPECT_EQ(c.add_point(100, 100), 0);
    EXPECT_EQ(c.get_count(), 100u);
    c.clear();
    EXPECT_EQ(c.get_count(), 0u);

    CBreakpointCurve shapes[BEND_SHAPE_COUNT];
    build_bend_shapes(shapes);
    // Each shape rises to 1365, which is two semitones: a bend of 8192 spans twelve, so 2 * 8192 /
    // 12 = 1365. Changing a shape's width means changing its span here.
    const uint32_t spans[BEND_SHAPE_COUNT] = {80, 41, 121, 244, 35};
    for (int s = 0; s < BEND_SHAPE_COUNT; ++s) {
        EXPECT_EQ(shapes[s].span(), spans[s]) << s;
        EXPECT_EQ(shapes[s].value_at(spans[s]), 1365) << s;
    }
    CBreakpointCurve scaled;
    scaled.add_point(7, 7);  // scale_into appends
    // Percentages for x and y, then the offsets. The linear shape's end (80, 1365) becomes 1000 +
    // 80 * 50 / 100 = 1040 and 5462 + 1365 * 200 / 100 = 8192.
    shapes[BEND_SHAPE_LINEAR].scale_into(scaled, 50, 200, 1000, 8192 - 2730);
    ASSERT_EQ(scaled.get_count(), 3u);
    EXPECT_EQ(scaled.point(1).x, 1000u);
    EXPECT_EQ(scaled.point(1).y, 8192u - 2730);
    EXPECT_EQ(scaled.point(2).x, 1040u);
    EXPECT_EQ(scaled.point(2).y, 8192u);
}

TEST(BenderHelpers, SplitStepsAndScaledLength) {
    // (len, n) -> (first, step): first + (n - 1) * step == len.
    const std::vector<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>> cases = {
        {30, 1, 30, 0}, {30, 2, 18, 12}, {45, 3, 19, 13}, {100, 5, 28, 18}, {5, 4, 5, 0},
    };
    // The first step absorbs what the equal steps leave over: 100 in 5 is 28 + 4 * 18. A length of
    // 5 is too short to share among 4, so the step is 0 and the first takes it whole.
    for (auto [len, n, first, step] : cases) {
        uint32_t f = 0, s = 0;
        CBenderComposer::split_steps(len, n, f, s);
        EXPECT_EQ(f, first) << len << "/" << n;
        EXPECT_EQ(s, step) << len << "/" << n;
        EXPECT_EQ(f + (n - 1) * s, len) << len << "/" << n;
    }
    // The smaller of the two lengths bounds the result, so 40 stays 40 at 100 percent, 100 at 50
    // percent gives 50, and 100 at 1 percent would give 1 but is raised to the minimum.
    EXPECT_EQ(CBenderComposer::scaled_length(100, 40, 100), 40u);
    EXPECT_EQ(CBenderComposer::scaled_length(100, 400, 50), 50u);
    EXPECT_EQ(CBenderComposer::scaled_length(100, 400, 1), 5u);  // never shorter than 5 clocks
    EXPECT_EQ(CBenderComposer::pct(200, 10, 10), 20u);
}

// ---- the articulation pass ----------------------------------------------------------

struct Bend {
    uint32_t clock;
    // For pitch bends the 14-bit value with 8192 as centre; expressions() reuses the struct for
    // controller values from 0 to 127.
    int value;
    bool operator==(const Bend&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Bend& b) { return os << "{" << b.clock << ", " << b.value << "}"; }

// Runs the bender composer over a hand-written event list for one musician over a C major chord. A
// test turns on the articulations it needs in the musician's profile, fills input, calls run,
// which edits input in place, and reads the result back through bends, expressions and notes.
class ArticulationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Articulation lengths are partly random. The fixed seed makes a run repeatable, while the
        // tests still assert ranges, so they don't depend on the exact draws.
        plat::srand(9);
        CSong& s = *song;
        ASSERT_EQ(s.add_band_styles(1), 0);
        BAND_STYLE* band = &s.m_isr_song->band_styles[0];
        ASSERT_EQ(s.add_musicians(band, 1, 0, -1), 0);
        musician = &band->musicians[0];
        // With both profiles zeroed, only what a test switches on can change the notes.
        musician->bender = BENDER_PROFILE{};
        musician->expression = EXPRESSION_PROFILE{};
        // Notes of 480 clocks or more count as held, shorter ones as transition notes; this
        // decides which of the percentages below applies to a note.
        musician->bender.min_held_duration = 480;
        musician->bender.slide_rate_pct = 100;
        s.m_band_style_list.append_band_style(0, band->id);
        musicians.append_musician_style(0, musician->id);
        s.m_tempo_list.ensure_default_tempo();
        s.m_time_sig_list.ensure_start_time_sig();
        s.m_key_sig_list.ensure_start_key_sig();
        s.m_chord_list.append_event(0, EV_CHORD, 0, 0, 0);  // C major
    }

    void add(const EVENT32& ev) { input.insert(ev, true); }
    void note(uint32_t clock, uint8_t key, uint16_t dur) {
        EVENT32 ev{};
        make_note_on(ev, 0, clock, key, 100, 0);
        ev.dur = dur;
        add(ev);
    }
    void controller(uint32_t clock, uint8_t number, uint8_t value, int channel = 0) {
        EVENT32 ev{};
        make_controller(ev, channel, clock, number, value);
        add(ev);
    }
    void bend(uint32_t clock, uint16_t value) {
        EVENT32 ev{};
        make_pitch_bend(ev, 0, clock, value);
        add(ev);
    }

    // Builds a new composer each time and keeps it in a member, so that error_code can be read
    // afterwards. The default range is ten 4/4 measures, 10 * 480 - 1. At the default 120 bpm a
    // beat is 120 clocks and a second 240, which the millisecond settings below rely on.
    int run(uint32_t thru = 4799, bool bends = true, bool expression = true) {
        composer = std::make_unique<CBenderComposer>();
        CBenderComposer& c = *composer;
        c.m_song = song.get();
        c.m_from = 0;
        c.m_thru = thru;
        c.m_band_style_list = &song->m_band_style_list;
        c.m_musician_list = &musicians;
        c.m_tempo_list = &song->m_tempo_list;
        c.m_time_sig_list = &song->m_time_sig_list;
        c.m_key_sig_list = &song->m_key_sig_list;
        c.m_chord_list = &song->m_chord_list;
        return c.compose(input, bends, expression);
    }

    std::vector<Bend> bends() const {
        std::vector<Bend> out;
        // Stops before the closing end-of-track event. Writing i + 1 on the left, rather than
        // count() - 1 on the right, keeps the unsigned arithmetic from wrapping on an empty list.
        for (uint32_t i = 0; i + 1 < input.count(); ++i)
            if (is_pitch_bend_status(input[i].status)) out.push_back({input[i].clocks, input[i].data1 | (input[i].data2 << 7)});
        return out;
    }
    std::vector<Bend> expressions() const {
        std::vector<Bend> out;
        // Controller 11 is MIDI expression, which carries the swell.
        for (uint32_t i = 0; i + 1 < input.count(); ++i)
            if (is_controller_status(input[i].status) && input[i].data1 == 11) out.push_back({input[i].clocks, input[i].data2});
        return out;
    }
    // Each tuple is (clock, key, duration).
    std::vector<std::tuple<uint32_t, int, int>> notes() const {
        std::vector<std::tuple<uint32_t, int, int>> out;
        for (uint32_t i = 0; i + 1 < input.count(); ++i)
            if (is_note_on_status(input[i].status))
                out.push_back({input[i].clocks, input[i].data1, uint16_t{input[i].dur}});
        return out;
    }

    std::unique_ptr<CSong> song = std::make_unique<CSong>();
    CCompEventList musicians;
    MUSICIAN_STYLE* musician = nullptr;
    CEventList input{true, EVENT_ALLOC_ARRAY};
    // Declared last and so destroyed first, while the song, musician list and events it was
    // pointed at still exist.
    std::unique_ptr<CBenderComposer> composer;
};

TEST_F(ArticulationTest, WithoutArticulationOnlyZonesAndBendRangesAreDropped) {
    note(0, 60, 480);
    add(evtest::event(10, EV_BENDER_ZONE, 0, 0, 0));
    input.insert_bend_range_rpn(20, 2, 0);
    controller(30, 6, 5);   // data entry while the RPN is 0/0
    controller(40, 7, 90);
    note(100, 62, 50);
    controller(120, 11, 100);
    // An off-centre bend already in the input, and below it a note on another channel, must both
    // pass through unchanged.
    bend(130, 9000);
    note(200, 64, 30);
    EVENT32 other{};
    make_note_on(other, 3, 210, 70, 90, 20);
    add(other);
    controller(960, 7, 80);
    // Has to be built before run, which rewrites input in place.
    CEventList expected(true, EVENT_ALLOC_ARRAY);
    for (uint32_t i = 0; i + 1 < input.count(); ++i) {
        const EVENT32& ev = input[i];
        // The bend range message is several controller events that share clock 20, so matching on
        // the clock removes them together.
        const bool dropped = ev.status == EV_BENDER_ZONE || (ev.clocks == 20) || (ev.clocks == 30);
        if (!dropped) expected.append(ev);
    }
    ASSERT_EQ(run(), 1);
    ASSERT_EQ(input.count(), expected.count());
    for (uint32_t i = 0; i < input.count(); ++i) {
        EXPECT_EQ(input[i].clocks, expected[i].clocks) << i;
        EXPECT_EQ(input[i].status, expected[i].status) << i;
        EXPECT_EQ(input[i].data1, expected[i].data1) << i;
        EXPECT_EQ(input[i].data2, expected[i].data2) << i;
    }
}

// The first musician neither bends nor swells; the one taking over at measure 3 does,
// and its notes are articulated as if it had played from the start.
TEST_F(ArticulationTest, AMusicianTakingOverLaterStillArticulates) {
    BAND_STYLE* band = &song->m_isr_song->band_styles[0];
    ASSERT_EQ(song->add_musicians(band, 1, 1, -1), 0);
    musician = &band->musicians[0];   // the array may have moved
    MUSICIAN_STYLE& later = band->musicians[1];
    // Copies the shared limits first, then enables hammer-ons for the later musician alone.
    later.bender = musician->bender;
    later.expression = EXPRESSION_PROFILE{};
    later.bender.hammer_on_pull_off_pct = 100;
    musicians.append_musician_style(960, later.id);
    // The same three-note figure is played twice, 960 clocks apart. The first copy keeps its three
    // notes and the second shrinks to two, hence five in total and the first bend at 960.
    note(0, 60, 60);
    note(60, 62, 50);
    note(120, 64, 60);
    note(960, 60, 60);
    note(1020, 62, 50);
    note(1080, 64, 60);
    ASSERT_EQ(run(), 1);
    const auto ns = notes();
    ASSERT_EQ(ns.size(), 5u);
    EXPECT_EQ(ns[3], std::make_tuple(960u, 62, 110));
    const auto bs = bends();
    ASSERT_GE(bs.size(), 2u);
    EXPECT_EQ(bs[0], (Bend{960, 8192 - 1365}));
}

TEST_F(ArticulationTest, HammerOnSoundsTheTargetBentDownUntilItsClock) {
    musician->bender.hammer_on_pull_off_pct = 100;
    note(0, 60, 60);
    note(60, 62, 50);   // M: absorbed into N
    note(120, 64, 60);  // P after M's end, within a quarter of the bpm
    // Keeps the end of track well after the last note, so the recentring bends fall inside the
    // list.
    controller(600, 7, 100);
    ASSERT_EQ(run(), 1);
    const auto ns = notes();
    ASSERT_EQ(ns.size(), 2u);
    // The two notes become one that already has the target key 62 and ends where the second ended,
    // 60 + 50 = 110. Until clock 60 it is bent two semitones down, so it sounds as 60.
    EXPECT_EQ(ns[0], std::make_tuple(0u, 62, 110));
    EXPECT_EQ(ns[1], std::make_tuple(120u, 64, 60));
    const auto bs = bends();
    ASSERT_GE(bs.size(), 2u);
    EXPECT_EQ(bs[0], (Bend{0, 8192 - 1365}));
    EXPECT_EQ(bs[1], (Bend{60, 8192}));
    for (const Bend& b : bs) EXPECT_TRUE(b.clock == 0 || b.value == 8192) << b;
}

TEST_F(ArticulationTest, BendIntoAHeldNoteFollowsTheLinearShape) {
    musician->bender.bend_into_held_pct = 100;
    // Only the linear shape has any weight here, so the choice of shape is not left to chance.
    musician->bender.linear_bend_weight = 10;
    note(480, 60, 480);  // B is the tone below C in C major: one semitone
    controller(1200, 7, 100);
    ASSERT_EQ(run(), 1);
    const auto bs = bends();
    ASSERT_GE(bs.size(), 3u);
    EXPECT_EQ(bs.front(), (Bend{480, 8192 - 682}));
    // Rising in steps of at most 3 clocks to the centre at 480 + 80, back at the note end.
    size_t top = 0;
    while (top < bs.size() && bs[top].value != 8192) ++top;
    ASSERT_LT(top, bs.size());
    EXPECT_EQ(bs[top].clock, 560u);
    for (size_t i = 1; i <= top; ++i) {
        EXPECT_GT(bs[i].value, bs[i - 1].value);
        EXPECT_LE(bs[i].clock - bs[i - 1].clock, 3u);
        // For example, 40 clocks in: 7510 + 682 * 40 / 80 = 7851.
        EXPECT_EQ(bs[i].value, 8192 - 682 + 682 * int(bs[i].clock - 480) / 80);
    }
    EXPECT_EQ(bs.back(), (Bend{960, 8192}));
    EXPECT_EQ(std::get<1>(notes()[0]), 60);  // the note keeps its pitch
}

TEST_F(ArticulationTest, SlideIntoAHeldNoteLowersItAndStepsBackUp) {
    struct Case {
        uint32_t rate;
        uint32_t min_len, max_len;
    };
    // A one-semitone slide: 104-113 ms (24-27 clocks) cut to 65-75 %, then the rate.
    for (const Case& c : {Case{100, 15, 20}, Case{1, 5, 5}}) {
        SCOPED_TRACE(c.rate);
        // run has already lowered the note in this list, so the second case must start from an
        // empty one.
        input.free_events();
        musician->bender.slide_into_held_pct = 100;
        musician->bender.slide_rate_pct = c.rate;
        note(480, 60, 480);
        controller(1200, 7, 100);
        ASSERT_EQ(run(), 1);
        // Unlike a bend, the slide rewrites the key to the lower tone, and a single step of +682
        // brings the sound back up to 60.
        EXPECT_EQ(std::get<1>(notes()[0]), 59);
        const auto bs = bends();
        ASSERT_GE(bs.size(), 1u);
        EXPECT_EQ(bs[0].value, 8192 + 682);
        // 24 * 65 percent gives 15 and 27 * 75 percent gives 20. A rate of 1 percent would leave
        // nothing, so the five-clock minimum applies.
        EXPECT_GE(bs[0].clock, 480 + c.min_len);
        EXPECT_LE(bs[0].clock, 480 + c.max_len);
    }
}

TEST_F(ArticulationTest, SlideBetweenTwoShortNotesJoinsThemIntoOne) {
    musician->bender.slide_between_transition_pct = 100;
    note(0, 60, 120);
    note(120, 62, 120);  // M: joined into N
    note(240, 64, 120);  // P starts as M ends
    controller(600, 7, 100);
    ASSERT_EQ(run(), 1);
    // The joined note keeps the first key, 60, not the target as a hammer-on does, so the bends go
    // upwards to reach 62.
    EXPECT_EQ(notes(), (std::vector<std::tuple<uint32_t, int, int>>{{0, 60, 240}, {240, 64, 120}}));
    const auto bs = bends();
    ASSERT_EQ(bs.size(), 3u);
    // Two semitone steps around M's clock (106-132 ms: 25-31 clocks, half before it).
    EXPECT_EQ(bs[0].value, 8192 + 682);
    EXPECT_EQ(bs[1].value, 8192 + 1365);
    EXPECT_GE(bs[0].clock, 120u - 15);
    EXPECT_LT(bs[0].clock, bs[1].clock);
    EXPECT_LE(bs[1].clock, 120u + 16);
    // Centred exactly where the next note starts, so that note sounds at its own pitch.
    EXPECT_EQ(bs[2], (Bend{240, 8192}));
}

TEST_F(ArticulationTest, NoArticulationWhileTheBendIsOffCentre) {
    musician->bender.bend_into_held_pct = 100;
    musician->bender.linear_bend_weight = 10;
    musician->bender.held_note_vibrato_pct = 100;
    musician->bender.vibrato_depth = 300;
    musician->bender.vibrato_period_ms = 200;
    // This bend is still in force when the note starts, so neither the bend into it nor the
    // vibrato may move the wheel; the input's own bend stays the only one.
    bend(0, 9000);
    note(480, 60, 480);
    controller(1200, 7, 100);
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(bends(), (std::vector<Bend>{{0, 9000}}));
}

TEST_F(ArticulationTest, VibratoGrowsOverItsFirstPeriodsAndEndsCentred) {
    musician->bender.held_note_vibrato_pct = 100;
    musician->bender.vibrato_depth = 300;
    musician->bender.vibrato_period_ms = 200;  // 48 clocks at 120 bpm
    note(0, 60, 1920);
    controller(2400, 7, 100);
    ASSERT_EQ(run(), 1);
    const auto bs = bends();
    ASSERT_GT(bs.size(), 20u);
    // Delay 12-36 clocks; centred: the first move goes down.
    EXPECT_GE(bs[0].clock, 12u);
    EXPECT_LE(bs[0].clock, 36u + 3);
    EXPECT_LT(bs[0].value, 8192);
    // Bends come at most 3 clocks apart, so this is the earliest clock at which the vibrato can
    // have begun.
    const uint32_t start = bs[0].clock - 3;
    int first_period = 0, overall = 0;
    for (const Bend& b : bs) {
        const int dev = std::abs(b.value - 8192);
        if (b.clock < start + 48) first_period = std::max(first_period, dev);
        overall = std::max(overall, dev);
    }
    // One eighth of the depth is 37, about 41 with the extra 10 percent. Half of that goes to each
    // side, so 20 plus 1 for rounding.
    EXPECT_LE(first_period, 41 / 2 + 1);  // 300 / 8 plus up to 10 %, swinging both ways
    EXPECT_GE(first_period, 15);
    // The depth of 300 is the full swing, so at most 150 to either side of the centre.
    EXPECT_LE(overall, 150);
    EXPECT_GE(overall, 140);  // the third period swings the full depth
    EXPECT_EQ(bs.back().value, 8192);
    EXPECT_LE(bs.back().clock, 1920u);
}

TEST_F(ArticulationTest, ANoteTooShortForTwoPeriodsGetsNoVibrato) {
    // At 150 clocks the note counts as a transition note; setting both percentages shows that its
    // length, not its class, rules the vibrato out.
    musician->bender.held_note_vibrato_pct = 100;
    musician->bender.transition_note_vibrato_pct = 100;
    musician->bender.vibrato_depth = 300;
    musician->bender.vibrato_period_ms = 400;  // 96 clocks: delay + 2 periods > 150
    note(0, 60, 150);
    controller(600, 7, 100);
    ASSERT_EQ(run(), 1);
    EXPECT_TRUE(bends().empty());
}

TEST_F(ArticulationTest, TrailingBendFallsFiveSemitonesAtTheEndOfALongNote) {
    musician->bender.trailing_bend_pct = 100;
    note(0, 60, 480);
    note(1200, 60, 200);  // shorter than twice the bpm: no trailing
    controller(1800, 7, 100);
    ASSERT_EQ(run(), 1);
    const auto bs = bends();
    ASSERT_GE(bs.size(), 3u);
    // The fall starts 84-96 clocks before the end, reaches 8192 - 5 * 682 at 20 before it.
    EXPECT_GE(bs.front().clock, 480u - 96);
    EXPECT_LE(bs.front().clock, 480u - 84 + 3);
    // Multiplied before dividing: 40960 / 12 = 3413, so low is 4779.
    const int low = 8192 - 5 * 8192 / 12;
    EXPECT_TRUE(std::any_of(bs.begin(), bs.end(), [&](const Bend& b) { return b.clock == 460 && b.value == low; }));
    // The last bend belongs to the first note, which also shows that the 200-clock note got none.
    EXPECT_EQ(bs.back(), (Bend{480, 8192}));
    for (const Bend& b : bs) EXPECT_LE(b.clock, 480u);
}

TEST_F(ArticulationTest, TrailingSlideStepsDownBySemitonesBeforeTheNoteEnds) {
    musician->bender.trailing_slide_pct = 100;
    note(0, 60, 480);
    controller(900, 7, 100);
    ASSERT_EQ(run(), 1);
    const auto bs = bends();
    ASSERT_TRUE(bs.size() == 4u || bs.size() == 5u) << bs.size();  // 3 or 4 steps, then the centre
    // t = (24 + (steps - 1) * 15) plus 0-15 %: the slide starts that long before the end.
    EXPECT_GE(bs.front().clock, 480u - 86);
    // The shortest slide has three steps and no random extra: 24 + 2 * 15 = 54.
    EXPECT_LE(bs.front().clock, 480u - 54);
    for (size_t i = 0; i + 1 < bs.size(); ++i) {
        // Each step is computed from the centre, not from the one before, so rounding does not add
        // up: 682, 1365, 2048 and then 2730 below 8192.
        EXPECT_EQ(bs[i].value, 8192 - int(i + 1) * 8192 / 12) << i;
        if (i > 0) {
            EXPECT_GT(bs[i].clock, bs[i - 1].clock);
        }
    }
    EXPECT_EQ(bs.back(), (Bend{480, 8192}));
}

TEST_F(ArticulationTest, BendIntoATransitionNoteUsesTheSineShapeOverHalfTheNote) {
    musician->bender.bend_into_transition_pct = 100;
    note(0, 60, 240);  // 1 s, no next note: may be articulated
    controller(900, 7, 100);
    ASSERT_EQ(run(), 1);
    const auto bs = bends();
    ASSERT_GE(bs.size(), 3u);
    EXPECT_EQ(bs.front(), (Bend{0, 8192 - 682}));
    // The sine's 41 clocks stretched to 120 * 100 / 41 percent: 119 clocks.
    size_t top = 0;
    while (top < bs.size() && bs[top].value != 8192) ++top;
    ASSERT_LT(top, bs.size());
    // Half the note is 120 clocks, 120 * 100 / 41 is cut to 292 percent, and 41 * 292 / 100 is cut
    // to 119.
    EXPECT_EQ(bs[top].clock, 119u);
    for (size_t i = 1; i <= top; ++i) EXPECT_GT(bs[i].value, bs[i - 1].value);
    EXPECT_EQ(bs.back(), (Bend{240, 8192}));
}

TEST_F(ArticulationTest, ExpressionSwellFollowsItsEnvelopeAndReturnsTo127) {
    EXPRESSION_PROFILE& e = musician->expression;
    e.swell_pct = 100;
    e.attack_ms = 100;  // 24 clocks
    e.rise_ms = 500;    // 120 clocks
    e.settle_ms = 400;  // 96 clocks
    e.start_level = 30;
    e.attack_level = 90;
    e.peak_level = 127;
    e.settle_level = 100;
    note(0, 60, 960);
    controller(1200, 7, 100);
    ASSERT_EQ(run(), 1);
    const auto ex = expressions();
    ASSERT_GE(ex.size(), 5u);
    EXPECT_EQ(ex.front(), (Bend{0, 30}));
    // The stage lengths add up: 24, then 24 + 120 = 144, then 144 + 96 = 240.
    for (Bend point : {Bend{24, 90}, Bend{144, 127}, Bend{240, 100}})
        EXPECT_NE(std::find(ex.begin(), ex.end(), point), ex.end()) << point;
    EXPECT_EQ(ex.back(), (Bend{960, 127}));
    // The level holds from 240 until the reset at 960, so a gap of 720 clocks is allowed.
    for (size_t i = 1; i < ex.size(); ++i) EXPECT_LE(ex[i].clock - ex[i - 1].clock, 720u);
}

TEST_F(ArticulationTest, NoSwellWhileExpressionIsBelow127OrWhenSwitchedOff) {
    musician->expression.swell_pct = 100;
    musician->expression.attack_ms = 100;
    musician->expression.start_level = 30;
    controller(0, 11, 100);
    note(10, 60, 960);
    controller(1200, 7, 100);
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(expressions(), (std::vector<Bend>{{0, 100}}));

    // Without the controller event the swell would be allowed, so now only the switch passed to
    // run holds it back.
    input.free_events();
    note(10, 60, 960);
    controller(1200, 7, 100);
    ASSERT_EQ(run(4799, true, false), 1);
    EXPECT_TRUE(expressions().empty());
}

TEST_F(ArticulationTest, TheLastNotesArticulationIsPlayedOutPastTheEndOfTrack) {
    // The list ends on the note's start; its bend must still come back to the centre.
    musician->bender.bend_into_held_pct = 100;
    musician->bender.linear_bend_weight = 10;
    musician->expression.swell_pct = 100;
    musician->expression.attack_ms = 100;
    musician->expression.start_level = 30;
    musician->expression.attack_level = 90;
    // No later event follows, so the end of track starts out at 480 and has to move for the
    // closing events at 960.
    note(480, 60, 480);
    ASSERT_EQ(run(), 1);
    ASSERT_TRUE(evtest::well_formed(input));
    ASSERT_FALSE(bends().empty());
    EXPECT_EQ(bends().back(), (Bend{960, 8192}));
    EXPECT_EQ(expressions().back(), (Bend{960, 127}));
}

TEST_F(ArticulationTest, LookupFailureLeavesTheListUnchanged) {
    note(0, 60, 480);
    controller(600, 7, 100);
    const uint32_t before = input.count();
    // Empties only the list of who plays when; the musician still exists in the band. The lookup
    // then fails, and compose must report it before it touches input.
    musicians.free_events();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(composer->error_code(), COMPOSER_ERR_NO_MUSICIAN_EVENT);
    EXPECT_EQ(input.count(), before);
}

}  // namespace
