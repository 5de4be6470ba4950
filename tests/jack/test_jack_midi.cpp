// The platform's MIDI ports against a second JACK client: the allocation-free peer
// receives, a plain RtMidi client sends.
// Run through tests/with-jackd.sh, which provides the server.
#include "core/platform/platform_midi.h"
#include "core/platform/platform_time.h"
#include "common/note_balance.h"
#include "jack/jack_peer.h"
#include "jack/own_ports.h"

#include <rtmidi/RtMidi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// How late a message may arrive: jackd runs 5.3 ms periods, and 100 ms is many of them on
// an idle machine; a busy one runs the server's and the clients' threads that much later.
uint32_t late_limit_ms() { return uint32_t(100 * test::machine_slowness()); }

struct Arrival {
    std::vector<uint8_t> bytes;
    uint32_t at_ms;
};

struct Collector {
    std::mutex lock;
    std::vector<Arrival> items;

    void add(std::vector<uint8_t> bytes, uint32_t at) {
        std::lock_guard guard(lock);
        items.push_back({std::move(bytes), at});
    }
    std::vector<Arrival> wait_for(size_t n) {
        test::wait_until([&] {
            std::lock_guard guard(lock);
            return items.size() >= n;
        }, 10000);
        std::lock_guard guard(lock);
        return items;
    }
};

void platform_input(plat::MidiHandle, uint32_t msg, uint32_t time_ms, void* user) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(msg), static_cast<uint8_t>(msg >> 8),
                               static_cast<uint8_t>(msg >> 16)};
    static_cast<Collector*>(user)->add(std::move(bytes), time_ms);
}

int find_id(bool output, const std::string& name) {
    const int count = output ? plat::midi_out_count() : plat::midi_in_count();
    for (int i = 0; i < count; ++i) {
        std::string n;
        if ((output ? plat::midi_out_name(i, &n) : plat::midi_in_name(i, &n)) && n == name) return i;
    }
    return -1;
}

// A message of each length, changing with n so that order is visible.
std::vector<uint8_t> message(uint32_t n) {
    switch (n % 3) {
        case 0: return {0x90, static_cast<uint8_t>(n % 128), static_cast<uint8_t>(1 + n % 126)};
        case 1: return {0xC3, static_cast<uint8_t>(n % 128)};
        default: return {0xB5, 7, static_cast<uint8_t>(n % 128)};
    }
}

// Note-on and note-off pairs, each pair with its own channel, key and velocity.
std::vector<uint8_t> pair_message(uint32_t n) {
    const uint32_t note = n / 2;
    const auto ch = static_cast<uint8_t>(note % 16);
    const auto key = static_cast<uint8_t>((note / 16) % 128);
    const auto vel = static_cast<uint8_t>(1 + (note / 2048) % 127);
    return n % 2 ? std::vector<uint8_t>{static_cast<uint8_t>(0x80 | ch), key, vel}
                 : std::vector<uint8_t>{static_cast<uint8_t>(0x90 | ch), key, vel};
}

bool same(const JackPeer::Message& m, const std::vector<uint8_t>& bytes) {
    return m.len == bytes.size() && std::equal(bytes.begin(), bytes.end(), m.bytes);
}

uint32_t pack(const std::vector<uint8_t>& m) {
    uint32_t msg = 0;
    for (size_t i = 0; i < m.size(); ++i) msg |= static_cast<uint32_t>(m[i]) << (8 * i);
    return msg;
}

// Closed on every way out, so a failed check never leaves the port to the exit path.
struct CloseOutputOnExit {
    plat::MidiHandle h;
    ~CloseOutputOnExit() { plat::midi_out_close(h); }
};

// The output opened on the peer's input; 0 when it could not be.
plat::MidiHandle open_output_to_peer() {
    const int id = find_id(true, "vorbel-peer:in");
    plat::MidiHandle out = 0;
    return id >= 0 && plat::midi_out_open(&out, id) == plat::MIDI_OK ? out : 0;
}

// The allocation-free peer and the output connected to it, settled for a few cycles.
class JackMidiToPeer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(plat::midi_backend_name(), "jack");
        ASSERT_NE(out, 0u);
        ASSERT_TRUE(wait_connected("vorbel-peer:in")) << "the output was never connected";
    }
    JackPeer peer{"vorbel-peer"};
    const CloseOutputOnExit output{open_output_to_peer()};
    const plat::MidiHandle out = output.h;
};

