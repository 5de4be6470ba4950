// Lateness of the engine's output against the time each event is due, with the engine
// on its real 1 ms timer and the real clock, over the loopback ports. A song of 8
// tracks plays for about 10 s at 120 bpm (one note-on and one note-off every clock).
// Each message is stamped in ns as the platform sends it and set against its due time:
// the pass's start instant (the first tick, on the timer's grid of deadlines) plus the
// first whole tick at or after the exact time of its clock. So the figures are the
// timer's wake-up lateness plus the engine's work, with nothing rounded to a ms.
// Reported as counters, in us: p50, p99, p99.9, max (and min); late_1ms counts the
// messages more than 1 ms late; start_delay_us is how long after the start call the
// pass began (at most one period plus a wake-up). The label names the timer thread's
// scheduling (real-time where permitted: run once as root to see SCHED_FIFO).
// BM_EngineOutputLatenessBusy does the same while a thread spins on every core.
#include "core/midi/sequencer_binding.h"
#include "core/model/event_maker.h"
#include "core/platform/platform_time.h"
#include "core/platform/platform_timer.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint16_t TEMPO = 120;
constexpr int TRACKS = 8;
constexpr int PORTS = 2;
constexpr uint32_t SPACING = 8;     // clocks between the notes of one track
constexpr uint32_t NOTE_LENGTH = 4;
constexpr uint32_t SONG_CLOCKS = 2400;   // 10 s at 120 bpm
constexpr uint32_t STOP_CLOCKS = SONG_CLOCKS + 16;   // after the last note-off
constexpr int64_t TICK_NS = 1'000'000;

// The first whole tick at or after the exact time of a clock, in ns from the start.
int64_t due_ns(uint32_t clocks) { return int64_t((clocks * 1000u + 2u * TEMPO - 1u) / (2u * TEMPO)) * TICK_NS; }

uint32_t note_clock(int track, uint32_t k) { return uint32_t(track) + k * SPACING; }
uint8_t note_number(uint32_t k) { return uint8_t(40 + k % 40); }

constexpr auto make = make_event32;

int64_t (*g_song_start_ns)() = nullptr;

