// Feeds arbitrary bytes to the engine's MIDI input as an input port delivers them: the
// running-status parser, thru, recording and the MIDI Time Code slave, on the engine
// library the program loads, with its timer ticked by hand between messages. The first
// byte picks the clock source, the frame rate and whether the song plays or records.
#include "fuzz_support.h"

#include "core/midi/sequencer_binding.h"
#include "core/model/event_maker.h"
#include "core/platform/platform_post.h"

#include <dlfcn.h>

#include <cstring>

namespace {

uint32_t g_now = 1000;
uint32_t now() { return g_now; }
bool ignore_post(void*, plat::WindowHandle, uint32_t, plat::WParam, plat::LParam) { return true; }

void (*g_tick)() = nullptr;
void (*g_midi_in)(plat::MidiHandle, uint32_t) = nullptr;

template <class F>
void find(F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(sequencer_dll_handle(), name));
    if (!f) std::abort();
}

void load_engine() {
    static const bool loaded = [] {
        if (load_sequencer_dll() != 1) std::abort();
        void (*set_clock)(uint32_t (*)()) = nullptr;
        find(set_clock, "vl16test_set_clock");
        find(g_tick, "vl16test_tick");
        find(g_midi_in, "vl16test_midi_in");
        set_clock(&now);
        plat::set_poster(ignore_post, nullptr);
        return true;
    }();
    (void)loaded;
}

constexpr auto event = make_event32;

// A four-beat song of one track on the first output, at 120 in 4/4.
void download_song() {
    seq32_init_track_vars();
    TRACK_VARS vars{};
    vars.fixed_note = 0xFF;
    seq32_set_track_vars(0, &vars);
    const EVENT32 notes[] = {event(0, 0x90, 60, 100, 100), event(240, 0x90, 64, 100, 100), event(480, 0xFC, 0, 0, 0)};
    seq32_alloc_track_ptr(0, notes, 3);
    const EVENT32 tempo[] = {event(0, 0x70, 0, 0, 120), event(0, 0xFC, 0, 0, 0)};
    TEMPO_TIME times[2]{};
    times[0].kind = 0x70;
    times[1].kind = 0xFC;
    seq32_set_tempo_event_list(tempo, 2);
    seq32_set_tempo_time_list(times, 2);
    const EVENT32 sigs[] = {event(0, 0x71, 4, 4, 120), event(0, 0xFC, 0, 0, 0)};
    seq32_set_time_sig_event_list(sigs, 2);
    const EVENT32 keys[] = {event(0, 0x72, 0, 0, 0), event(0, 0xFC, 0, 0, 0)};
    seq32_set_key_sig_event_list(keys, 2);
    uint8_t audible[256] = {1};
    seq32_set_track_audibility(audible);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    if (size == 0) return 0;
    load_engine();
    const uint8_t mode = data[0];
    ++data;
    --size;
    if (seq32_init_dll_data() != 1) std::abort();
    const ISR_SETTINGS settings{1, 1, 1, 1, 1, 1, 2, 1};
    seq32_set_isr_settings(&settings);
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    std::memset(block->input_names, 0, sizeof block->input_names);
    std::memset(block->output_names, 0, sizeof block->output_names);
    std::strcpy(block->output_names[0], "Loopback 1");
    std::strcpy(block->input_names[0], "Allow No Input");
    seq32_open_midi_output_ports();
    seq32_open_midi_input_ports();
    seq32_set_midi_thru_data(1, 0, 0, 0, 0, 0, 0);
    download_song();

    PLAYBACK_TRANSPORT transport{};
    transport.stop_clocks = 0xFFFFFFFF;
    transport.record = (mode & 4) ? 1 : 0;
    METRONOME_SETTINGS metronome{};
    SYNC_SETTINGS sync{};
    sync.clock_source = mode & 1;
    sync.smpte_format = (mode >> 1) & 3;
    const bool plays = mode & 8;
    if (plays && seq32_init_playback(&transport, &metronome, &sync) == 1) seq32_start_playback(transport.record);

    // Messages of four bytes, as the port packs them; the clock moves a little before each.
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        uint32_t msg = 0;
        std::memcpy(&msg, data + i, 4);
        g_now += (msg >> 24) & 15;
        g_midi_in(1 + ((mode >> 4) & 1), msg & 0x00FFFFFF);
        g_tick();
    }
    uint32_t recorded = 0;
    seq32_get_recording_buffer(&recorded);
    seq32_stop_playback();
    seq32_close_midi_input_ports();
    seq32_close_midi_output_ports();
    seq32_shut_down();
    seq32_free_dll_data();
    return 0;
}
