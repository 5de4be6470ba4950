// Play on a big song: the time from the play command to the engine's start, i.e. the
// whole download (256 tracks, 1,000,000 events), the contexts chased to the position
// and the settings sent, with the position halfway into the song; and the same for a
// song of the size composing gives (6 tracks, 6,000 events). The settings go out one
// message a timer tick, so the real time holds about 1 ms a message sent; the CPU time
// is the download's own work. Run: build/bin/bench_play_start
#include "big_song.h"
#include "midi/sequencer_binding.h"
#include "platform/platform_post.h"
#include "song/song_document_hooks.h"
#include "song/song_engine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int g_view_token = 0;
int g_document_token = 0;
plat::WindowHandle g_view = 0;

bool set_up_engine() {
    setenv("VORBEL_MIDI_BACKEND", "loopback", 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    if (!sequencer_dll_loaded() && !load_sequencer_dll()) return false;
    if (!seq32_init_dll_data()) return false;
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    std::memset(block->output_names, 0, sizeof block->output_names);
    std::memset(block->input_names, 0, sizeof block->input_names);
    for (int i = 0; i < 4; ++i) std::snprintf(block->output_names[i], 32, "Loopback %d", i + 1);
    std::snprintf(block->input_names[0], 32, "Allow No Input");
    if (!seq32_open_midi_output_ports()) return false;
    block->timer_interval = 1;
    block->timer_resolution = 1;
    if (!seq32_start_timer()) return false;
    g_view = plat::register_window(&g_view_token);
    g_song_document_hooks.tracks_view_window = [](CVorbelDoc*) { return g_view; };
    g_song_document_hooks.current_track_index = [](CVorbelDoc*) { return 0; };
    return true;
}

// Args: tracks, events.
void BM_PlayStart(benchmark::State& state) {
    if (!set_up_engine()) {
        state.SkipWithError("engine not set up");
        return;
    }
    auto song = make_big_song(static_cast<uint32_t>(state.range(1)), true, static_cast<int>(state.range(0)));
    song->m_document = reinterpret_cast<CVorbelDoc*>(&g_document_token);
    song->m_tempo_list.set_tempo_at(0, 120);
    song->m_looping_disabled = 0;
    const uint32_t end = song->get_end_clocks(true);
    song->set_loop_range(end / 4, end / 2, false, false);
    for (auto _ : state) {
        song->set_current_clocks_quiet(end / 2);
        song->play(false);
        if (song_engine_isr_state() != 4) state.SkipWithError("the engine did not start");
        state.PauseTiming();
        seq32_stop_playback();
        state.ResumeTiming();
    }
    song->m_document = nullptr;
    seq32_stop_timer();
    seq32_close_midi_output_ports();
}
BENCHMARK(BM_PlayStart)
    ->ArgNames({"tracks", "events"})
    ->Args({256, 1'000'000})
    ->Args({6, 6'000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The download alone (the engine copies every track's events into locked memory).
void BM_DownloadOfBigSong(benchmark::State& state) {
    if (!set_up_engine()) {
        state.SkipWithError("engine not set up");
        return;
    }
    auto song = make_big_song(1'000'000, true);
    song->m_document = reinterpret_cast<CVorbelDoc*>(&g_document_token);
    song->m_tempo_list.set_tempo_at(0, 120);
    song->set_current_clocks_quiet(song->get_end_clocks(true) / 2);
    for (auto _ : state)
        if (!song->download_to_sequencer(false)) state.SkipWithError("download refused");
    song->m_document = nullptr;
    seq32_stop_timer();
    seq32_close_midi_output_ports();
}
BENCHMARK(BM_DownloadOfBigSong)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
