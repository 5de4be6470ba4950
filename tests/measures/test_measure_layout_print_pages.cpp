#include "core/measures/CChordSheetLayout.h"

#include "core/model/CTextEventList.h"
#include "core/song/CSong.h"

#include "common/test_support.h"

#include <gtest/gtest.h>

namespace {

// Every font measures its height plus 20 thousandths of leading.
std::int32_t metrics(const PRINT_FONT&, std::int32_t height) { return height + 20; }

class ChordSheetLayout : public ::testing::Test {
protected:
    void SetUp() override {
        settings.load((dir / "Print Settings.ini").string());  // no file: the defaults
        settings.last_measure = 9;                              // a song of 10 measures
        song.m_time_sig_list.ensure_start_time_sig();
        song.m_band_style_list.free_events();
        song.m_chord_list.free_events();
    }
    test::TempDir dir;
    CPrintSettings settings;
    CSong song;
};

}  // namespace

TEST_F(ChordSheetLayout, LineTemplateFromDefaults) {
    CChordSheetLayout l(settings, song, metrics);
    l.layout_row();
    // No chords: the head row is the measure number row, 111 + 20 + 10 + 30.
    EXPECT_EQ(l.m_number_rect.top, 125);
    EXPECT_EQ(l.m_number_rect.bottom, 296);
    EXPECT_EQ(l.m_chord_rect.bottom, 296);
    EXPECT_EQ(l.m_staff_rect.top, 306);
    EXPECT_EQ(l.m_staff_rect.bottom, 656);
    EXPECT_EQ(l.m_drum_fill_rect.top, 307);
    EXPECT_EQ(l.m_drum_fill_rect.bottom, 350);  // 350 / 8 truncated
    EXPECT_EQ(l.m_band_style_rect.bottom - l.m_band_style_rect.top, 0);
    EXPECT_EQ(l.m_comments_rect.bottom - l.m_comments_rect.top, 0);
    EXPECT_EQ(l.m_row_rect.bottom, 781);

    // With chords the chord row (11 pt: 152 + 20 + 10 + 30) is the taller head row.
    song.m_chord_list.append_event(0, EV_CHORD, 0, 0, 0);
    l.layout_row();
    EXPECT_EQ(l.m_row_rect.bottom, 822);
    // Neither chords nor numbers printed: no head row at all.
    settings.print_chords = 0;
    settings.print_measure_number = 0;
    l.layout_row();
    EXPECT_EQ(l.m_row_rect.bottom, 610);
    // Comments and band styles add their rows below the staff.
    settings.print_chords = 1;
    song.m_comments_list.append_text(0, "words");
    l.layout_row();
    EXPECT_EQ(l.m_comments_rect.top, l.m_staff_rect.bottom);
    EXPECT_EQ(l.m_comments_rect.bottom - l.m_comments_rect.top, 138 + 20 + 10 + 50);
}

TEST_F(ChordSheetLayout, TenMeasureSongOnOnePage) {
    CChordSheetLayout l(settings, song, metrics);
    l.begin();
    const PRINT_PAGE p = l.layout_page(1, RECT{0, 0, 8000, 10500});
    EXPECT_EQ(p.page, (RECT{50, 50, 7950, 10450}));
    EXPECT_EQ(p.body.right, 7940);
    EXPECT_FALSE(p.fill_background);
    ASSERT_EQ(p.header.size(), 1u);  // empty texts take no space
    EXPECT_EQ(p.header[0].text, "Untitled");
    EXPECT_EQ(p.header[0].rect, (RECT{50, 50, 7950, 10450}));
    ASSERT_TRUE(p.has_footer);
    EXPECT_EQ(p.footer.text, "- 1 -");
    EXPECT_EQ(p.footer.rect, (RECT{50, 10450 - 158, 7940, 10450}));

    ASSERT_EQ(p.lines.size(), 3u);
    // Title 500 + 20 and its bottom margin 50 put the first line at 620.
    EXPECT_EQ(p.lines[0].top, 620);
    EXPECT_EQ(p.lines[1].top, 1401);
    EXPECT_EQ(p.lines[1].staff, (RECT{50, 1707, 7940, 2057}));
    const std::int32_t staff_lines[5] = {1707, 2057, 1794, 1882, 1970};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.lines[1].staff_lines[i], staff_lines[i]);
    // The last line is filled past the last measure: measures 9 to 12 counted from 1.
    ASSERT_EQ(p.lines[2].measures.size(), 4u);
    EXPECT_EQ(p.lines[2].measures.front().measure, 8);
    EXPECT_EQ(p.lines[2].measures.back().measure, 11);
    const PRINT_MEASURE& m = p.lines[0].measures[1];
    EXPECT_EQ(m.left, 50 + 1972);
    EXPECT_EQ(m.right, 50 + 2 * 1972);
    EXPECT_EQ(m.from, 480u);
    EXPECT_EQ(m.to, 959u);
    EXPECT_TRUE(p.lines[0].measures[0].first_on_page);
    EXPECT_TRUE(p.lines[1].measures[0].first_in_line);
    EXPECT_FALSE(p.lines[1].measures[0].first_on_page);
    EXPECT_TRUE(l.done());
}

