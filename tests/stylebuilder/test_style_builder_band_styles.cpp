/*
 * Checks the Style Builder's band style work on a real song: time signature lists, names, the
 * sample range, and creating, copying and renaming. The fixture gives each test a fresh song with
 * an undo manager and two band styles, Rock and Waltz. One CWizardStyleData carries values between
 * calls: sample_from_placement fills in the measures that set_sample_range then turns into clocks.
 * Placement measures passed in count from 1, while the measures kept in the data count from 0.
 */
#include "core/stylebuilder/style_builder_band_styles.h"

#include "core/stylebuilder/CWizardStyleData.h"
#include "core/song/CSong.h"
#include "document/song_undo.h"
#include "core/styles/style_item_defaults.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t MEASURE = 480;   // 4/4

TEST(StyleBuilderTimeSig, ListsShowFourForValuesTheyLack) {
    // The item is the value minus one at both ends of the list, 1 and 19; 0, 20 and -2 give item
    // 3, which stands for 4.
    const std::pair<int, int> numerators[] = {{1, 0}, {4, 3}, {19, 18}, {0, 3}, {20, 3}, {-2, 3}};
    for (auto [value, item] : numerators) EXPECT_EQ(numerator_item(value), item) << value;
    // Items follow the powers of two from 2 to 32; 0, 3 and 64 are not among them and give item 1,
    // which stands for 4.
    const std::pair<int, int> denominators[] = {{2, 0}, {4, 1}, {8, 2}, {16, 3}, {32, 4}, {0, 1}, {3, 1}, {64, 1}};
    for (auto [value, item] : denominators) EXPECT_EQ(denominator_item(value), item) << value;
    EXPECT_EQ(time_sig_number("12"), 12);
    EXPECT_EQ(time_sig_number(""), 4);
    EXPECT_EQ(time_sig_number("x"), 4);
}

TEST(StyleBuilderNames, BlankNamesBecomeNewBandStyle) {
    EXPECT_EQ(band_style_name_or_default(""), "New Band Style");
    EXPECT_EQ(band_style_name_or_default(" \t "), "New Band Style");
    EXPECT_EQ(band_style_name_or_default("  Funk 16ths "), "Funk 16ths");
    EXPECT_EQ(first_measure_of("1, 9, 17"), 1);
    EXPECT_EQ(first_measure_of("12"), 12);
    EXPECT_EQ(first_measure_of("Not assigned"), 0);
    // A number too large for int stops at the largest int instead of wrapping to some other
    // measure.
    EXPECT_EQ(first_measure_of("99999999999999"), 2147483647);
}

class StyleBuilderSong : public ::testing::Test {
protected:
    void SetUp() override {
        undo = give_song_undo(song);
        for (const char* name : {"Rock", "Waltz"}) {
            ASSERT_EQ(song.add_band_styles(1), 0);
            set_style_text(song.m_isr_song->band_styles.back().name, name);
        }
        rock = song.m_isr_song->band_styles[0].id;
        waltz = song.m_isr_song->band_styles[1].id;
    }
    // Takes a 1-based measure: measure 5 becomes clock 4 * 480 = 1920.
    void place(int measure, uint32_t id) { song.m_band_style_list.append_band_style(uint32_t(measure - 1) * MEASURE, id); }
    uint16_t count() const { return song.m_isr_song->band_style_count(); }

    CSong song;
    CUndoManager* undo = nullptr;
    uint32_t rock = 0, waltz = 0;
    CWizardStyleData data;
};

TEST_F(StyleBuilderSong, SampleOfAPlacedBandStyleEndsBeforeTheNextChange) {
    // Rock at measures 1, 9 and 17 and the waltz at 5: rock's sample is measures 1 thru 4.
    place(1, rock);
    place(5, waltz);
    place(9, rock);
    place(17, rock);
    sample_from_placement(song, 1, data);
    EXPECT_EQ(data.m_place_measure, 0);
    EXPECT_EQ(data.m_loop_from_measure, 0);
    EXPECT_EQ(data.m_loop_to_measure, 3);
    // From measure 9 nothing changes within eight measures: 9 thru 16.
    sample_from_placement(song, 9, data);
    EXPECT_EQ(data.m_loop_from_measure, 8);
    // Eight measures from index 8 end at index 15; the change at measure 17 has index 16 and lies
    // just outside.
    EXPECT_EQ(data.m_loop_to_measure, 15);
}

TEST_F(StyleBuilderSong, SampleStaysOnMeasuresWhoseClocksFit) {
    const int last = last_style_builder_measure(song);
    ASSERT_GT(last, 1000);
    sample_from_placement(song, last + 5, data);
    // The request five measures past the end is pulled back to the last measure, and the sample
    // shrinks to that one measure because nothing may follow it.
    EXPECT_EQ(data.m_place_measure, last - 1);
    EXPECT_EQ(data.m_loop_to_measure, last - 1);
    set_sample_range(song, data.m_loop_from_measure, data.m_loop_to_measure);
    EXPECT_GT(song.m_punch_out, song.m_punch_in);   // no wrapped clock
}

