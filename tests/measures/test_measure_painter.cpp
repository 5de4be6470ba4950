/*
 * Checks the drawing lists that CMeasurePainter makes from a laid-out song, without a window or
 * real fonts. A test fills the song's event lists or the paint context, then calls paint(), which
 * lays the song out in 400 x 300 pixels and collects the drawing of each cell. The tests then pick
 * out one item kind of one cell with of_kind(), or call the static geometry functions on the cells
 * of the layout. Results belong to the last paint(), so a change to the song or context shows only
 * after another call. At the default 4/4 a measure is 480 clocks and 100 pixels wide, four to a
 * line.
 */
#include "core/measures/CMeasurePainter.h"

#include "core/base/settings_values.h"
#include "core/measures/CMeasureLayout.h"
#include "core/model/chord_types.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using K = MEASURE_ITEM_KINDS;

// Texts 7 pixels a character and 13 high; every bitmap 16 x 12.
class MeasurePainter : public ::testing::Test {
protected:
    void SetUp() override {
        // The font slots share the address of one static int, which outlives the fixture. Only the
        // heights differ: 14 for slot 1, 13 for the others.
        static const int font = 0;
        for (int f = 0; f < CMeasureLayout::FONT_COUNT; ++f) layout.set_font(f, &font, f == 1 ? 14 : 13);
        CMeasureLayout::build_default_template(CMeasureLayoutList::of(song));
        ctx.text_size = [](const void*, const std::string& t) { return SIZE32{7 * int(t.size()), 13}; };
        ctx.bitmap_size = [](unsigned) { return SIZE32{16, 12}; };
        song.m_punch_in = song.m_punch_out = 0xFFFFFF00u;  // far away unless a test sets them
        song.m_loop_from = song.m_loop_to = 0xFFFFFF00u;
    }
    // Lays out and paints every cell; the drawing of each cell apart.
    void paint() {
        // ASSERT_TRUE returns from the function it stands in, so this helper has to be void; a
        // failed layout ends paint() but not the test that called it.
        ASSERT_TRUE(layout.layout(song, RECT{0, 0, 400, 300}));
        CMeasurePainter painter(song, ctx);
        // Replaces the lists of an earlier call, so a test that paints several times does not
        // count old drawings again.
        drawn.assign(layout.m_cells.count, {});
        for (int i = 0; i < layout.m_cells.count; ++i) painter.paint(layout.m_cells[i], drawn[i]);
    }
    // Keeps the drawing order: index 0 is drawn first and may be covered by what follows. The cell
    // index is that of layout.m_cells, valid only after paint().
    std::vector<MEASURE_DRAW> of_kind(int cell, int kind) const {
        std::vector<MEASURE_DRAW> out;
        for (const MEASURE_DRAW& d : drawn[cell])
            if (d.item_kind == kind) out.push_back(d);
        return out;
    }
    void add_chord(std::uint32_t clock, const char* name) {
        EVENT32 ev{};
        ASSERT_EQ(parse_chord_name(name, &ev), 1);
        // Clock and status are set after parsing, so they hold whatever the parser wrote to the
        // event.
        ev.clocks = clock;
        ev.status = EV_CHORD;
        song.m_chord_list.insert(ev, true);
    }

    CSong song;
    CMeasureLayout layout;
    MEASURE_PAINT_CONTEXT ctx;
    // First index: the cell in layout.m_cells; second: the drawing order within that cell.
    std::vector<std::vector<MEASURE_DRAW>> drawn;
};

}  // namespace

TEST_F(MeasurePainter, TempoMarkShowsOneOrSeveralChangesInTheMeasure) {
    song.m_tempo_list.set_tempo_at(0, 120);
    // Clock 580 lies inside measure 1 (480 to 959), while 960 and 1200 both lie in measure 2,
    // which therefore gets the bitmap for several changes.
    song.m_tempo_list.set_tempo_at(480 + 100, 100);
    song.m_tempo_list.set_tempo_at(2 * 480, 90);
    song.m_tempo_list.set_tempo_at(2 * 480 + 240, 80);
    paint();
    // Indexed by measure from 0; the 0 for measure 3 means that no mark is expected.
    const unsigned expected[] = {BMP_TEMPO, BMP_TEMPO, BMP_TEMPOS, 0};
    for (int m = 0; m < 4; ++m) {
        const auto marks = of_kind(m, K::TEMPO);
        if (!expected[m]) {
            EXPECT_TRUE(marks.empty()) << m;  // in force from an earlier measure
            continue;
        }
        ASSERT_EQ(marks.size(), 1u) << m;
        EXPECT_EQ(marks[0].bitmap, expected[m]) << m;
    }
    // The hit rectangle is there whether a mark is shown or not.
    EXPECT_GE(CMeasurePainter::find_item(layout.m_cells[3], K::TEMPO)->hit_rect.left, 0);
}