TEST(JackMidi, BackEndIsJack) { ASSERT_EQ(plat::midi_backend_name(), "jack"); }

// Opening a JACK client takes tens of milliseconds, so the back end makes one ahead and
// the first output opened takes it. This must stay the program's first output open.
TEST(JackMidi, TheFirstOutputTakesTheClientMadeAheadAndTheNextMakesItsOwn) {
    ASSERT_EQ(plat::midi_backend_name(), "jack");
    JackPeer peer("vorbel-peer");
    const auto ahead = own_outputs(peer.client());
    ASSERT_EQ(ahead.size(), 1u);
    EXPECT_TRUE(ahead[0].second.empty());

    const int id = find_id(true, "vorbel-peer:in");
    ASSERT_GE(id, 0);
    for (int round = 0; round < 2; ++round) {
        plat::MidiHandle out = 0;
        ASSERT_EQ(plat::midi_out_open(&out, id), plat::MIDI_OK);
        const CloseOutputOnExit close_on_exit{out};
        // Another client sees the connection once the server's graph has it (its next cycle).
        std::vector<std::pair<std::string, std::vector<std::string>>> opened;
        test::wait_until([&] {
            opened = own_outputs(peer.client());
            return opened.size() == 1 && !opened[0].second.empty();
        }, 5000);
        ASSERT_EQ(opened.size(), 1u) << "round " << round;
        if (round == 0) {
            EXPECT_EQ(opened[0].first, ahead[0].first);
        }
        EXPECT_EQ(opened[0].second, std::vector<std::string>{"vorbel-peer:in"}) << "round " << round;
        ASSERT_EQ(plat::midi_out_short(out, 0x403C90), plat::MIDI_OK);
        ASSERT_EQ(peer.wait_for(round + 1).size(), size_t(round + 1)) << "round " << round;
    }
    EXPECT_TRUE(test::wait_until([&] { return own_outputs(peer.client()).empty(); }, 5000));
}

