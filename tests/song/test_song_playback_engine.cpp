// A song built in memory plays and records through the real engine over the loopback ports.
#include "test_song_playback_fixture.h"

#include "common/test_support.h"

namespace playtest {
namespace {

using Note = std::tuple<int, uint8_t, uint8_t>;

// Builds songs in memory, plays or records them through the engine, and checks what reaches the
// loopback ports, the track lists and the posted window messages. A test fills tracks, calls
// start(), and then advances a fake clock with run_for or run_until, which tick the engine 2 ms at
// a time and collect the output into heard; notes() reduces that to sounding note-ons. At 120 bpm
// the engine covers 240 clocks a second, so 500 ms is 120 clocks and a 4/4 measure of 480 clocks
// takes 2 seconds. Recording tests also inject packed messages, status in the lowest byte, and
// wait in real time for them to arrive.
uint32_t msg3(uint8_t s, uint8_t d1, uint8_t d2) { return uint32_t(s) | uint32_t(d1) << 8 | uint32_t(d2) << 16; }

TEST_F(SongEngineTest, EventsArriveInOrderOnTheTracksPortsAndChannels) {
    add_track(0, 0, 0, {{0, 60}, {240, 62}, {480, 64}});
    // Stored on channel 1, played on the track's channel 6 of port 2.
    CSongTrack& moved = add_track(1, 1, 0, {{120, 40}, {360, 41}});
    // The channel is zero-based: 5 turns the stored status 0x91 into 0x95 on output.
    moved.m_channel = 5;
    // A track that keeps its events' channels.
    CSongTrack& multi = *song.m_tracks.get_at(2);
    multi.m_kind = TRACK_KIND_MIDI;
    multi.m_port = 0;
    multi.m_channel = TRACK_NO_CHANNEL;
    multi.m_event_list.append_event(0, 0xB3, 7, 100, 0);
    multi.m_event_list.append_event(300, 0x92, 50, 90, 30);
    multi.m_event_list.append_event(420, 0x99, 36, 90, 30);

    start();
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_PLAYING);
    // The limit counts fake milliseconds. The last note ends at clock 540, which is 2250 ms, so
    // 8000 is reached only when the stop message fails to come.
    ASSERT_TRUE(run_until([] { return posted(WM_SEQ_STOP_PLAYBACK) > 0; }, 8000));
    EXPECT_EQ(notes(), (std::vector<Note>{{0, 0x90, 60},
                                          {1, 0x95, 40},
                                          {0, 0x90, 62},
                                          {0, 0x92, 50},
                                          {1, 0x95, 41},
                                          {0, 0x99, 36},
                                          {0, 0x90, 64}}));
    // Each note at its clock: the engine's position when it was heard.
    for (const Heard& h : heard)
        if ((h.status & 0xF0) == 0x90 && h.data2 && h.data1 == 64) {
            // The position is read after the tick that sent the note, so it may already be a
            // little past 480.
            EXPECT_GE(h.position, 480u);
        }
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_STOPPED);
}

TEST_F(SongEngineTest, PlaybackStartsAtTheSongPosition) {
    add_track(0, 0, 0, {{0, 60}, {480, 62}, {960, 64}});
    // A note exactly on the start position still belongs to the playback: 62 at 480 sounds, and
    // only 60 at 0 is skipped.
    song.set_current_clocks(480);
    start();
    ASSERT_TRUE(run_until([] { return posted(WM_SEQ_STOP_PLAYBACK) > 0; }, 8000));
    EXPECT_EQ(notes(), (std::vector<Note>{{0, 0x90, 62}, {0, 0x90, 64}}));
}