// Two texts make up a signature. Cell 0 has the change itself; cell 4 has no change but opens the
// second line, so it repeats the signature in the reminder colour. Cell 5 is neither and stays
// empty.
TEST_F(MeasurePainter, TimeSignatureAtItsChangeAndAsAReminderAtLineStarts) {
    paint();
    const auto& v = g_settings_values;
    const auto at_change = of_kind(0, K::TIME_SIG);
    ASSERT_EQ(at_change.size(), 2u);
    EXPECT_EQ(at_change[0].text, "4");
    EXPECT_EQ(at_change[0].color, v.measure_time_sig_text_color);
    const auto reminder = of_kind(4, K::TIME_SIG);  // first of the second line
    ASSERT_EQ(reminder.size(), 2u);
    EXPECT_EQ(reminder[1].color, v.measure_time_sig_beginning_of_line_text_color);
    EXPECT_TRUE(of_kind(5, K::TIME_SIG).empty());
}

TEST_F(MeasurePainter, PartNameBoxIsCentredOrTheWholeItemWhenTooWide) {
    song.m_part_name_list.append_text(0, "Verse");
    song.m_part_name_list.append_text(480, "A part name far too wide for its measure");
    paint();
    const auto fits = of_kind(0, K::PART_NAME);
    ASSERT_EQ(fits.size(), 2u);
    EXPECT_EQ(fits[0].op, MEASURE_DRAW::BOX);
    // "Verse" is 5 characters of 7 pixels, 35, plus a border of 3 pixels on both sides: 41.
    EXPECT_EQ(fits[0].rect.right - fits[0].rect.left, 5 * 7 + 6);
    const auto wide = of_kind(1, K::PART_NAME);
    ASSERT_EQ(wide.size(), 2u);
    const RECT inner = CMeasurePainter::inner_rect(*CMeasurePainter::find_item(layout.m_cells[1], K::PART_NAME));
    // The 40 characters would need 280 pixels in a 100-pixel measure, so the box is cut to the
    // item's inner rectangle.
    EXPECT_EQ(wide[0].rect, inner);
    // The text is drawn in the box less its borders, where the single-line drawing clips it.
    EXPECT_EQ(wide[1].rect, (RECT{inner.left + 3, inner.top + 2, inner.right - 3, inner.bottom - 2}));
}

// The chords start only 10 of 480 clocks apart, so their texts collide. The later one is drawn
// first and the earlier one, opaque, goes over it and stays readable.
TEST_F(MeasurePainter, OverlappingChordsDrawTheEarlierLast) {
    add_chord(0, "Cmaj7");
    add_chord(10, "G7");
    paint();
    const auto chords = of_kind(0, K::CHORDS);
    ASSERT_EQ(chords.size(), 2u);
    EXPECT_EQ(chords[0].text, "G7");
    EXPECT_EQ(chords[1].text, "Cmaj7");
    EXPECT_LT(chords[1].rect.left, chords[0].rect.left);
    EXPECT_GT(chords[1].rect.right, chords[0].rect.left);  // they overlap
    EXPECT_TRUE(chords[1].opaque);
}

