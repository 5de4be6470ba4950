// A downloaded song through the timer callback: order, positions, tempo map, track
// mapping, audibility, contexts, looping and the song end.
#include "Sequencer32/engine_fixture.h"

#include <algorithm>

namespace enginetest {
namespace {

// Fake ms after the start at which a clock is first reached, for 120 bpm up to
// clock 480 and 240 bpm after it (the tempo map of the song below).
uint32_t expected_ms(uint32_t clocks) {
    // 120 bpm is 240 clocks a second here, and adding 239 rounds the division up to the first
    // whole millisecond at or past the clock. Clock 1 falls at 4.17 ms, so it gives (1000 + 239) /
    // 240 = 5; clock 240 gives exactly 1000.
    if (clocks <= 480) return (clocks * 1000 + 239) / 240;
    // The first 480 clocks take 2000 ms, and the rest run at 480 clocks a second, again rounded
    // up. Clock 720 gives 2000 + (240000 + 479) / 480 = 2500, and the stop position 1200 gives
    // 3500.
    return 2000 + ((clocks - 480) * 1000 + 479) / 480;
}

class PlaybackTest : public EngineTest {};

// Tracks 0 and 1 share port 0, which tests how their events interleave, while track 2 has port 2
// to itself and port 1 stays unused. Expected times come from expected_ms, so the tempo list below
// and that function must change together.
TEST_F(PlaybackTest, ASongOfSeveralTracksPlaysInOrderAtTheClocksOfItsTempoMap) {
    open_ports(3, false);
    seq32_setup_track_led_event_notification(view, WM_SEQ_TRACK_LED_EVENT);
    TRACK_VARS drums = vars(0, 9);
    drums.ignore_song_transpose = 1;
    // The tempo events carry their bpm in the last argument. The tempo and key entries at clock 0
    // are starting values: the counts checked further down expect messages for the later entries
    // alone, one for tempo and two for keys.
    download({{vars(0, 0),
               {ev(0, 0x90, 60, 100, 60), ev(240, 0x90, 64, 90, 60), ev(480, 0x90, 67, 80, 60),
                ev(960, 0x90, 72, 70, 60), eot(1000)}},
              {drums, {ev(0, 0x99, 36, 100, 10), ev(480, 0x99, 38, 100, 10), ev(720, 0x99, 36, 100, 10), eot(800)}},
              {vars(2, 3), {ev(120, 0xB0, 7, 90), ev(120, 0xC0, 5), ev(600, 0x90, 50, 64, 30), eot(700)}}},
             {ev(0, 0x70, 0, 0, 120), ev(480, 0x70, 0, 0, 240), eot(480)}, {},
             {ev(0, 0x72, 0, 0), ev(480, 0x72, 7, 0), ev(720, 0x72, 5, 5, 0, 1), eot(720)});
    seq32_set_isr_song_transpose(2);
    // The stop position 1200 lies past the end events at 1000, 800 and 700, so the song must run
    // on after its last track is finished and stop at the position given here.
    ASSERT_EQ(init(0, 1200), 1);
    start();
    const uint32_t t0 = fake_now;
    tick();
    ASSERT_TRUE(run_until([] { return seq32_get_isr_state() == ISR_STATE_STOPPED; }, 5000));

    // Port 0: the drum track (it ignores the song transpose) is queued first.
    std::vector<Heard> notes = notes_on(0);
    struct Expect {
        uint32_t msg;
        uint32_t clocks;
    };
    const std::vector<Expect> expected = {
        {msg3(0x99, 36, 100), 0},   {msg3(0x90, 62, 100), 0}, {msg3(0x90, 66, 90), 240}, {msg3(0x99, 38, 100), 480},
        {msg3(0x90, 69, 80), 480}, {msg3(0x99, 36, 100), 720}, {msg3(0x90, 74, 70), 960}};
    // A wrong count has to end the test here, because the loop below uses the index of a heard
    // note to read the expected list.
    ASSERT_EQ(notes.size(), expected.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notes[i].msg, expected[i].msg);
        EXPECT_GE(notes[i].position, expected[i].clocks);
        // At one tick per millisecond the position moves by 0.24 or 0.48 clocks, so a note can be
        // noticed late by a fraction of a clock, never by more than one.
        EXPECT_LE(notes[i].position, expected[i].clocks + 1);
        EXPECT_NEAR(double(notes[i].at_ms - t0), double(expected_ms(expected[i].clocks)), 2.0);
    }
    // Every note is switched off; the last ones by the song end.
    size_t offs = 0;
    // Masking off the channel counts the note-offs of both tracks on this port, 0x80 for track 0
    // and 0x89 for the drums.
    for (uint32_t m : msgs_on(0)) offs += (m & 0xF0) == 0x80;
    EXPECT_EQ(offs, notes.size());

