// Chord recognition throughput: naming 10,000 held-key sets (3-6 keys) as the
// measures view does when the last key of a chord goes down, and the same sets
// named over their lowest note as chords-from-track-data does.
#include "core/compose/CChordRecognizer.h"
#include "core/platform/platform_rand.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int SET_COUNT = 10000;

// The fixed seed gives both benchmarks the same sets, so their rates can be compared. Each set has
// 3 to 6 different keys from 36 to 83.
std::vector<std::vector<uint8_t>> key_sets() {
    plat::srand(2024);
    std::vector<std::vector<uint8_t>> sets;
    sets.reserve(SET_COUNT);
    for (int i = 0; i < SET_COUNT; ++i) {
        std::vector<uint8_t> keys;
        const int n = 3 + plat::rand() % 4;
        // A key already drawn is thrown away and drawn again, so the loop runs until n different
        // keys are in. With 48 keys to pick from and at most 6 wanted, it can't run dry.
        while (static_cast<int>(keys.size()) < n) {
            const uint8_t k = static_cast<uint8_t>(36 + plat::rand() % 48);
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
        }
        // Ascending order puts the lowest key first, the one the second benchmark names the chord
        // over.
        std::sort(keys.begin(), keys.end());
        sets.push_back(keys);
    }
    return sets;
}

void BM_NameHeldKeySets(benchmark::State& state) {
    const auto sets = key_sets();
    CChordRecognizer r;
    for (auto _ : state) {
        for (const auto& keys : sets) {
            // The recognizer is reused, so keys held for the previous set must be cleared before
            // this set's keys go down.
            std::memset(r.m_held, 0, sizeof r.m_held);
            for (uint8_t k : keys) r.m_held[k] = 1;
            r.m_note_count = 0;
            r.identify_chord();
            benchmark::DoNotOptimize(r.m_candidates.get_size());
        }
    }
    // An item is one key set, whatever its size.
    state.SetItemsProcessed(state.iterations() * SET_COUNT);
}
BENCHMARK(BM_NameHeldKeySets)->Unit(benchmark::kMillisecond);

void BM_MatchOverBass(benchmark::State& state) {
    const auto sets = key_sets();
    CChordRecognizer r;
    r.m_accept_sevenths = 1;
    uint16_t matches[12];
    uint32_t count = 0;
    for (auto _ : state) {
        for (const auto& keys : sets) {
            r.match_over_bass(keys.data(), static_cast<uint32_t>(keys.size()), matches, count);
            benchmark::DoNotOptimize(count);
        }
    }
    state.SetItemsProcessed(state.iterations() * SET_COUNT);
}
BENCHMARK(BM_MatchOverBass)->Unit(benchmark::kMillisecond);

}  // namespace
