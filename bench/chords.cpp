// Chord names: printing and parsing throughput over every type, root and bass;
// chord lookup in a song's chord map at 100,000 random clocks.
#include "core/model/CChordEventList.h"
#include "core/model/chord_types.h"
#include "core/platform/platform_rand.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Type is the outermost loop, so each type gives a run of 12 * 12 = 144 chords, one for each root
// and bass pair.
std::vector<EVENT32> all_chords() {
    std::vector<EVENT32> v;
    for (int type = 0; type < NUMBER_OF_CHORD_TYPES_DEFINED; ++type)
        for (int root = 0; root < 12; ++root)
            for (int bass = 0; bass < 12; ++bass) {
                EVENT32 e{};
                e.status = EV_CHORD;
                e.data1 = static_cast<uint8_t>(root);
                e.data2 = static_cast<uint8_t>(type);
                set_chord_bass(e, static_cast<uint8_t>(bass));
                // An odd sum of root and bass sets both flat flags, an even sum neither: root 1
                // over bass 2 (sum 3) is flat, root 1 over bass 1 (sum 2) is not. Half of each
                // type's 144 chords take each spelling.
                e.flags = (root + bass) % 2 ? CHORD_ROOT_FLAT | CHORD_BASS_FLAT : 0;
                v.push_back(e);
            }
    return v;
}

void BM_FormatChordName(benchmark::State& state) {
    std::vector<EVENT32> chords = all_chords();
    char name[CHORD_NAME_BUFFER_SIZE];
    for (auto _ : state) {
        for (EVENT32& e : chords) {
            format_chord_name(name, &e, nullptr);
            benchmark::DoNotOptimize(name);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(chords.size()));
}
BENCHMARK(BM_FormatChordName);

void BM_ParseChordName(benchmark::State& state) {
    std::vector<EVENT32> chords = all_chords();
    std::vector<std::string> names;
    // The names are printed before the timed loop, so only parsing is measured.
    for (EVENT32& e : chords) names.push_back(format_chord_name(&e, nullptr));
    EVENT32 out{};
    for (auto _ : state) {
        for (const std::string& n : names) benchmark::DoNotOptimize(parse_chord_name(n.c_str(), &out));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_ParseChordName);

// A chord map of two chords per 4/4 measure over 2,000 measures.
void BM_ChordLookupRandomClocks(benchmark::State& state) {
    constexpr uint32_t MEASURES = 2000;
    constexpr int LOOKUPS = 100000;
    CChordEventList map;
    // A measure is 480 clocks, so chords fall every 240, from clock 0 to 959,760. Chord 100 is at
    // clock 24,000 with root 4 and type 16.
    for (uint32_t i = 0; i < MEASURES * 2; ++i) map.append_event(i * 240, EV_CHORD, i % 12, i % 84, i % 12);
    plat::srand(11);
    std::vector<uint32_t> clocks(LOOKUPS);
    // Two draws are joined for a wider range than one may give. The remainder keeps each clock
    // below 2,000 * 480 = 960,000, inside the map's last measure.
    for (uint32_t& c : clocks) c = static_cast<uint32_t>((plat::rand() << 15 | plat::rand()) % (MEASURES * 480));
    for (auto _ : state) {
        for (uint32_t c : clocks) benchmark::DoNotOptimize(map.chord_at(c));
    }
    state.SetItemsProcessed(state.iterations() * LOOKUPS);
}
BENCHMARK(BM_ChordLookupRandomClocks)->Unit(benchmark::kMillisecond);

}  // namespace
