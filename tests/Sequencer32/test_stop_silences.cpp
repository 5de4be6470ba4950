// Whatever stops or moves the song, nothing the engine started keeps sounding.
#include "Sequencer32/note_balance.h"

#include <dlfcn.h>

namespace enginetest {
namespace {

TEST_F(EngineTest, StopAndSongEndLetUpEveryPedalTheSongPressedAndEndEveryNote) {
    open_ports(2, false);
    TRACK_VARS multi = vars(1, 16);
    for (const bool song_end : {false, true}) {
        SCOPED_TRACE(song_end ? "song end" : "stop");
        download({{vars(0, 2), {ev(0, 0xB0, 64, 127), ev(0, 0x90, 60, 100, 400), ev(10, 0x90, 64, 100, 400)}},
                  {multi, {ev(0, 0xB3, 64, 100), ev(0, 0xBC, 64, 1), ev(5, 0xBC, 64, 0), ev(5, 0x95, 40, 90, 400)}},
                  {vars(0, 7), {ev(0, 0xB0, 64, 0)}}});
        ASSERT_EQ(init(0, song_end ? 60 : 0xFFFFFFFF), 1);
        start();
        run_for(60);   // 60 ms at 120 bpm: 14 clocks
        forget_heard();
        if (song_end)
            ASSERT_TRUE(run_until([] { return seq32_get_isr_state() == ISR_STATE_STOPPED; }, 1000));
        else
            seq32_stop_playback();
        collect();
        std::vector<uint32_t> first = msgs_on(0), second = msgs_on(1);
        std::sort(first.begin(), first.end());
        std::sort(second.begin(), second.end());
        EXPECT_EQ(first, (std::vector<uint32_t>{msg3(0x82, 60, 0), msg3(0x82, 64, 0), msg3(0xB2, 64, 0)}));
        EXPECT_EQ(second, (std::vector<uint32_t>{msg3(0x85, 40, 0), msg3(0xB3, 64, 0)}));
        forget_heard();
        seq32_stop_playback();   // a second stop sends nothing more
        collect();
        EXPECT_TRUE(m_heard.empty());
    }
}

// The real timer plays a dense song while the host stops, restarts and moves it
// hundreds of times; a listener on the port counts what arrives.
class StopStartTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto set_clock = reinterpret_cast<void (*)(uint32_t (*)())>(dlsym(sequencer_dll_handle(), "vl16test_set_clock"));
        set_clock(nullptr);
    }
    void TearDown() override {
        if (listener) plat::midi_in_close(listener);
        if (running) seq32_stop_timer();
        EngineTest::TearDown();
    }
    static void heard(plat::MidiHandle, uint32_t msg, uint32_t, void* user) {
        static_cast<NoteBalance*>(user)->add_packed(msg);
    }
    plat::MidiHandle listener = 0;
    bool running = false;
};

TEST_F(StopStartTest, EveryNoteOnOfADenseSongIsMatchedAcrossHundredsOfStopsStartsAndJumps) {
    open_ports(1, false);
    NoteBalance balance;
    ASSERT_EQ(plat::midi_in_open(&listener, 0, &StopStartTest::heard, &balance), plat::MIDI_OK);   // "Loopback 1"
    ASSERT_EQ(plat::midi_in_start(listener), plat::MIDI_OK);
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    block->timer_interval = 1;
    block->timer_resolution = 1;
    ASSERT_EQ(seq32_start_timer(), 1);
    running = true;

    constexpr uint32_t LENGTH = 1920;
    download(dense_song(32, LENGTH), {ev(0, 0x70, 0, 0, 240), eot(0)});
    transport.stop_clocks = LENGTH;
    auto restart = [this](uint32_t at) {
        ASSERT_EQ(init(at, LENGTH), 1);
        start();
    };
    restart(0);
    stop_start_locate(300, LENGTH, 54, restart);

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!balance.balanced() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(balance.balanced()) << balance.describe();
    EXPECT_GT(balance.note_ons(), 1000u);
}

}  // namespace
}  // namespace enginetest
