// Event list throughput on a track of 100,000 events.
#include "core/model/CEventList.h"
#include "core/platform/platform_rand.h"

#include <benchmark/benchmark.h>

namespace {

// Times appending, random insertion, merging, clock lookup and marked removal on CEventList. The
// benchmarks start from fill, which appends notes at evenly spaced clocks, so a list built with
// spacing 10 covers clocks 0 to 999,990. Benchmarks whose operation changes the list rebuild it,
// in each iteration or once it has grown too far, with the timer paused.
constexpr uint32_t EVENTS = 100000;

void fill(CEventList& list, uint32_t n, uint32_t spacing) {
    EVENT32 e{};
    for (uint32_t i = 0; i < n; ++i) {
        make_note_on(e, 0, i * spacing, 60, 100, 10);
        list.append(e);
    }
}

void BM_AppendInOrder(benchmark::State& state) {
    for (auto _ : state) {
        CEventList list;
        fill(list, EVENTS, 10);
        benchmark::DoNotOptimize(list.events());
    }
    state.SetItemsProcessed(state.iterations() * EVENTS);
}
BENCHMARK(BM_AppendInOrder)->Unit(benchmark::kMillisecond);

// Inserting at random clocks into a list that already holds 100,000 events.
void BM_InsertRandom(benchmark::State& state) {
    CEventList list;
    fill(list, EVENTS, 10);
    plat::srand(1);
    EVENT32 e{};
    for (auto _ : state) {
        // The cast makes the product unsigned. Unless it wraps, the remainder is a multiple of 10,
        // so the new note lands on a clock that already has one.
        const uint32_t clock = static_cast<uint32_t>(plat::rand()) * 30 % (EVENTS * 10);
        make_note_on(e, 1, clock, 64, 90, 10);
        benchmark::DoNotOptimize(list.insert(e, true));
        // Keeps the size near 100,000, so late inserts cost about as much as early ones. The list
        // is emptied first because fill only appends.
        if (list.count() > EVENTS + 10000) {
            state.PauseTiming();
            list.free_events();
            fill(list, EVENTS, 10);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertRandom)->Unit(benchmark::kMicrosecond);

// Merging a second 100,000-event track into the first.
void BM_Merge(benchmark::State& state) {
    CEventList other;
    fill(other, EVENTS, 7);
    for (auto _ : state) {
        state.PauseTiming();
        // Merging grows the list, so each iteration needs a new one. Clocks interleave up to
        // 699,993, where the other track ends; about 30,000 events follow.
        CEventList list;
        fill(list, EVENTS, 10);
        state.ResumeTiming();
        list.merge(other.events(), false);
        benchmark::DoNotOptimize(list.events());
    }
    state.SetItemsProcessed(state.iterations() * EVENTS * 2);
}
BENCHMARK(BM_Merge)->Unit(benchmark::kMillisecond);

// A walk that looks up every 100th clock of the song with the binary search.
void BM_FindFirstAtOrAfterWalk(benchmark::State& state) {
    CEventList list;
    fill(list, EVENTS, 10);
    for (auto _ : state) {
        uint64_t sum = 0;
        // The last lookup is at 999,900, before the last event, so a match exists for each of the
        // 10,000 lookups.
        for (uint32_t clock = 0; clock < EVENTS * 10; clock += 100)
            sum += list.find_first_at_or_after(clock)->data1;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (EVENTS / 10));
}
BENCHMARK(BM_FindFirstAtOrAfterWalk)->Unit(benchmark::kMicrosecond);

// Removing every other event by its selection mark (one rebuilding pass).
void BM_RemoveSelected(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CEventList list;
        fill(list, EVENTS, 10);
        // Marks indexes 0, 2, 4 and so on, 50,000 events in all; the bound leaves the last entry
        // unmarked.
        for (uint32_t i = 0; i + 1 < list.count(); i += 2) list[i].flags |= EVF_SELECTED;
        state.ResumeTiming();
        list.remove_selected();
        benchmark::DoNotOptimize(list.events());
    }
    state.SetItemsProcessed(state.iterations() * EVENTS);
}
BENCHMARK(BM_RemoveSelected)->Unit(benchmark::kMillisecond);

}  // namespace