TEST_F(StyleBuilderSong, SampleRangeSetsPunchAndLoopAndTurnsLoopingOn) {
    // Starts with looping disabled, so the 0 expected below can only come from the call.
    song.m_looping_disabled = 1;
    set_sample_range(song, 2, 4);
    EXPECT_EQ(song.m_punch_in, 2 * MEASURE);
    // The end is the last clock inside the range: measures 2 thru 4 cover clocks 960 to 2399.
    EXPECT_EQ(song.m_punch_out, 5 * MEASURE - 1);
    EXPECT_EQ(song.m_loop_from, 2 * MEASURE);
    EXPECT_EQ(song.m_loop_to, 5 * MEASURE - 1);
    EXPECT_EQ(song.m_looping_disabled, 0u);
    // "thru" before the first measure samples that one measure; looping stays on.
    set_sample_range(song, 6, 3);
    EXPECT_EQ(song.m_punch_in, 6 * MEASURE);
    EXPECT_EQ(song.m_punch_out, 7 * MEASURE - 1);
    EXPECT_EQ(song.m_looping_disabled, 0u);
}

TEST_F(StyleBuilderSong, CreatedBandStyleHasThePropertiesAndCanBeUndone) {
    data.m_band_style_name = std::string(300, 'n');
    data.m_time_sig_numerator = 3;
    data.m_time_sig_denominator = 8;
    data.m_light_feel = 1;
    ASSERT_EQ(create_band_style(song, data), 0);
    ASSERT_EQ(count(), 3);
    const BAND_STYLE& made = song.m_isr_song->band_styles[2];
    EXPECT_EQ(made.id, data.m_band_style_id);
    EXPECT_EQ(std::string(made.name), std::string(256, 'n'));
    EXPECT_EQ(made.time_sig_numerator, 3);
    EXPECT_EQ(made.time_sig_denominator, 8);
    // A 4/4 measure of 480 clocks makes an eighth 60 clocks, and three of them 180.
    EXPECT_EQ(made.measure_clocks, 180u);   // three eighths
    // Masking with both flags checks two things at once: the minor sixth flag is set and the
    // dominant flag is clear.
    EXPECT_EQ(made.flags & (BAND_MAJOR_TO_DOMINANT | BAND_MINOR6_TO_MAJOR6), BAND_MINOR6_TO_MAJOR6);
    EXPECT_EQ(undo->undo_count(), 1);
    undo->undo();
    // Counts through the song again, since the undo has removed the element that made refers to.
    EXPECT_EQ(song.m_isr_song->band_style_count(), 2);
}

TEST_F(StyleBuilderSong, CopiesComeFromThisOrAnotherSongAndRenameFindsTheCopyById) {
    CSong other;
    ASSERT_EQ(other.add_band_styles(1), 0);
    BAND_STYLE& jazz = other.m_isr_song->band_styles[0];
    set_style_text(jazz.name, "Jazz");
    jazz.time_sig_numerator = 3;
    uint32_t from_other = 0, from_this = 0;
    ASSERT_EQ(copy_band_style(song, other, jazz.id, &from_other), 0);
    ASSERT_EQ(copy_band_style(song, song, waltz, &from_this), 0);
    ASSERT_EQ(count(), 4);
    EXPECT_EQ(song.m_isr_song->band_styles[2].id, from_other);
    EXPECT_STREQ(song.m_isr_song->band_styles[2].name, "Jazz");
    EXPECT_EQ(song.m_isr_song->band_styles[2].time_sig_numerator, 3);
    EXPECT_EQ(song.m_isr_song->band_styles[3].id, from_this);
    EXPECT_STREQ(song.m_isr_song->band_styles[3].name, "Waltz");
    EXPECT_NE(from_this, waltz);
    EXPECT_EQ(undo->undo_count(), 2);
    // The failed copy gets the same from_other that the rename below uses, so the test also relies
    // on a failure leaving that id as it was.
    EXPECT_NE(copy_band_style(song, other, 12345, &from_other), 0);
    EXPECT_EQ(count(), 4);

    // Another band style appended meanwhile (the measures view) keeps its name.
    ASSERT_EQ(song.add_band_styles(1), 0);
    data.m_band_style_id = from_other;
    data.m_band_style_name = "Jazz Copy";
    ASSERT_EQ(rename_band_style(song, data), 0);
    EXPECT_STREQ(song.find_band_style(from_other)->name, "Jazz Copy");
    // The newest band style is last in the list, so a rename that went by position instead of id
    // would have changed this one.
    EXPECT_STREQ(song.m_isr_song->band_styles.back().name, "New Band Style");
}

}  // namespace
