/*
 * Drives the loopback MIDI backend, where a message sent on an output port arrives at the input
 * port of the same number, so no device is needed. Tests send with midi_out_short or midi_out_long
 * and look in two places: the port's tap, which records messages even while no input listens, and
 * an Inbox, filled by the callback given to midi_in_open once midi_in_start has run. Delivery is
 * not taken to be immediate, so tests wait for a count before comparing. Taps are read by port
 * number and not by handle, so the fixture clears them before each test.
 */
#include "common/slowness.h"
#include "core/platform/platform_midi.h"
#include "core/platform/platform_time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Received {
    plat::MidiHandle h;
    uint32_t msg;
    uint32_t time_ms;
};

// The lock guards items, since the callback may run on another thread than the test. An open input
// holds this object's address as its user pointer, so the Inbox has to stay alive until
// midi_in_close.
struct Inbox {
    std::mutex lock;
    std::vector<Received> items;

    static void proc(plat::MidiHandle h, uint32_t msg, uint32_t time_ms, void* user) {
        auto* in = static_cast<Inbox*>(user);
        std::lock_guard guard(in->lock);
        in->items.push_back({h, msg, time_ms});
    }
    // Returns a copy of what has arrived. The result of the wait is not looked at, so the copy can
    // hold fewer than n items, or more, and callers check its size. The lock is taken after the
    // wait because the condition calls size(), which locks the same non-recursive mutex.
    std::vector<Received> wait_for(size_t n) {
        test::wait_until([&] { return size() >= n; }, 5000);
        std::lock_guard guard(lock);
        return items;
    }
    size_t size() {
        std::lock_guard guard(lock);
        return items.size();
    }
};

class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so nothing is sent to real
        // devices under another backend.
        ASSERT_EQ(plat::midi_backend_name(), "loopback");
        for (int p = 0; p < plat::LOOPBACK_PORTS; ++p) plat::loopback_tap_clear(p);
    }
};

// Names count from 1 while indexes count from 0, so index 0 is "Loopback 1". The refused indexes
// are the nearest ones outside the range.
TEST_F(Loopback, ListsFourPortsEachWay) {
    ASSERT_EQ(plat::midi_out_count(), plat::LOOPBACK_PORTS);
    ASSERT_EQ(plat::midi_in_count(), plat::LOOPBACK_PORTS);
    for (int i = 0; i < plat::LOOPBACK_PORTS; ++i) {
        std::string out, in;
        ASSERT_TRUE(plat::midi_out_name(i, &out));
        ASSERT_TRUE(plat::midi_in_name(i, &in));
        EXPECT_EQ(out, "Loopback " + std::to_string(i + 1));
        EXPECT_EQ(in, out);
    }
    std::string name;
    EXPECT_FALSE(plat::midi_out_name(-1, &name));
    EXPECT_FALSE(plat::midi_out_name(plat::LOOPBACK_PORTS, &name));
    EXPECT_FALSE(plat::midi_in_name(plat::LOOPBACK_PORTS, &name));
}

