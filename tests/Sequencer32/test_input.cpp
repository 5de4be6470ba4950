// MIDI input through the loopback input: note windows, thru with transpose and
// translation, recording, and input that starts playback.
#include "Sequencer32/engine_fixture.h"
#include "common/slowness.h"

namespace enginetest {
namespace {

constexpr int INPUT = 3;   // what is sent on loopback port 4 arrives on the engine's input

class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        open_ports(3, true);
    }
    static uint32_t recorded() {
        uint32_t n = 0;
        seq32_get_recording_buffer(&n);
        return n;
    }
    // Sends messages into the input and waits until the thru output on port shows `expect` messages.
    void play_in(std::initializer_list<uint32_t> msgs, int port, size_t expect) {
        for (uint32_t m : msgs) plat::loopback_inject(INPUT, m);
        ASSERT_TRUE(wait_real([&] { return msgs_on(port).size() >= expect; })) << msgs_on(port).size();
    }
};

TEST_F(InputTest, ThruIsOnToPortZeroChannelOneAfterInitialisation) {
    play_in({msg3(0x95, 60, 100), msg3(0xB7, 7, 90)}, 0, 2);
    EXPECT_EQ(msgs_on(0), (std::vector<uint32_t>{msg3(0x90, 60, 100), msg3(0xB0, 7, 90)}));
}

TEST_F(InputTest, ThruTransposesTranslatesAndTellsTheWindows) {
    uint8_t map[128];
    for (int i = 0; i < 128; ++i) map[i] = uint8_t(i);
    map[74] = 80;
    seq32_set_midi_input_note_translation_filter(map);
    seq32_set_midi_thru_data(1, 7, 3, 4, 12, 10, 0);   // port 4 of 3 outputs: port 1
    seq32_set_isr_song_transpose(2);
    seq32_set_midi_in_note_on_hwnd(dialog);
    seq32_set_midi_in_note_off_hwnd(dialog);
    seq32_set_midi_in_patch_change_hwnd(dialog);
    seq32_set_midi_in_pitch_wheel_hwnd(dialog);
    seq32_setup_track_led_event_notification(view, WM_SEQ_TRACK_LED_EVENT);

    play_in({msg3(0x90, 60, 100), 0xF8, msg3(0x90, 60, 0), msg3(0xE2, 5, 64), msg2(0xC0, 9), msg3(0x91, 120, 127)}, 1, 5);
    EXPECT_EQ(msgs_on(1), (std::vector<uint32_t>{msg3(0x93, 80, 110), msg3(0x83, 80, 0), msg3(0xE3, 5, 64), msg2(0xC3, 9),
                                                 msg3(0x93, 127, 127)}));
    const std::vector<Posted> on = posts.of(WM_SEQ_MIDI_IN_NOTE_ON), off = posts.of(WM_SEQ_MIDI_IN_NOTE_OFF);
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(on[0].wp, 72u);    // shown without the song transpose
    EXPECT_EQ(on[1].wp, 127u);   // 120 + 12 kept in range
    ASSERT_EQ(off.size(), 1u);   // the note-on with velocity 0
    EXPECT_EQ(off[0].wp, 72u);
    ASSERT_EQ(posts.of(WM_SEQ_MIDI_IN_PITCH_WHEEL).size(), 1u);
    EXPECT_EQ(posts.of(WM_SEQ_MIDI_IN_PITCH_WHEEL)[0].wp, 64u * 128u + 5u);
    ASSERT_EQ(posts.of(WM_SEQ_MIDI_IN_PATCH_CHANGE).size(), 1u);
    EXPECT_EQ(posts.of(WM_SEQ_MIDI_IN_PATCH_CHANGE)[0].wp, 9u);
    // LED: note-ons by velocity, nothing for note-offs, 128 for the rest; all on the thru LED track.
    std::vector<plat::WParam> leds;
    for (const Posted& p : posts.of(WM_SEQ_TRACK_LED_EVENT)) {
        EXPECT_EQ(p.lp, 7);
        leds.push_back(p.wp);
    }
    EXPECT_EQ(leds, (std::vector<plat::WParam>{110, 128, 128, 127}));
}