TEST_F(SongEngineTest, TheLoopRepeatsUntilLoopingIsSwitchedOff) {
    add_track(0, 0, 0, {{0, 60}, {240, 61}, {480, 62}, {960, 63}});
    song.m_looping_disabled = 0;
    // The end is the last clock inside the loop, so 479 closes the first measure and the note at
    // 480 stays out.
    song.set_loop_range(0, 479, false, false);
    start();
    run_for(5000);   // 1200 clocks at 120 bpm: three passes of the first measure
    const std::vector<Note> looped = notes();
    // Passes begin at 0, 480 and 960 played clocks, all before 1200.
    EXPECT_GE(std::count(looped.begin(), looped.end(), Note{0, 0x90, 60}), 3);
    EXPECT_EQ(std::count(looped.begin(), looped.end(), Note{0, 0x90, 62}), 0);

    // The argument true sends the new loop state on to the engine, and the hand-over needs the
    // engine's timer to be running.
    with_timer([&] { song.toggle_looping(true); });
    heard.clear();
    ASSERT_TRUE(run_until([] { return posted(WM_SEQ_STOP_PLAYBACK) > 0; }, 8000));
    const std::vector<Note> rest = notes();
    ASSERT_GE(rest.size(), 2u);
    // The switch falls near clock 240 of the loop, where note 61 may or may not have sounded yet,
    // so only the last two notes are compared.
    EXPECT_EQ(rest[rest.size() - 2], (Note{0, 0x90, 62}));
    EXPECT_EQ(rest.back(), (Note{0, 0x90, 63}));
}

TEST_F(SongEngineTest, ALoopChangedWhilePlayingTakesEffectWhenSent) {
    add_track(0, 0, 0, {{0, 60}, {480, 62}, {960, 64}, {1440, 65}});
    song.m_looping_disabled = 0;
    song.set_loop_range(0, 479, false, false);
    start();
    run_for(1000);
    // Sent at about clock 240, half way through the old loop.
    with_timer([&] { song.set_loop_range(960, 1439, true, false); });
    heard.clear();
    run_for(6000);   // from the end of the first measure into the new loop
    const std::vector<Note> after = notes();
    // Even playing straight on from 240, the engine needs 720 of the 1440 clocks to reach 960. The
    // other 720 hold a full pass and a second start, hence at least two.
    EXPECT_GE(std::count(after.begin(), after.end(), Note{0, 0x90, 64}), 2);
    EXPECT_EQ(std::count(after.begin(), after.end(), Note{0, 0x90, 65}), 0);
}

TEST_F(SongEngineTest, RecordingPutsThePlayedNotesIntoTheRecordTrack) {
    ASSERT_NE(song_engine_alloc_recording_buffer(1000), nullptr);
    seq32_set_midi_thru_data(0, 0, 16, 0, 0, 0, 0);
    add_track(0, 0, 0, {{0, 60}, {960, 62}});
    // The fixture's hook reports this index as the current track, and recording picks its target
    // from there.
    current_track = 1;
    // Without a lead-in the count starts at the song position, so elapsed time converts directly
    // into the clocks of the recorded events.
    song.m_recording_lead_in = 0;
    start(true);
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_RECORDING);
    EXPECT_EQ(song.m_record_track, 1);
    auto recorded = [] {
        uint32_t n = 0;
        song_engine_recording_buffer(n);
        return n;
    };
    run_for(500);   // 120 clocks in
    plat::loopback_inject(INPUT_PORT, msg3(0x90, 67, 90));
    // The input thread delivers in real time while the fake clock stands still. Waiting here
    // before advancing it keeps the note at clock 120.
    ASSERT_TRUE(wait_real([&] { return recorded() == 1; }));
    run_for(500);
    plat::loopback_inject(INPUT_PORT, msg3(0x80, 67, 0));
    plat::loopback_inject(INPUT_PORT, msg3(0x90, 69, 80));   // still held when the pass ends
    ASSERT_TRUE(wait_real([&] { return recorded() == 3; }));
    run_for(500);
    // Read while the engine still runs, because this position becomes the end of the pass. The
    // quiet form only stores it; the normal setter would stop playback itself.
    song.set_current_clocks_quiet(seq32_get_current_play_clocks());
    song.stop_sequencer();
    EXPECT_EQ(posted(WM_SEQ_STOP_RECORDING), 1u);

    const uint32_t end = song.m_current_clocks;
    ASSERT_TRUE(song.take_recording());
    const CSongTrack& t = *song.m_tracks.get_at(1);
    EXPECT_EQ(t.m_kind, TRACK_KIND_MIDI);
    EXPECT_EQ(t.m_name, "Recorded Track");
    ASSERT_EQ(t.m_event_list.count(), 3u);   // two notes and the End Of Track
    const EVENT32& first = t.m_event_list[0];
    const EVENT32& second = t.m_event_list[1];
    EXPECT_EQ(first.status, 0x90);
    EXPECT_EQ(first.data1, 67);
    EXPECT_NEAR(double(first.clocks), 120.0, 2.0);
    EXPECT_NEAR(double(first.dur), 120.0, 2.0);
    EXPECT_EQ(second.data1, 69);
    // Note 69 starts near 240 and gets no note-off, so its length is made up to the end near 360.
    EXPECT_EQ(second.clocks + uint32_t(second.dur), end);   // cut where the pass ended
}