    // Port 2: controller and two-byte program change on the track's channel, then the
    // note; the song end's All Notes Off on the channel it played.
    EXPECT_EQ(msgs_on(2), (std::vector<uint32_t>{msg3(0xB3, 7, 90), msg2(0xC3, 5), msg3(0x93, 52, 64), msg3(0x83, 52, 0),
                                                  msg3(0xB3, 123, 0)}));
    EXPECT_TRUE(msgs_on(1).empty());

    // Song end at the stop position, with the messages the view waits for.
    EXPECT_NEAR(double(fake_now - t0), double(expected_ms(1200)), 3.0);
    std::vector<Posted> state = posts.of(WM_SEQ_ISR_STATE_CHANGE);
    // The next lines read the last two entries, so there must be at least two. Earlier state
    // messages, if there are any, are left out of the check.
    ASSERT_GE(state.size(), 2u);
    EXPECT_EQ(state[state.size() - 2].wp, ISR_STATE_PLAYING);
    EXPECT_EQ(state.back().wp, ISR_STATE_STOPPED);
    ASSERT_EQ(posts.of(WM_SEQ_STOP_PLAYBACK).size(), 1u);
    EXPECT_EQ(posts.of(WM_SEQ_STOP_PLAYBACK)[0].wnd, view);
    EXPECT_TRUE(posts.of(WM_SEQ_STOP_RECORDING).empty());
    std::vector<Posted> tempo = posts.of(WM_SEQ_TEMPO_CHANGE);
    ASSERT_EQ(tempo.size(), 1u);
    EXPECT_EQ(tempo[0].wp, 240u);
    std::vector<Posted> keys = posts.of(WM_SEQ_KEY_SIG_CHANGE);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].lp, 7);
    // The key message packs three values: the first data byte in the low byte, the event's last
    // argument from bit 8, and the second data byte from bit 16. The entry at 480 has only the
    // first one set and so arrives as plain 7.
    EXPECT_EQ(keys[1].lp, 5 | 1 << 8 | 5 << 16);
    // LED messages: velocity and track index of each sounded note; 128 for other events.
    std::vector<Posted> leds = posts.of(WM_SEQ_TRACK_LED_EVENT);
    // The track index is needed in the condition because the first note of track 0 also has
    // velocity 100. The three matches are the drum notes at 0, 480 and 720.
    EXPECT_EQ(std::count_if(leds.begin(), leds.end(), [](const Posted& p) { return p.wp == 100 && p.lp == 1; }), 3);
    // These two are the controller and the program change of track 2. Its note reports velocity 64
    // and is not counted.
    EXPECT_EQ(std::count_if(leds.begin(), leds.end(), [](const Posted& p) { return p.wp == 128 && p.lp == 2; }), 2);
}

TEST_F(PlaybackTest, ForegroundSyncIsPacedByTheHost) {
    open_ports(1, false);
    download({{vars(), {eot(2000)}}});
    seq32_setup_fg_sync(view, WM_SEQ_FG_SYNC, 30);
    ASSERT_EQ(init(), 1);
    start();
    run_for(200);
    ASSERT_EQ(posts.of(WM_SEQ_FG_SYNC).size(), 1u);   // pending until the host clears it
    EXPECT_EQ(posts.of(WM_SEQ_FG_SYNC)[0].lp, 0);
    seq32_clear_fg_sync_pending();
    run_for(30);
    std::vector<Posted> syncs = posts.of(WM_SEQ_FG_SYNC);
    ASSERT_EQ(syncs.size(), 2u);
    // 200 ms at 120 bpm is 48 clocks, and the bound allows one less for rounding. The message must
    // carry the position at which it was posted, after the host cleared the pending one, not that
    // of the first message.
    EXPECT_GE(uint32_t(syncs[1].lp), 47u);   // the position of the tick that posted it
    EXPECT_LE(uint32_t(syncs[1].lp), seq32_get_current_play_clocks());
}

