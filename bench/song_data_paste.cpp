// Paste of song data: 64 tracks of 10,000 events each, 16 repetitions, into a song
// that holds the same tracks, in each paste mode (0 overwrite, 1 and 2 slide, 3 merge).
// The paste lands in the middle of the song, so the slides move half of its events.
#include "big_song.h"
#include "core/fileio/CCopyBuffer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>

namespace {

constexpr int TRACKS = 64;
constexpr uint32_t EVENTS = 10'000;
constexpr uint32_t STEP = 30;
constexpr int REPETITIONS = 16;

std::unique_ptr<CSong> make_song() { return make_big_song(TRACKS * EVENTS, false, TRACKS); }

// Every event of the 64 tracks, copied once for all runs.
CCopyBuffer& clipboard() {
    static CCopyBuffer buffer;
    if (!buffer.has_song_data()) {
        auto source = make_song();
        SONG_COPY_SETTINGS copy{};
        copy.from = 0;
        copy.thru = static_cast<int32_t>(EVENTS * STEP - 1);
        copy.track_scope = SCOPE_ALL;
        copy.copy_all_track_properties = copy.include_track_events = 1;
        copy.is_set = 1;
        std::vector<uint32_t> indexes(TRACKS);
        std::iota(indexes.begin(), indexes.end(), 0u);
        buffer.copy_song_data(&copy, source.get(), indexes);
    }
    return buffer;
}

void BM_PasteSongData(benchmark::State& state) {
    CCopyBuffer& buffer = clipboard();
    SONG_PASTE_SETTINGS paste{};
    paste.paste_time = static_cast<int32_t>(EVENTS * STEP / 2);
    paste.repetitions = REPETITIONS;
    paste.destination = PASTE_MIRROR;
    paste.paste_mode = static_cast<int32_t>(state.range(0));
    paste.paste_track_properties = paste.paste_track_events = 1;
    paste.is_set = 1;
    uint64_t pasted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto target = make_song();
        state.ResumeTiming();
        const int code = buffer.paste(target.get(), &paste, nullptr);
        benchmark::DoNotOptimize(code);
        state.PauseTiming();
        pasted += target->m_tracks.get_at(TRACKS - 1)->m_event_list.count();
        target.reset();
        state.ResumeTiming();
    }
    state.counters["events_per_track_after"] =
        benchmark::Counter(static_cast<double>(pasted) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * int64_t{TRACKS} * EVENTS * REPETITIONS);
}

}  // namespace

BENCHMARK(BM_PasteSongData)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