TEST_F(SongEngineTest, PunchRangeKeepsOnlyWhatWasPlayedInsideIt) {
    g_settings_values.recording_use_auto_punch_mode = 0;
    ASSERT_NE(song_engine_alloc_recording_buffer(1000), nullptr);
    seq32_set_midi_thru_data(0, 0, 16, 0, 0, 0, 0);
    add_track(0, 0, 0, {{0, 60}, {1920, 62}});
    CSongTrack& target = add_track(1, 0, 1, {{0, 40}, {600, 41}, {1200, 42}});
    // The last argument keeps the loop from following the punch range.
    song.set_punch_range(480, 959, true);
    current_track = 1;
    song.m_recording_lead_in = 0;
    start(true);
    auto recorded = [] {
        uint32_t n = 0;
        song_engine_recording_buffer(n);
        return n;
    };
    uint32_t expected = 0;
    for (uint32_t ms : {250u, 1000u, 1250u, 1000u}) {   // clocks 60 (before), 300, 600 (in) and 840 (in)
        run_for(ms);
        // The count grows by two a round, so the pitches are 70, 71, 72 and 73, and a pitch tells
        // which round a surviving note came from.
        plat::loopback_inject(INPUT_PORT, msg3(0x91, uint8_t(70 + expected / 2), 100));
        plat::loopback_inject(INPUT_PORT, msg3(0x81, uint8_t(70 + expected / 2), 0));
        expected += 2;
        // All four notes reach the buffer, also those outside the range; the selection shows only
        // after take_recording.
        ASSERT_TRUE(wait_real([&] { return recorded() == expected; }));
    }
    // Moves on to clock 1080, past the punch-out at 959, before the pass is stopped.
    run_for(1000);
    song.set_current_clocks_quiet(seq32_get_current_play_clocks());
    song.stop_sequencer();
    ASSERT_TRUE(song.take_recording());

    std::vector<std::pair<uint32_t, uint8_t>> got;
    for (uint32_t i = 0; i < target.m_event_list.count(); ++i)
        if (target.m_event_list[i].status != EV_END_OF_TRACK)
            got.emplace_back(target.m_event_list[i].clocks, target.m_event_list[i].data1);
    // The track's own note at 600 is replaced; recorded notes at 60 and 300 lie outside.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], (std::pair<uint32_t, uint8_t>{0, 40}));
    EXPECT_EQ(got[1].second, 72);
    EXPECT_EQ(got[2].second, 73);
    EXPECT_EQ(got[3], (std::pair<uint32_t, uint8_t>{1200, 42}));
    EXPECT_GE(got[1].first, 480u);
    EXPECT_LE(got[2].first, 959u);
}

