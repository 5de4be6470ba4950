// Play on a big song: the time from the play command to the engine's start, i.e. the
// whole download (256 tracks, 1,000,000 events), the contexts chased to the position
// and the settings queued, with the position halfway into the song; and the same for a
// song of the size composing gives (6 tracks, 6,000 events). The counter all_out_ms is
// the time from the play command until every setting has left through the engine's
// timer (the first note may go from then on): a marker queued behind them is timed at
// the output port. Run: build/bin/bench_play_start
#include "big_song.h"
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_midi.h"
#include "core/platform/platform_post.h"
#include "core/platform/platform_time.h"
#include "core/song/song_document_hooks.h"
#include "core/song/song_engine.h"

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

// When a marker queued now behind the play start's settings reached output port 0; -1 when
// it did not within two seconds.
int64_t marker_out_ns(int64_t since_ns) {
    EVENT32 marker{};
    marker.status = 0xFE;
    seq32_send_midi_msg(0, &marker);
    for (const int64_t give_up = since_ns + 2'000'000'000; plat::monotonic_ns() < give_up;) {
        for (const plat::TappedMessage& m : plat::loopback_tap_read(0))
            if (m.msg == 0xFE && m.time_ns >= since_ns) return m.time_ns;
    }
    return -1;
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
    double all_out_ms = 0;
    for (auto _ : state) {
        song->set_current_clocks_quiet(end / 2);
        const int64_t play_ns = plat::monotonic_ns();
        song->play(false);
        if (song_engine_isr_state() != 4) state.SkipWithError("the engine did not start");
        state.PauseTiming();
        const int64_t out_ns = marker_out_ns(play_ns);
        if (out_ns < 0) state.SkipWithError("the settings did not go out");
        all_out_ms += double(out_ns - play_ns) / 1e6;
        seq32_stop_playback();
        plat::loopback_tap_clear(0);
        state.ResumeTiming();
    }
    state.counters["all_out_ms"] = all_out_ms / double(state.iterations());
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
