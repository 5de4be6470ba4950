// Lateness of the engine's output against the time each event is due, with the
// engine on its real 1 ms timer and the real clock, over the loopback ports. A song
// of 8 tracks plays for about 10 s at 120 bpm (one note-on and one note-off every
// clock); each message's send time from the loopback tap is set against the start
// of playback plus the time its clock takes at the song's tempo.
// Reported as counters, in ms: p50, p99, max (and min, mean). The tap keeps whole
// milliseconds, so a figure of 0 means "within the same millisecond". The engine
// counts song time from its first tick after the start, so first_tick_ms (the
// lateness of the note at clock 0) is part of every figure.
#include "midi/sequencer_binding.h"
#include "platform/platform_time.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The engine reaches clock c at the first whole ms where elapsed * 2 * tempo / 1000 >= c.
uint32_t due_ms(uint32_t clocks) { return (clocks * 1000u + 2u * TEMPO - 1u) / (2u * TEMPO); }

uint32_t note_clock(int track, uint32_t k) { return uint32_t(track) + k * SPACING; }
uint8_t note_number(uint32_t k) { return uint8_t(40 + k % 40); }

EVENT32 make(uint32_t clocks, uint8_t status, uint8_t d1, uint8_t d2, uint16_t dur) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = status;
    e.data1 = d1;
    e.data2 = d2;
    e.dur = dur;
    return e;
}

std::string set_up_engine() {
    setenv("VORBEL_MIDI_BACKEND", "loopback", 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    if (!sequencer_dll_loaded() && !load_sequencer_dll()) return "engine library not loaded";
    auto set_clock = reinterpret_cast<void (*)(uint32_t (*)())>(dlsym(sequencer_dll_handle(), "vl16test_set_clock"));
    if (set_clock) set_clock(nullptr);   // the real tick count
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

// Plays the song once; fills the lateness of every note-on and note-off in ms.
std::string play(std::vector<int32_t>* lateness, int32_t* first_tick, double* seconds) {
    PLAYBACK_TRANSPORT transport{};
    transport.stop_clocks = STOP_CLOCKS;
    METRONOME_SETTINGS metronome{};
    SYNC_SETTINGS sync{};
    if (!seq32_init_playback(&transport, &metronome, &sync)) return "playback not initialised";
    uint8_t audible[256] = {};   // set after the initialisation, which resets it
    std::memset(audible, 1, TRACKS);
    seq32_set_track_audibility(audible);
    for (int p = 0; p < PORTS; ++p) plat::loopback_tap_clear(p);

    const auto wall = std::chrono::steady_clock::now();
    const uint32_t started = plat::tick_count_ms();
    seq32_start_playback(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(due_ms(STOP_CLOCKS)));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seq32_get_isr_state() != ISR_STATE_STOPPED && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    if (seq32_get_isr_state() != ISR_STATE_STOPPED) return "the song did not end";

    // Each track has a channel of its own, so the k-th note-on (and note-off) on a
    // channel is the track's k-th note.
    for (int p = 0; p < PORTS; ++p) {
        uint32_t ons[16] = {}, offs[16] = {};
        for (const plat::TappedMessage& m : plat::loopback_tap_read(p)) {
            const uint8_t kind = m.msg & 0xF0, channel = m.msg & 0x0F, note = (m.msg >> 8) & 0x7F;
            if ((kind != 0x90 && kind != 0x80) || channel >= TRACKS || channel % PORTS != p) continue;
            uint32_t& k = kind == 0x90 ? ons[channel] : offs[channel];
            if (note != note_number(k)) return "a note arrived out of order";
            const uint32_t clocks = note_clock(channel, k) + (kind == 0x80 ? NOTE_LENGTH : 0);
            lateness->push_back(int32_t(m.time_ms - (started + due_ms(clocks))));
            if (clocks == 0) *first_tick = lateness->back();
            ++k;
        }
        for (int t = p; t < TRACKS; t += PORTS)
            if (ons[t] != SONG_CLOCKS / SPACING || offs[t] != ons[t]) return "notes missing";
    }
    return {};
}

void BM_EngineOutputLateness(benchmark::State& state) {
    if (const std::string error = set_up_engine(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<int32_t> lateness;
    int32_t first_tick = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (const std::string error = play(&lateness, &first_tick, &seconds); !error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
    tear_down_engine();
    if (lateness.empty()) return;
    std::sort(lateness.begin(), lateness.end());
    const auto at = [&](double q) { return double(lateness[size_t(q * double(lateness.size() - 1))]); };
    double sum = 0;
    for (int32_t l : lateness) sum += l;
    state.counters["messages"] = double(lateness.size());
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = double(lateness.back());
    state.counters["min_ms"] = double(lateness.front());
    state.counters["mean_ms"] = sum / double(lateness.size());
    state.counters["first_tick_ms"] = double(first_tick);
}

}  // namespace

BENCHMARK(BM_EngineOutputLateness)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
