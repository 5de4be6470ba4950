// The engine on its own periodic timer and the real clock.
#include "Sequencer32/note_balance.h"
#include "common/slowness.h"

#include <dlfcn.h>

namespace enginetest {
namespace {

class RealTimerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto set_clock = reinterpret_cast<void (*)(uint32_t (*)())>(dlsym(sequencer_dll_handle(), "vl16test_set_clock"));
        set_clock(nullptr);
    }
    void TearDown() override {
        if (running) seq32_stop_timer();
        EngineTest::TearDown();
    }
    bool running = false;
};

TEST_F(RealTimerTest, ASongPlaysOnTheTimerAndEndsByItself) {
    open_ports(1, false);
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    block->timer_interval = 1;
    block->timer_resolution = 0;
    ASSERT_EQ(seq32_start_timer(), 1);
    running = true;
    EXPECT_EQ(block->timer_resolution, 1);   // raised to the minimum period
    ASSERT_EQ(seq32_start_timer(), 1);       // a running timer is replaced

    // 300 bpm: 120 clocks every 200 ms.
    download({{vars(0, 0),
               {ev(0, 0x90, 60, 100, 60), ev(120, 0x90, 62, 100, 60), ev(240, 0x90, 64, 100, 60),
                ev(360, 0x90, 65, 100, 60), eot(400)}}},
             {ev(0, 0x70, 0, 0, 300), eot(0)});
    ASSERT_EQ(init(0, 480), 1);
    start();
    test::wait_until([&] { return !posts.of(WM_SEQ_STOP_PLAYBACK).empty(); }, 5000);
    ASSERT_EQ(posts.of(WM_SEQ_STOP_PLAYBACK).size(), 1u);
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_STOPPED);

    std::vector<plat::TappedMessage> tap = plat::loopback_tap_read(0);
    std::vector<plat::TappedMessage> notes;
    for (const plat::TappedMessage& m : tap)
        if ((m.msg & 0xF0) == 0x90) notes.push_back(m);
    ASSERT_EQ(notes.size(), 4u);
    const uint8_t expected_note[] = {60, 62, 64, 65};
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ((notes[i].msg >> 8) & 0x7F, expected_note[i]);
        if (i > 0) {
            EXPECT_NEAR(double(notes[i].time_ms - notes[i - 1].time_ms), 200.0, 60.0);
            // However late the timer woke, each was stamped with its own time.
            EXPECT_EQ(notes[i].due_ns - notes[i - 1].due_ns, 200'000'000);
        }
    }
    size_t offs = 0;
    for (const plat::TappedMessage& m : tap) offs += (m.msg & 0xF0) == 0x80;
    EXPECT_EQ(offs, 4u);
    EXPECT_EQ(seq32_stop_timer(), 1);
    running = false;
}

// The real timer plays a dense song while the host stops, restarts and moves it
// hundreds of times; a listener on the port counts what arrives.
TEST_F(RealTimerTest, EveryNoteOnOfADenseSongIsMatchedAcrossHundredsOfStopsStartsAndJumps) {
    open_ports(1, false);
    NoteBalance balance;
    auto heard = [](plat::MidiHandle, uint32_t msg, uint32_t, void* user) {
        static_cast<NoteBalance*>(user)->add_packed(msg);
    };
    plat::MidiHandle listener = 0;
    ASSERT_EQ(plat::midi_in_open(&listener, 0, heard, &balance), plat::MIDI_OK);   // "Loopback 1"
    struct CloseOnExit {
        plat::MidiHandle h;
        ~CloseOnExit() { plat::midi_in_close(h); }
    } close_on_exit{listener};
    ASSERT_EQ(plat::midi_in_start(listener), plat::MIDI_OK);
    ASSERT_TRUE(start_one_ms_timer());
    running = true;

    constexpr uint32_t LENGTH = 1920;
    download(dense_song(32, LENGTH), {ev(0, 0x70, 0, 0, 240), eot(0)});
    auto restart = [this](uint32_t at) {
        ASSERT_EQ(init(at, LENGTH), 1);
        start();
    };
    restart(0);
    stop_start_locate(300, LENGTH, 54, restart);

    test::wait_until([&] { return balance.balanced(); }, 20000);
    EXPECT_TRUE(balance.balanced()) << balance.describe();
    EXPECT_GT(balance.note_ons(), 1000u);
}

}  // namespace
}  // namespace enginetest