TEST_F(PlaybackTest, EachTrackIsMappedByItsSettings) {
    open_ports(3, false);
    struct Row {
        const char* what;
        TRACK_VARS v;
        int8_t song_transpose;
        EVENT32 event;
        int port;
        uint32_t msg;
    };
    auto with = [this](uint8_t port, uint8_t ch, int8_t vel, int8_t tr, uint8_t fixed, uint8_t ignore) {
        TRACK_VARS v = vars(port, ch);
        v.velocity_offset = vel;
        v.transpose = tr;
        v.fixed_note = fixed;
        v.ignore_song_transpose = ignore;
        return v;
    };
    // Port 4 with 3 open outputs goes to 4 % 3 = 1. Note 60 - 70 is held at 0 and velocity 100 +
    // 50 at 127. A fixed note replaces the event's note and takes only the track transpose: 40 + 2
    // = 42, although the song transpose is 5 and not ignored. 0xFF means no fixed note, and
    // channel 16 keeps the channel of the event.
    const Row rows[] = {
        {"port modulo the open outputs, channel", with(4, 5, 0, 0, 0xFF, 0), 0, ev(0, 0x90, 60, 100, 10), 1, msg3(0x95, 60, 100)},
        {"transpose and velocity offset", with(0, 0, 10, 3, 0xFF, 0), 0, ev(0, 0x90, 60, 100, 10), 0, msg3(0x90, 63, 110)},
        {"both kept in range", with(0, 0, 50, -70, 0xFF, 0), 0, ev(0, 0x90, 60, 100, 10), 0, msg3(0x90, 0, 127)},
        {"fixed note plus transpose", with(0, 0, 0, 2, 40, 0), 5, ev(0, 0x90, 71, 100, 10), 0, msg3(0x90, 42, 100)},
        {"song transpose", with(0, 0, 0, 1, 0xFF, 0), 5, ev(0, 0x90, 60, 100, 10), 0, msg3(0x90, 66, 100)},
        {"song transpose ignored", with(0, 0, 0, 1, 0xFF, 1), 5, ev(0, 0x90, 60, 100, 10), 0, msg3(0x90, 61, 100)},
        {"multi-channel keeps the event's channel", with(2, 16, 0, 0, 0xFF, 0), 0, ev(0, 0x93, 60, 100, 10), 2, msg3(0x93, 60, 100)},
        {"velocity 0 is a note like any other", with(0, 1, 0, 0, 0xFF, 0), 0, ev(0, 0x90, 60, 0, 10), 0, msg3(0x91, 60, 0)},
        {"channel pressure is two bytes", with(1, 2, 0, 0, 0xFF, 0), 0, ev(0, 0xD7, 33, 99), 1, msg2(0xD2, 33)},
        {"pitch bend", with(0, 4, 0, 0, 0xFF, 0), 0, ev(0, 0xE0, 1, 64), 0, msg3(0xE4, 1, 64)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row compares the first message heard on its port, so what the previous row left
        // behind, including the messages of its stop, must be dropped first.
        forget_heard();
        download({{row.v, {row.event, eot(100)}}});
        seq32_set_isr_song_transpose(row.song_transpose);
        ASSERT_EQ(init(0, 50), 1);
        start();
        tick();
        const std::vector<uint32_t> got = msgs_on(row.port);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0], row.msg);
        // Stopping and then collecting brings in this row's closing messages now, so that
        // forget_heard can discard them before the next row plays.
        seq32_stop_playback();
        collect();
    }
}

