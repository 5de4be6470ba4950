/*
 * Sets, finds, removes and measures drum fills, which a song keeps as at most one item per measure
 * in a list closed by End Of Track. A clock passed in stands for its whole measure, so the tests
 * use clocks in mid-measure and expect the item at the start. The fixture's time signatures put
 * measures at 0, 480 and 960, and every 360 clocks from there on.
 */
#include "song_fixture.h"

using test::SongFixture;

namespace {

class DrumFillTest : public SongFixture {
protected:
    void SetUp() override {
        SongFixture::SetUp();
        // 4/4 for two measures, then 3/4 from clock 960.
        song.m_time_sig_list.ensure_start_time_sig();
        song.m_time_sig_list.append_time_sig(960, 3, 4);
    }
    // The length of a fill is stored in the item's index field, so it is read back through
    // item_index.
    uint16_t stored_length(const EVENT32* item) { return item_index(*item); }
    CSong song;
};

TEST_F(DrumFillTest, SetStoresOneItemPerMeasureAtItsStart) {
    struct Case {
        uint8_t kind;
        uint32_t length;
        uint16_t stored;
    };
    // Kinds 1 and 2 store 0 whatever length is passed. Kind 3 stores the given length, or half the
    // measure, 240 of 480, when given 0, and kind 7 gets the same default. Each pass overwrites
    // the last, so the count stays at two.
    for (const Case& c : {Case{1, 999, 0}, Case{2, 5, 0}, Case{3, 0, 240}, Case{3, 120, 120}, Case{7, 0, 240}}) {
        song.set_drum_fill(500, c.kind, c.length);
        ASSERT_EQ(song.m_drum_fill_list.count(), 2u) << int(c.kind);  // one item and End Of Track
        const EVENT32* item = song.get_drum_fill_at(959);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->clocks, 480u);
        EXPECT_EQ(item->status, EV_MEASURE_ITEM);
        EXPECT_EQ(item->data1, c.kind);
        EXPECT_EQ(stored_length(item), c.stored) << int(c.kind) << " " << c.length;
    }
    song.set_drum_fill(1000, 2, 0);
    song.set_drum_fill(0, 1, 0);
    // Three measures plus End Of Track. Measure 0 was set last but comes first, so items are kept
    // in clock order.
    ASSERT_EQ(song.m_drum_fill_list.count(), 4u);
    EXPECT_EQ(song.m_drum_fill_list[0].clocks, 0u);
    EXPECT_EQ(song.m_drum_fill_list[2].clocks, 960u);
}

TEST_F(DrumFillTest, LookupStaysInsideTheMeasure) {
    song.set_drum_fill(480, 2, 0);
    EXPECT_EQ(song.get_drum_fill_at(479), nullptr);
    EXPECT_NE(song.get_drum_fill_at(480), nullptr);
    EXPECT_NE(song.get_drum_fill_at(959), nullptr);
    // A later measure without its own item does not see the earlier one.
    EXPECT_EQ(song.get_drum_fill_at(1000), nullptr);
}

TEST_F(DrumFillTest, RemoveTakesOnlyTheMeasuresItem) {
    song.set_drum_fill(0, 1, 0);
    song.set_drum_fill(480, 2, 0);
    song.set_drum_fill(960, 3, 100);
    song.remove_drum_fill(700);
    ASSERT_EQ(song.m_drum_fill_list.count(), 3u);
    EXPECT_EQ(song.m_drum_fill_list[0].clocks, 0u);
    EXPECT_EQ(song.m_drum_fill_list[1].clocks, 960u);  // later items keep their times
    EXPECT_EQ(song.get_drum_fill_at(700), nullptr);
    song.remove_drum_fill(5000);  // nothing there
    EXPECT_EQ(song.m_drum_fill_list.count(), 3u);
}

TEST_F(DrumFillTest, LengthByKind) {
    uint32_t measure = 0;
    song.set_drum_fill(960, 1, 0);  // 3/4: 360 clocks
    EXPECT_EQ(song.get_drum_fill_length(song.get_drum_fill_at(960), &measure, false), 180u);
    EXPECT_EQ(measure, 360u);
    song.set_drum_fill(960, 2, 0);
    EXPECT_EQ(song.get_drum_fill_length(song.get_drum_fill_at(960), nullptr, false), 360u);
    song.set_drum_fill(0, 3, 960);  // 4/4: 480 clocks
    const EVENT32* long_fill = song.get_drum_fill_at(0);
    // The stored 960 is twice the measure. With true the result is capped at the measure's 480,
    // with false it comes back whole.
    EXPECT_EQ(song.get_drum_fill_length(long_fill, &measure, true), 480u);
    EXPECT_EQ(song.get_drum_fill_length(long_fill, &measure, false), 960u);
    // An unknown kind and a null item both give a length of 0.
    EVENT32 odd{};
    odd.data1 = 9;
    EXPECT_EQ(song.get_drum_fill_length(&odd, nullptr, true), 0u);
    EXPECT_EQ(song.get_drum_fill_length(nullptr, nullptr, true), 0u);
}

TEST_F(DrumFillTest, DrumFillMusician) {
    BAND_STYLE band{};
    EXPECT_EQ(CSong::find_drum_fill_musician(&band), nullptr);
    EXPECT_EQ(CSong::find_drum_fill_musician(nullptr), nullptr);
    ASSERT_EQ(band.musicians.append(3, ERR_OUT_OF_MEMORY), 0);
    band.musicians[0].composer_type = COMPOSER_DRUMS;
    band.musicians[1].composer_type = COMPOSER_DRUM_FILL;
    band.musicians[2].composer_type = COMPOSER_DRUM_FILL;
    // When several musicians qualify, the first one wins.
    EXPECT_EQ(CSong::find_drum_fill_musician(&band), &band.musicians[1]);
}

}  // namespace
