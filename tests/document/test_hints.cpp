// Hint payloads built from what the song sends, and the receivers' filter.
#include "core/document/document_hints.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

// Builds hint payloads from the hint number, an optional object and the song, then asks them which
// lists or tracks they concern. The hint number decides what the object points to: a vector of
// event lists, a vector of tracks or a clock. A receiver acts when concerns returns true, which it
// also does for a payload without an object.
TEST(DocumentHints, PayloadsFromTheSong) {
    CSong song;
    song.m_current_clocks = 480;
    std::vector<CEventList*> lists = {&song.m_tracks.get_at(1)->m_event_list};
    std::vector<CSongTrack*> tracks = {song.m_tracks.get_at(4)};

    const DOCUMENT_HINT deleted = make_hint_from_song(HINT_TRACKS_DELETED, &lists, &song);
    EXPECT_TRUE(deleted.has_object);
    EXPECT_TRUE(deleted.concerns(lists[0]));
    EXPECT_FALSE(deleted.concerns(&song.m_tracks.get_at(2)->m_event_list));

    const DOCUMENT_HINT patch = make_hint_from_song(HINT_TRACK_PATCH_APPLIED, &tracks, &song);
    EXPECT_TRUE(patch.concerns(tracks[0]));
    EXPECT_FALSE(patch.concerns(song.m_tracks.get_at(5)));

    // Without an object every receiver acts.
    const DOCUMENT_HINT compose = make_hint_from_song(HINT_TRACK_EVENTS_CHANGED, nullptr, &song);
    EXPECT_FALSE(compose.has_object);
    EXPECT_TRUE(compose.concerns(lists[0]));

    EXPECT_EQ(make_hint_from_song(HINT_CURRENT_CLOCKS, nullptr, &song).clocks, 480u);
    const uint32_t moved = 960;
    // A passed clock wins over the song's own 480.
    EXPECT_EQ(make_hint_from_song(HINT_CURRENT_CLOCKS, &moved, &song).clocks, 960u);
    EXPECT_EQ(make_hint_from_song(HINT_SONG_CHANGED, nullptr, &song).hint, HINT_SONG_CHANGED);
}

TEST(DocumentHints, NamesAndRange) {
    EXPECT_STREQ(hint_name(HINT_RANGE_EDITED), "HINT_RANGE_EDITED");
    EXPECT_STREQ(hint_name(HINT_SONG_CHANGED), "HINT_SONG_CHANGED");
    EXPECT_STREQ(hint_name(HINT_MUSICIAN_NAME_CHANGED), "HINT_MUSICIAN_NAME_CHANGED");
    // 37 is the first number past the known range and gives an empty text, not null.
    EXPECT_STREQ(hint_name(37), "");
    EXPECT_TRUE(is_known_hint(0));
    EXPECT_TRUE(is_known_hint(36));
    EXPECT_FALSE(is_known_hint(37));
    EXPECT_FALSE(is_known_hint(-1));
}