TEST_F(PlaybackTest, TimeShiftMovesEventsAndNeverBeforeZero) {
    open_ports(1, false);
    TRACK_VARS later = vars(0, 0), earlier = vars(0, 1);
    later.time_shift = 120;
    earlier.time_shift = -500;
    // The shifts reverse the order of the notes. The first moves from 0 to 120, while the second
    // would land at 240 - 500 = -260 and is held at 0, so it sounds first.
    download({{later, {ev(0, 0x90, 60, 100, 10), eot(400)}}, {earlier, {ev(240, 0x90, 62, 100, 10), eot(400)}}});
    ASSERT_EQ(init(0, 300), 1);
    start();
    run_for(1000);
    std::vector<Heard> notes = notes_on(0);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].msg, msg3(0x91, 62, 100));
    EXPECT_EQ(notes[0].position, 0u);
    EXPECT_EQ(notes[1].msg, msg3(0x90, 60, 100));
    EXPECT_GE(notes[1].position, 120u);
    EXPECT_LE(notes[1].position, 121u);
}

TEST_F(PlaybackTest, AudibilityResendsTheContextAndReleasesTheSustain) {
    open_ports(1, false);
    // The last member starts the track inaudible. Its note at clock 100 comes due within the 500
    // ms run, which covers 120 clocks, so the silence checked below is not just a note that was
    // still to come.
    download({{vars(0, 2), {ev(100, 0x90, 60, 100, 10), eot(5000)}, false}});
    TRACK_CONTEXT ctx{};
    for (CHANNEL_CONTEXT& c : ctx.channel) {
        c.track_level = 127;
        c.expression = 127;
        c.volume = 128;
        c.pan = 128;
        // 128 lies outside the range of a controller value and marks one that is not set. Reverb
        // and chorus keep it, and no message for them appears in the expected list below.
        c.reverb = 128;
        c.chorus = 128;
        c.breath = 127;
        // 8192 is the centre of the bend range and goes out as the two seven-bit halves 0 and 64.
        c.pitch_bend = 8192;
        c.bend_range = 128;
    }
    // A track with a single channel uses entry 0 of its context, whatever channel it plays on;
    // here the values go out on channel 2. The volume sent is 100 - 10 = 90, with the style offset
    // applied and the track level at full.
    ctx.channel[0].volume = 100;
    ctx.channel[0].track_level = 127;
    ctx.channel[0].style_level_offset = -10;
    ctx.channel[0].pan = 20;
    ctx.channel[0].sustain = 127;
    ctx.channel[0].bend_range = 12;
    seq32_set_current_track_context(0, &ctx);
    ASSERT_EQ(init(), 1);
    start();
    run_for(500);
    EXPECT_TRUE(heard_on(0).empty());   // silent: the note is not sent

    uint8_t audible[256] = {1};
    seq32_set_track_audibility(audible);   // the chase at start: the whole current state
    collect();
    EXPECT_EQ(msgs_on(0), (std::vector<uint32_t>{msg3(0xB2, 7, 90), msg3(0xB2, 10, 20), msg3(0xB2, 1, 0), msg3(0xB2, 2, 127),
                                                 msg3(0xB2, 64, 127), msg3(0xB2, 11, 127), msg3(0xE2, 0, 64),
                                                 msg3(0xB2, 101, 0), msg3(0xB2, 100, 0), msg3(0xB2, 6, 12)}));
    forget_heard();
    // Muting sends only the sustain release, because the context held the pedal down at 127.
    // Volume, pan and the rest stay as they were sent.
    audible[0] = 0;
    seq32_set_track_audibility(audible);
    collect();
    EXPECT_EQ(msgs_on(0), (std::vector<uint32_t>{msg3(0xB2, 64, 0)}));

    // Without controller contexts nothing is re-sent.
    forget_heard();
    const ISR_SETTINGS no_context{1, 1, 1, 1, 1, 1, 2, 0};
    seq32_set_isr_settings(&no_context);
    audible[0] = 1;
    seq32_set_track_audibility(audible);
    collect();
    EXPECT_TRUE(heard_on(0).empty());
}