TEST_F(Loopback, OpenCloseResults) {
    plat::MidiHandle a = 0, b = 0, mapper = 0;
    EXPECT_EQ(plat::midi_out_open(&a, 99), plat::MIDI_BAD_DEVICE_ID);
    // A failed open leaves the handle at 0, a value the send functions refuse as well.
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(plat::midi_out_open(&a, -5), plat::MIDI_BAD_DEVICE_ID);
    ASSERT_EQ(plat::midi_out_open(&a, 1), plat::MIDI_OK);
    EXPECT_NE(a, 0u);
    // An output port can be open once at a time, and a still holds port 1.
    EXPECT_EQ(plat::midi_out_open(&b, 1), plat::MIDI_ALLOCATED);
    EXPECT_EQ(b, 0u);

    // The mapper is the first output; while it is open, so is "Loopback 1".
    ASSERT_EQ(plat::midi_out_open(&mapper, plat::MIDI_MAPPER_ID), plat::MIDI_OK);
    EXPECT_EQ(plat::midi_out_open(&b, 0), plat::MIDI_ALLOCATED);
    EXPECT_EQ(plat::midi_out_short(mapper, 0x403C90), plat::MIDI_OK);
    // The mapper has no tap of its own: its message turns up in the tap of port 0.
    const auto tapped = plat::loopback_tap_read(0);
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0].msg, 0x403C90u);
    EXPECT_EQ(plat::midi_out_close(mapper), plat::MIDI_OK);

    // Closing leaves the old value in a, so the calls that follow use a stale handle.
    ASSERT_EQ(plat::midi_out_close(a), plat::MIDI_OK);
    EXPECT_EQ(plat::midi_out_close(a), plat::MIDI_INVALID_HANDLE);
    EXPECT_EQ(plat::midi_out_short(a, 0x90), plat::MIDI_INVALID_HANDLE);
    EXPECT_EQ(plat::midi_out_short(a, 0x20), plat::MIDI_INVALID_HANDLE);   // the handle is checked first
    EXPECT_EQ(plat::midi_out_long(a, nullptr, 0), plat::MIDI_INVALID_HANDLE);
    EXPECT_EQ(plat::midi_out_reset(a), plat::MIDI_INVALID_HANDLE);
    EXPECT_EQ(plat::midi_out_short(0, 0x403C90), plat::MIDI_INVALID_HANDLE);

    // Reopened, the port gets a new handle; the old one stays dead.
    ASSERT_EQ(plat::midi_out_open(&b, 1), plat::MIDI_OK);
    // If the value were reused, a holder of the old handle could send into the port of its new
    // owner.
    EXPECT_NE(b, a);
    EXPECT_EQ(plat::midi_out_short(a, 0x403C90), plat::MIDI_INVALID_HANDLE);
    EXPECT_EQ(plat::midi_out_close(b), plat::MIDI_OK);

    // An input handle is not an output handle and the other way round.
    plat::MidiHandle in = 0;
    // An input opens without a callback or a user pointer.
    ASSERT_EQ(plat::midi_in_open(&in, 2, nullptr, nullptr), plat::MIDI_OK);
    EXPECT_EQ(plat::midi_in_open(&b, 2, nullptr, nullptr), plat::MIDI_ALLOCATED);
    EXPECT_EQ(plat::midi_in_open(&b, 7, nullptr, nullptr), plat::MIDI_BAD_DEVICE_ID);
    // The refused close leaves the input open, which is why midi_in_close still succeeds on the
    // same handle.
    EXPECT_EQ(plat::midi_out_close(in), plat::MIDI_INVALID_HANDLE);
    EXPECT_EQ(plat::midi_in_close(in), plat::MIDI_OK);
    EXPECT_EQ(plat::midi_in_close(in), plat::MIDI_INVALID_HANDLE);
    EXPECT_EQ(plat::midi_in_start(in), plat::MIDI_INVALID_HANDLE);
}

