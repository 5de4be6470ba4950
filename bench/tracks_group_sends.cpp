// The settings a song sends once per port/channel group when the MIDI devices changed:
// 256 tracks on 32 groups (level, pan, reverb, chorus, bank and patch each), counted at
// the engine's send tap. Target: well inside 100 ms.
#include "big_song.h"
#include "core/song/song_engine.h"

#include <benchmark/benchmark.h>

namespace {

int g_messages = 0;

void BM_SettingsOncePerGroup(benchmark::State& state) {
    auto song = make_big_song(256, true);
    for (int t = 0; t < 256; ++t) {
        CSongTrack* track = song->m_tracks.get_at(t);
        track->m_port = std::uint8_t(t / 16 % 2);
        track->m_pan = 64;
        track->m_reverb = 40;
        track->m_chorus = 10;
        track->m_bank = 0;
        track->m_patch = std::uint8_t(t % 128);
    }
    const SONG_ENGINE_TAP saved = g_song_engine_tap;
    g_song_engine_tap.midi_msg = [](uint8_t, const EVENT32&) { ++g_messages; };
    for (auto _ : state) {
        g_messages = 0;
        song->m_tracks.send_settings_once_per_port_channel();
    }
    state.counters["messages"] = g_messages;
    g_song_engine_tap = saved;
}
BENCHMARK(BM_SettingsOncePerGroup)->Unit(benchmark::kMicrosecond);

}  // namespace
