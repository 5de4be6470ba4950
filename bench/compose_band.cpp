// Composing a whole five-piece band (drums, bass, piano, a guitar with a bender profile,
// strings) over 16, 128 and 1024 measures of 4/4: grooves, transitions and
// articulations of every musician, as the compose driver runs them for each style track.
// The song is the one of the band compose tests (tests/compose/band_song.h).
#include "compose/band_song.h"
#include "core/platform/platform_memory.h"

#include <benchmark/benchmark.h>

namespace {

// The program keeps freed heap memory (main.cpp); so does the benchmark.
const bool kept = (plat::keep_freed_heap_memory(), true);

void BM_ComposeFivePieceBand(benchmark::State& state) {
    band::BandSong song(static_cast<uint32_t>(state.range(0)));
    uint64_t events = 0;
    for (auto _ : state) {
        events = 0;
        for (int slot : band::FIVE_PIECE) {
            CMainComposer c;
            if (song.compose(c, slot) != 1) state.SkipWithError("compose failed");
            events += c.m_output.count();
        }
        benchmark::DoNotOptimize(events);
    }
    state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_ComposeFivePieceBand)->ArgName("measures")->Arg(16)->Arg(128)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
