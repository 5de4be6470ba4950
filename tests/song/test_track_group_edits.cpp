// A tracks view edit given to the port/channel group of the edited track.
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "core/song/track_group_edits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One message as the engine tap received it, held as ints so that expected lists can be written
// with plain numbers.
struct Sent {
    int port, status, data1, data2;
    friend bool operator==(const Sent&, const Sent&) = default;
};
// At namespace scope because the tap's lambda captures nothing; SetUp empties it for each test.
std::vector<Sent> g_sent;

struct GroupSong : ::testing::Test {
    CSong song;
    // Taken when the fixture is constructed, before SetUp replaces the handler. The tap is global,
    // so TearDown has to put it back or later tests would still record here.
    SONG_ENGINE_TAP saved = g_song_engine_tap;
    void SetUp() override {
        g_sent.clear();
        g_song_engine_tap.midi_msg = [](uint8_t port, const EVENT32& ev) {
            g_sent.push_back({port, ev.status, ev.data1, ev.data2});
        };
    }
    void TearDown() override { g_song_engine_tap = saved; }
    // Makes row i a MIDI track on the given output. The reference points into the song's own list,
    // so edits through it are edits of the song.
    CSongTrack& track(int i, int port, int channel) {
        CSongTrack& t = *song.m_tracks.get_at(i);
        t.m_kind = TRACK_KIND_MIDI;
        t.m_port = uint8_t(port);
        t.m_channel = uint8_t(channel);
        return t;
    }
};

}  // namespace

TEST_F(GroupSong, TheGroupIsThePortAndChannelOrTheTrackAlone) {
    CSongTrack& a = track(0, 1, 3);
    CSongTrack& b = track(5, 1, 3);
    track(6, 1, 4);
    track(7, 2, 3);
    EXPECT_EQ(port_channel_group(song.m_tracks, a), (std::vector<CSongTrack*>{&a, &b}));
    // Two tracks share port 1 and have no channel, but that does not make a group: the edited
    // track comes back alone.
    CSongTrack& none = track(8, 1, TRACK_NO_CHANNEL);
    track(9, 1, TRACK_NO_CHANNEL);
    EXPECT_EQ(port_channel_group(song.m_tracks, none), (std::vector<CSongTrack*>{&none}));
}

TEST_F(GroupSong, MixValuesReachTheGroupAndTheOutputOnce) {
    CSongTrack& a = track(0, 1, 3);
    CSongTrack& b = track(1, 1, 3);
    CSongTrack& blank = *song.m_tracks.get_at(20);
    a.m_pan = 30;
    apply_mix_to_port_channel(song, a, MixField::pan, true);
    EXPECT_EQ(b.m_pan, 30);
    // Two tracks take the value but one message goes out: 0xB3 is a controller change on channel
    // 3, and controller 10 is pan.
    EXPECT_EQ(g_sent, (std::vector<Sent>{{1, 0xB3, 10, 30}}));
    g_sent.clear();
    a.m_level = 90;
    apply_mix_to_port_channel(song, a, MixField::level, false);   // the fader's end: no send
    EXPECT_EQ(b.m_level, 90);
    EXPECT_TRUE(g_sent.empty());
    // A blank track turns MIDI by a mix edit.
    blank.m_reverb = 10;
    apply_mix_to_port_channel(song, blank, MixField::reverb, true);
    EXPECT_EQ(blank.m_kind, TRACK_KIND_MIDI);
}

TEST_F(GroupSong, BankAndPatchGoToTheGroup) {
    CSongTrack& a = track(0, 2, 4);
    CSongTrack& b = track(1, 2, 4);
    CSongTrack& other = track(2, 2, 5);
    a.m_bank = 133;
    a.m_patch = 7;
    const std::vector<CSongTrack*> group = apply_patch_to_port_channel(song, a, 0, true);
    EXPECT_EQ(group.size(), 2u);
    EXPECT_EQ(b.m_bank, 133);
    EXPECT_EQ(b.m_patch, 7);
    EXPECT_EQ(other.m_patch, TRACK_NOT_SET);
    bool program = false;
    // 0xC4 is a program change on channel 4. The loop looks for this one message and accepts
    // others around it, such as those for the bank.
    for (const Sent& s : g_sent) program |= s.port == 2 && s.status == 0xC4 && s.data1 == 7;
    EXPECT_TRUE(program);
}