TEST_F(MeasurePainter, DrumFillKindsAndCustomLengths) {
    struct Case {
        std::uint8_t kind;
        std::uint16_t length;
        // For kind 3 the length in clocks sets the width: 240 of 480 clocks give 75 * 240 / 480 =
        // 37, 960 is limited to the full 75, and 0 still leaves one pixel. Kind 1 takes half,
        // rounded up to 38, and kind 2 the whole item.
        int expected_width;  // -1: nothing drawn
    };
    // The drum fill item's inner rectangle is 75 pixels wide in a 100-pixel measure.
    const Case cases[] = {{1, 0, 75 - 75 / 2}, {2, 0, 75}, {3, 960, 75}, {3, 0, 1}, {3, 240, 37}, {7, 0, -1}};
    for (int m = 0; m < int(std::size(cases)); ++m) {
        // One fill per measure, 10 clocks after its start; the expected widths do not depend on
        // that offset.
        EVENT32* ev = song.m_drum_fill_list.append_event(m * 480 + 10, EV_MEASURE_ITEM, cases[m].kind, 0, 0);
        set_item_index(*ev, cases[m].length);
    }
    paint();
    for (int m = 0; m < int(std::size(cases)); ++m) {
        const auto fill = of_kind(m, K::DRUM_FILL);
        if (cases[m].expected_width < 0) {
            EXPECT_TRUE(fill.empty()) << m;
            continue;
        }
        ASSERT_EQ(fill.size(), 1u) << m;
        EXPECT_EQ(fill[0].rect.right - fill[0].rect.left, cases[m].expected_width) << m;
        // A fill is aligned to the right edge of its measure whatever its width. Measures 4 and 5
        // are on the second line, hence m % 4.
        EXPECT_EQ(fill[0].rect.right, 100 * (m % 4) + 100) << m;
        EXPECT_EQ(fill[0].color, g_settings_values.measure_drum_fill_active_color);
    }
}

