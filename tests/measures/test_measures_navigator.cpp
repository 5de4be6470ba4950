/*
 * Checks how CMeasuresNavigator moves the cursor, the selection and the visible part of the
 * measures window. The tests place the cursor with set_cursor(), send keys with key(), and read
 * the result from the navigator, from the song, which holds position and selection, and from the
 * layout, whose m_first_measure tells how far the window is scrolled. The navigator works on the
 * fixture's layout and needs an attached song and a client rectangle before it can lay out lines.
 * The last test repeats this on random songs and compares the backward line arithmetic with the
 * layout's own lines.
 */
#include "core/measures/CMeasuresNavigator.h"

#include "core/base/settings_values.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using N = CMeasuresNavigator;

// Default template 74 pixels a line: a 400 x 300 window shows four full lines and a
// partial one, four measures a line.
class MeasuresNavigator : public ::testing::Test {
protected:
    void SetUp() override {
        static const int font = 0;
        for (int f = 0; f < CMeasureLayout::FONT_COUNT; ++f) layout.set_font(f, &font, f == 1 ? 14 : 13);
        CMeasureLayout::build_default_template(CMeasureLayoutList::of(song));
        song.m_time_sig_list.ensure_start_time_sig();
        nav.attach(&song, nullptr);
        nav.m_client = RECT{0, 0, 400, 300};
        song.m_measures_snap_active = 1;
        // One snap step is a quarter note, so a 4/4 measure of 480 clocks has snap points at 0,
        // 120, 240 and 360.
        song.m_snap_clocks = 120;
    }
    // Measures count from 0. The signature list is read at the time of the call, so a signature
    // added earlier in a test shifts the results behind it: with 3/4 from measure 8, at(9) is 3840
    // + 360 = 4200.
    std::uint32_t at(int measure, std::uint32_t offset = 0) {
        return song.m_time_sig_list.measure_to_clocks(measure) + offset;
    }

    CSong song;
    CMeasureLayout layout;
    // Declared after layout because members are built in declaration order and the navigator is
    // constructed with that layout.
    CMeasuresNavigator nav{layout};
};

}  // namespace

TEST_F(MeasuresNavigator, SnapOffsetTiesAndKeepInside) {
    struct Case {
        std::uint32_t offset, length;
        bool keep;
        std::uint32_t step, expected;
    };
    // Offsets go to the nearest step and ties go up: 60 gives 120, 59 gives 0. Without keep, 470
    // may reach 480, the start of the next measure; with keep it falls back to 360, the last step
    // inside. Step 0 leaves the offset alone, length 0 gives 0, and an offset of 1000 is held to
    // the last clock, 479.
    const Case cases[] = {
        {60, 480, false, 120, 120}, {60, 120, true, 120, 0},  {59, 480, false, 120, 0}, {470, 480, false, 120, 480},
        {470, 480, true, 120, 360}, {7, 480, false, 0, 7},    {7, 0, true, 120, 0},     {1000, 480, true, 1, 479},
    };
    for (const Case& c : cases)
        EXPECT_EQ(N::snap_offset(c.offset, c.length, c.keep, c.step), c.expected)
            << c.offset << " in " << c.length << " keep " << c.keep << " step " << c.step;
    // Strictly below: a measure of 360 clocks has its last snap point at 240, since 360 already
    // belongs to the next measure.
    EXPECT_EQ(nav.last_snap_below(360), 240u);
    EXPECT_EQ(nav.last_snap_below(120), 0u);
}

TEST_F(MeasuresNavigator, WithSnapOffLeftAndRightMoveOneClock) {
    song.m_measures_snap_active = 0;
    nav.set_cursor(500, false);
    nav.key(N::KEY_RIGHT, false, false);
    EXPECT_EQ(nav.cursor(), 501u);
    // Moving the navigator's cursor moves the song's position as well.
    EXPECT_EQ(song.get_current_clocks(), 501u);
    nav.key(N::KEY_LEFT, false, false);
    nav.key(N::KEY_LEFT, false, false);
    EXPECT_EQ(nav.cursor(), 499u);
    nav.key(N::KEY_RIGHT, true, false);  // Ctrl: next measure
    EXPECT_EQ(nav.cursor(), 960u);
    // From the exact start of a measure, Ctrl+Left goes to the measure before it.
    nav.key(N::KEY_LEFT, true, false);
    EXPECT_EQ(nav.cursor(), 480u);
}

TEST_F(MeasuresNavigator, DownKeepsTheOffsetOrTakesTheLastSnapInAShorterMeasure) {
    song.m_time_sig_list.append_time_sig(at(8), 3, 4);
    nav.set_cursor(at(1, 400), false);
    nav.key(N::KEY_DOWN, false, false);
    EXPECT_EQ(nav.cursor(), at(5, 400));  // 4/4 below
    nav.key(N::KEY_DOWN, false, false);
    // Offset 400 does not exist in a measure of 360 clocks, so the last snap point, 240, is taken.
    // Going up again keeps 240; the earlier 400 is not remembered.
    EXPECT_EQ(nav.cursor(), at(9, 240));  // 3/4: 360 clocks
    nav.key(N::KEY_UP, false, false);
    EXPECT_EQ(nav.cursor(), at(5, 240));
}