std::string set_up_engine() {
    setenv("VORBEL_MIDI_BACKEND", "loopback", 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    if (!sequencer_dll_loaded() && !load_sequencer_dll()) return "engine library not loaded";
    g_song_start_ns = reinterpret_cast<int64_t (*)()>(dlsym(sequencer_dll_handle(), "vl16test_song_start_ns"));
    if (!g_song_start_ns) return "engine without vl16test_song_start_ns";
    if (!seq32_init_dll_data()) return "engine data not set up";
    const ISR_SETTINGS settings{1, 1, 1, 1, 1, 1, 2, 1};
    seq32_set_isr_settings(&settings);
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    std::memset(block->output_names, 0, sizeof block->output_names);
    std::memset(block->input_names, 0, sizeof block->input_names);
    for (int i = 0; i < PORTS; ++i) std::snprintf(block->output_names[i], 32, "Loopback %d", i + 1);
    std::snprintf(block->input_names[0], 32, "Allow No Input");
    if (!seq32_open_midi_output_ports()) return "outputs not opened";
    block->timer_interval = 1;
    block->timer_resolution = 1;
    if (!seq32_start_timer()) return "timer not started";
    // The program starts its timer long before anything plays: let this one settle
    // (its scheduling may take a round trip to RealtimeKit) before the first pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    seq32_init_track_vars();
    std::vector<EVENT32> events;
    for (int t = 0; t < TRACKS; ++t) {
        TRACK_VARS v{};
        v.port = uint8_t(t % PORTS);
        v.channel = uint8_t(t);
        v.fixed_note = 0xFF;
        seq32_set_track_vars(uint8_t(t), &v);
        events.clear();
        for (uint32_t k = 0; note_clock(t, k) < SONG_CLOCKS; ++k)
            events.push_back(make(note_clock(t, k), 0x90, note_number(k), 100, NOTE_LENGTH));
        events.push_back(make(SONG_CLOCKS, 0xFC, 0, 0, 0));
        if (!seq32_alloc_track_ptr(uint8_t(t), events.data(), uint32_t(events.size()))) return "track not loaded";
    }
    const EVENT32 tempo[] = {make(0, 0x70, 0, 0, TEMPO), make(0, 0xFC, 0, 0, 0)};
    const TEMPO_TIME times[] = {{0x70, 0, 0}, {0xFC, 0, 0}};
    const EVENT32 sig[] = {make(0, 0x71, 4, 4, 120), make(0, 0xFC, 0, 0, 0)};
    const EVENT32 key[] = {make(0, 0x72, 0, 0, 0), make(0, 0xFC, 0, 0, 0)};
    seq32_set_tempo_event_list(tempo, 2);
    seq32_set_tempo_time_list(times, 2);
    seq32_set_time_sig_event_list(sig, 2);
    seq32_set_key_sig_event_list(key, 2);
    return {};
}

void tear_down_engine() {
    seq32_stop_playback();
    seq32_stop_timer();
    seq32_close_midi_output_ports();
    seq32_shut_down();
    seq32_free_dll_data();
}

struct Run {
    std::vector<int64_t> lateness_ns;
    int64_t start_delay_ns = 0;
    double seconds = 0;
};

// Plays the song once; adds the lateness of every note-on and note-off.
std::string play(Run& run) {
    PLAYBACK_TRANSPORT transport{};
    transport.stop_clocks = STOP_CLOCKS;
    METRONOME_SETTINGS metronome{};
    SYNC_SETTINGS sync{};
    if (!seq32_init_playback(&transport, &metronome, &sync)) return "playback not initialised";
    uint8_t audible[256] = {};   // set after the initialisation, which resets it
    std::memset(audible, 1, TRACKS);
    seq32_set_track_audibility(audible);
    for (int p = 0; p < PORTS; ++p) plat::loopback_tap_clear(p);

    const int64_t called = plat::monotonic_ns();
    seq32_start_playback(0);
    std::this_thread::sleep_for(std::chrono::nanoseconds(due_ns(STOP_CLOCKS)));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seq32_get_isr_state() != ISR_STATE_STOPPED && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    run.seconds = double(plat::monotonic_ns() - called) / 1e9;
    if (seq32_get_isr_state() != ISR_STATE_STOPPED) return "the song did not end";
    const int64_t start = g_song_start_ns();
    run.start_delay_ns = start - called;

    // Each track has a channel of its own, so the k-th note-on on a channel is the
    // track's k-th note. Note-offs of one channel that fall due in one very late tick
    // may leave in any order: each is matched to the earliest sounding note of its number.
    for (int p = 0; p < PORTS; ++p) {
        uint32_t ons[16] = {}, offs[16] = {};   // offs: every note before this one is off
        std::vector<bool> off[16];
        for (const plat::TappedMessage& m : plat::loopback_tap_read(p)) {
            const uint8_t kind = m.msg & 0xF0, channel = m.msg & 0x0F, note = (m.msg >> 8) & 0x7F;
            if ((kind != 0x90 && kind != 0x80) || channel >= TRACKS || channel % PORTS != p) continue;
            uint32_t k = kind == 0x90 ? ons[channel]++ : offs[channel];
            if (kind == 0x90) {
                if (note != note_number(k)) return "a note-on arrived out of order";
                off[channel].push_back(false);
            } else {
                while (k < ons[channel] && (off[channel][k] || note_number(k) != note)) ++k;
                if (k >= ons[channel]) return "a note-off without its note";
                off[channel][k] = true;
                while (offs[channel] < ons[channel] && off[channel][offs[channel]]) ++offs[channel];
            }
            const uint32_t clocks = note_clock(channel, k) + (kind == 0x80 ? NOTE_LENGTH : 0);
            run.lateness_ns.push_back(m.time_ns - (start + due_ns(clocks)));
        }
        for (int t = p; t < TRACKS; t += PORTS)
            if (ons[t] != SONG_CLOCKS / SPACING || offs[t] != ons[t]) return "notes missing";
    }
    return {};
}

// Threads spinning on every core at normal priority for as long as they live.
class BusyNeighbour {
public:
    BusyNeighbour() {
        const unsigned n = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            m_threads.emplace_back([this] {
                uint64_t x = 1;
                while (!m_stop.load(std::memory_order_relaxed)) x = x * 6364136223846793005ull + 1;
                benchmark::DoNotOptimize(x);
            });
    }
    ~BusyNeighbour() {
        m_stop = true;
        for (std::thread& t : m_threads) t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

void report(benchmark::State& state, std::vector<int64_t>& v, int64_t start_delay_ns) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    const auto us = [](int64_t ns) { return double(ns) / 1000.0; };
    const auto at = [&](double q) { return us(v[size_t(q * double(v.size() - 1))]); };
    state.counters["messages"] = double(v.size());
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = us(v.back());
    state.counters["min_us"] = us(v.front());
    state.counters["late_1ms"] = double(std::count_if(v.begin(), v.end(), [](int64_t l) { return l > TICK_NS; }));
    state.counters["start_delay_us"] = us(start_delay_ns);
    state.SetLabel(plat::timer_scheduling());
}

void measure(benchmark::State& state, bool busy) {
    if (const std::string error = set_up_engine(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Run run;
    for (auto _ : state) {
        std::unique_ptr<BusyNeighbour> neighbour;
        if (busy) neighbour = std::make_unique<BusyNeighbour>();
        if (const std::string error = play(run); !error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(run.seconds);
    }
    tear_down_engine();
    report(state, run.lateness_ns, run.start_delay_ns);
}

void BM_EngineOutputLateness(benchmark::State& state) { measure(state, false); }
void BM_EngineOutputLatenessBusy(benchmark::State& state) { measure(state, true); }

}  // namespace

BENCHMARK(BM_EngineOutputLateness)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_EngineOutputLatenessBusy)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
