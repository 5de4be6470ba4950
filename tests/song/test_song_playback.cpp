// Play, record and the download, seen through the engine tap: the order of the calls,
// the blocks handed over, the refusals, the live track changes and the recording taken
// into the record track.
#include "song_fixture.h"

#include "common/test_support.h"
#include "core/midi/sequencer_binding.h"
#include "core/model/channel_context.h"
#include "core/song/song_undo_hook.h"

#include <map>
#include <string>

namespace test {
namespace {

struct TapLog {
    std::vector<std::string> calls;
    std::map<int, TRACK_CONTEXT> current, initial, loop;
    PLAYBACK_TRANSPORT transport{};
    METRONOME_SETTINGS metronome{};
    SYNC_SETTINGS sync{};
    std::vector<std::pair<int, int>> track_settings;   // (setting, track) with the value after
    std::vector<int> track_setting_values;
    int outputs = 2;
    // Compared with a track index, which arrives as uint8_t and so can't be negative: -1 lets
    // every allocation succeed.
    int fail_alloc_at = -1;
    int fail_list = -1;
    bool refuse_init = false;
    std::vector<RECORDING_BUFFER> recording;
    // Kept apart from the size of recording, so that a test can make the engine report more or
    // fewer records than the buffer holds.
    uint32_t recording_count = 0;
};
TapLog g_tap;

// Builds one log entry, so s("vars", 0) gives "vars:0"; callbacks with more arguments append
// further fields after a colon.
std::string s(const char* name, long a) { return std::string(name) + ":" + std::to_string(a); }

// Two different handles, so the number in a "notify" entry tells which window was registered: 41
// for the tracks view, 42 for the transport bar.
constexpr plat::WindowHandle VIEW = 41;
constexpr plat::WindowHandle BAR = 42;

struct UndoCall {
    int type;
    std::string name;
};
// Global for the same reason as g_tap: the undo hook is a plain function pointer, so the lambda
// put there can't capture the fixture.
std::vector<UndoCall> g_undo_calls;

class PlaybackTest : public SongFixture {
protected:
    // The base fixture goes first and the callbacks are set on top of it. Logs and playback hooks
    // start fresh here, so a test only has to state what differs from a plain successful start
    // with two open outputs.
    void SetUp() override {
        SongFixture::SetUp();
        g_tap = TapLog{};
        g_undo_calls.clear();
        g_song_playback_hooks = SONG_PLAYBACK_HOOKS{};
        g_song_playback_hooks.transport_bar_window = [] { return BAR; };
        auto& t = g_song_engine_tap;
        t.track_vars = [](uint8_t track, const TRACK_VARS& v) {
            g_engine_log.track_vars.push_back(v);
            g_tap.calls.push_back(s("vars", track));
        };
        t.track_audibility = [](const uint8_t* a) {
            g_engine_log.audibility.emplace_back(a, a + SONG_TRACK_COUNT);
            g_tap.calls.push_back("audibility");
        };
        t.open_output_count = [] { return g_tap.outputs; };
        t.init_track_vars = [] { g_tap.calls.push_back("init_track_vars"); };
        // The count is the whole event list with its end-of-track event: two notes are logged as
        // 3. Returning false for the chosen track stands for a failed allocation.
        t.alloc_track_ptr = [](uint8_t track, const EVENT32*, uint32_t count) {
            g_tap.calls.push_back(s("alloc", track) + ":" + std::to_string(count));
            return track != g_tap.fail_alloc_at;
        };
        // The selector doubles as an index into names, so the names must stay in the order of the
        // context constants. The record is copied, which lets tests look into it after the call
        // has returned.
        t.track_context = [](int which, uint8_t track, const TRACK_CONTEXT& c) {
            static const char* names[] = {"current", "initial", "loop"};
            g_tap.calls.push_back(s(names[which], track));
            (which == SONG_CONTEXT_CURRENT ? g_tap.current : which == SONG_CONTEXT_INITIAL ? g_tap.initial : g_tap.loop)[track] = c;
        };
        // Like the contexts, names follows the numeric order of the list constants. The call is
        // logged before the failure is returned, so a refused list still shows up in calls.
        t.set_list = [](int which, const void*, uint32_t count) {
            static const char* names[] = {"tempo", "tempo_times", "key_sigs", "time_sigs"};
            g_tap.calls.push_back(std::string(names[which]) + ":" + std::to_string(count));
            return which != g_tap.fail_list;
        };
        // The three settings are kept even when the call is about to be refused.
        t.init_playback = [](const PLAYBACK_TRANSPORT& tr, const METRONOME_SETTINGS& m, const SYNC_SETTINGS& sy) {
            g_tap.calls.push_back("init_playback");
            g_tap.transport = tr;
            g_tap.metronome = m;
            g_tap.sync = sy;
            return !g_tap.refuse_init;
        };
        // The song is expected to show this text unchanged in its box when init_playback refuses.
        t.isr_error_str = [] { return "No tempo events were found."; };
        t.start_playback = [](uint8_t record) { g_tap.calls.push_back(s("start", record)); };
        t.set_looping = [](uint32_t from, uint32_t to, uint8_t off) {
            g_tap.calls.push_back(s("looping", from) + ":" + std::to_string(to) + ":" + std::to_string(off));
        };
        t.smpte_dialog_handle = [](plat::WindowHandle wnd) { g_tap.calls.push_back(s("smpte_dialog", wnd)); };
        t.notification = [](int which, plat::WindowHandle wnd, uint16_t msg, uint32_t interval) {
            g_tap.calls.push_back(s("notify", which) + ":" + std::to_string(wnd) + ":" + std::to_string(msg) + ":" +
                                  std::to_string(interval));
        };
        // The two vectors run in parallel: entry i of track_setting_values is the value sent with
        // entry i of track_settings.
        t.playback_track_setting = [](int which, uint8_t track, int value) {
            g_tap.track_settings.emplace_back(which, track);
            g_tap.track_setting_values.push_back(value);
        };
        // An empty recording gives a null pointer, while a non-empty one gives a real buffer
        // whatever the count says. take_recording has to cope with both ways of having nothing.
        t.recording_buffer = [](uint32_t* count) -> const RECORDING_BUFFER* {
            *count = g_tap.recording_count;
            return g_tap.recording.empty() ? nullptr : g_tap.recording.data();
        };

        g_song_document_hooks.tracks_view_window = [](CVorbelDoc*) { return VIEW; };
        // Fixes the current track at index 1. That is why a started song reports record track 1
        // unless a test sets m_record_track itself and goes straight to take_recording.
        g_song_document_hooks.current_track_index = [](CVorbelDoc*) { return 1; };
        // Saved before it is replaced, since TearDown puts it back; otherwise later tests would go
        // on writing to g_undo_calls.
        m_previous_undo = g_song_add_undo_item;
        g_song_add_undo_item = [](CUndoManager*, CSong*, int type, const char* name) {
            g_undo_calls.push_back({type, name});
        };
        // No document exists. The address of m_token only makes the pointer non-null, and the two
        // document hooks above ignore their argument, so it must not be dereferenced.
        song.m_document = reinterpret_cast<CVorbelDoc*>(&m_token);
    }
    // The song is a member and is destroyed after this runs, so the made-up document and undo
    // pointers are cleared first. Resetting the playback hooks also drops lambdas that hold
    // references to a finished test's locals.
    void TearDown() override {
        song.m_document = nullptr;
        song.m_undo_manager = nullptr;
        g_song_add_undo_item = m_previous_undo;
        g_song_playback_hooks = SONG_PLAYBACK_HOOKS{};
        SongFixture::TearDown();
    }