TEST_F(MeasuresNavigator, DownAtTheLastFullLineScrollsAndUpAtTheTopScrollsBack) {
    // Four measures a line put measures 12 to 15 on the fourth line. Moving down to measure 17
    // would land on the partial line, so the window scrolls by one line and starts at measure 4.
    nav.set_cursor(at(13, 120), false);  // the fourth, last full line
    nav.key(N::KEY_DOWN, false, false);
    EXPECT_EQ(layout.m_first_measure, 4);
    EXPECT_EQ(nav.cursor(), at(17, 120));
    nav.set_cursor(at(5), false);
    nav.key(N::KEY_UP, false, false);
    EXPECT_EQ(layout.m_first_measure, 0);
    EXPECT_EQ(nav.cursor(), at(1));
}

TEST_F(MeasuresNavigator, EnsureVisibleShowsTheLineBeforeAFirstMeasureOnTop) {
    // First measure and first clock describe the same position and are set together.
    layout.m_first_measure = 40;
    layout.m_first_clock = at(40);
    nav.set_cursor(at(8, 10), false);
    EXPECT_TRUE(nav.ensure_cursor_visible());
    // Measure 8 opens its line, so the line before it, from measure 4, comes to the top. Measure 9
    // is then already visible and nothing scrolls. Measure 30 is inside its line, so that line
    // itself, from 28, goes to the top.
    EXPECT_EQ(layout.m_first_measure, 4);
    nav.set_cursor(at(9, 10), false);
    EXPECT_FALSE(nav.ensure_cursor_visible());
    nav.set_cursor(at(30), false);
    EXPECT_TRUE(nav.ensure_cursor_visible());
    EXPECT_EQ(layout.m_first_measure, 28);
}

TEST_F(MeasuresNavigator, ShiftRightTwiceSelectsThenMovesTheEnd) {
    // Without a selection, Shift starts one at the old cursor position, 0, and the moved cursor
    // becomes its end; the next press moves that end on.
    nav.key(N::KEY_RIGHT, false, true);
    EXPECT_EQ(song.get_select_from(), 0u);
    EXPECT_EQ(song.get_select_to(), 120u);
    nav.key(N::KEY_RIGHT, false, true);
    EXPECT_EQ(song.get_select_from(), 0u);
    EXPECT_EQ(song.get_select_to(), 240u);
    nav.key(N::KEY_HOME, true, true);  // the start is nearer: the selection keeps its end
    EXPECT_EQ(song.get_select_to(), 240u);
    nav.key(N::KEY_RIGHT, false, false);
    EXPECT_FALSE(song.has_selection());
}

TEST_F(MeasuresNavigator, PagesHomeAndEnd) {
    nav.set_cursor(at(2, 120), false);
    nav.key(N::KEY_END, false, false);
    // End goes to the start of the line's last measure, not to its last clock.
    EXPECT_EQ(nav.cursor(), at(3));
    nav.key(N::KEY_HOME, false, false);
    EXPECT_EQ(nav.cursor(), at(0));
    nav.key(N::KEY_PAGE_DOWN, false, false);  // the partial line comes to the top
    // Lines one to four show measures 0 to 15 in full, so the next page starts at 16 and no
    // measure is skipped.
    EXPECT_EQ(layout.m_first_measure, 16);
    EXPECT_EQ(nav.cursor(), at(16));
    nav.key(N::KEY_PAGE_DOWN, true, false);
    // With Ctrl the cursor stays on the page: measure 31 is the last one on a full line, 16 the
    // first one shown.
    EXPECT_EQ(nav.cursor(), at(31));
    nav.key(N::KEY_PAGE_UP, true, false);
    EXPECT_EQ(nav.cursor(), at(16));
    nav.key(N::KEY_PAGE_UP, false, false);
    EXPECT_EQ(layout.m_first_measure, 0);
    EXPECT_TRUE(nav.scroll_line_down());
    EXPECT_EQ(layout.m_first_measure, 4);
    EXPECT_TRUE(nav.scroll_line_up());
    // The window is at measure 0 again, so there is nothing to scroll and the result is false.
    EXPECT_FALSE(nav.scroll_line_up());
}

