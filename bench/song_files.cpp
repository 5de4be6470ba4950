// Save and load of a song with 256 tracks and 1,000,000 events, through memory files,
// so that the figures are those of the format code and not of the disk.
#include "fileio/CMemFile.h"
#include "fileio/song_files.h"
#include "song/CSong.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kTracks = 256;
constexpr uint32_t kEvents = 1000000;

CSong& big_song() {
    static CSong* song = [] {
        auto* s = new CSong;
        const uint32_t per_track = kEvents / kTracks;
        for (int t = 0; t < kTracks; ++t) {
            CSongTrack* track = s->m_tracks.get_at(t);
            track->m_kind = TRACK_KIND_MIDI;
            track->m_name = "Track " + std::to_string(t);
            track->m_channel = static_cast<uint8_t>(t % 16);
            const uint32_t n = per_track + (static_cast<uint32_t>(t) < kEvents % kTracks ? 1 : 0);
            EVENT32* events = track->m_event_list.allocate_events(n + 1);
            for (uint32_t i = 0; i < n; ++i) {
                EVENT32 e{};
                e.clocks = i * 30;
                e.status = static_cast<uint8_t>(0x90 | (t % 16));
                e.data1 = static_cast<uint8_t>(36 + i % 48);
                e.data2 = 100;
                e.dur = 25;
                events[i] = e;
            }
            EVENT32 end{};
            end.clocks = n ? events[n - 1].clocks : 0;
            end.status = EV_END_OF_TRACK;
            events[n] = end;
            track->m_event_list.set_events(events, n + 1, n + 1);
        }
        return s;
    }();
    return *song;
}

void BM_SaveSong(benchmark::State& state) {
    CSong& song = big_song();
    std::size_t bytes = 0;
    for (auto _ : state) {
        CMemFile file;
        save_song_file(song, file);
        bytes = file.bytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_SaveSong)->Unit(benchmark::kMillisecond);

void BM_LoadSong(benchmark::State& state) {
    CMemFile saved;
    save_song_file(big_song(), saved);
    const std::vector<uint8_t> bytes = saved.bytes();
    CSong target;
    for (auto _ : state) {
        CMemFile file(bytes);
        if (load_song(target, file) != 0) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadSong)->Unit(benchmark::kMillisecond);

}  // namespace
