// A 256-track song with 1,000,000 events: building it, and the audibility pass and
// group queries that the tracks view runs on every mute or solo click.
#include "core/song/CSong.h"
#include "core/song/song_engine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Every benchmark here starts from fill_song, which writes the same notes each time. BM_BuildSong
// and BM_ResetFullSong fill a song on every pass, while the mix benchmarks fill a static
// MixFixture on first use and afterwards only change or query it. Each mix benchmark has its own
// fixture, so solos set by one do not reach the next, but all share the global engine tap.
constexpr int TRACKS_IN_USE = 250;  // the last six stay blank
constexpr int EVENTS = 1'000'000;

// Fills the song's tracks with notes, as a file reader would: one array per track.
void fill_song(CSong& song) {
    const int per_track = EVENTS / TRACKS_IN_USE;
    for (int t = 0; t < TRACKS_IN_USE; ++t) {
        CSongTrack* track = song.m_tracks.get_at(t);
        track->m_channel = static_cast<uint8_t>(t % 16);
        track->m_port = static_cast<uint8_t>(t / 16);
        // 1,000,000 / 250 gives 4,000 notes a track; the extra slot holds the end-of-track event,
        // which matters because assign below is passed no length.
        std::vector<EVENT32> events(static_cast<std::size_t>(per_track) + 1);
        for (int i = 0; i < per_track; ++i) {
            EVENT32& ev = events[static_cast<std::size_t>(i)];
            ev = EVENT32{};
            ev.clocks = static_cast<uint32_t>(i) * 30;
            ev.status = static_cast<uint8_t>(0x90 | (t % 16));
            ev.data1 = static_cast<uint8_t>(36 + (i * 7 + t) % 60);
            ev.data2 = 100;
            // Shorter than the 30 clocks between starts, so notes on a track never overlap.
            ev.dur = 25;
        }
        EVENT32& end = events.back();
        end = EVENT32{};
        end.clocks = static_cast<uint32_t>(per_track) * 30;
        end.status = EV_END_OF_TRACK;
        track->m_event_list.assign(events.data());
        track->is_blank();
    }
}

void BM_BuildSong(benchmark::State& state) {
    for (auto _ : state) {
        // The song is also destroyed inside the timed pass, so the figure includes freeing it.
        auto song = std::make_unique<CSong>();
        fill_song(*song);
        benchmark::DoNotOptimize(song->get_last_event_clock());
    }
    state.SetItemsProcessed(state.iterations() * EVENTS);
}
BENCHMARK(BM_BuildSong)->Unit(benchmark::kMillisecond);

void BM_ResetFullSong(benchmark::State& state) {
    CSong song;
    for (auto _ : state) {
        state.PauseTiming();
        fill_song(song);
        state.ResumeTiming();
        song.reset(true);
    }
}
BENCHMARK(BM_ResetFullSong)->Unit(benchmark::kMillisecond);

struct MixFixture {
    MixFixture() {
        // The tap is global and is not put back, so this empty one stays in place for later
        // benchmarks.
        g_song_engine_tap.track_audibility = [](const uint8_t*) {};
        fill_song(song);
        for (int t = 0; t < TRACKS_IN_USE; t += 3) song.m_tracks.get_at(t)->m_mute = 1;
    }
    CSong song;
};

void BM_Audibility(benchmark::State& state) {
    static MixFixture mix;
    int t = 0;
    for (auto _ : state) {
        CSongTrack* track = mix.song.m_tracks.get_at(t);
        track->m_solo ^= 1;  // solo on and off in turn: both branches of the pass
        mix.song.send_track_audibility();
        benchmark::DoNotOptimize(mix.song.m_track_audible.data());
        // 7 and 250 share no factor, so t reaches every track before repeating: 250 passes flip
        // each solo flag once, and 500 restore them all.
        t = (t + 7) % TRACKS_IN_USE;
    }
}
BENCHMARK(BM_Audibility);

void BM_SetTrackSolo(benchmark::State& state) {
    static MixFixture mix;
    int t = 0;
    for (auto _ : state) {
        // The track is identified by the address of its event list, not by its index.
        mix.song.set_track_solo(&mix.song.m_tracks.get_at(t)->m_event_list, 1);
        t = (t + 7) % TRACKS_IN_USE;
    }
}
BENCHMARK(BM_SetTrackSolo);

void BM_GroupQueries(benchmark::State& state) {
    static MixFixture mix;
    std::vector<uint32_t> out;
    for (auto _ : state) {
        mix.song.collect_track_indices(SCOPE_INSTRUMENT, out, 0);
        benchmark::DoNotOptimize(out.data());
        mix.song.collect_track_indices(SCOPE_DRUM, out, 0);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_GroupQueries);

}  // namespace
