/*
 * Checks which placements of a band style are found from a song position, and how their measures
 * read as text. The fixture lays out five changes over two styles, the last with an id neither
 * has.
 */
#include "core/stylebuilder/band_style_placements.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class BandStylePlacements : public ::testing::Test {
protected:
    void SetUp() override {
        song.m_time_sig_list.ensure_start_time_sig();
        for (std::uint32_t id : {700u, 800u}) {
            ASSERT_EQ(song.add_band_styles(1), 0);
            // The changes below refer to styles by id, so each new style gets a known one.
            song.m_isr_song->band_styles.back().id = id;
        }
        // 4/4: 480 clocks a measure.
        for (auto [clock, id] : {std::pair{480u, 700u}, {1440u, 800u}, {2400u, 700u}, {3360u, 700u}, {4320u, 999u}})
            song.m_band_style_list.append_band_style(clock, id);
    }
    std::vector<std::pair<std::uint32_t, int>> at(std::uint32_t position) {
        std::vector<std::pair<std::uint32_t, int>> out;
        for (const BAND_STYLE_PLACEMENT& p : band_style_placements(song, position)) out.emplace_back(p.clock, p.measure);
        return out;
    }
    CSong song;
};

TEST_F(BandStylePlacements, EveryChangeOfTheBandStyleInForceWithItsMeasure) {
    // Measures count from 1: 2400 / 480 + 1 = 6. The change at 3360 is listed though 700 is
    // already in force.
    const std::vector<std::pair<std::uint32_t, int>> rock = {{480, 2}, {2400, 6}, {3360, 8}};
    EXPECT_EQ(at(480), rock);
    // 3000 lies between changes, so the one at 2400 decides; later placements are returned too.
    EXPECT_EQ(at(3000), rock);
    EXPECT_EQ(at(1500), (std::vector<std::pair<std::uint32_t, int>>{{1440, 4}}));
}

TEST_F(BandStylePlacements, NoneBeforeTheFirstChangeOrForAMissingBandStyle) {
    EXPECT_TRUE(at(0).empty());
    // One clock before the first change; 480 itself already counts.
    EXPECT_TRUE(at(479).empty());
    EXPECT_TRUE(at(5000).empty());   // the change at 4320 names no band style of the song
}

TEST_F(BandStylePlacements, MeasuresTextListsEveryChangeOrSaysNotAssigned) {
    EXPECT_EQ(band_style_measures_text(song, 700), "2, 6, 8");
    EXPECT_EQ(band_style_measures_text(song, 800), "4");
    EXPECT_EQ(band_style_measures_text(song, 5), "Not assigned");
}

}  // namespace
