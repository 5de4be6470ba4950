// Changing a track's type and giving it a style patch's sound: what leaves the band
// styles with a style track, which channel a patch gets, and which values the boxes keep.
#include "core/grid/track_type_change.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks how change_track_type turns a track into a MIDI or style track and copies a patch's sound
// into it. make_patch gives each sound value a number of its own, so a test can tell which one
// reached the track; channels is a table of flags in which 1 marks an allowed channel, and fixed
// sets is_drum. The bool after the track picks style when true and MIDI when false, and
// TRACK_TYPE_OPTIONS decides which patch values are taken over.
STYLE_PATCH make_patch(const char* suggested, uint8_t port, const std::vector<int>& channels, bool fixed) {
    STYLE_PATCH p = make_default_style_patch("Bass Patch");
    std::strcpy(p.suggested_track_name, suggested);
    p.is_drum = fixed ? 1 : 0;
    p.port = port;
    std::memset(p.channels, 0, sizeof p.channels);
    for (int c : channels) p.channels[c] = 1;
    p.bank = 5;
    p.program = 33;
    p.level = 90;
    p.velocity = -7;
    p.pan = 20;
    p.reverb = 30;
    p.chorus = 40;
    return p;
}

class TrackTypeChange : public ::testing::Test {
protected:
    CSongTrack& track(int i) { return *song.m_tracks.get_at(i); }
    CSong song;
};

TEST_F(TrackTypeChange, StyleTrackTurnedMidiLeavesEveryBandStyleAndItsLinks) {
    ASSERT_EQ(song.add_band_styles(2), 0);
    CSongTrack& t = track(0);
    CSongTrack& voice = track(1);
    t.m_kind = voice.m_kind = TRACK_KIND_STYLE;
    t.m_style_patch_name = "Finger Bass";
    // The link is held by track id, so voice has to be found through the song when t leaves the
    // style type; it is never passed in, yet it must turn MIDI too.
    t.m_linked_track_ids[0] = voice.m_id;
    t.m_compose_mode = 3;
    for (BAND_STYLE& bs : song.m_isr_song->band_styles) {
        ASSERT_EQ(song.add_musicians(&bs, 1, 0, -1), 0);
        // Both band styles get a musician that points at the track, so the check afterwards fails
        // if one of them is passed over.
        bs.musicians[0].track_id = t.m_id;
    }
    const STYLE_PATCH patch = make_patch("Bass", 0, {0}, false);

    change_track_type(song, t, false, patch, TRACK_TYPE_OPTIONS{});

    for (BAND_STYLE& bs : song.m_isr_song->band_styles) EXPECT_EQ(+bs.musicians[0].track_id, 0u);
    EXPECT_EQ(t.m_kind, TRACK_KIND_MIDI);
    EXPECT_TRUE(t.m_style_patch_name.empty());
    EXPECT_EQ(t.m_linked_track_ids[0], 0u);
    EXPECT_EQ(t.m_compose_mode, 0);
    EXPECT_EQ(voice.m_kind, TRACK_KIND_MIDI);
    EXPECT_EQ(t.m_patch, 33);   // the patch's values apply also to a MIDI track
}

TEST_F(TrackTypeChange, StyleTypeTakesThePatchNameAndTheTickedValues) {
    CSongTrack& t = track(0);
    t.m_kind = TRACK_KIND_MIDI;
    t.m_name = "Mine";
    t.m_level = 100;
    t.m_pan = 64;
    // Ticks decide field by field: level goes from 100 to the patch's 90, while pan keeps 64
    // instead of taking the patch's 20.
    TRACK_TYPE_OPTIONS only_name_and_level{false, true, false, false, false, false, true, true};
    change_track_type(song, t, true, make_patch("Bass", 2, {0}, false), only_name_and_level);
    EXPECT_EQ(t.m_kind, TRACK_KIND_STYLE);
    EXPECT_EQ(t.m_style_patch_name, "Bass Patch");
    EXPECT_EQ(t.m_name, "Bass");
    EXPECT_EQ(t.m_level, 90);
    EXPECT_EQ(t.m_pan, 64);
    EXPECT_EQ(t.m_port, 0);
    EXPECT_EQ(t.m_channel, TRACK_NO_CHANNEL);

    TRACK_TYPE_OPTIONS none{false, false, false, false, false, false, false, true};
    CSongTrack& u = track(1);
    u.m_name = "Kept";
    u.m_velocity_offset = 3;
    change_track_type(song, u, true, make_patch("Bass", 2, {0}, false), none);
    EXPECT_EQ(u.m_name, "Kept");
    EXPECT_EQ(u.m_velocity_offset, 3);
    EXPECT_EQ(u.m_reverb, TRACK_NOT_SET);
    EXPECT_EQ(u.m_chorus, TRACK_NOT_SET);
    EXPECT_EQ(u.m_kind, TRACK_KIND_STYLE);
}

TEST(TrackNameFromSuggestion, LeadingVGoesOnlyWithTheSetting) {
    EXPECT_EQ(track_name_from_suggestion("(V) Acoustic Bass", true), "Acoustic Bass");
    EXPECT_EQ(track_name_from_suggestion("(V) Acoustic Bass", false), "(V) Acoustic Bass");
    // What remains after the prefix is trimmed at both ends, so a missing blank after (V) and a
    // trailing one both give Bass.
    EXPECT_EQ(track_name_from_suggestion("(V)Bass ", true), "Bass");
    EXPECT_EQ(track_name_from_suggestion("(V)", true), "");
    EXPECT_EQ(track_name_from_suggestion("Bass (V)", true), "Bass (V)");
}

TEST_F(TrackTypeChange, ChannelFromTheFixedFlagOrAFreeOneOnThePatchPort) {
    struct Case {
        const char* what;
        std::vector<int> allowed;
        bool fixed;
        int busy_on_port_3;   // a channel another track holds on port 3, -1 none
        int expected;
    };
    const Case cases[] = {
        {"fixed: lowest allowed", {9, 10}, true, 9, 9},
        {"free: first allowed not taken on the patch port", {4, 5}, false, 4, 5},
        {"free: all allowed taken", {4}, false, 4, TRACK_NO_CHANNEL},
        {"no allowed channels", {}, false, -1, TRACK_NO_CHANNEL},
        {"fixed without allowed channels", {}, true, -1, TRACK_NO_CHANNEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A song for each case keeps a channel set in one case from counting as taken in the next.
        CSong s;
        CSongTrack& other = *s.m_tracks.get_at(1);
        other.m_kind = TRACK_KIND_MIDI;
        other.m_port = 3;
        other.m_channel = c.busy_on_port_3 < 0 ? TRACK_NO_CHANNEL : uint8_t(c.busy_on_port_3);
        // The track's own channel on its old port does not count.
        CSongTrack& t = *s.m_tracks.get_at(0);
        t.m_kind = TRACK_KIND_MIDI;
        t.m_port = 0;
        // With 4 and 5 allowed and 4 taken on port 3, the answer is 5 although the track already
        // holds it on port 0. Where no channel is found, the old 5 is cleared rather than kept.
        t.m_channel = 5;
        // A fixed patch gets channel 9 even though the other track holds it on the same port; the
        // search for a free channel applies to patches that are not fixed.
        change_track_type(s, t, false, make_patch("Bass", 3, c.allowed, c.fixed), TRACK_TYPE_OPTIONS{});
        EXPECT_EQ(t.m_channel, c.expected);
        EXPECT_EQ(t.m_port, 3);
        EXPECT_EQ(t.m_bank, 5);
        EXPECT_EQ(t.m_patch, 33);
    }
}

}  // namespace