TEST_F(InputTest, RecordingStoresWhatArrivesAtThePlayPosition) {
    seq32_set_midi_thru_data(0, 0, 16, 0, 12, 0, 0);   // thru off
    seq32_set_isr_song_transpose(2);
    ASSERT_NE(seq32_alloc_recording_buffer(100), nullptr);
    transport.record_track = 0;
    transport.play_record_track = 0;
    download({{vars(0, 0), {ev(0, 0x90, 40, 100, 10), eot(100)}}, {vars(0, 1), {ev(0, 0x90, 41, 100, 10), eot(100)}}});
    ASSERT_EQ(init(0, 100, 1), 1);
    start(1);
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_RECORDING);
    run_for(1000);   // past the stop position: recording runs on
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_RECORDING);
    EXPECT_EQ(notes_on(0).size(), 1u);   // the record track is not played
    EXPECT_EQ(notes_on(0)[0].msg, msg3(0x91, 43, 100));

    for (uint32_t m : {msg3(0x90, 60, 100), msg3(0x90, 60, 0), msg3(0xB0, 64, 127), msg2(0xC1, 3)})
        plat::loopback_inject(INPUT, m);
    ASSERT_TRUE(wait_real([] { return recorded() == 4; }));
    seq32_stop_playback();
    ASSERT_EQ(posts.of(WM_SEQ_STOP_RECORDING).size(), 1u);
    EXPECT_TRUE(posts.of(WM_SEQ_STOP_PLAYBACK).empty());
    uint32_t count = 0;
    const RECORDING_BUFFER* r = seq32_get_recording_buffer(&count);
    ASSERT_EQ(count, 4u);
    const uint32_t at = seq32_get_current_play_clocks();
    struct Expect {
        uint8_t status, data1, data2;
    };
    const Expect expected[] = {{0x90, 72, 100}, {0x80, 72, 0}, {0xB0, 64, 127}, {0xC1, 3, 0}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].clocks, at);
        EXPECT_EQ(r[i].status, expected[i].status);
        EXPECT_EQ(r[i].data1, expected[i].data1);
        EXPECT_EQ(r[i].data2, expected[i].data2);
        EXPECT_EQ(uint16_t{r[i].duration}, 1);
    }
    // A new pass starts counting again; no buffer means nothing is written.
    EXPECT_EQ(init(0, 100, 1), 1);
    EXPECT_EQ(recorded(), 0u);
    EXPECT_EQ(seq32_alloc_recording_buffer(0), nullptr);
    EXPECT_EQ(seq32_get_recording_buffer(&count), nullptr);
}

TEST_F(InputTest, TheThruRingHolds255Messages) {
    ASSERT_NE(seq32_alloc_recording_buffer(1000), nullptr);
    download({{vars(), {eot(100)}}});
    ASSERT_EQ(init(0, 100, 1), 1);
    start(1);
    for (int i = 0; i < 300; ++i) plat::loopback_inject(INPUT, msg3(0xB0, 1, uint8_t(i % 128)));
    // The recording counts what arrived; no tick has drained the ring meanwhile.
    test::wait_until([&] { return recorded() >= 300; }, 2000);
    ASSERT_EQ(recorded(), 300u);
    tick();
    EXPECT_EQ(msgs_on(0).size(), 255u);
    tick();
    EXPECT_EQ(msgs_on(0).size(), 255u);
}

TEST_F(InputTest, InputWhileStoppedAsksToStartPlaybackOncePerSecond) {
    fake_now = 100000;   // well past any earlier guard time
    seq32_set_midi_input_starts_playback(dialog, 1);
    play_in({msg3(0x80, 60, 0), msg3(0x90, 60, 0)}, 0, 2);   // note-offs do not start
    EXPECT_TRUE(posts.of(WM_SEQ_MIDI_INPUT_STARTS_PLAYBACK).empty());
    play_in({msg3(0xB0, 1, 5), msg3(0xB0, 1, 6)}, 0, 4);
    ASSERT_EQ(posts.of(WM_SEQ_MIDI_INPUT_STARTS_PLAYBACK).size(), 1u);
    EXPECT_EQ(posts.of(WM_SEQ_MIDI_INPUT_STARTS_PLAYBACK)[0].wnd, dialog);
    fake_now += 1000;
    play_in({msg2(0xC0, 1)}, 0, 5);
    EXPECT_EQ(posts.of(WM_SEQ_MIDI_INPUT_STARTS_PLAYBACK).size(), 2u);
    seq32_set_midi_input_starts_playback(dialog, 0);
    fake_now += 1000;
    play_in({msg2(0xC0, 2)}, 0, 6);
    EXPECT_EQ(posts.of(WM_SEQ_MIDI_INPUT_STARTS_PLAYBACK).size(), 2u);
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// The same loopback port as input and output: thru would send each message back to
// where it came from, for ever. It passes through to the other ports only.
TEST_F(EngineTest, ThruNeverSendsAMessageBackToThePortItCameFrom) {
    open_ports(4, true);   // outputs 1-4, input 4: output 4 is heard on the input
    for (const int port : {3, 0}) {
        SCOPED_TRACE(port);
        seq32_set_midi_thru_data(1, 0, 16, uint8_t(port), 0, 0, 0);
        forget_heard();
        plat::loopback_inject(3, msg3(0x91, 60, 100));
        if (port == 0) { ASSERT_TRUE(wait_real([&] { return msgs_on(0).size() >= 1; })); }
        // Long enough for an echo to have gone round many times.
        for (int i = 0; i < 50; ++i) {
            tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(msgs_on(3), (std::vector<uint32_t>{msg3(0x91, 60, 100)}));   // the injected message alone
        EXPECT_EQ(msgs_on(0), port == 0 ? std::vector<uint32_t>{msg3(0x91, 60, 100)} : std::vector<uint32_t>{});
    }
}

}  // namespace
}  // namespace enginetest
