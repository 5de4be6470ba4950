// Opening ports by name, the error lines, panic, controller reset and the one-shot message.
#include "Sequencer32/engine_fixture.h"

#include <cstdio>

namespace enginetest {
namespace {

class PortsTest : public EngineTest {
protected:
    MIDI_PORT_BLOCK* block = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        block = seq32_get_midi_port_ptr();
    }
    void set_outputs(std::initializer_list<const char*> names) {
        std::memset(block->output_names, 0, sizeof block->output_names);
        int i = 0;
        for (const char* n : names) std::snprintf(block->output_names[i++], 32, "%s", n);
    }
};

TEST_F(PortsTest, FailedNamesTakeNoSlotAndLeaveOneLineEach) {
    ASSERT_NE(seq32_alloc_error_buffer(60000), nullptr);
    // The mapper opens the first device, which is already open by then.
    set_outputs({"Loopback 1", "Synth A", "Loopback 3", "MIDI Mapper"});
    EXPECT_EQ(seq32_open_midi_output_ports(), 0);
    EXPECT_EQ(block->open_output_count, 2);
    EXPECT_EQ(block->output_opened[0], 1);
    EXPECT_EQ(block->output_opened[1], 1);
    EXPECT_EQ(block->output_opened[2], 0);
    // The packed names follow the packed handles, not the host's list.
    EXPECT_STREQ(seq32_get_open_output_name(0), "Loopback 1");
    EXPECT_STREQ(seq32_get_open_output_name(1), "Loopback 3");
    EXPECT_STREQ(seq32_get_open_output_name(2), "");
    EXPECT_STREQ(seq32_get_error_buffer(),
                 "MIDI Output Device: Synth A  - not found.\r\n\r\n\"MIDI Mapper\" cannot be opened: \"Loopback 1\", "
                 "where it plays, is already in use.\r\n\r\n");
    seq32_free_error_buffer();
    EXPECT_EQ(seq32_get_error_buffer(), nullptr);

    // Port index 1 is the second device that opened.
    for (int p = 0; p < plat::LOOPBACK_PORTS; ++p) plat::loopback_tap_clear(p);
    const EVENT32 cc = ev(0, 0xB0, 7, 99);
    seq32_send_midi_msg(1, &cc);
    tick();
    EXPECT_EQ(msgs_on(2), (std::vector<uint32_t>{msg3(0xB0, 7, 99)}));

    seq32_close_midi_output_ports();
    EXPECT_EQ(block->open_output_count, 0);
    EXPECT_EQ(block->output_handles[0], 0u);
    EXPECT_STREQ(seq32_get_open_output_name(0), "");
    // Closed ports can be opened again.
    set_outputs({"Loopback 1"});
    EXPECT_EQ(seq32_open_midi_output_ports(), 1);
}

TEST_F(PortsTest, NoOutputsLeavesTheTimerIdleAndDropsMessages) {
    set_outputs({});
    EXPECT_EQ(seq32_open_midi_output_ports(), 1);
    EXPECT_EQ(block->open_output_count, 0);
    for (int p = 0; p < plat::LOOPBACK_PORTS; ++p) plat::loopback_tap_clear(p);
    const EVENT32 note = ev(0, 0x90, 60, 100);
    seq32_send_midi_msg(3, &note);   // dropped, never divided by zero
    seq32_set_midi_thru_data(1, 0, 0, 7, 0, 0, 0);
    download({{vars(), {ev(0, 0x90, 60, 100, 10), eot(100)}}});
    ASSERT_EQ(init(), 1);
    start();
    run_for(50);
    for (int p = 0; p < plat::LOOPBACK_PORTS; ++p) EXPECT_TRUE(heard_on(p).empty());
    EXPECT_EQ(seq32_get_current_play_clocks(), 0u);
    seq32_stop_playback();   // without outputs only the state goes back
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_STOPPED);
    EXPECT_TRUE(posts.of(WM_SEQ_STOP_PLAYBACK).empty());
}

TEST_F(PortsTest, AllowNoInputOpensNothingAndSucceeds) {
    std::snprintf(block->input_names[0], 32, "Allow No Input");
    std::snprintf(block->input_names[1], 32, "Loopback 4");
    EXPECT_EQ(seq32_open_midi_input_ports(), 1);
    EXPECT_EQ(block->input_opened[0], 0);
    std::snprintf(block->input_names[0], 32, "Nothing Here");
    ASSERT_NE(seq32_alloc_error_buffer(200), nullptr);
    EXPECT_EQ(seq32_open_midi_input_ports(), 0);
    EXPECT_STREQ(seq32_get_error_buffer(), "MIDI Input Device: Nothing Here  - not found.\r\n\r\n");
    EXPECT_EQ(block->input_opened[0], 1);   // Loopback 4 took the first slot
    seq32_free_error_buffer();
}