TEST_F(SongEngineTest, StartingASecondSongStopsTheFirstAndTakesTheNotifications) {
    add_track(0, 0, 0, {{0, 60}, {960, 62}});
    start();
    run_for(200);
    CSong other;
    int other_document_token = 0, other_view_token = 0;
    // Only the address matters: the fixture's hook compares it to choose which view gets the
    // messages.
    other_document = reinterpret_cast<CVorbelDoc*>(&other_document_token);
    other_view = plat::register_window(&other_view_token);
    other.m_document = other_document;
    CSongTrack& t = *other.m_tracks.get_at(0);
    t.m_kind = TRACK_KIND_MIDI;
    t.m_channel = 1;
    t.m_event_list.append_event(0, 0x91, 70, 100, 60);

    EXPECT_NE(song.get_play_state(), 0);
    // The fixture's start() plays its own song, so the timer is handled here by hand.
    start_timer();
    other.play(false);
    stop_timer();
    EXPECT_EQ(song.get_play_state(), 0);
    EXPECT_EQ(other.get_play_state(), ISR_STATE_PLAYING);
    // The first song's stop went to the view registered last.
    EXPECT_EQ(posted(WM_SEQ_STOP_PLAYBACK, other_view), 1u);
    EXPECT_EQ(posted(WM_SEQ_STOP_PLAYBACK), 0u);
    heard.clear();
    // One stop message for this view is already counted from the first song, so the end of the
    // second song is the next one.
    ASSERT_TRUE(run_until([] { return posted(WM_SEQ_STOP_PLAYBACK, other_view) > 1; }, 8000));
    EXPECT_EQ(notes(), (std::vector<Note>{{0, 0x91, 70}}));
    // The pointer refers to a local int, so it is detached before the song is destroyed, as the
    // fixture does with its own.
    other.m_document = nullptr;
    plat::unregister_window(other_view);
}

TEST_F(SongEngineTest, TheContextAtThePositionIsSentBeforePlayback) {
    CSongTrack& single = add_track(0, 1, 2, {{600, 60}});
    single.m_event_list.insert_event_values(false, 0, 0xB2, 10, 20, 0);
    // Both controllers lie before the start at 480. They are inserted, not appended, because the
    // note at 600 is already in the list.
    single.m_event_list.insert_event_values(false, 100, 0xB2, 64, 127, 0);
    CSongTrack& multi = *song.m_tracks.get_at(1);
    multi.m_kind = TRACK_KIND_MIDI;
    multi.m_channel = TRACK_NO_CHANNEL;
    multi.m_event_list.append_event(0, 0xB3, 7, 100, 0);
    multi.m_event_list.append_event(700, 0x93, 50, 90, 30);
    song.set_current_clocks(480);
    start();
    // Nothing before 480 is played; the chased controllers go out before the first note.
    auto index_of = [&](int port, uint8_t status, uint8_t d1, uint8_t d2) {
        for (size_t i = 0; i < heard.size(); ++i)
            if (heard[i].port == port && heard[i].status == status && heard[i].data1 == d1 && heard[i].data2 == d2)
                return int(i);
        // A negative index marks a message that was not heard, which the check for at least 0
        // reports.
        return -1;
    };
    // Messages sent during start() are picked up by the collect of the first tick, so heard holds
    // them too.
    ASSERT_TRUE(run_until([] { return posted(WM_SEQ_STOP_PLAYBACK) > 0; }, 8000));
    const int first_note = index_of(1, 0x92, 60, 100);
    ASSERT_GE(first_note, 0);
    for (const auto& [port, status, d1, d2] : {std::tuple<int, uint8_t, uint8_t, uint8_t>{0, 0xB3, 7, 100},
                                               {1, 0xB2, 10, 20},
                                               {1, 0xB2, 64, 127}}) {
        SCOPED_TRACE(int(d1));
        const int at = index_of(port, status, d1, d2);
        EXPECT_GE(at, 0);
        EXPECT_LT(at, first_note);
    }
    EXPECT_EQ(notes(), (std::vector<Note>{{1, 0x92, 60}, {0, 0x93, 50}}));
}

TEST_F(SongEngineTest, WithoutOpenOutputsNothingStarts) {
    seq32_close_midi_output_ports();
    add_track(0, 0, 0, {{0, 60}});
    test::BoxRecorder boxes;
    start();
    // Asserted, not just expected, because the next check reads the first box.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "There are no MIDI output ports open. Select MIDI Devices from the Settings menu to select your MIDI "
              "input and output devices.");
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_STOPPED);
}

}  // namespace
}  // namespace playtest