TEST_F(ChordSheetLayout, LinesFlowOntoTheNextPage) {
    settings.skip_page_number_on_page_1 = 1;
    CChordSheetLayout l(settings, song, metrics);
    l.begin();
    const RECT draw{0, 0, 8000, 3000};
    const PRINT_PAGE p1 = l.layout_page(1, draw);
    EXPECT_FALSE(p1.has_footer);
    ASSERT_EQ(p1.lines.size(), 2u);  // a third line would end at 2963, past 2950
    EXPECT_FALSE(l.done());
    const PRINT_PAGE p2 = l.layout_page(2, draw);
    EXPECT_TRUE(p2.header.empty());  // header on page 1 only
    ASSERT_TRUE(p2.has_footer);
    EXPECT_EQ(p2.footer.text, "- 2 -");
    ASSERT_EQ(p2.lines.size(), 1u);
    EXPECT_EQ(p2.lines[0].top, 50);
    EXPECT_EQ(p2.lines[0].measures[0].measure, 8);
    EXPECT_TRUE(p2.lines[0].measures[0].first_on_page);
    EXPECT_TRUE(l.done());

    // With the header on every page it is printed again.
    settings.display_header_on_page_1_only = 0;
    l.begin();
    l.layout_page(1, draw);
    EXPECT_EQ(l.layout_page(2, draw).header.size(), 1u);
}

TEST_F(ChordSheetLayout, PartNameStartsANewLine) {
    settings.line_break_before_part_names = 1;
    song.m_part_name_list.append_text(2 * 480 + 100, "Chorus");
    CChordSheetLayout l(settings, song, metrics);
    l.begin();
    const PRINT_PAGE p = l.layout_page(1, RECT{0, 0, 8000, 10500});
    ASSERT_GE(p.lines.size(), 2u);
    ASSERT_EQ(p.lines[0].measures.size(), 2u);
    EXPECT_TRUE(p.lines[0].part_name_break);
    EXPECT_EQ(p.lines[0].break_x, 50 + 2 * 1972);
    EXPECT_EQ(p.lines[0].clear_rect,
              (RECT{50 + 2 * 1972, p.lines[0].staff.top - 50, 7950, p.lines[0].staff.bottom + 50}));
    EXPECT_EQ(p.lines[1].measures.front().measure, 2);
    EXPECT_EQ(p.lines[1].measures.size(), 4u);  // the part name opens its line: no second break
}

TEST_F(ChordSheetLayout, RangeAndFaultyValues) {
    // First measure above the last: header and footer, no lines, done.
    settings.first_measure = 5;
    settings.last_measure = 4;
    CChordSheetLayout l(settings, song, metrics);
    l.begin();
    PRINT_PAGE p = l.layout_page(1, RECT{0, 0, 8000, 10500});
    EXPECT_TRUE(p.lines.empty());
    EXPECT_EQ(p.header.size(), 1u);
    EXPECT_TRUE(p.has_footer);
    EXPECT_TRUE(l.done());

    // Values the dialog never writes must not divide by zero or stall the print.
    settings.first_measure = 0;
    settings.last_measure = 2;
    settings.measures_per_line = 0;
    settings.drum_fill_height_modifier = 0;
    l.begin();
    EXPECT_EQ(l.m_drum_fill_rect.bottom, l.m_drum_fill_rect.top);
    p = l.layout_page(1, RECT{0, 0, 8000, 10500});
    ASSERT_EQ(p.lines.size(), 3u);
    EXPECT_EQ(p.lines[0].measures.size(), 1u);
    EXPECT_TRUE(l.done());
}