// The status sits in the lowest byte and decides how many bytes count. 0x7F0005C3 has status C3,
// which takes one data byte, so the upper half is masked off and 0x05C3 reaches the tap. Refused
// messages leave nothing there.
TEST_F(Loopback, ShortMessagesGoOutWithTheirOwnLength) {
    plat::MidiHandle h = 0;
    ASSERT_EQ(plat::midi_out_open(&h, 2), plat::MIDI_OK);
    struct Case {
        uint32_t sent;
        int result;
        uint32_t on_the_wire;   // 0: nothing goes out
    };
    const Case cases[] = {
        {0x00403C90, plat::MIDI_OK, 0x403C90},     // note on, three bytes
        {0x7F0005C3, plat::MIDI_OK, 0x05C3},       // program change: two bytes, the rest not sent
        {0x0000A5D1, plat::MIDI_ERROR, 0},         // data byte with the top bit set
        {0x00004020, plat::MIDI_ERROR, 0},         // no status byte
        {0x000000F0, plat::MIDI_ERROR, 0},         // sysex needs a long message
        {0x00003AF1, plat::MIDI_OK, 0x3AF1},       // time code quarter frame
        {0x00FFFFF8, plat::MIDI_OK, 0xF8},         // real-time: one byte
        {0x00400AB2, plat::MIDI_OK, 0x400AB2},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::midi_out_short(h, c.sent), c.result) << std::hex << c.sent;
    // Five of the eight cases go out. Since the tap is compared by position, a refused message
    // that slipped through would change the count.
    std::vector<uint32_t> expected;
    for (const Case& c : cases)
        if (c.on_the_wire) expected.push_back(c.on_the_wire);
    const auto tapped = plat::loopback_tap_read(2);
    ASSERT_EQ(tapped.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(tapped[i].msg, expected[i]) << i;
        // An empty data marks a short message; a long one has msg 0 and its bytes in data.
        EXPECT_TRUE(tapped[i].data.empty());
    }
    EXPECT_TRUE(plat::loopback_tap_read(1).empty());   // other ports hear nothing
    EXPECT_TRUE(plat::loopback_tap_read(-1).empty());
    EXPECT_TRUE(plat::loopback_tap_read(plat::LOOPBACK_PORTS).empty());

    const uint8_t sysex[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    EXPECT_EQ(plat::midi_out_long(h, sysex, sizeof sysex), plat::MIDI_OK);
    EXPECT_EQ(plat::midi_out_long(h, nullptr, 0), plat::MIDI_ERROR);
    const auto after = plat::loopback_tap_read(2);
    // The refused empty message adds no entry, so the tap grows from five to six.
    ASSERT_EQ(after.size(), expected.size() + 1);
    EXPECT_EQ(after.back().msg, 0u);
    EXPECT_EQ(after.back().data, std::vector<uint8_t>(sysex, sysex + sizeof sysex));

    plat::loopback_tap_clear(2);
    EXPECT_TRUE(plat::loopback_tap_read(2).empty());
    // Reset sends controller 123, All Notes Off, on each of the 16 channels: 0x7BB0 for channel 0,
    // 0x7BB3 for channel 3. The tap was cleared first so that nothing else is counted.
    ASSERT_EQ(plat::midi_out_reset(h), plat::MIDI_OK);
    const auto reset = plat::loopback_tap_read(2);
    ASSERT_EQ(reset.size(), 16u);
    for (uint32_t ch = 0; ch < 16; ++ch) EXPECT_EQ(reset[ch].msg, (0xB0u | ch) | (123u << 8));
    EXPECT_EQ(plat::midi_out_close(h), plat::MIDI_OK);
}

// Sends 16394 messages into a tap that holds 16384. The oldest 10 are dropped, so entry 0 is
// message 10 and the last entry is message 16393.
TEST_F(Loopback, TapKeepsTheLatestMessagesWhenFull) {
    plat::MidiHandle h = 0;
    ASSERT_EQ(plat::midi_out_open(&h, 3), plat::MIDI_OK);
    // CAPACITY repeats the size of the tap and has to change with it.
    constexpr uint32_t CAPACITY = 16384, EXTRA = 10;
    // The counter is split into two 7-bit data bytes, which keeps the top bit of both clear: i =
    // 130 gives data bytes 2 and 1, so 0x0102B0. Numbers repeat after 16384 messages, but the
    // first ten are the ones dropped, so the kept entries still differ.
    for (uint32_t i = 0; i < CAPACITY + EXTRA; ++i)
        plat::midi_out_short(h, 0xB0 | (i % 128) << 8 | (i / 128 % 128) << 16);
    const auto tapped = plat::loopback_tap_read(3);
    ASSERT_EQ(tapped.size(), CAPACITY);
    for (uint32_t k : {0u, 1u, CAPACITY - 1}) {
        const uint32_t i = k + EXTRA;
        EXPECT_EQ(tapped[k].msg, 0xB0 | (i % 128) << 8 | (i / 128 % 128) << 16) << k;
    }
    plat::midi_out_close(h);
}

TEST_F(Loopback, OutputIsHeardOnTheSameInputInOrderOnlyWhileStarted) {
    Inbox inbox;
    plat::MidiHandle in = 0, out = 0, other = 0;
    ASSERT_EQ(plat::midi_in_open(&in, 3, &Inbox::proc, &inbox), plat::MIDI_OK);
    ASSERT_EQ(plat::midi_out_open(&out, 3), plat::MIDI_OK);
    ASSERT_EQ(plat::midi_out_open(&other, 0), plat::MIDI_OK);

    plat::midi_out_short(out, 0x403C90);   // before start: dropped
    // Nothing is expected here, so there is no count to wait for; the pause gives a wrongly
    // delivered message time to show up.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(inbox.size(), 0u);

    ASSERT_EQ(plat::midi_in_start(in), plat::MIDI_OK);
    const uint32_t started = plat::tick_count_ms();
    // The note number is the position in the sequence, so a lost or swapped message shows at its
    // index.
    for (uint32_t n = 0; n < 100; ++n) plat::midi_out_short(out, 0x90 | (n << 8) | (100u << 16));
    plat::midi_out_short(other, 0x403D90);                 // another port: not heard here
    const uint8_t sysex[] = {0xF0, 0x01, 0xF7};
    plat::midi_out_long(out, sysex, sizeof sysex);          // long messages do not reach the callback
    plat::loopback_inject(3, 0x00225BB0);                   // as if sent on output 4
    // 100 notes and the injected message. The sysex went out before the injection, so if it
    // reached the callback it would take index 100.
    auto got = inbox.wait_for(101);
    ASSERT_EQ(got.size(), 101u);
    const uint32_t elapsed = plat::tick_count_ms() - started;
    for (uint32_t n = 0; n < 100; ++n) {
        EXPECT_EQ(got[n].h, in);
        EXPECT_EQ(got[n].msg, 0x90 | (n << 8) | (100u << 16));
        // The input's clock started slightly before the test's own reading, so one extra
        // millisecond is allowed.
        EXPECT_LE(got[n].time_ms, elapsed + 1);
        if (n) {
            EXPECT_GE(got[n].time_ms, got[n - 1].time_ms);
        }
    }
    EXPECT_EQ(got[100].msg, 0x00225BB0u);
    const auto tapped = plat::loopback_tap_read(3);
    // The tap has everything: the message sent before start, the sysex and the injected one.
    ASSERT_EQ(tapped.size(), 103u);
    EXPECT_EQ(tapped[0].msg, 0x403C90u);
    EXPECT_EQ(tapped[101].data.size(), sizeof sysex);
    EXPECT_EQ(tapped[102].msg, 0x00225BB0u);

    // The arrival time counts from midi_in_start.
    std::this_thread::sleep_for(60ms);
    plat::midi_out_short(out, 0x00007BB0);
    got = inbox.wait_for(102);
    ASSERT_EQ(got.size(), 102u);
    // The limit is below the 60 ms pause to leave room for coarse clocks.
    EXPECT_GE(got[101].time_ms, 50u);

    ASSERT_EQ(plat::midi_in_stop(in), plat::MIDI_OK);
    // Stopping keeps the handle open, so input restarts without a new open. A message sent
    // meanwhile is dropped, not held back: the final count of 103 would otherwise be higher.
    plat::midi_out_short(out, 0x403C80);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(inbox.size(), 102u);
    ASSERT_EQ(plat::midi_in_start(in), plat::MIDI_OK);
    plat::midi_out_short(out, 0x403C80);
    EXPECT_EQ(inbox.wait_for(103).size(), 103u);
    ASSERT_EQ(plat::midi_in_reset(in), plat::MIDI_OK);   // stops input too
    plat::midi_out_short(out, 0x403C80);

    EXPECT_EQ(plat::midi_in_close(in), plat::MIDI_OK);
    const size_t at_close = inbox.size();
    // The output is still open, so this send has a port but no listener.
    plat::midi_out_short(out, 0x403C90);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(inbox.size(), at_close);
    EXPECT_EQ(at_close, 103u);
    plat::midi_out_close(out);
    plat::midi_out_close(other);
}

TEST_F(Loopback, TwoThreadsSendingOnOnePortLoseNothing) {
    Inbox inbox;
    plat::MidiHandle in = 0, out = 0;
    ASSERT_EQ(plat::midi_in_open(&in, 0, &Inbox::proc, &inbox), plat::MIDI_OK);
    ASSERT_EQ(plat::midi_in_start(in), plat::MIDI_OK);
    ASSERT_EQ(plat::midi_out_open(&out, 0), plat::MIDI_OK);
    constexpr uint32_t PER_THREAD = 4000;
    // Both threads share one handle and differ in status byte, which later tells their messages
    // apart. With 4000 messages i / 128 stays at 31 or below and needs no mask.
    auto sender = [out](uint32_t status) {
        for (uint32_t i = 0; i < PER_THREAD; ++i)
            ASSERT_EQ(plat::midi_out_short(out, status | (i % 128) << 8 | (i / 128) << 16), plat::MIDI_OK);
    };
    std::thread timer_side(sender, 0x90u);
    std::thread ui_side(sender, 0xB1u);
    timer_side.join();
    ui_side.join();

    const auto got = inbox.wait_for(2 * PER_THREAD);
    ASSERT_EQ(got.size(), 2 * PER_THREAD);
    // Each thread's messages arrive whole and in the order that thread sent them.
    uint32_t next[2] = {0, 0};
    // The two streams may interleave in any way, so each sender has its own counter. Shifting out
    // the status leaves the data bytes: the sender's message 130 must read 0x0102.
    for (const Received& r : got) {
        const int which = (r.msg & 0xFF) == 0x90 ? 0 : 1;
        ASSERT_TRUE((r.msg & 0xFF) == 0x90 || (r.msg & 0xFF) == 0xB1) << std::hex << r.msg;
        const uint32_t i = next[which]++;
        ASSERT_EQ(r.msg >> 8, (i % 128) | (i / 128) << 8);
    }
    // 8000 messages fit in the tap, so none has been overwritten.
    EXPECT_EQ(plat::loopback_tap_read(0).size(), 2 * PER_THREAD);
    plat::midi_in_close(in);
    plat::midi_out_close(out);
}

TEST_F(Loopback, ClosingAnOutputWhileAnotherThreadSendsIsSafe) {
    plat::MidiHandle out = 0;
    ASSERT_EQ(plat::midi_out_open(&out, 1), plat::MIDI_OK);
    std::atomic<bool> stop{false};
    std::atomic<int> invalid{0};
    std::thread sender([&] {
        while (!stop.load())
            if (plat::midi_out_short(out, 0x403C90) == plat::MIDI_INVALID_HANDLE) ++invalid;
    });
    // Lets the sender get going, so that the close is likely to fall among its calls.
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(plat::midi_out_close(out), plat::MIDI_OK);
    // The sender may not run at once on a loaded machine: give it time to meet the closed handle.
    for (int i = 0; i < 500 && invalid.load() == 0; ++i) std::this_thread::sleep_for(10ms);
    stop = true;
    sender.join();
    // The sender kept running until it met the closed handle or about five seconds had passed, so
    // zero means the close was never reported to it.
    EXPECT_GT(invalid.load(), 0);
}

}  // namespace