TEST_F(PortsTest, PanicSilencesEveryChannelThenResetsControllers) {
    open_ports(2, false);
    seq32_panic();
    collect();
    for (int port = 0; port < 2; ++port) {
        SCOPED_TRACE(port);
        const std::vector<uint32_t> m = msgs_on(port);
        ASSERT_EQ(m.size(), 16u + 16u * 6u);
        for (uint8_t ch = 0; ch < 16; ++ch) EXPECT_EQ(m[ch], msg3(0xB0 | ch, 123, 0));
        const std::vector<uint32_t> reset_ch5(m.begin() + 16 + 5 * 6, m.begin() + 16 + 6 * 6);
        EXPECT_EQ(reset_ch5, (std::vector<uint32_t>{msg3(0xE5, 0, 64), msg3(0xB5, 1, 0), msg3(0xB5, 121, 0),
                                                    msg3(0xB5, 101, 0), msg3(0xB5, 100, 0), msg3(0xB5, 6, 2)}));
    }
    forget_heard();
    const ISR_SETTINGS none{1, 1, 0, 0, 0, 0, 2, 1};
    seq32_set_isr_settings(&none);
    seq32_reset_controllers();
    collect();
    EXPECT_TRUE(heard_on(0).empty());
}

// The caller never waits for the timer while the queue has room; the next tick sends every
// queued message in the order sent, each on its port modulo the open outputs.
TEST_F(PortsTest, OneShotMessagesGoOutAtTheNextTickInTheOrderSent) {
    open_ports(2, false);
    std::vector<uint32_t> expected;
    for (int i = 0; i < 300; ++i) {
        const EVENT32 cc = ev(0, uint8_t(0xB0 | i % 16), uint8_t(i % 128), uint8_t(i / 128));
        seq32_send_midi_msg(5, &cc);   // port 5 of 2 open outputs: port 1
        expected.push_back(msg3(cc.status, cc.data1, cc.data2));
    }
    collect();
    EXPECT_TRUE(msgs_on(1).empty());   // nothing goes out before the tick
    tick();
    EXPECT_EQ(msgs_on(1), expected);
    EXPECT_TRUE(msgs_on(0).empty());
}

// More messages than the queue holds: the caller waits for ticks and none is lost or reordered.
TEST_F(PortsTest, AFullOneShotQueueMakesTheCallerWaitForTheTimer) {
    open_ports(1, false);
    std::atomic<bool> done{false};
    std::thread timer([&] {
        while (!done) {
            m_tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<uint32_t> expected;
    for (int i = 0; i < 12000; ++i) {   // within what the loopback tap keeps
        const EVENT32 note = ev(0, uint8_t(0x90 | i % 16), uint8_t(i % 128), uint8_t(i / 128 % 128));
        seq32_send_midi_msg(0, &note);
        expected.push_back(msg3(note.status, note.data1, note.data2));
    }
    done = true;
    timer.join();
    tick();
    EXPECT_EQ(msgs_on(0), expected);
}

// Settings queued before the start go out before the first note; messages queued for outputs
// that then close never reach the next ones.
TEST_F(PortsTest, QueuedSettingsPrecedeTheFirstNoteAndDieWithTheirOutputs) {
    open_ports(2, false);
    download({{vars(1, 0), {ev(0, 0x90, 60, 100, 10), eot(100)}}});
    ASSERT_EQ(init(), 1);
    const EVENT32 bank = ev(0, 0xB0, 0, 1), patch = ev(0, 0xC0, 5), level = ev(0, 0xB0, 7, 90);
    for (const EVENT32* e : {&bank, &patch, &level}) seq32_send_midi_msg(1, e);
    start();
    tick();
    const std::vector<uint32_t> heard = msgs_on(1);
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(std::vector<uint32_t>(heard.begin(), heard.begin() + 4),
              (std::vector<uint32_t>{msg3(0xB0, 0, 1), msg2(0xC0, 5), msg3(0xB0, 7, 90), msg3(0x90, 60, 100)}));
    seq32_stop_playback();

    collect();
    forget_heard();
    seq32_send_midi_msg(1, &patch);
    seq32_close_midi_output_ports();
    open_ports(2, false);
    tick();
    for (int p = 0; p < plat::LOOPBACK_PORTS; ++p) EXPECT_TRUE(heard_on(p).empty());
}

}  // namespace
}  // namespace enginetest