TEST_F(MeasuresNavigator, PositionTextForms) {
    CTimeSigEventList& ts = song.m_time_sig_list;
    // Clock 1080, the second beat of the third measure; the text counts both from 1.
    const std::uint32_t beat2 = at(2, 120);
    // The long form names a note value where the remainder is a multiple of one: 60 clocks are an
    // eighth and 100 are five triplet sixteenths of 20 clocks, but 50 stays in clocks. The short
    // form pads the clocks to three digits.
    EXPECT_EQ(N::cursor_position_text(ts, beat2 + 60, true), "3.2 + 1 8th");
    EXPECT_EQ(N::cursor_position_text(ts, beat2 + 50, true), "3.2 + 50 clocks");
    EXPECT_EQ(N::cursor_position_text(ts, beat2, true), "3.2");
    EXPECT_EQ(N::cursor_position_text(ts, beat2 + 60, false), "3.2.060");
    EXPECT_EQ(N::cursor_position_text(ts, beat2 + 100, true), "3.2 + 5 triplet 16ths");
}

// Random songs: signatures, measures-per-line items and line breaks anywhere, windows
// down to one pixel. The pass and every key end, each measure lies on exactly one line
// as the window scrolls, and the line starts of the scrolling arithmetic are the pass's.
TEST_F(MeasuresNavigator, RandomSongsKeepThePassAndTheLineArithmeticInStep) {
    // The fixed seed gives the same numbers on each run, so the round in a failure message can be
    // found again.
    std::mt19937 random(32);
    const int sigs[][2] = {{4, 4}, {3, 4}, {1, 8}, {3, 16}, {7, 16}, {13, 4}, {6, 8}};
    for (int round = 0; round < 40; ++round) {
        CSong s;
        CMeasureLayout l;
        static const int font = 0;
        for (int f = 0; f < CMeasureLayout::FONT_COUNT; ++f) l.set_font(f, &font, 13);
        CMeasureLayout::build_default_template(CMeasureLayoutList::of(s));
        CMeasuresNavigator n{l};
        n.attach(&s, nullptr);
        // Includes 0, the step that leaves an offset unsnapped.
        s.m_snap_clocks = std::uniform_int_distribution<int>(0, 200)(random);
        s.m_time_sig_list.ensure_start_time_sig();
        for (int m = 3; m < 60; m += std::uniform_int_distribution<int>(1, 12)(random)) {
            const auto& sig = sigs[random() % std::size(sigs)];
            // The clock of measure m depends on the signatures already added, so they have to go
            // in by rising measure.
            s.m_time_sig_list.append_time_sig(s.m_time_sig_list.measure_to_clocks(m), sig[0], sig[1]);
        }
        // Taken after the signatures are complete, so the items below spread over the first 60
        // measures as they finally are.
        const std::uint32_t span = s.m_time_sig_list.measure_to_clocks(60);
        auto clock = [&] { return std::uniform_int_distribution<std::uint32_t>(0, span)(random); };
        for (int k = 0, count = random() % 5; k < count; ++k)
            s.m_measures_per_line_list.insert_event_values(true, clock(), EV_MEASURE_ITEM, 1,
                                                           std::uint8_t(random() % 9), 0);
        for (int k = 0, count = random() % 6; k < count; ++k)
            s.m_measure_line_breaks_list.insert_event_values(true, clock(), EV_MEASURE_ITEM, 2, 0, 0);
        // One round in four has a window at most 8 pixels wide, where the layout must still put at
        // least one measure on a line to get ahead.
        const int width = round % 4 == 0 ? 1 + int(random() % 8) : 1 + int(random() % 900);
        const int height = 1 + int(random() % 600);
        n.m_client = RECT{0, 0, width, height};

        // Scroll line by line from the top: the lines follow one another without a gap.
        int next_measure = 0;
        for (int step = 0; step < 80 && next_measure < 60; ++step) {
            ASSERT_TRUE(n.relayout());
            ASSERT_GT(l.m_lines.count, 0);
            const auto& first_line = l.m_lines[0].m_cells;
            ASSERT_FALSE(first_line.empty()) << "round " << round;
            EXPECT_EQ(l.m_cells[first_line.front()].m_measure, next_measure) << "round " << round;
            for (std::size_t c = 0; c < first_line.size(); ++c)
                EXPECT_EQ(l.m_cells[first_line[c]].m_measure, next_measure + int(c));
            const int after = l.m_cells[first_line.back()].m_measure + 1;
            // Here the two ways of finding lines meet: the layout fills a line forwards, and
            // line_start_before(), given the first measure after it, has to arrive back at the
            // same start.
            EXPECT_EQ(n.line_start_before(after), next_measure) << "round " << round << " measure " << after;
            next_measure = after;
            ASSERT_TRUE(n.scroll_line_down());
            EXPECT_EQ(l.m_first_measure, next_measure);
        }
        // Random keys end and keep the cursor inside the song's clocks.
        n.set_first_measure(0);
        n.set_cursor(0, false);
        for (int k = 0; k < 120; ++k) {
            n.key(N::Key(random() % 8), random() % 3 == 0, random() % 4 == 0);
            // The clock is unsigned, so a step left of 0 would wrap to a huge value and fail here.
            ASSERT_LT(n.cursor(), 0x7FFFFFFFu);
        }
    }
}
