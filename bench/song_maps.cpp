// Lookups on song maps with 1,000 changes: clock -> measure:beat:tick and clock -> ms.
#include "core/model/CTempoEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/platform/platform_rand.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Lookups run against a map built before timing starts, at clocks drawn by random_clocks from
// below the map's end. TimeSigMap and TempoMap fill themselves in their constructors and record
// that end, which must not be zero because it is used as a modulus. BM_TempoChangeRebuild instead
// edits its map on every pass.
constexpr int CHANGES = 1000;

struct TimeSigMap : CTimeSigEventList {
    TimeSigMap() {
        set_hold(false);
        static const int sigs[][2] = {{4, 4}, {3, 4}, {6, 8}, {7, 16}, {5, 4}, {2, 2}, {9, 8}, {12, 16}};
        uint32_t clock = 0;
        for (int i = 0; i < CHANGES; ++i) {
            const auto& s = sigs[i % 8];
            append_time_sig(clock, s[0], s[1]);
            // One measure at 480 clocks a quarter, so every measure has its own signature: 4/4
            // adds 1,920 clocks and 7/16 adds 4 * 210 = 840. The divisions are exact for all eight
            // signatures, and the map ends at 1,695,000.
            clock += 4 * (s[0] * 480 / s[1]);
        }
        end = clock;
    }
    uint32_t end = 0;
};

struct TempoMap : CTempoEventList {
    TempoMap() {
        // Tempos stay within 60 to 259, and neighbours always differ: change 0 is 60, change 1 is
        // 97.
        for (int i = 0; i < CHANGES; ++i) set_tempo_at(static_cast<uint32_t>(i) * 480, 60 + (i * 37) % 200);
        end = CHANGES * 480;
    }
    uint32_t end = 0;
};

std::vector<uint32_t> random_clocks(uint32_t end) {
    // The fixed seed repeats the same clocks on every run, which keeps figures comparable.
    plat::srand(5);
    // The size must stay a power of two, because the benchmarks wrap their index with & 4095.
    std::vector<uint32_t> v(4096);
    for (auto& c : v) c = static_cast<uint32_t>((uint64_t(plat::rand()) << 15 | plat::rand()) % end);
    return v;
}

void BM_ClockToMbt(benchmark::State& state) {
    TimeSigMap map;
    const auto clocks = random_clocks(map.end);
    std::size_t i = 0;
    for (auto _ : state) {
        int m, b, t;
        map.clocks_to_mbt(clocks[i++ & 4095], m, &b, &t, false);
        benchmark::DoNotOptimize(m + b + t);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClockToMbt);

void BM_MbtToClock(benchmark::State& state) {
    TimeSigMap map;
    const auto clocks = random_clocks(map.end);
    std::vector<int> measures;
    // Measures are worked out here, ahead of the loop, so that only the way back to clocks is
    // timed.
    for (uint32_t c : clocks) measures.push_back(map.measure_at(c));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(map.mbt_to_clocks(measures[i++ & 4095], 1, 5));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MbtToClock);

void BM_ClockToMs(benchmark::State& state) {
    TempoMap map;
    const auto clocks = random_clocks(map.end);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(map.clocks_to_song_ms(clocks[i++ & 4095]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClockToMs);

void BM_TempoAt(benchmark::State& state) {
    TempoMap map;
    const auto clocks = random_clocks(map.end);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(map.tempo_at(clocks[i++ & 4095]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TempoAt);

// Rebuilding the tempo times after one change (what every edit of the map costs).
void BM_TempoChangeRebuild(benchmark::State& state) {
    TempoMap map;
    int bpm = 100;
    for (auto _ : state) {
        // Clock 240,000 is 500 * 480, the place of change 500, halfway through the map.
        // Alternating 100 and 101 makes every call a real change; the first replaces 160.
        map.set_tempo_at(240000, bpm);
        bpm = bpm == 100 ? 101 : 100;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TempoChangeRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
