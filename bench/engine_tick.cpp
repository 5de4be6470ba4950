// Cost of one engine timer tick with 256 queued tracks, over the loopback ports.
// The engine is loaded through the program's binding and its tick is driven by hand
// on a test clock that advances 1 ms per tick.
#include "core/midi/sequencer_binding.h"
#include "core/model/event_maker.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

uint32_t g_now = 1000;
uint32_t fake_clock() { return g_now; }
void (*g_tick)() = nullptr;

constexpr auto make = make_event32;

// Loads the engine, opens three loopback outputs and starts a looping song whose 256
// tracks hold one event every `spacing` clocks over `length` clocks, at 300 bpm.
bool start_song(uint32_t spacing, uint32_t length) {
    setenv("VORBEL_MIDI_BACKEND", "loopback", 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    if (!sequencer_dll_loaded() && !load_sequencer_dll()) return false;
    g_tick = reinterpret_cast<void (*)()>(dlsym(sequencer_dll_handle(), "vl16test_tick"));
    auto set_clock = reinterpret_cast<void (*)(uint32_t (*)())>(dlsym(sequencer_dll_handle(), "vl16test_set_clock"));
    if (!g_tick || !set_clock) return false;
    set_clock(fake_clock);

    seq32_stop_playback();
    seq32_close_midi_output_ports();
    if (!seq32_init_dll_data()) return false;
    const ISR_SETTINGS settings{1, 1, 1, 1, 1, 1, 2, 1};
    seq32_set_isr_settings(&settings);
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    for (int i = 0; i < 3; ++i) std::snprintf(block->output_names[i], 32, "Loopback %d", i + 1);
    std::snprintf(block->input_names[0], 32, "Allow No Input");
    if (!seq32_open_midi_output_ports()) return false;

    seq32_init_track_vars();
    std::vector<EVENT32> events;
    for (int t = 0; t < 256; ++t) {
        TRACK_VARS v{};
        v.port = uint8_t(t % 3);
        v.channel = uint8_t(t % 16);
        v.fixed_note = 0xFF;
        seq32_set_track_vars(uint8_t(t), &v);
        events.clear();
        for (uint32_t c = 0, i = 0; c < length; c += spacing, ++i) {
            // Mostly controllers; every eighth event a short note.
            if (i % 8 == 7)
                events.push_back(make(c, 0x90, uint8_t(36 + i % 48), 100, 2));
            else
                events.push_back(make(c, 0xB0, uint8_t(i % 2 ? 1 : 11), uint8_t(i % 128), 0));
        }
        events.push_back(make(length, 0xFC, 0, 0, 0));
        if (!seq32_alloc_track_ptr(uint8_t(t), events.data(), uint32_t(events.size()))) return false;
    }
    const EVENT32 tempo[] = {make(0, 0x70, 0, 0, 300), make(0, 0xFC, 0, 0, 0)};
    const TEMPO_TIME times[] = {{0x70, 0, 0}, {0xFC, 0, 0}};
    const EVENT32 sig[] = {make(0, 0x71, 4, 4, 120), make(0, 0xFC, 0, 0, 0)};
    const EVENT32 key[] = {make(0, 0x72, 0, 0, 0), make(0, 0xFC, 0, 0, 0)};
    seq32_set_tempo_event_list(tempo, 2);
    seq32_set_tempo_time_list(times, 2);
    seq32_set_time_sig_event_list(sig, 2);
    seq32_set_key_sig_event_list(key, 2);
    PLAYBACK_TRANSPORT transport{};
    transport.stop_clocks = 0xFFFFFFFF;
    METRONOME_SETTINGS metronome{};
    SYNC_SETTINGS sync{};
    if (!seq32_init_playback(&transport, &metronome, &sync)) return false;
    uint8_t audible[256];
    std::memset(audible, 1, sizeof audible);
    seq32_set_track_audibility(audible);
    seq32_set_looping(0, length - 1, 0);
    seq32_start_playback(0);
    g_tick();
    return true;
}

void run(benchmark::State& state, uint32_t spacing) {
    if (!start_song(spacing, 4000)) {
        state.SkipWithError("engine set-up failed");
        return;
    }
    for (auto _ : state) {
        ++g_now;
        g_tick();
    }
    seq32_stop_playback();
    seq32_close_midi_output_ports();
}

// Every track has an event on every clock: about 150 events due per 1 ms tick.
void BM_TickDense(benchmark::State& state) { run(state, 1); }
// One event every 480 clocks per track: most ticks have nothing due.
void BM_TickSparse(benchmark::State& state) { run(state, 480); }

}  // namespace

BENCHMARK(BM_TickDense);
BENCHMARK(BM_TickSparse);
