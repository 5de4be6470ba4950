// The range edits over large songs: Humanize over 1000 measures of 64 dense tracks (the
// drift walk passes the clocks that only count down in one step), Quantize and Velocity
// Scale over a song of 1,000,000 events. Target: under 100 ms each.
#include "big_song.h"
#include "core/document/range_edit_operations.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t MEASURES = 1000;
constexpr uint32_t MEASURE = 480;

RANGE_EDIT_HEAD whole(uint32_t thru) { return {0, thru, TRACK_CHOICE_ALL, 0}; }

void BM_Humanize1000Measures64Tracks(benchmark::State& state) {
    // A note every 30 clocks: 16 a measure on each track.
    auto song = make_big_song(64 * MEASURES * (MEASURE / 30), false, 64);
    HUMANIZE_OPTIONS o;
    prepare_humanize_options(o);
    o.head = whole(MEASURES * MEASURE - 1);
    for (auto _ : state) run_humanize(*song, o);
}
BENCHMARK(BM_Humanize1000Measures64Tracks)->Unit(benchmark::kMillisecond);

void BM_QuantizeMillionEvents(benchmark::State& state) {
    auto song = make_big_song(1000000, true);
    QUANTIZE_OPTIONS o;
    prepare_quantize_options(o);
    o.grid = 120;
    o.head = whole(0xFFFFFFFEu);
    for (auto _ : state) run_quantize(*song, o);
}
BENCHMARK(BM_QuantizeMillionEvents)->Unit(benchmark::kMillisecond);

void BM_VelocityScaleMillionEvents(benchmark::State& state) {
    auto song = make_big_song(1000000, true);
    VELOCITY_SCALE_OPTIONS o;
    prepare_velocity_scale_options(o);
    o.head = whole(0xFFFFFFFEu);
    for (auto _ : state) run_velocity_scale(*song, o);
}
BENCHMARK(BM_VelocityScaleMillionEvents)->Unit(benchmark::kMillisecond);

}  // namespace
