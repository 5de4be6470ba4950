/*
 * Checks where the chord sheet's page layout puts time signatures, measure numbers, hash marks,
 * chords, band style names, comments, drum fills and part names. A test edits the fixture's song
 * and print settings, calls page(), and compares the returned lines and measures with numbers
 * worked out by hand. Text sizes come from fixed callbacks instead of real fonts, so the expected
 * positions are plain arithmetic. Song and settings are shared by the helpers and by repeated
 * page() calls within a test; a change shows in the next page() call, while a page already
 * returned keeps its old values.
 */
#include "core/measures/CChordSheetLayout.h"

#include "core/model/CTextEventList.h"
#include "core/model/chord_types.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include "common/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

// Texts are 10 thousandths a character and as high as their font; average characters 20.
class ChordSheetMeasures : public ::testing::Test {
protected:
    // No ini file has been written at this point, so the expected numbers rest on the settings as
    // they stand without one. The HandEditedZeros test writes the file and loads it again.
    void SetUp() override {
        settings.load((dir / "Print Settings.ini").string());
        // Zero-based and inclusive: from measure 0 this is ten measures, which at four to a line
        // gives lines of 4, 4 and 2.
        settings.last_measure = 9;
        song.m_time_sig_list.ensure_start_time_sig();
        song.m_band_style_list.free_events();
        song.m_chord_list.free_events();
    }
    // Lays out page 1 from the zero-based measure first, with a new layout object per call, so
    // edits made to song or settings since the last call count. It also leaves
    // settings.first_measure changed.
    PRINT_PAGE page(int first = 0) {
        settings.first_measure = first;
        CChordSheetLayout l(settings, song, [](const PRINT_FONT&, std::int32_t h) { return h + 20; });
        l.set_text_extent([](const PRINT_FONT&, std::int32_t h,
                             const std::string& t) { return SIZE32{10 * std::int32_t(t.size()), h}; },
                          [](const PRINT_FONT&, std::int32_t) { return 20; });
        l.begin();
        return l.layout_page(1, RECT{0, 0, 8000, 10500});
    }
    // Empties the list before appending, so that 3/4 is the sole signature at clock 0. Measures
    // are then 360 clocks long instead of 480.
    void three_four() {
        song.m_time_sig_list.free_events();
        song.m_time_sig_list.append_time_sig(0, 3, 4);
    }
    void add_chord(std::uint32_t clock, const char* name) {
        EVENT32 ev{};
        // A failed ASSERT leaves just this helper, not the calling test, which then goes on
        // without the chord.
        ASSERT_EQ(parse_chord_name(name, &ev), 1);
        ev.clocks = clock;
        ev.status = EV_CHORD;
        song.m_chord_list.insert(ev, true);
    }
    // Takes the id unchecked, so a test can place a change that refers to no band style.
    void add_band_style_change(std::uint32_t clock, std::uint32_t id) {
        EVENT32 ev{};
        ev.clocks = clock;
        ev.status = EV_BAND_STYLE;
        set_event_id(ev, id);
        song.m_band_style_list.insert(ev, true);
    }

    test::TempDir dir;
    CPrintSettings settings;
    CSong song;
};

}  // namespace

