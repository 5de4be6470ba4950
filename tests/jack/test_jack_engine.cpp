// The engine library on its own 1 ms timer, playing through the JACK back end to a
// second JACK client that never misses a cycle itself. Run through tests/with-jackd.sh.
#include "Sequencer32/engine_fixture.h"
#include "Sequencer32/note_balance.h"
#include "jack/jack_peer.h"
#include "core/platform/platform_time.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace enginetest {
namespace {

using namespace std::chrono_literals;

// jackd runs -p 256 at 48 kHz: 5.3 ms periods. Spacing against the song's tempo may be
// off by a few of them; the whole song may start later, by the time a port takes to connect.
constexpr double PERIOD_MS = 256 * 1000.0 / 48000;
constexpr double SPACING_TOLERANCE_MS = 4 * PERIOD_MS;
constexpr uint32_t LATE_LIMIT_MS = 100;

constexpr uint16_t TEMPO = 300;   // 600 clocks a second
double clock_ms(uint32_t clocks) { return clocks * 60000.0 / (120.0 * TEMPO); }

struct Arrival {
    std::vector<uint8_t> bytes;
    uint32_t at_ms;
};

// One input port of a peer client that never misses a cycle itself; what arrived since
// the last clear.
class PeerPort {
public:
    explicit PeerPort(const std::string& client) : m_peer(client) {}
    std::vector<Arrival> wait_for(size_t n, int idle_ms = 5000) {
        const std::vector<JackPeer::Message> got = m_peer.wait_for(m_from + n, idle_ms);
        std::vector<Arrival> out;
        for (size_t i = m_from; i < got.size(); ++i) out.push_back({got[i].data(), got[i].at_ms});
        return out;
    }
    void clear() { m_from = m_peer.count(); }
    uint64_t xruns() const { return m_peer.xruns(); }

private:
    JackPeer m_peer;
    size_t m_from = 0;
};

// What arrived, as hex bytes, to show which messages a failed count lost.
std::string hex(const std::vector<Arrival>& arrivals) {
    std::string out;
    char byte[4];
    for (const Arrival& a : arrivals) {
        out += ' ';
        for (uint8_t b : a.bytes) {
            std::snprintf(byte, sizeof byte, "%02X", b);
            out += byte;
        }
    }
    return out;
}

struct Due {
    uint32_t clocks;
    std::vector<uint8_t> bytes;
};

class JackEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto set_clock = reinterpret_cast<void (*)(uint32_t (*)())>(dlsym(sequencer_dll_handle(), "vl16test_set_clock"));
        set_clock(nullptr);   // the real tick count
    }
    void TearDown() override {
        if (running) seq32_stop_timer();
        EngineTest::TearDown();
    }
    bool running = false;

    // What each output port must carry, in order: the tracks' events mapped to their
    // channels, and a note-off at the end of every note.
    static std::vector<Due> expected_on(const std::vector<TrackSpec>& tracks, uint8_t port) {
        std::vector<Due> out;
        for (const auto& t : tracks) {
            if (t.vars.port != port) continue;
            for (const EVENT32& e : t.events) {
                const uint8_t status = uint8_t((e.status & 0xF0) | t.vars.channel);
                const uint8_t kind = e.status & 0xF0;
                if (kind == 0xC0 || kind == 0xD0)
                    out.push_back({e.clocks, {status, e.data1}});
                else if (kind >= 0x80 && kind < 0xF0)
                    out.push_back({e.clocks, {status, e.data1, e.data2}});
                if (kind == 0x90) out.push_back({e.clocks + e.dur, {uint8_t(0x80 | t.vars.channel), e.data1, 0}});
            }
        }
        std::stable_sort(out.begin(), out.end(), [](const Due& a, const Due& b) { return a.clocks < b.clocks; });
        return out;
    }
};