TEST_F(MeasurePainter, HashMarksByModeAndNoneInTooShortMeasures) {
    song.m_time_sig_list.ensure_start_time_sig();
    song.m_time_sig_list.append_time_sig(480, 1, 16);  // 30 clocks
    struct Case {
        std::uint32_t mode;
        std::size_t in_4_4, in_1_16;
    };
    // In 4/4 the counts 16, 12, 8 and 4 come to one mark per 30, 40, 60 and 120 clocks. The 1/16
    // measure has just 30 clocks, so only mode 1 finds room for a mark there.
    const Case cases[] = {{0, 8, 0}, {1, 16, 1}, {2, 12, 0}, {3, 8, 0}, {4, 4, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        song.m_hash_mark_type = c.mode;
        paint();
        EXPECT_EQ(of_kind(0, K::TICK_MARKS).size(), c.in_4_4) << c.mode;
        EXPECT_EQ(of_kind(1, K::TICK_MARKS).size(), c.in_1_16) << c.mode;
    }
}

TEST_F(MeasurePainter, MeasureNumbersInThePunchColourWhereThePunchRangeTouches) {
    song.m_punch_in = 480 + 100;      // inside measure 2
    song.m_punch_out = 4 * 480 + 50;  // inside measure 5
    paint();
    const auto& v = g_settings_values;
    // Punch in at 580 and punch out at 1970 fall inside the measures with index 1 and 4. Both
    // count as touched although the range covers them only in part, so indexes 1 to 4 take the
    // punch colour.
    const COLORREF expected[] = {v.measure_number_color, v.measure_number_color_punch, v.measure_number_color_punch,
                                 v.measure_number_color_punch, v.measure_number_color_punch, v.measure_number_color};
    for (int m = 0; m < 6; ++m) {
        const auto number = of_kind(m, K::MEASURE_NUMBER);
        ASSERT_EQ(number.size(), 1u);
        EXPECT_EQ(number[0].text, std::to_string(m + 1));
        EXPECT_EQ(number[0].color, expected[m]) << m;
    }
    ASSERT_EQ(of_kind(1, K::PUNCH_IN).size(), 1u);
    EXPECT_EQ(of_kind(4, K::PUNCH_OUT)[0].bitmap, BMP_PUNCH_OUT);
}

TEST_F(MeasurePainter, PlayingAndPartialLineColours) {
    ctx.song_playing = true;
    // Counted from 0, so it is cell 2 here.
    ctx.playing_measure = 2;
    paint();
    const auto& v = g_settings_values;
    EXPECT_EQ(of_kind(2, K::STAFF)[0].color, v.measure_playback_color);
    EXPECT_EQ(of_kind(1, K::STAFF)[0].color, v.measure_staff_color);
    // With the song still playing, state 5 changes the playing measure from the playback to the
    // recording colour.
    ctx.engine_state = 5;
    paint();
    EXPECT_EQ(of_kind(2, K::STAFF)[0].color, v.measure_recording_color);
    // The bottom line does not fit completely in 300 pixels; its m_cells holds indexes into
    // layout.m_cells, not cells.
    const int partial = layout.m_lines[layout.m_lines.count - 1].m_cells.front();
    EXPECT_EQ(of_kind(partial, K::STAFF)[0].color, v.measure_partial_line_color);
}

TEST_F(MeasurePainter, ClockAndXThroughTheChordsItem) {
    CMeasureCell cell;
    cell.m_start = 960;
    cell.m_length = 480;
    // Without a chords item there is no rectangle to measure against, so the start of the cell is
    // returned for whatever x.
    EXPECT_EQ(CMeasurePainter::x_to_clock(cell, 50), 960u);  // nothing laid out
    paint();
    const CMeasureCell& c = layout.m_cells[2];
    const RECT hit = CMeasurePainter::find_item(c, K::CHORDS)->hit_rect;
    // Positions outside the item are limited to the measure. The right limit is start plus length,
    // 1440 here, which is already the first clock of the next measure.
    EXPECT_EQ(CMeasurePainter::x_to_clock(c, hit.left - 20), c.m_start);
    EXPECT_EQ(CMeasurePainter::x_to_clock(c, hit.right + 20), c.m_start + c.m_length);
    EXPECT_EQ(CMeasurePainter::x_of_clock(c, c.m_start + 240), hit.left + (hit.right - hit.left) / 2);
    EXPECT_EQ(CMeasurePainter::hit_test(c, hit.left + 1, hit.top + 1)->kind, K::CHORDS);
}

TEST_F(MeasurePainter, ChordCursorBoxIsWidenedAndShowsTheChordAtItsClock) {
    add_chord(480 + 120, "C");
    add_chord(2 * 480, "Cmaj7#11/Bb");
    paint();
    const auto text_size = ctx.text_size;
    const auto on_short = CMeasurePainter::chord_cursor(song, layout, 480 + 120, 0, nullptr, text_size);
    ASSERT_TRUE(on_short.shown);
    EXPECT_EQ(on_short.text, "C");
    // "C" needs only 7 pixels, so the box gets the minimum width from the settings; the long chord
    // name below exceeds it and sets the width itself.
    EXPECT_EQ(on_short.box.right - on_short.box.left, g_settings_values.measure_chord_cursor_width);
    const RECT inner = CMeasurePainter::inner_rect(*CMeasurePainter::find_item(layout.m_cells[1], K::CHORDS));
    // Clock 600 is 120 of 480 clocks into measure 1, a quarter of the inner width.
    EXPECT_EQ(on_short.box.left, inner.left + (inner.right - inner.left) / 4);
    const auto on_long = CMeasurePainter::chord_cursor(song, layout, 2 * 480, 0, nullptr, text_size);
    EXPECT_EQ(on_long.box.right - on_long.box.left, 7 * int(on_long.text.size()));
    // No chord starts at clock 540: the cursor is still shown, with a blank as its text. Measure
    // 400 is outside the layout, so there the cursor is not shown.
    EXPECT_EQ(CMeasurePainter::chord_cursor(song, layout, 480 + 60, 0, nullptr, text_size).text, " ");
    EXPECT_FALSE(CMeasurePainter::chord_cursor(song, layout, 400 * 480, 0, nullptr, text_size).shown);
}

TEST_F(MeasurePainter, SelectionCoversWholeCellsAndPartsOfCells) {
    paint();
    // Clocks 240 to 1080 touch three cells. An end inside a cell is placed with x_of_clock(),
    // while a side that the selection runs past uses the cell's own edge, 100 and 200 here.
    const auto rects = CMeasurePainter::selection_rects(layout, 240, 2 * 480 + 120);
    ASSERT_EQ(rects.size(), 3u);
    const auto x_of = [&](int cell, std::uint32_t clock) { return CMeasurePainter::x_of_clock(layout.m_cells[cell], clock); };
    EXPECT_EQ(rects[0], (RECT{x_of(0, 240), 0, 100, layout.m_cells[0].m_rect.bottom}));
    EXPECT_EQ(rects[1], layout.m_cells[1].m_rect);
    EXPECT_EQ(rects[2].left, 200);
    EXPECT_EQ(rects[2].right, x_of(2, 2 * 480 + 120));
    // Equal ends select nothing, even on a measure boundary.
    EXPECT_TRUE(CMeasurePainter::selection_rects(layout, 480, 480).empty());
}
