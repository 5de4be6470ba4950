// The load target's kind follows which targets are set; take-next walks a run of new
// records and falls back to the parent's kind after the last.
#include "core/fileio/CLoadTarget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CSong* fake_song() { return reinterpret_cast<CSong*>(0x1000); }

}  // namespace

TEST(LoadTarget, KindFollowsTheTargets) {
    ISR_SONG store{};
    std::vector<BAND_STYLE> bands(1);
    std::vector<MUSICIAN_STYLE> musicians(1);
    std::vector<VORBIN_STYLE> vorbins(1);
    std::vector<RIFF> riffs(1);
    EVENT32 ev{};
    std::vector<VOICING_TABLE> tables(1);
    std::vector<VOICING_BANK> banks(1);
    std::vector<VOICING> voicings(1);
    std::vector<META_EVENT_STREAM> streams(1);
    META_EVENT meta{};

    CLoadTarget t;
    EXPECT_EQ(t.get_kind(), 0);
    t.set_song(fake_song());
    EXPECT_EQ(t.get_kind(), 1);
    t.set_isr_song(&store);
    EXPECT_EQ(t.get_kind(), 2);

    // The band style branch goes first, then voicing tables, then meta event streams.
    t.set_meta_event_streams(streams.data(), 0);
    EXPECT_EQ(t.get_kind(), 11);
    t.set_meta_events(&meta, 0);
    EXPECT_EQ(t.get_kind(), 12);
    t.set_voicing_tables(tables.data(), 0);
    EXPECT_EQ(t.get_kind(), 8);
    t.set_voicing_banks(banks.data(), 0);
    EXPECT_EQ(t.get_kind(), 9);
    t.set_voicings(voicings.data(), 0);
    EXPECT_EQ(t.get_kind(), 10);
    t.set_band_styles(bands.data(), 0);
    EXPECT_EQ(t.get_kind(), 3);
    t.set_musician_styles(musicians.data(), 0);
    EXPECT_EQ(t.get_kind(), 4);
    t.set_vorbin_styles(vorbins.data(), 0);
    EXPECT_EQ(t.get_kind(), 5);
    t.set_riffs(riffs.data(), 0);
    EXPECT_EQ(t.get_kind(), 6);
    t.set_riff_events(&ev, 0);
    EXPECT_EQ(t.get_kind(), 7);

    // The track list is tested before the style store.
    t.set_track_list(reinterpret_cast<CTrackList*>(0x2000));
    EXPECT_EQ(t.get_kind(), 13);

    t.clear();
    EXPECT_EQ(t.get_kind(), 0);
    EXPECT_EQ(t.get_band_styles(), nullptr);
}

TEST(LoadTarget, TakeNextWalksNewRecordsThenReturnsToTheParent) {
    ISR_SONG store{};
    std::vector<BAND_STYLE> bands(3);
    CLoadTarget t;
    t.set_song(fake_song());
    t.set_isr_song(&store);
    t.set_band_styles(bands.data(), 3);
    EXPECT_EQ(t.get_kind(), 3);
    EXPECT_EQ(t.take_next_band_style(), &bands[1]);
    EXPECT_EQ(t.get_band_style_count(), 2);
    EXPECT_EQ(t.take_next_band_style(), &bands[2]);
    EXPECT_EQ(t.take_next_band_style(), nullptr);
    EXPECT_EQ(t.get_band_style_count(), 0);
    EXPECT_EQ(t.get_kind(), 2);
    EXPECT_EQ(t.take_next_band_style(), nullptr);

    // A caller's single record (count 0) is emptied by one take-next.
    t.set_band_styles(bands.data(), 0);
    EXPECT_EQ(t.take_next_band_style(), nullptr);
    EXPECT_EQ(t.get_kind(), 2);
}

TEST(LoadTarget, ExplicitKind) {
    CLoadTarget t;
    t.set_song(fake_song());
    EXPECT_EQ(t.set_explicit_kind(14), 14);
    EXPECT_EQ(t.get_kind(), 14);
    t.set_explicit_kind(15);  // refused while 14 is set
    EXPECT_EQ(t.get_kind(), 14);
    t.set_explicit_kind(0);
    EXPECT_EQ(t.get_kind(), 1);
    t.set_explicit_kind(15);
    EXPECT_EQ(t.get_kind(), 15);
    t.set_explicit_kind(0);
    EXPECT_EQ(t.set_explicit_kind(5), 5);  // not an explicit kind: nothing changes
    EXPECT_EQ(t.get_kind(), 1);
}

TEST(LoadTarget, ExpectedTokens) {
    CLoadTarget t;
    t.expect(3);
    t.expect(64002);
    t.expect(3);
    EXPECT_TRUE(t.remove_expected(3));
    EXPECT_EQ(t.m_expected_tokens, (std::vector<uint32_t>{64002, 3}));
    EXPECT_FALSE(t.remove_expected(7));
    t.clear();  // the expected list stays
    EXPECT_EQ(t.m_expected_tokens.size(), 2u);
}