TEST_F(JackEngineTest, ASongOfSeveralTracksReachesAnotherClientInOrderAndInTime) {
    ASSERT_EQ(plat::midi_backend_name(), "jack");
    PeerPort first("vorbel-peer-a");
    PeerPort second("vorbel-peer-b");

    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    std::memset(block->input_names, 0, sizeof block->input_names);
    std::memset(block->output_names, 0, sizeof block->output_names);
    std::snprintf(block->output_names[0], 32, "vorbel-peer-a:in");
    std::snprintf(block->output_names[1], 32, "vorbel-peer-b:in");
    std::snprintf(block->input_names[0], 32, "Allow No Input");
    ASSERT_EQ(seq32_open_midi_input_ports(), 1);
    ASSERT_EQ(seq32_open_midi_output_ports(), 1) << seq32_get_error_buffer();
    ASSERT_EQ(block->open_output_count, 2);
    // Opening resets every channel: all notes off, 16 times on each port, each repeated in
    // the next four cycles.
    ASSERT_GE(first.wait_for(16 * 5).size(), 16u * 5);
    ASSERT_GE(second.wait_for(16 * 5).size(), 16u * 5);
    first.clear();
    second.clear();

    block->timer_interval = 1;
    block->timer_resolution = 1;
    ASSERT_EQ(seq32_start_timer(), 1);
    running = true;

    // Two tracks share the first port, 30 clocks (50 ms) apart, so that their order
    // does not hang on which timer tick sends them; the third has the second port.
    TrackSpec melody{vars(0, 0), {}};
    TrackSpec drums{vars(0, 9), {}};
    TrackSpec bass{vars(1, 3), {ev(0, 0xB0, 7, 90), ev(0, 0xC0, 33), ev(20, 0xE0, 0, 80), ev(40, 0xD0, 70)}};
    for (uint8_t k = 0; k < 8; ++k) {
        const uint32_t bar = k * 120u;
        melody.events.push_back(ev(bar, 0x90, uint8_t(60 + k), uint8_t(100 - k), 60));
        drums.events.push_back(ev(bar + 30, 0x99, uint8_t(k % 2 ? 38 : 36), 110, 60));
        bass.events.push_back(ev(bar + 60, 0x90, uint8_t(36 + k), 80, 30));
    }
    const std::vector<TrackSpec> song{melody, drums, bass};
    download(song, {ev(0, 0x70, 0, 0, TEMPO), eot(0)});
    ASSERT_EQ(init(0, 960), 1);
    const uint32_t started = plat::tick_count_ms();
    start();

    test::wait_until([&] { return !posts.of(WM_SEQ_STOP_PLAYBACK).empty(); }, 10000);
    ASSERT_EQ(posts.of(WM_SEQ_STOP_PLAYBACK).size(), 1u) << "the song did not end by itself";

    struct Port {
        const char* name;
        PeerPort& peer;
        std::vector<Due> expected;
        std::vector<uint8_t> channels;
    };
    Port ports[] = {{"first port", first, expected_on(song, 0), {0, 9}},
                    {"second port", second, expected_on(song, 1), {3}}};
    ASSERT_EQ(ports[0].expected.size(), 32u);
    ASSERT_EQ(ports[1].expected.size(), 20u);

    // Content and order exactly (the server waits for late clients, so a late cycle loses
    // nothing); times against the tempo, less the common offset.
    std::vector<double> offsets;
    std::vector<std::pair<double, std::string>> timed;
    for (Port& p : ports) {
        SCOPED_TRACE(p.name);
        // The song's end sends All Notes Off on each channel it played, and the output
        // repeats it in the next four cycles.
        std::vector<Due> due = p.expected;
        for (int copy = 0; copy < 5; ++copy)
            for (uint8_t ch : p.channels) due.push_back({UINT32_MAX, {uint8_t(0xB0 | ch), 123, 0}});
        p.peer.wait_for(due.size());
        std::this_thread::sleep_for(50ms);
        const std::vector<Arrival> all = p.peer.wait_for(0);
        ASSERT_EQ(all.size(), due.size()) << "messages lost or added:" << hex(all);
        size_t next = 0;   // the expected message the next arrival is matched against
        for (size_t i = 0; i < all.size(); ++i) {
            ASSERT_LT(next, due.size()) << "message " << i << " added or out of order:" << hex(all);
            ASSERT_EQ(all[i].bytes, due[next].bytes) << "message " << i << ":" << hex(all);
            if (due[next].clocks != UINT32_MAX) {
                const double offset = double(int32_t(all[i].at_ms - started)) - clock_ms(due[next].clocks);
                offsets.push_back(offset);
                timed.push_back({offset, std::string(p.name) + " message " + std::to_string(next)});
            }
            ++next;
        }
    }
    std::vector<double> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    EXPECT_GE(median, -1.0);
    EXPECT_LE(median, double(LATE_LIMIT_MS));
    double widest = 0;
    for (const auto& [offset, what] : timed) {
        EXPECT_NEAR(offset, median, SPACING_TOLERANCE_MS) << what;
        widest = std::max(widest, std::abs(offset - median));
    }
    std::printf("arrival after due time: median %.1f ms, widest spread from it %.1f ms\n", median, widest);

    EXPECT_EQ(seq32_stop_timer(), 1);
    running = false;
}