TEST_F(ChordSheetMeasures, TimeSignatureAtPageStartAndWhereItChanges) {
    three_four();
    song.m_time_sig_list.append_time_sig(10 * 360, 4, 4);  // measure 11, mid-line of 9-12
    // Measures 8 to 12 are five measures; the fifth makes the second line that the reminder checks
    // below need.
    settings.last_measure = 12;
    const PRINT_PAGE p = page(8);
    ASSERT_FALSE(p.lines.empty());
    const auto& line = p.lines[0].measures;
    ASSERT_EQ(line.size(), 4u);
    EXPECT_TRUE(line[0].has_time_sig);
    EXPECT_EQ(line[0].numerator.text, "3");
    EXPECT_EQ(line[0].denominator.text, "4");
    EXPECT_FALSE(line[1].has_time_sig);
    EXPECT_TRUE(line[2].has_time_sig);
    EXPECT_EQ(line[2].numerator.text, "4");
    // 11.5 pt is 159 high: two digits fit the 350 staff, so the box is narrowed to them.
    const RECT& box = line[2].time_sig_box;
    EXPECT_EQ(box.left, line[2].left + 60);
    EXPECT_EQ(box.right, box.left + 10 + 20);
    // The two digits stack to 2 * 159 = 318, which leaves 32 of the 350 staff, 16 of it above the
    // box.
    EXPECT_EQ(box.top, p.lines[0].staff.top + (350 - 318) / 2);
    EXPECT_EQ(line[2].numerator.rect.bottom, line[2].denominator.rect.top);
    // 60 before the box, 30 for the box itself and 50 after it, 140 in all.
    EXPECT_EQ(line[2].time_sig_width, 60 + 30 + 50);
    // The next line carries no reminder unless asked to.
    ASSERT_GE(p.lines.size(), 2u);
    EXPECT_FALSE(p.lines[1].measures[0].has_time_sig);
    settings.m_show_time_sigs_on_every_line = 1;
    EXPECT_TRUE(page(8).lines[1].measures[0].has_time_sig);
}

TEST_F(ChordSheetMeasures, MeasureNumbersOnLineStartsAndContentLeft) {
    const PRINT_PAGE p = page();
    ASSERT_EQ(p.lines.size(), 3u);
    for (std::size_t l = 0; l < 3; ++l) {
        const auto& ms = p.lines[l].measures;
        EXPECT_TRUE(ms[0].has_number) << l;
        EXPECT_EQ(ms[0].number.text, std::to_string(4 * l + 1));
        EXPECT_FALSE(ms[1].has_number);
        EXPECT_EQ(ms[1].content_left, ms[1].left + 125);  // the minimum left margin
    }
    // One digit plus two average characters; the page's first measure also has its time signature.
    const PRINT_MEASURE& second = p.lines[1].measures[0];
    // The width counts average characters of 20, not the 10 that the extent callback gives a
    // digit. The resulting 60 is below the minimum margin, so the content still starts at 125.
    EXPECT_EQ(second.number_width, 3 * 20);
    EXPECT_EQ(second.content_left, second.left + 125);
    // The time signature's 60 + 30 + 50 = 140 exceeds the minimum margin of 125 and so decides
    // where the content starts.
    EXPECT_EQ(p.lines[0].measures[0].content_left, p.lines[0].measures[0].left + 140);
    // Type 0 numbers measures within a line too, and type 2 drops the number even at a line start.
    settings.measure_number_display_type = 0;
    EXPECT_TRUE(page().lines[0].measures[1].has_number);
    settings.measure_number_display_type = 2;
    EXPECT_FALSE(page().lines[1].measures[0].has_number);
}