TEST(JackMidi, OutputReachesAnotherClientInOrder) {
    ASSERT_EQ(plat::midi_backend_name(), "jack");
    JackPeer peer("vorbel-peer");

    const int id = find_id(true, "vorbel-peer:in");
    ASSERT_GE(id, 0) << "the peer's port is not listed";
    plat::MidiHandle out = 0;
    ASSERT_EQ(plat::midi_out_open(&out, id), plat::MIDI_OK);
    const CloseOutputOnExit close_on_exit{out};
    plat::MidiHandle again = 0;
    EXPECT_EQ(plat::midi_out_open(&again, id), plat::MIDI_ALLOCATED);
    ASSERT_TRUE(wait_connected("vorbel-peer:in")) << "the output was never connected";

    constexpr uint32_t COUNT = 300;
    std::vector<uint32_t> sent_at;
    for (uint32_t n = 0; n < COUNT; ++n) {
        sent_at.push_back(plat::tick_count_ms());
        ASSERT_EQ(plat::midi_out_short(out, pack(message(n))), plat::MIDI_OK);
        if (n % 10 == 9) std::this_thread::sleep_for(1ms);
    }
    const std::vector<uint8_t> sysex{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    ASSERT_EQ(plat::midi_out_long(out, sysex.data(), sysex.size()), plat::MIDI_OK);

    const auto items = peer.wait_for(COUNT + 1);
    ASSERT_EQ(items.size(), COUNT + 1);
    for (uint32_t n = 0; n < COUNT; ++n) {
        ASSERT_EQ(items[n].data(), message(n)) << "message " << n;
        EXPECT_LE(items[n].at_ms - sent_at[n], late_limit_ms()) << "message " << n;
    }
    EXPECT_EQ(items[COUNT].data(), sysex);
}

// A burst far beyond what one JACK cycle carries arrives whole and in order; a flood
// beyond the output's queue loses whole messages only, and says how many.
TEST_F(JackMidiToPeer, BurstsArriveWholeAndInOrderAndAFloodDropsWholeMessagesCounted) {

    constexpr uint32_t BURST = 8000;
    for (uint32_t n = 0; n < BURST; ++n) ASSERT_EQ(plat::midi_out_short(out, pack(pair_message(n))), plat::MIDI_OK);
    std::vector<JackPeer::Message> items = peer.wait_for(BURST);
    ASSERT_EQ(items.size(), BURST) << "messages lost";
    for (uint32_t n = 0; n < BURST; ++n) ASSERT_TRUE(same(items[n], pair_message(n))) << "message " << n;
    EXPECT_EQ(plat::midi_out_dropped(out), 0u);

    // The flood: what arrives is a whole message of the sequence each time, in order,
    // and what is missing is what the output counted as dropped.
    constexpr uint32_t FLOOD = 200000;
    for (uint32_t n = 0; n < FLOOD; ++n) plat::midi_out_short(out, pack(pair_message(BURST + n)));
    const uint64_t dropped = plat::midi_out_dropped(out);
    EXPECT_GT(dropped, 0u);
    items = peer.wait_for(BURST + FLOOD - dropped);
    std::this_thread::sleep_for(50ms);
    items = peer.wait_for(0);
    EXPECT_EQ(items.size(), BURST + FLOOD - dropped);
    uint32_t next = BURST;
    for (size_t i = BURST; i < items.size(); ++i) {
        while (next < BURST + FLOOD && !same(items[i], pair_message(next))) ++next;
        ASSERT_LT(next, BURST + FLOOD) << "message " << i << " is not a whole message of the sequence in order";
        ++next;
    }
}

// A receiver the machine holds up now and then, past its cycle: the server misses
// cycles (it waits for it; see tests/with-jackd.sh), and every message of a stream from
// the output still arrives once, whole and in order.
TEST_F(JackMidiToPeer, WhileTheServerMissesCyclesEveryMessageArrivesOnceAndInOrder) {
    peer.lag(20, 12);   // about every tenth of a second, more than two 5.3 ms cycles late
    constexpr uint32_t STREAM = 24000;   // eight messages a millisecond for three seconds
    for (uint32_t n = 0; n < STREAM; ++n) {
        ASSERT_EQ(plat::midi_out_short(out, pack(pair_message(n))), plat::MIDI_OK);
        if (n % 8 == 7) std::this_thread::sleep_for(1ms);
    }
    const std::vector<JackPeer::Message> items = peer.wait_for(STREAM + 1, 2000);
    peer.lag(0, 0);
    EXPECT_GT(peer.xruns(), 0u) << "the server missed no cycle";
    EXPECT_EQ(items.size(), STREAM) << "messages lost or repeated";
    for (uint32_t n = 0; n < std::min<std::size_t>(STREAM, items.size()); ++n)
        ASSERT_TRUE(same(items[n], pair_message(n))) << "message " << n;
    EXPECT_EQ(plat::midi_out_dropped(out), 0u);
}

// A client that misses a cycle loses its messages; a pedal up or All Notes Off lost so
// would leave notes sounding for ever, so each goes out again in the next cycles, but
// never over a note or pedal sent after it on its channel.
TEST_F(JackMidiToPeer, ASilenceLostInAMissedCycleStillArrivesAndNeverUndoesWhatFollowsIt) {
    NoteBalance heard;
    size_t counted = 0;
    // Waits (10 s of an idle machine at most) until what the peer heard makes `done` true.
    auto hear_until = [&](auto done) {
        return test::wait_until([&] {
            const std::vector<JackPeer::Message> got = peer.wait_for(0);
            for (; counted < got.size(); ++counted) heard.add(got[counted].bytes, got[counted].len);
            return done(got);
        }, 10000);
    };
    auto send = [&](std::initializer_list<std::vector<uint8_t>> messages) {
        for (const auto& m : messages) ASSERT_EQ(plat::midi_out_short(out, pack(m)), plat::MIDI_OK);
    };

    send({{0x90, 60, 100}, {0xB0, 64, 127}, {0x91, 62, 100}});
    ASSERT_TRUE(hear_until([](const auto& got) { return got.size() >= 3; }));
    // The cycle that carries the silence is missed.
    peer.miss_cycles(0, 1);
    send({{0xB0, 64, 0}, {0xB0, 123, 0}});
    EXPECT_TRUE(hear_until([&](const auto&) { return heard.totals().pedals_down == 0 && heard.totals().keys_heard == 1; }))
        << heard.describe_heard();
    EXPECT_GE(peer.missed(), 1u);

    // Channel 2: a note and a pedal sent after a silence stay; the silence on channel 3,
    // sent with them, is repeated a few times and then no more.
    send({{0xB1, 123, 0}, {0x91, 64, 100}, {0xB1, 64, 0}, {0xB1, 64, 127}, {0xB2, 123, 0}});
    auto channel_3_silences = [](const auto& got) {
        return std::count_if(got.begin(), got.end(), [](const JackPeer::Message& m) {
            return m.bytes[0] == 0xB2 && m.bytes[1] == 123;
        });
    };
    ASSERT_TRUE(hear_until([&](const auto& got) { return channel_3_silences(got) >= 3; }));
    // Beyond this, further repeats of channel 3 would be a fault; wait for as many cycles
    // as a repeat needs, by another silence repeated on channel 4.
    send({{0xB3, 123, 0}});
    ASSERT_TRUE(hear_until([](const auto& got) {
        return std::count_if(got.begin(), got.end(), [](const JackPeer::Message& m) {
                   return m.bytes[0] == 0xB3 && m.bytes[1] == 123;
               }) >= 5;
    }));
    EXPECT_LE(channel_3_silences(peer.wait_for(0)), 5);
    EXPECT_EQ(heard.totals().pedals_down, 1) << heard.describe_heard();
    EXPECT_EQ(heard.totals().keys_heard, 1) << heard.describe_heard();
    EXPECT_NE(heard.describe_heard().find("ch2 key 64 sounding"), std::string::npos) << heard.describe_heard();
    EXPECT_EQ(plat::midi_out_dropped(out), 0u);
}

TEST(JackMidi, InputHearsAnotherClientInOrder) {
    ASSERT_EQ(plat::midi_backend_name(), "jack");
    RtMidiOut peer(RtMidi::UNIX_JACK, "vorbel-peer");
    peer.openVirtualPort("out");

    const int id = find_id(false, "vorbel-peer:out");
    ASSERT_GE(id, 0) << "the peer's port is not listed";
    Collector got;
    plat::MidiHandle in = 0;
    ASSERT_EQ(plat::midi_in_open(&in, id, &platform_input, &got), plat::MIDI_OK);
    // Closed before `got` goes away on every way out: the callback writes into it.
    struct CloseOnExit {
        plat::MidiHandle h;
        ~CloseOnExit() { plat::midi_in_close(h); }
    } close_on_exit{in};
    ASSERT_EQ(plat::midi_in_start(in), plat::MIDI_OK);
    const uint32_t start = plat::tick_count_ms();
    ASSERT_TRUE(wait_connected("vorbel-peer:out")) << "the input was never connected";

    constexpr uint32_t COUNT = 300;
    std::vector<uint32_t> sent_at;
    for (uint32_t n = 0; n < COUNT; ++n) {
        if (n == COUNT / 2) {   // system exclusive is not passed to the callback
            const std::vector<uint8_t> sysex{0xF0, 0x01, 0x02, 0xF7};
            peer.sendMessage(&sysex);
        }
        sent_at.push_back(plat::tick_count_ms() - start);
        const auto m = message(n);
        peer.sendMessage(&m);
        if (n % 10 == 9) std::this_thread::sleep_for(1ms);
    }
    // A time code quarter frame reaches the callback: the engine syncs to it.
    const std::vector<uint8_t> quarter_frame{0xF1, 0x35};
    peer.sendMessage(&quarter_frame);

    const auto items = got.wait_for(COUNT + 1);
    ASSERT_EQ(items.size(), COUNT + 1);
    for (uint32_t n = 0; n < COUNT; ++n) {
        auto expected = message(n);
        expected.resize(3, 0);
        ASSERT_EQ(items[n].bytes, expected) << "message " << n;
        EXPECT_GE(items[n].at_ms + 1, sent_at[n]) << "message " << n;
        EXPECT_LE(items[n].at_ms - sent_at[n], late_limit_ms()) << "message " << n;
    }
    EXPECT_EQ(items[COUNT].bytes, (std::vector<uint8_t>{0xF1, 0x35, 0}));

    EXPECT_EQ(plat::midi_in_close(in), plat::MIDI_OK);
    const size_t at_close = got.wait_for(0).size();
    const auto m = message(1);
    peer.sendMessage(&m);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(got.wait_for(0).size(), at_close);
}

}  // namespace