TEST_F(PlaybackTest, LoopingPlaysToTheLoopEndThenWrapsWithTheLoopContext) {
    open_ports(1, false);
    // The first note lasts 1000 clocks, longer than the loop, so only the wrap can end it in time.
    // The notes at 479 and 480 sit on either side of the loop end: the end clock itself still
    // plays, the one after it does not.
    download({{vars(0, 0),
               {ev(0, 0x90, 60, 100, 1000), ev(240, 0xB0, 7, 100), ev(479, 0x90, 64, 100, 10), ev(480, 0x90, 67, 100, 10),
                eot(2000)}}},
             {}, {}, {ev(0, 0x72, 0, 0), ev(240, 0x72, 2, 0), eot(240)});
    TRACK_CONTEXT loop_ctx{};
    for (CHANNEL_CONTEXT& c : loop_ctx.channel) {
        c.track_level = 127;
        c.expression = 127;
        // The song raises the volume to 100 at clock 240, so returning to the loop start has to
        // send 80 again. The other values already match this context and cause no message.
        c.volume = 80;
        c.pan = 128;
        c.reverb = 128;
        c.chorus = 128;
        c.breath = 127;
        c.pitch_bend = 8192;
        c.bend_range = 128;
    }
    ASSERT_EQ(init(0, 5000), 1);
    seq32_set_loop_track_context(0, &loop_ctx);
    // Clocks 0 to 479 inclusive make a loop of 480 clocks, or 2000 ms. The third argument is 0 to
    // loop and 1 to stop looping, as in the later call.
    seq32_set_looping(0, 479, 0);
    start();
    // Two passes of 480 clocks at 120 bpm.
    run_for(4100);
    std::vector<uint32_t> m = msgs_on(0);
    const std::vector<uint32_t> one_pass = {msg3(0x90, 60, 100), msg3(0xB0, 7, 100), msg3(0x90, 64, 100),
                                            msg3(0x80, 60, 0), msg3(0x80, 64, 0), msg3(0xB0, 7, 80)};
    // The run of 4100 ms reaches 100 ms into a third pass, so more than the twelve messages of two
    // full passes may have been heard.
    ASSERT_GE(m.size(), 12u);
    // At the wrap: the pending notes are switched off, then only the volume differs from the loop context.
    EXPECT_EQ(std::vector<uint32_t>(m.begin(), m.begin() + 6), one_pass);
    EXPECT_EQ(std::vector<uint32_t>(m.begin() + 6, m.begin() + 12), one_pass);
    EXPECT_EQ(std::count(m.begin(), m.end(), msg3(0x90, 67, 100)), 0);   // beyond the loop end
    EXPECT_EQ(posts.of(WM_SEQ_KEY_SIG_CHANGE).size(), 1u);                 // first pass only

    // Turning looping off lets the song run on past the loop end.
    seq32_set_looping(0, 479, 1);
    forget_heard();
    // The third pass is about 24 clocks in, and 2100 ms add 504 more, which carries the song past
    // clock 480 to the note the loop held back.
    run_for(2100);
    m = msgs_on(0);
    EXPECT_EQ(std::count(m.begin(), m.end(), msg3(0x90, 67, 100)), 1);
}

TEST_F(PlaybackTest, ANoteThatCouldNotBeSwitchedOffIsNotStarted) {
    open_ports(1, false);
    std::vector<EVENT32> events;
    // One note more than the 256 pending note-offs the engine can hold. Note numbers repeat after
    // 127, so the same pitch is started again and each start still needs its own note-off.
    for (int i = 0; i < 257; ++i) events.push_back(ev(0, 0x90, uint8_t(i % 128), 100, 1000));
    events.push_back(eot(2000));
    download({{vars(0, 0), events}});
    ASSERT_EQ(init(0, 100), 1);
    start();
    run_until([] { return seq32_get_isr_state() == ISR_STATE_STOPPED; }, 2000);
    size_t ons = 0, offs = 0;
    for (uint32_t msg : msgs_on(0)) {
        ons += (msg & 0xF0) == 0x90;
        offs += (msg & 0xF0) == 0x80;
    }
    EXPECT_EQ(ons, 256u);
    EXPECT_EQ(offs, 256u);
}