TEST_F(ChordSheetMeasures, HashMarkCountsByTypeAndSignature) {
    settings.print_hash_marks = 1;
    // Indexed by hash_mark_type: 2, 4, 3, 2, 1 and 0 marks a beat, times four beats here and three
    // in the next table. Types 0 and 3 have equal counts, so this table does not tell them apart.
    const std::size_t four_four[] = {8, 16, 12, 8, 4, 0};
    const std::size_t three_four_counts[] = {6, 12, 9, 6, 3, 0};
    for (int sig = 0; sig < 2; ++sig) {
        if (sig == 1) three_four();
        for (int type = 0; type <= 5; ++type) {
            settings.hash_mark_type = type;
            // Copied by value because page() returns a temporary; a reference into its lines would
            // dangle after this statement.
            const PRINT_MEASURE m = page().lines[0].measures[1];
            EXPECT_EQ(m.hash_marks.size(), sig == 0 ? four_four[type] : three_four_counts[type])
                << "signature " << sig << " type " << type;
        }
    }
    // 16th marks: quarter, 16th, 8th, 16th; evenly stepped from the content left.
    song.m_time_sig_list.free_events();
    song.m_time_sig_list.ensure_start_time_sig();
    settings.hash_mark_type = 1;
    const PRINT_MEASURE m = page().lines[0].measures[1];
    EXPECT_EQ(m.hash_marks[0].kind, HASH_MARK_QUARTER);
    EXPECT_EQ(m.hash_marks[1].kind, HASH_MARK_16TH);
    EXPECT_EQ(m.hash_marks[2].kind, HASH_MARK_8TH);
    EXPECT_EQ(m.hash_marks[3].kind, HASH_MARK_16TH);
    // The division truncates first, so mark 5 is expected at five whole steps, not at a rounded
    // 5/16 of the width.
    const std::int32_t step = (m.right - m.content_left) / 16;
    EXPECT_EQ(m.hash_marks[5].rect.left, m.content_left + 5 * step);
    // Quarter: 350 / 3.4 high about the staff's middle; an 8th half of that, a quarter of it lower.
    const std::int32_t t = page().lines[0].staff.top;
    // 350 / 3.4 is about 102.9, half of that 51.5, so the top falls 123 below the staff's top once
    // the fraction is cut.
    EXPECT_EQ(m.hash_marks[0].rect.top, static_cast<std::int32_t>(t + 175 - 350 / 3.4 / 2));
    const std::int32_t hq = m.hash_marks[0].rect.bottom - m.hash_marks[0].rect.top;
    // Whether rounding makes the quarter mark 102 or 103 high, the 8th is 51 high and starts 25
    // lower.
    EXPECT_EQ(m.hash_marks[2].rect.bottom - m.hash_marks[2].rect.top, hq / 2);
    EXPECT_EQ(m.hash_marks[2].rect.top, m.hash_marks[0].rect.top + hq / 2 / 2);
    EXPECT_EQ(m.hash_marks[0].rect.right - m.hash_marks[0].rect.left, 20);
}

TEST_F(ChordSheetMeasures, ChordsStandByTheirClocks) {
    add_chord(0, "C");
    add_chord(240, "G7");
    // Clock 480 is the first clock of the next measure, so this chord must not appear among the
    // first measure's chords.
    add_chord(480, "F");
    const PRINT_MEASURE m = page().lines[0].measures[0];
    ASSERT_EQ(m.chords.size(), 2u);
    EXPECT_EQ(m.chords[0].text, "C");
    EXPECT_EQ(m.chords[0].rect.left, m.content_left);
    EXPECT_EQ(m.chords[1].text, "G7");
    // Clock 240 of 480 is half way, measured over the content area and not over the whole measure.
    // As the last chord, its box runs on to the measure's right edge.
    EXPECT_EQ(m.chords[1].rect.left, m.content_left + (m.right - m.content_left) / 2);
    EXPECT_EQ(m.chords[1].rect.right, m.right);
}

TEST_F(ChordSheetMeasures, BandStyleNamesCommentsAndDrumFills) {
    ASSERT_EQ(song.add_band_styles(1), 0);
    BAND_STYLE& b = song.m_isr_song->band_styles.back();
    std::strcpy(b.name, "Swing");
    add_band_style_change(0, b.id);
    // No band style has this id, so the layout must print a substitute text instead of a name.
    add_band_style_change(480, b.id + 1000);
    song.m_comments_list.append_text(480, "Rock & Roll");
    song.set_drum_fill(0, DRUM_FILL_CLOCKS, 120);
    song.set_drum_fill(480, DRUM_FILL_CLOCKS, 1000);
    song.set_drum_fill(960, DRUM_FILL_HALF_MEASURE, 0);
    const PRINT_PAGE p = page();
    const auto& ms = p.lines[0].measures;
    EXPECT_EQ(ms[0].band_style.text, "Swing");
    EXPECT_EQ(ms[1].band_style.text, "No matching style");
    EXPECT_EQ(ms[1].band_style_box.left, ms[1].left);
    EXPECT_EQ(ms[1].band_style.rect.left, ms[1].left + 20);
    // A name is printed where a change stands, not in later measures that merely go on with the
    // same style.
    EXPECT_FALSE(ms[2].has_band_style);
    EXPECT_FALSE(ms[0].has_comment);
    EXPECT_EQ(ms[1].comment.text, "Rock & Roll");
    EXPECT_EQ(ms[1].comment.rect.top, ms[1].band_style_box.bottom + 10);  // the font's top margin
    // Kind 3 of 120 clocks: the last quarter; longer than the measure: all of it; kind 1: the second half.
    const std::int32_t span0 = ms[0].right - ms[0].content_left;
    EXPECT_EQ(ms[0].drum_fill.left, ms[0].right - span0 / 4);
    EXPECT_EQ(ms[1].drum_fill.left, ms[1].content_left);
    EXPECT_EQ(ms[2].drum_fill.left, ms[2].content_left + (ms[2].right - ms[2].content_left) / 2);
    EXPECT_FALSE(ms[3].has_drum_fill);
    EXPECT_EQ(ms[0].drum_fill.bottom - ms[0].drum_fill.top, 350 / 8);
}

