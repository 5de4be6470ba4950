// Moving and copying tracks to another row, as the tracks view's drop does.
#include "core/song/CSong.h"
#include "core/song/track_moves.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Tracks : ::testing::Test {
    CSong song;
    // Tracks A.. at rows 0.. with ids, the rest blank.
    void SetUp() override {
        for (int i = 0; i < 6; ++i) {
            CSongTrack* t = song.m_tracks.get_at(i);
            t->m_kind = TRACK_KIND_MIDI;
            t->m_name = std::string(1, char('A' + i));
            t->m_id = std::uint32_t(100 + i);
        }
        song.m_next_track_id = 200;
    }
    std::string names(int count = 7) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            const std::string& n = song.m_tracks.get_at(i)->m_name;
            out += n.empty() ? "." : n;
        }
        return out;
    }
    void fill_to_the_end() {
        for (int i = 6; i < 255; ++i) {
            song.m_tracks.get_at(i)->m_kind = TRACK_KIND_MIDI;
            song.m_tracks.get_at(i)->m_name = "x";
        }
    }
};

}  // namespace

TEST_F(Tracks, OneTrackMovesUpSwapsOrLandsAboveTheTarget) {
    EXPECT_EQ(move_tracks(song, 1, 2), 2);   // one row down: the two change places
    EXPECT_EQ(names(), "ACBDEF.");
    EXPECT_EQ(move_tracks(song, 0, 3), 3);   // three rows down: just above the target's track
    EXPECT_EQ(names(), "CBADEF.");
    EXPECT_EQ(move_tracks(song, 4, 0), 0);
    EXPECT_EQ(names(), "ECBADF.");
    EXPECT_EQ(song.m_tracks.get_at(0)->m_id, 104u);   // a moved track keeps its id
    EXPECT_EQ(song.m_tracks.get_size(), 256);
    for (auto [from, to] : {std::pair{2, 2}, {-1, 3}, {3, 256}}) EXPECT_EQ(move_tracks(song, from, to), TRACK_MOVE_REFUSED);
    EXPECT_EQ(names(), "ECBADF.");
}

TEST_F(Tracks, TheSelectionMovesAsABlockInListOrder) {
    song.m_tracks.get_at(1)->m_selected = 1;
    song.m_tracks.get_at(4)->m_selected = 1;
    EXPECT_EQ(move_tracks(song, 1, 0), 0);
    EXPECT_EQ(names(), "BEACDF.");
    EXPECT_EQ(song.m_tracks.count_selected(), 0);
    EXPECT_EQ(song.m_tracks.get_size(), 256);
    song.m_tracks.get_at(0)->m_selected = 1;
    EXPECT_EQ(move_tracks(song, 0, 300), TRACK_MOVE_REFUSED);
}

TEST_F(Tracks, CopiesLandOnBlankTracksFromTheEnd) {
    EXPECT_EQ(copy_tracks(song, 0, 2), 2);
    EXPECT_EQ(names(8), "ABACDEF.");
    EXPECT_EQ(song.m_tracks.get_at(2)->m_id, 201u);   // a new id
    song.m_tracks.get_at(0)->m_selected = 1;
    song.m_tracks.get_at(1)->m_selected = 1;
    EXPECT_EQ(copy_tracks(song, 0, 0), 0);
    EXPECT_EQ(names(9), "ABABACDEF");
    EXPECT_EQ(song.m_tracks.get_size(), 256);

    // Two selected with one blank track left: nothing changes.
    fill_to_the_end();
    for (int i = 6; i < 255 - 3; ++i) song.m_tracks.get_at(i)->m_name = "x";
    ASSERT_EQ(song.m_tracks.count_trailing_blank_tracks(), 1);
    song.m_tracks.get_at(0)->m_selected = 1;
    song.m_tracks.get_at(1)->m_selected = 1;
    const std::string before = names(10);
    EXPECT_EQ(copy_tracks(song, 0, 3), TRACK_COPY_NO_BLANKS);
    EXPECT_EQ(names(10), before);
    EXPECT_EQ(song.m_tracks.count_selected(), 2);
}