    // Sets up track i with notes 120 clocks apart, each 60 long, as the punch tests show. A
    // channel above 15 marks a track without a single channel; its notes are then written on
    // channel 0, because a status byte has room for 0 to 15 only.
    CSongTrack& track(int i, uint8_t port, uint8_t channel, std::vector<uint8_t> notes = {60}) {
        CSongTrack& t = *song.m_tracks.get_at(i);
        t.m_port = port;
        t.m_channel = channel;
        fill_notes(t, channel > 15 ? 0 : channel, notes);
        return t;
    }
    // Matches by prefix, so "start" finds both "start:0" and "start:1", and "tempo" also finds
    // "tempo_times". Add the colon and number where one exact call is meant.
    bool called(const std::string& name) const {
        for (const std::string& c : g_tap.calls)
            if (c.rfind(name, 0) == 0) return true;
        return false;
    }
    // Appends records in the order given and sets the reported count to match. A test that wants a
    // wrong count must change recording_count afterwards.
    void record_input(std::vector<std::tuple<uint32_t, uint8_t, uint8_t, uint8_t>> records) {
        for (const auto& [clocks, status, d1, d2] : records) {
            RECORDING_BUFFER r{};
            r.clocks = clocks;
            r.status = status;
            r.data1 = d1;
            r.data2 = d2;
            // Events that aren't notes keep this length: the controller at clock 160 in the auto
            // punch test comes back with duration 1.
            r.duration = 1;
            g_tap.recording.push_back(r);
        }
        g_tap.recording_count = static_cast<uint32_t>(g_tap.recording.size());
    }
    // Lists every event but the end of track as (clock, first data byte, duration), so controllers
    // appear among the notes.
    std::vector<std::tuple<uint32_t, uint8_t, uint16_t>> notes_of(int i) {
        std::vector<std::tuple<uint32_t, uint8_t, uint16_t>> out;
        const CEventList& list = song.m_tracks.get_at(i)->m_event_list;
        for (uint32_t e = 0; e < list.count(); ++e)
            if (list[e].status != EV_END_OF_TRACK) {
                const uint16_t dur = list[e].dur;   // packed: copied, never bound by reference
                out.emplace_back(list[e].clocks, list[e].data1, dur);
            }
        return out;
    }