// The 50 wide "Intro" gets a box fitted around it, while 400 characters, 4000 wide, exceed a
// quarter of the 8000 page and so fill the measure between its margins.
TEST_F(ChordSheetMeasures, PartNameBoxShrinksAroundShortNames) {
    song.m_part_name_list.append_text(0, "Intro");
    song.m_part_name_list.append_text(480, std::string(400, 'W'));
    const PRINT_PAGE p = page();
    const PRINT_MEASURE& a = p.lines[0].measures[0];
    ASSERT_TRUE(a.has_part_name);
    EXPECT_TRUE(a.part_name_centered);
    // 50 of text, 62 inner margins each side and 10 of border each side (an odd excess leaves one more).
    EXPECT_NEAR(a.part_name_box.right - a.part_name_box.left, 50 + 124 + 20, 1);
    EXPECT_EQ(a.part_name_box.top, p.lines[0].staff.top + 62);
    // The text starts inside 10 of border and 62 of inner margin.
    EXPECT_EQ(a.part_name.rect.left, a.part_name_box.left + 72);
    const PRINT_MEASURE& b = p.lines[0].measures[1];
    EXPECT_FALSE(b.part_name_centered);
    EXPECT_EQ(b.part_name_box.left, b.left + 62);
    EXPECT_EQ(b.part_name_box.right, b.right - 62);
}

TEST_F(ChordSheetMeasures, HandEditedZerosLoadClampedAndLayOut) {
    {
        // The inner scope closes the stream, so the text is on disk before load() reads it.
        std::ofstream f(dir / "Print Settings.ini");
        f << "[Body]\nmeasures_per_line=0\nprint_hash_marks=1\nhash_mark_type=1\n"
             "hash_mark_height_modifier_quarter=0\nhash_mark_height_modifier_8th=0\n"
             "hash_mark_height_modifier_16th=0\nhash_mark_height_modifier_slash=0\ndrum_fill_height_modifier=0\n"
             "staff_height=0\n[Chord Font]\nfont_point_size=0\n[Title Font]\nfont_point_size=-3\n";
    }
    settings.load((dir / "Print Settings.ini").string());
    // Zero and negative values are raised to 1, while for the staff height any positive result
    // will do.
    EXPECT_EQ(settings.measures_per_line, 1);
    EXPECT_EQ(settings.chord_font.font_point_size, 1.0);
    EXPECT_EQ(settings.title_font.font_point_size, 1.0);
    EXPECT_EQ(settings.hash_mark_height_modifier_16th, 1.0);
    EXPECT_EQ(settings.drum_fill_height_modifier, 1.0);
    EXPECT_GT(settings.staff_height, 0.0);
    settings.last_measure = 3;
    song.set_drum_fill(0, DRUM_FILL_FULL_MEASURE, 0);
    const PRINT_PAGE p = page();
    // Measures 0 to 3 at one to a line.
    ASSERT_EQ(p.lines.size(), 4u);
    EXPECT_EQ(p.lines[0].measures[0].hash_marks.size(), 16u);
    EXPECT_TRUE(p.lines[0].measures[0].has_drum_fill);
}
