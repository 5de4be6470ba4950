// Save and load of a song with 256 tracks and 1,000,000 events, through memory files,
// so that the figures are those of the format code and not of the disk.
#include "big_song.h"
#include "core/fileio/CMemFile.h"
#include "core/fileio/song_files.h"
#include "core/song/CSong.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t kEvents = 1000000;

CSong& big_song() {
    static CSong* song = make_big_song(kEvents, false).release();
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