    CSong song;
    int m_token = 0;
    void (*m_previous_undo)(CUndoManager*, CSong*, int, const char*) = nullptr;
};

// Compares the complete call list, so an added, dropped or moved call fails the test. Windows are
// registered before the download, each track's variables and events precede its contexts, the four
// lists follow the tracks, and the loop contexts wait until init_playback has succeeded.
TEST_F(PlaybackTest, PlayRegistersTheViewAndDownloadsTheSongInOrder) {
    track(0, 0, 0, {60, 62});
    CSongTrack& multi = *song.m_tracks.get_at(1);
    multi.m_channel = TRACK_NO_CHANNEL;
    fill_notes(multi, 3, {50});
    song.m_current_clocks = 240;
    // Both ports lie beyond the two open outputs and are expected to come out as 1, the last valid
    // index.
    g_settings_values.metronome_port = 5;
    g_settings_values.midi_clock_port = 9;
    g_settings_values.enable_midi_clock = 1;

    song.play(false);
    const std::vector<std::string> expected = {
        "notify:0:41:3318:30", "notify:1:41:3327:0", "notify:2:41:3328:0", "notify:3:41:3330:0",
        "notify:4:41:3331:0", "notify:5:41:3332:0", "notify:6:41:3335:0", "notify:7:41:3336:0",
        "notify:8:42:3333:0", "notify:9:0:0:0", "smpte_dialog:0", "init_track_vars",
        "vars:0", "alloc:0:3", "current:0", "initial:0",
        "vars:1", "alloc:1:2", "current:1", "initial:1",
        "tempo:2", "tempo_times:2", "key_sigs:2", "time_sigs:2",
        "init_playback", "audibility", "loop:0", "loop:1", "looping:0:3839:1", "start:0"};
    EXPECT_EQ(g_tap.calls, expected);

    const PLAYBACK_TRANSPORT& tr = g_tap.transport;
    EXPECT_EQ(tr.start_clocks, 240u);
    // The last note starts at 120 and ends at 180, inside the first 480-clock measure, which ends
    // at 480; the blank measure makes 960.
    EXPECT_EQ(tr.stop_clocks, 480u + 480u);   // end of the last event's measure, plus one blank measure
    EXPECT_EQ(tr.record, 0);
    EXPECT_EQ(tr.record_track, 1);
    EXPECT_EQ(tr.send_midi_clock, 1);
    EXPECT_EQ(tr.midi_clock_port, 1);   // limited to the open outputs
    // Plain playback sets the record track too, from the current track index.
    EXPECT_EQ(song.m_record_track, 1);
    const METRONOME_SETTINGS& m = g_tap.metronome;
    EXPECT_EQ(m.click_while_playing, 0);
    EXPECT_EQ(m.click_while_recording, 1);
    EXPECT_EQ(m.lead_in_beats, 0);
    EXPECT_EQ(m.midi_click_port, 1);
    EXPECT_EQ(m.midi_click_channel, 9);
    EXPECT_EQ(m.click_note, 77);
    EXPECT_EQ(m.accent_note, 76);
    EXPECT_EQ(uint32_t(m.midi_click_length_ms), 50u);
    EXPECT_EQ(int(m.accent_frequency_hz), 3200);
    EXPECT_EQ(g_tap.sync.smpte_format, song.m_sync_settings.smpte_format);
    // Contexts: one record for the single-channel track filled from its own settings.
    EXPECT_EQ(g_tap.current[0].channel[0].bend_range, 2);
    // The second track has no channel of its own, and its only note is on channel 3, so nothing
    // fills channel 0 of its context.
    EXPECT_EQ(g_tap.current[1].channel[0].bend_range, CONTEXT_NOT_SET);
}

// Measures are 480 clocks long, so 2400 minus two of them is 1440. The lead-in of 4 beats applies
// to recording only; the playback test expects 0 with the same default.
TEST_F(PlaybackTest, RecordingUsesTheRecordingLeadInAndPreroll) {
    track(0, 0, 0);
    g_settings_values.recording_preroll_msr_cnt = 2;
    g_settings_values.recording_use_auto_punch_mode = 0;
    g_settings_values.recording_use_blend_mode = 1;
    song.m_punch_in = 2400;   // measure 5
    song.m_current_clocks = 2400;
    song.record();
    EXPECT_EQ(g_tap.calls.back(), "start:1");
    EXPECT_EQ(g_tap.transport.start_clocks, 1440u);   // two measures before the punch-in measure (5)
    EXPECT_EQ(g_tap.transport.record, 1);
    EXPECT_EQ(g_tap.transport.play_record_track, 1);   // forced by blend mode
    EXPECT_EQ(g_tap.metronome.lead_in_beats, 4);
}

// Each case breaks one step of the start and states how far the song may get. The steps run in
// order: register windows, check the outputs, download, init_playback, start. A failure must stop
// the ones after it, and must show one box, or none when there is simply nothing to play.
TEST_F(PlaybackTest, FailuresRefuseToStartWithTheirMessage) {
    struct Case {
        const char* name;
        std::function<void(CSong&)> setup;
        const char* box;          // nullptr: no box
        bool downloads;           // the track list was handed over
        bool inits;               // init_playback was called
    };
    const Case cases[] = {
        {"no outputs", [](CSong&) { g_tap.outputs = 0; },
         "There are no MIDI output ports open. Select MIDI Devices from the Settings menu to select your MIDI "
         "input and output devices.",
         false, false},
        {"alloc", [](CSong&) { g_tap.fail_alloc_at = 0; }, "seq32_alloc_track_ptr() failed.", true, false},
        {"tempo", [](CSong&) { g_tap.fail_list = SONG_LIST_TEMPO; }, "Unable to set the tempo event list.", true, false},
        {"tempo times", [](CSong&) { g_tap.fail_list = SONG_LIST_TEMPO_TIME; },
         "Unable to set the tempo times event list.", true, false},
        {"key sigs", [](CSong&) { g_tap.fail_list = SONG_LIST_KEY_SIG; }, "Unable to set the key sig event list.", true,
         false},
        {"time sigs", [](CSong&) { g_tap.fail_list = SONG_LIST_TIME_SIG; }, "Unable to set the time sig event list.",
         true, false},
        {"engine refuses", [](CSong&) { g_tap.refuse_init = true; }, "No tempo events were found.", true, true},
        {"nothing to play", [](CSong& song) { song.m_tracks.get_at(0)->reset(); }, nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is renewed and the song refilled before setup runs, because setup changes one of
        // them. In the other order the knob, or the emptied track, would be overwritten.
        g_tap = TapLog{};
        song.reset(true);
        track(0, 0, 0);
        c.setup(song);
        BoxRecorder boxes;
        song.play(false);
        ASSERT_EQ(boxes.boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(boxes.boxes[0].text, c.box);
        }
        EXPECT_EQ(called("init_track_vars"), c.downloads);
        EXPECT_EQ(called("init_playback"), c.inits);
        EXPECT_EQ(called("audibility"), c.inits);   // sent even when the engine refuses
        EXPECT_FALSE(called("start"));
        EXPECT_TRUE(called("notify:0:41"));   // registered in every case
    }
}

// Both guards come before the window registration, so even "notify" entries must be missing.
// Giving the view back a zero handle counts as having none.
TEST_F(PlaybackTest, NothingHappensWhileBusyOrWithoutATracksView) {
    track(0, 0, 0);
    song.m_busy = 1;
    song.play(false);
    EXPECT_TRUE(g_tap.calls.empty());
    song.m_busy = 0;
    g_song_document_hooks.tracks_view_window = [](CVorbelDoc*) -> plat::WindowHandle { return 0; };
    song.play(false);
    EXPECT_TRUE(g_tap.calls.empty());
}

TEST_F(PlaybackTest, AnEmptySongStillRegistersAndBuildsTempoTimesButStartsNothing) {
    BoxRecorder boxes;
    song.play(false);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(called("notify:0"));
    // The tempo times are built in the song itself although none of the lists is handed to the
    // engine, which the prefix "tempo" checks for both tempo lists.
    EXPECT_NE(song.m_tempo_list.tempo_times(), nullptr);
    EXPECT_FALSE(called("tempo"));
    EXPECT_FALSE(called("start"));
    // Recording an empty song goes on: the record track is what gets filled.
    song.record();
    EXPECT_EQ(g_tap.calls.back(), "start:1");
}

// The first track on a port and channel claims it: the second track shares port 0, channel 1, so
// its patch 9 is never sent. Channels are counted per port, which leaves the third track on port 1
// free to send its own volume.
TEST_F(PlaybackTest, BeforePlaybackEachPortAndChannelGetsItsSettingsOnce) {
    CSongTrack& first = track(0, 0, 1);
    first.m_patch = 5;
    first.m_bender_range = 2;
    first.m_event_list.insert_event_values(false, 0, 0xB1, 7, 90, 0);
    first.m_event_list.insert_event_values(false, 0, 0xB1, 1, 20, 0);
    first.m_event_list.insert_event_values(false, 0, 0xB1, 101, 0, 0);
    first.m_event_list.insert_event_values(false, 0, 0xB1, 100, 0, 0);
    // Controllers 101 and 100 at zero select the pitch bend range and controller 6 sets it, so the
    // three must be sent in this order.
    first.m_event_list.insert_event_values(false, 0, 0xB1, 6, 12, 0);
    CSongTrack& second = track(1, 0, 1);
    second.m_patch = 9;
    // Keeps its events' channels: controller 7 = 100 on channel 4 at a custom level of 127.
    CSongTrack& multi = *song.m_tracks.get_at(2);
    multi.m_channel = TRACK_NO_CHANNEL;
    multi.m_port = 1;
    multi.m_event_list.append_event(0, 0xB3, 7, 100, 0);
    multi.m_event_list.append_event(10, 0x93, 60, 100, 10);
    multi.is_blank();
    // Position 5 lies after the controllers at 0 and before the note at 10.
    song.m_current_clocks = 5;   // the contexts chase what lies before the position

    song.play(false);
    const std::vector<SentMessage> expected = {
        {0, 0xC1, 5, 0},                                             // first track's patch; its level goes to the engine
        {0, 0xB1, 1, 20},                                            // modulation from its events
        {0, 0xB1, 101, 0}, {0, 0xB1, 100, 0}, {0, 0xB1, 6, 12},      // bend range 12 differs from the track's 2
        {1, 0xB3, 7, 100},                                           // multi-channel volume on its channel
    };
    EXPECT_EQ(g_engine_log.messages, expected);
    EXPECT_EQ(g_engine_log.level_requests, std::vector<uint16_t>{0});
}

// The first track has no patch or other setting to send, so it must not claim channel 9; if it
// did, patch 40 of the second track would be lost. Both values of the context setting are tried
// because each takes its own way to the messages.
TEST_F(PlaybackTest, ATrackWithNothingToSetUpLeavesItsChannelToTheNext) {
    for (int context : {0, 1}) {
        g_settings_values.sequencer_send_controller_context = context;
        g_engine_log.messages.clear();
        track(0, 0, 9);   // a drum fill track made empty, before the drummer
        track(1, 0, 9).m_patch = 40;
        song.play(false);
        EXPECT_EQ(g_engine_log.messages, (std::vector<SentMessage>{{0, 0xC9, 40, 0}})) << "context " << context;
        song.stop_if_playing();
    }
}

// No contexts are built here, yet the rule of one track per port and channel still holds: patch 5
// goes out and patch 9 doesn't.
TEST_F(PlaybackTest, WithoutControllerContextOnlyTheTrackSettingsAreSent) {
    g_settings_values.sequencer_send_controller_context = 0;
    track(0, 0, 1).m_patch = 5;
    track(1, 0, 1).m_patch = 9;
    song.play(false);
    EXPECT_FALSE(called("current"));
    EXPECT_EQ(g_engine_log.messages, (std::vector<SentMessage>{{0, 0xC1, 5, 0}}));
    EXPECT_EQ(g_tap.calls.back(), "start:0");
}

TEST_F(PlaybackTest, TimeCodeStartsTheEngineBeforeTheWaitingDialogRunsAndSkipsTheLoop) {
    track(0, 0, 0);
    song.m_sync_settings.clock_source = 1;
    song.m_sync_settings.smpte_format = 2;
    int seen_format = -1, waiting_in_dialog = -1;
    // The hook gets the engine start as a callback and must call it once the dialog exists but
    // before it blocks; otherwise the engine would not be running while the dialog waits for time
    // code. The waiting flag is sampled after start, as it is 1 only while the dialog is up and
    // back to 0 when play returns.
    g_song_playback_hooks.run_smpte_dialog = [&](CSong& s, uint8_t format, const std::function<void()>& start) {
        seen_format = format;
        g_tap.calls.push_back("dialog built");
        start();
        waiting_in_dialog = s.m_waiting_for_smpte;
        g_tap.calls.push_back("dialog runs");
    };
    song.play(false);
    ASSERT_GE(g_tap.calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(g_tap.calls.end() - 3, g_tap.calls.end()),
              (std::vector<std::string>{"dialog built", "start:0", "dialog runs"}));
    EXPECT_FALSE(called("looping"));
    EXPECT_EQ(seen_format, 2);
    EXPECT_EQ(waiting_in_dialog, 1);
    EXPECT_EQ(song.m_waiting_for_smpte, 0);
}

// When playback waits for input, nothing is downloaded yet; the wait hook takes over instead.
// Recording skips the wait, so the counter stays at 1 and the engine starts at once.
TEST_F(PlaybackTest, StartOnMidiInputWaitsForInputExceptWhenRecording) {
    track(0, 0, 0);
    int waits = 0;
    g_song_playback_hooks.start_on_midi_input = [] { return true; };
    g_song_playback_hooks.wait_for_midi_input = [&](CSong&) { ++waits; };
    song.play(false);
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(called("init_track_vars"));
    song.record();
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(g_tap.calls.back(), "start:1");
}

// The registration is still made, but with window 0 and message 0 in place of the view and its
// message. The song is empty, which doesn't matter because registration comes first.
TEST_F(PlaybackTest, TrackLedsCanBeLeftUnregistered) {
    g_settings_values.disable_track_leds = 1;
    song.play(false);
    EXPECT_TRUE(called("notify:7:0:0"));
}

// The first transpose is sent while the engine is idle and must leave no trace. The last call uses
// a track that isn't in the song, so it has no index to send and adds no fourth entry. Negative
// values have to arrive with their sign.
TEST_F(PlaybackTest, LiveTrackChangesReachTheEngineOnlyWhileThisSongPlays) {
    track(0, 0, 0);
    CSongTrack* second = &track(1, 0, 1);
    song.send_track_transpose(second, 3);
    EXPECT_TRUE(g_tap.track_settings.empty());
    g_engine_log.playing = true;
    song.send_track_transpose(second, -3);
    song.send_track_time_shift(second, -500);
    song.send_track_bender_range(second, 12);
    CSongTrack stranger;
    song.send_track_level(&stranger, 100);
    EXPECT_EQ(g_tap.track_settings, (std::vector<std::pair<int, int>>{
                                        {SONG_TRACK_TRANSPOSE, 1}, {SONG_TRACK_TIME_SHIFT, 1}, {SONG_TRACK_BENDER_RANGE, 1}}));
    EXPECT_EQ(g_tap.track_setting_values, (std::vector<int>{-3, -500, 12}));
}

TEST_F(PlaybackTest, WithoutAnEngineASongRefusesCleanly) {
    // With a real engine loaded, an empty tap would no longer mean that there is no engine.
    if (sequencer_dll_loaded()) GTEST_SKIP() << "the engine is loaded in this program";
    g_song_engine_tap = SONG_ENGINE_TAP{};
    track(0, 0, 0);
    BoxRecorder boxes;
    song.play(false);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text.rfind("There are no MIDI output ports open.", 0), 0u);
    EXPECT_FALSE(song.download_to_sequencer(false));
    // Still one box: a direct download reports failure through its result alone.
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_FALSE(song.take_recording());
}

// ---- the recording ------------------------------------------------------------------

TEST_F(PlaybackTest, AutoPunchRecordingEndsHeldNotesWhereThePassEnded) {
    song.m_record_track = 2;
    song.m_undo_manager = reinterpret_cast<CUndoManager*>(&m_token);
    record_input({{100, 0x90, 60, 90}, {160, 0xB0, 64, 127}, {220, 0x90, 60, 0}, {300, 0x91, 62, 80},
                  {400, 0x80, 61, 0}});
    song.m_current_clocks = 500;
    ASSERT_TRUE(song.take_recording());
    ASSERT_EQ(g_undo_calls.size(), 1u);
    EXPECT_EQ(g_undo_calls[0].type, 6);
    EXPECT_EQ(g_undo_calls[0].name, "Recording");
    EXPECT_EQ(notes_of(2), (std::vector<std::tuple<uint32_t, uint8_t, uint16_t>>{
                               {100, 60, 120}, {160, 64, 1}, {300, 62, 200}}));
    const CSongTrack& t = *song.m_tracks.get_at(2);
    EXPECT_EQ(t.m_kind, TRACK_KIND_MIDI);
    EXPECT_EQ(t.m_name, "Recorded Track");
}

// The range includes both ends, 480 to 959. Notes 44 to 47, at 480 to 840, are removed, while 48
// at 960 stays. Recorded notes at 100 and 1000 fall outside and are ignored. Note 72 is released
// at 1000 but cut at 960, which leaves 60. A track that already has a name keeps it.
TEST_F(PlaybackTest, PunchRecordingReplacesOnlyThePunchRange) {
    g_settings_values.recording_use_auto_punch_mode = 0;
    CSongTrack& t = track(1, 0, 0, {40, 41, 42, 43, 44, 45, 46, 47, 48});   // a note every 120 clocks
    t.m_name = "Keys";
    song.m_record_track = 1;
    song.m_punch_in = 480;
    song.m_punch_out = 959;
    song.m_current_clocks = 1200;
    record_input({{100, 0x90, 70, 90}, {500, 0x90, 71, 90}, {520, 0x80, 71, 0}, {900, 0x90, 72, 90},
                  {1000, 0x80, 72, 0}, {1000, 0x90, 73, 90}});
    ASSERT_TRUE(song.take_recording());
    EXPECT_EQ(notes_of(1), (std::vector<std::tuple<uint32_t, uint8_t, uint16_t>>{
                               {0, 40, 60}, {120, 41, 60}, {240, 42, 60}, {360, 43, 60},
                               {500, 71, 20}, {900, 72, 60},   // a note ends with the punch range
                               {960, 48, 60}}));
    EXPECT_EQ(t.m_name, "Keys");
}

// Nothing of the track is removed, and at clock 120 its own note 41 comes before the recorded 71.
// Held notes end at 150, where the pass stopped, so 71 gets 30. Note 72 starts at 180, after that
// end, and gets the minimum duration instead of a negative one. Notes at 50 and 300 are outside
// the punch range.
TEST_F(PlaybackTest, BlendRecordingMergesWithTheTracksOwnEventsFirst) {
    g_settings_values.recording_use_auto_punch_mode = 0;
    g_settings_values.recording_use_blend_mode = 1;
    track(0, 0, 0, {40, 41, 42});   // 0, 120, 240
    song.m_record_track = 0;
    song.m_punch_in = 100;
    song.m_punch_out = 200;
    song.m_current_clocks = 150;   // the pass ended inside the punch range
    record_input({{50, 0x90, 70, 90}, {120, 0x90, 71, 90}, {180, 0x90, 72, 90}, {300, 0x90, 73, 90}});
    ASSERT_TRUE(song.take_recording());
    EXPECT_EQ(notes_of(0), (std::vector<std::tuple<uint32_t, uint8_t, uint16_t>>{
                               {0, 40, 60}, {120, 41, 60}, {120, 71, 30}, {180, 72, g_min_event_duration}, {240, 42, 60}}));
}

TEST_F(PlaybackTest, RecordCountsAreNeverReadBeyondTheBuffer) {
    g_settings_values.recording_buffer_size = 1;   // 64 records
    std::vector<std::tuple<uint32_t, uint8_t, uint8_t, uint8_t>> in;
    for (uint32_t i = 0; i < 64; ++i) in.emplace_back(i * 10, 0xB0, 1, uint8_t(i));
    record_input(in);
    // The buffer really holds 64 records, so trusting this count would read far past its end. The
    // configured buffer size is the limit that applies.
    g_tap.recording_count = 1'000'000;
    song.m_record_track = 0;
    song.m_current_clocks = 1000;
    ASSERT_TRUE(song.take_recording());
    EXPECT_EQ(notes_of(0).size(), 64u);
}

// A pass recorded while the current track is a style track keeps what was recorded: its
// musician is set to Keep in every band style.
TEST_F(PlaybackTest, RecordingWithAStyleTrackCurrentSetsItsMusicianToKeepInEveryBandStyle) {
    CSongTrack& style = track(1, 0, 1);   // the current track
    style.m_kind = TRACK_KIND_STYLE;
    ASSERT_EQ(song.add_band_styles(2), 0);
    for (BAND_STYLE& band : song.m_isr_song->band_styles) {
        ASSERT_EQ(song.add_musicians(&band, 1, MUSICIAN_BASS, -1), 0);
        // The track id ties the musician to the style track. The mode starts as compose so that
        // the change to keep can be seen.
        band.musicians[0].track_id = style.m_id;
        band.musicians[0].composer_type = COMPOSER_BASS;
        band.musicians[0].track_mode = TRACK_MODE_COMPOSE;
    }
    song.m_record_track = 2;
    song.m_current_clocks = 500;
    record_input({{100, 0x90, 60, 90}, {200, 0x80, 60, 0}});
    ASSERT_TRUE(song.take_recording());
    for (const BAND_STYLE& band : song.m_isr_song->band_styles) EXPECT_EQ(band.musicians[0].track_mode, TRACK_MODE_KEEP);
    EXPECT_EQ(song.m_tracks.get_at(2)->m_kind, TRACK_KIND_MIDI);
    EXPECT_EQ(style.m_kind, TRACK_KIND_STYLE);
}

// Covers the null buffer first, then a valid buffer with a count of zero. Both must return before
// the undo item is added, or the user would get an undo step that changes nothing.
TEST_F(PlaybackTest, NoRecordsMeansNoUndoAndNoChange) {
    song.m_undo_manager = reinterpret_cast<CUndoManager*>(&m_token);
    EXPECT_FALSE(song.take_recording());
    record_input({});
    g_tap.recording.resize(1);
    g_tap.recording_count = 0;
    EXPECT_FALSE(song.take_recording());
    EXPECT_TRUE(g_undo_calls.empty());
}

}  // namespace
}  // namespace test