TEST_F(PlaybackTest, ThePositionHoldsAfterTwoHoursAt300Bpm) {
    open_ports(1, false);
    download({{vars(), {eot(10)}}}, {ev(0, 0x70, 0, 0, 300), eot(0)});
    ASSERT_EQ(init(), 1);
    start();
    tick();
    fake_now += 2u * 3600u * 1000u;
    tick();
    // The product 7,200,000 * 600 is 4,320,000,000, just above what 32 bits can hold, so a
    // position computed from elapsed milliseconds in 32 bits would wrap. The expected position is
    // 4,320,000 clocks.
    EXPECT_EQ(seq32_get_current_play_clocks(), uint32_t(uint64_t(2 * 3600 * 1000) * 2 * 300 / 1000));
}

TEST_F(PlaybackTest, ALiveTempoChangeRebasesTheClock) {
    open_ports(1, false);
    download({{vars(), {eot(100000)}}});
    ASSERT_EQ(init(), 1);
    // Had this call taken effect, the first second of play would have covered 480 clocks and not
    // the 240 checked below.
    seq32_refresh_isr_tempo(0, 240);   // stopped: no effect
    start();
    tick();
    run_for(1000);
    EXPECT_EQ(seq32_get_current_play_clocks(), 240u);
    seq32_refresh_isr_tempo(0, 240);
    run_for(1000);
    // The new tempo counts from the tick after the call, leaving 999 ms at 480 clocks a second:
    // 479 whole clocks on top of the 240 already played.
    EXPECT_EQ(seq32_get_current_play_clocks(), 240u + 480u - 1u);   // re-based one tick later
}

TEST_F(PlaybackTest, InitPlaybackRefusesMissingOrWrongLists) {
    const EVENT32 tempo[] = {ev(0, 0x70, 0, 0, 120), eot(0)};
    const EVENT32 bad[] = {ev(0, 0x90), eot(0)};
    const EVENT32 key[] = {ev(0, 0x72), eot(0)};
    const EVENT32 sig[] = {ev(0, 0x71, 4, 4, 120), eot(0)};
    const TEMPO_TIME times[] = {{0x70, 0, 0}, {0xFC, 0, 0}};
    const TEMPO_TIME bad_times[] = {{0x71, 0, 0}, {0xFC, 0, 0}};
    struct Row {
        const EVENT32* tempo;
        uint32_t tempo_count;
        const TEMPO_TIME* times;
        const EVENT32* key;
        const EVENT32* sig;
        const char* text;
    };
    // The first row passes a valid tempo event but a count of 1, which is refused as an empty
    // list. The leading newline in the second and fourth texts is part of the comparison.
    const Row rows[] = {
        {tempo, 1, times, key, sig, "No tempo events were found."},
        {tempo, 2, nullptr, nullptr, sig, "\nNo tempo time events were found.\nNo key signature events were found."},
        {bad, 2, bad_times, key, sig, "Invalid tempo time event."},
        {tempo, 2, times, bad, bad, "\nInvalid key signature event.\nInvalid time signature event."},
        {tempo, 2, times, key, sig, ""},
    };
    // The rows run on the same engine, so the last one also shows that a successful init leaves no
    // error text from the refused ones before it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        seq32_set_tempo_event_list(row.tempo, row.tempo_count);
        seq32_set_tempo_time_list(row.times, row.times ? 2 : 0);
        seq32_set_key_sig_event_list(row.key, row.key ? 2 : 0);
        seq32_set_time_sig_event_list(row.sig, 2);
        EXPECT_EQ(seq32_init_playback(&transport, &metronome, &sync), row.text[0] ? 0 : 1);
        EXPECT_STREQ(seq32_get_isr_error_str(), row.text);
    }
    std::vector<EVENT32> big(4096, ev(0, 0x70, 0, 0, 120));
    // Both list setters are tried one entry above their limit and then at it: 4095 tempo events
    // and 7280 tempo times are the largest lists accepted.
    EXPECT_EQ(seq32_set_tempo_event_list(big.data(), 4096), 0);
    EXPECT_EQ(seq32_set_tempo_event_list(big.data(), 4095), 1);
    std::vector<TEMPO_TIME> many(7281, TEMPO_TIME{0x70, 0, 0});
    EXPECT_EQ(seq32_set_tempo_time_list(many.data(), 7281), 0);
    EXPECT_EQ(seq32_set_tempo_time_list(many.data(), 7280), 1);
}

}  // namespace
}  // namespace enginetest