// A dense song on the first output, stopped, restarted and moved `operations` times at
// random moments, then stopped; what `peer` heard, once a synthesizer would be silent
// (and every note-on is matched, unless the peer threw cycles away) or 20 s passed.
class JackDenseTest : public JackEngineTest {
protected:
    void play_and_stop(JackPeer& peer, int operations, uint32_t seed, NoteBalance& heard) {
        constexpr uint32_t LENGTH = 1920;
        MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
        std::memset(block->input_names, 0, sizeof block->input_names);
        std::snprintf(block->input_names[0], 32, "Allow No Input");
        std::memset(block->output_names, 0, sizeof block->output_names);
        std::snprintf(block->output_names[0], 32, "%s", "vorbel-peer-a:in");
        ASSERT_EQ(seq32_open_midi_input_ports(), 1);
        ASSERT_EQ(seq32_open_midi_output_ports(), 1) << seq32_get_error_buffer();
        ASSERT_TRUE(start_one_ms_timer());
        running = true;
        download(dense_song(45, LENGTH), {ev(0, 0x70, 0, 0, 240), eot(0)});
        auto restart = [this](uint32_t at) {
            ASSERT_EQ(init(at, LENGTH), 1);
            start();
        };
        restart(0);
        stop_start_locate(operations, LENGTH, seed, restart);

        size_t counted = 0;
        test::wait_until([&] {
            const std::vector<JackPeer::Message> got = peer.wait_for(0);
            for (; counted < got.size(); ++counted) heard.add(got[counted].bytes, got[counted].len);
            return heard.silent() && (peer.missed() > 0 || heard.balanced());
        }, 20000);
        dropped = plat::midi_out_dropped(block->output_handles[0]);
        seq32_close_midi_output_ports();
    }
    uint64_t dropped = 0;
};

// Every note-on reaches the other client with its note-off, and every pedal goes up,
// also when the server reported late cycles.
TEST_F(JackDenseTest, EveryNoteOnOfADenseSongIsMatchedAcrossHundredsOfStopsStartsAndJumps) {
    ASSERT_EQ(plat::midi_backend_name(), "jack");
    JackPeer peer("vorbel-peer-a");
    NoteBalance heard;
    play_and_stop(peer, 300, 55, heard);
    EXPECT_TRUE(heard.silent()) << heard.describe_heard();
    EXPECT_TRUE(heard.balanced()) << heard.describe();
    EXPECT_GT(heard.note_ons(), 1000u);
    EXPECT_EQ(dropped, 0u);
    EXPECT_EQ(peer.lost(), 0u);
    std::printf("late cycles reported by the server: %llu\n", static_cast<unsigned long long>(peer.xruns()));
}

// The other client misses about one cycle in eight, as a synthesizer does on a busy
// machine: note-ons and note-offs are lost, yet after the stop nothing sounds.
TEST_F(JackDenseTest, AReceiverThatMissesCyclesIsLeftSilentByTheStop) {
    ASSERT_EQ(plat::midi_backend_name(), "jack");
    JackPeer peer("vorbel-peer-a");
    peer.miss_cycles(8);
    NoteBalance heard;
    play_and_stop(peer, 150, 56, heard);
    EXPECT_GT(peer.missed(), 100u);
    EXPECT_TRUE(heard.silent()) << heard.describe_heard();
    EXPECT_EQ(dropped, 0u);
    const NoteBalance::Totals t = heard.totals();
    std::printf("messages missed: %llu; keys the exact count leaves unmatched: %d\n",
                static_cast<unsigned long long>(peer.missed()), t.keys_sounding);
}

}  // namespace
}  // namespace enginetest
