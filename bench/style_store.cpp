// Merging a style store of 20 band styles x 8 musicians x 20 riffs into a song (the
// merge bracket with fresh ids and remapped references), and building every pool of
// such a store.
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Both benchmarks work on the store that make_style_file builds: band styles, their musicians,
// then grooves and transitions, with fill_riff writing the notes of each riff. The merge copies
// that store into a new song on every pass and leaves the source unchanged, while the pool
// benchmark builds the pools of one song again and again.
constexpr int BAND_STYLES = 20;
constexpr int MUSICIANS = 8;
constexpr int GROOVES = 4;          // 4 grooves x 4 riffs + 1 transition x 4 riffs = 20 riffs
constexpr int RIFFS_PER_ITEM = 4;
constexpr int EVENTS_PER_RIFF = 32;

void fill_riff(CSong& song, RIFF& r, int seed) {
    // One slot more than the notes, for the end-of-track event written after the loop.
    song.add_riff_events(&r, EVENTS_PER_RIFF + 1);
    for (int e = 0; e < EVENTS_PER_RIFF; ++e) {
        r.events[e].clocks = static_cast<uint32_t>(e * 60);
        r.events[e].status = EV_NOTE_ON;
        r.events[e].data1 = static_cast<uint8_t>(36 + (e + seed) % 48);
        r.events[e].data2 = 100;
        r.events[e].dur = 50;
    }
    r.events[EVENTS_PER_RIFF].status = EV_END_OF_TRACK;
    r.events[EVENTS_PER_RIFF].clocks = EVENTS_PER_RIFF * 60;
    // The riff ends at 32 * 60 = 1,920 clocks, the same clock as its end-of-track event; the last
    // note starts at 1,860 and stops at 1,910.
    r.end = EVENTS_PER_RIFF * 60;
    r.flags1 |= RIFF_F1_COMPILED;
    r.weight = static_cast<uint8_t>(10 + seed % 90);
}

std::unique_ptr<CSong> make_style_file() {
    auto song = std::make_unique<CSong>();
    song->add_band_styles(BAND_STYLES);
    int seed = 0;
    for (BAND_STYLE& b : song->m_isr_song->band_styles) {
        song->add_musicians(&b, MUSICIANS, MUSICIAN_RHYTHM_1, -1);
        for (MUSICIAN_STYLE& m : b.musicians) {
            song->add_grooves(&m, GROOVES);
            song->add_transitions(&m, 1);
            // Grooves and transitions hold the same item type, so one loop fills both. The seed
            // runs on across the whole store, from 1 to 3,200, which varies pitches and weights
            // between riffs.
            for (auto* array : {&m.grooves, &m.transitions}) {
                for (VORBIN_STYLE& v : *array) {
                    song->add_riffs(&v, RIFFS_PER_ITEM);
                    for (RIFF& r : v.riffs) fill_riff(*song, r, ++seed);
                }
            }
        }
        // These two references give the merge ids to remap. They index musicians 0 to 2, so
        // MUSICIANS must be at least 3.
        b.musicians[1].linked_musician_id = b.musicians[0].id;
        b.musicians[2].harmony.source_musician_id = b.musicians[1].id;
    }
    return song;
}

void BM_MergeStyleStore(benchmark::State& state) {
    const std::unique_ptr<CSong> file = make_style_file();
    for (auto _ : state) {
        state.PauseTiming();
        auto song = std::make_unique<CSong>();
        song->add_band_styles(2);  // the song already holds styles of its own
        state.ResumeTiming();

        // The clear comes before the first copy and the renumbering after the last, so a single
        // renumbering covers all 20 band styles.
        song->clear_old_style_ids();
        for (const BAND_STYLE& b : file->m_isr_song->band_styles)
            song->insert_band_style_copy_raw(b, 0xFFFFFFFF, nullptr, false);
        song->renumber_merged_style_ids();
        benchmark::DoNotOptimize(song->m_isr_song->band_style_count());

        state.PauseTiming();
        // Destroyed explicitly while the clock is paused; left to the end of the scope, freeing
        // the song would be timed.
        song.reset();
        state.ResumeTiming();
    }
    // 20 * 8 * 5 * 4 = 3,200, worked out from the constants and not counted in the merged song.
    state.counters["riffs"] = BAND_STYLES * MUSICIANS * (GROOVES + 1) * RIFFS_PER_ITEM;
}
BENCHMARK(BM_MergeStyleStore)->Unit(benchmark::kMillisecond);

void BM_BuildAllPools(benchmark::State& state) {
    const std::unique_ptr<CSong> song = make_style_file();
    for (auto _ : state) {
        benchmark::DoNotOptimize(song->build_style_pools());
    }
}
BENCHMARK(BM_BuildAllPools)->Unit(benchmark::kMicrosecond);

}  // namespace
