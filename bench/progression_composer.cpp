// Progression composer throughput: writing the chords of 128 measures of 4/4 from one
// progression style item, with the default style and with every rhythm, family and
// colouring weighted in.
#include "core/compose/CProgressionComposer.h"
#include "core/model/CKeySigEventList.h"
#include "core/model/CProgressionEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/platform/platform_rand.h"

#include <benchmark/benchmark.h>

namespace {

// Times whole composer runs over fixed lists. The style, time signature and key signature are set
// up once and shared by all passes, while each pass makes a new composer, points it at those lists
// and composes from clock 0. The lists must outlive the composer, which holds only their
// addresses.
constexpr uint32_t MEASURES = 128;

void compose_measures(benchmark::State& state, const PROGRESSION_SETTINGS& style) {
    CProgressionEventList styles;
    CTimeSigEventList time_sigs;
    CKeySigEventList key_sigs;
    CChordEventList song_chords;
    time_sigs.set_hold(false);
    key_sigs.set_hold(false);
    time_sigs.append_time_sig(0, 4, 4);
    key_sigs.ensure_start_key_sig();
    styles.add_style(0, &style, false);
    // Seeded once per call and not per pass, so each benchmark call starts from the same seed.
    plat::srand(1);
    size_t chords = 0;
    for (auto _ : state) {
        CProgressionComposer composer;
        composer.m_styles = &styles;
        composer.m_key_sigs = &key_sigs;
        composer.m_time_sigs = &time_sigs;
        composer.m_song_chords = &song_chords;
        composer.m_from = 0;
        // 128 measures of 480 clocks end at clock 61440.
        composer.m_end = MEASURES * 480;
        benchmark::DoNotOptimize(composer.compose());
        // The test for zero keeps an empty result from wrapping around.
        chords += composer.m_chords.count() ? composer.m_chords.count() - 1 : 0;  // less the End Of Track
    }
    state.counters["chords_per_run"] = benchmark::Counter(static_cast<double>(chords) / state.iterations());
    // The rate multiplies by the passes: 2 ms a pass gives 64,000 measures per second.
    state.counters["measures_per_s"] = benchmark::Counter(MEASURES, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Compose128MeasuresDefaultStyle(benchmark::State& state) { compose_measures(state, default_progression_settings()); }

void BM_Compose128MeasuresBusyStyle(benchmark::State& state) {
    // Weights not set below keep their defaults.
    PROGRESSION_SETTINGS s = default_progression_settings();
    s.medium_weight = s.medium_fast_weight = s.fast_weight = 20;
    s.mono_diatonic_weight = s.mono_multi_weight = s.multi_weight = 20;
    s.breezy_weight = s.blues_weight = s.jazz_weight = 20;
    s.syncopated_chords_pct = 30;
    s.swing = 1;
    compose_measures(state, s);
}

}  // namespace

BENCHMARK(BM_Compose128MeasuresDefaultStyle);
BENCHMARK(BM_Compose128MeasuresBusyStyle);
