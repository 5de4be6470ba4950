// The engine's copies of the tempo, tempo-time, key and time signature lists, and
// the small global settings.
#include "core/Sequencer32/engine_data.h"

#include <cstdlib>

namespace vlseq {

namespace {

void free_list(EventList& l) {
    plat::locked_free(l.data);
    l.data = nullptr;
    l.count = 0;
}

void free_tempo_times() {
    plat::locked_free(g.tempo_times);
    g.tempo_times = nullptr;
    g.tempo_time_count = 0;
}

// Replaces the list with a copy of its own, so the caller may free or change its array afterwards.
// A count at or above EVENT_LIST_LIMIT is refused and the old list stays. A null or empty list
// clears it and counts as success. If the allocation fails, the old list is already gone and the
// list stays empty.
uint16_t set_event_list(EventList& l, const EVENT32* list, uint32_t count) {
    if (count >= EVENT_LIST_LIMIT) return 0;
    free_list(l);
    if (!list || count == 0) return 1;
    auto* copy = static_cast<EVENT32*>(plat::locked_alloc(size_t(count) * sizeof(EVENT32)));
    if (!copy) return 0;
    std::memcpy(copy, list, size_t(count) * sizeof(EVENT32));
    l.data = copy;
    l.count = count;
    return 1;
}

// The record at or after a time: the search of the tempo-time lookup.
const TEMPO_TIME* search_tempo_time(uint32_t ms) {
    const TEMPO_TIME* list = g.tempo_times;
    const uint32_t count = g.tempo_time_count;
    if (!list) return nullptr;
    if (count == 0 || ms == 0) return list;
    const TEMPO_TIME& last = list[count - 1];
    if (last.kind != EV_END_OF_TRACK) return nullptr;
    if (ms >= last.ms) return &last;
    // Finds the first record whose ms is not below the request, so the records must ascend in ms.
    // With records at 0, 500 and 1000 and ms = 600, mid is 1, 600 > 500 moves lo to 2, and the
    // search ends on the record at 1000.
    uint32_t lo = 0, hi = count - 1;
    while (lo != hi) {
        const uint32_t mid = (lo + hi) / 2;
        if (ms > list[mid].ms)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (ms <= list[lo].ms) return &list[lo];
    if (lo < count - 1) return &list[lo + 1];
    return nullptr;
}

}  // namespace

// Steps back from the record found to the one before it: 600 in the example above gives the record
// at 500. An exact match steps back too, and a time at or past the end record gives its
// predecessor. Only the first record is returned as it is.
const TEMPO_TIME* find_tempo_time_at_ms(uint32_t ms) {
    const TEMPO_TIME* r = search_tempo_time(ms);
    if (!r) return nullptr;
    if (r == g.tempo_times) return r;
    return r - 1;
}

void free_all_lists() {
    free_list(g.tempo_list);
    free_tempo_times();
    free_list(g.key_list);
    free_list(g.time_list);
}

}  // namespace vlseq

using namespace vlseq;

VLSEQ_API uint16_t vl16_set_tempo_event_list(const EVENT32* list, uint32_t count) {
    return set_event_list(g.tempo_list, list, count);
}

VLSEQ_API uint16_t vl16_set_tempo_time_list(const TEMPO_TIME* list, uint32_t count) {
    if (count >= TEMPO_TIME_LIMIT) return 0;
    free_tempo_times();
    if (!list || count == 0) return 1;
    auto* copy = static_cast<TEMPO_TIME*>(plat::locked_alloc(size_t(count) * sizeof(TEMPO_TIME)));
    if (!copy) return 0;
    std::memcpy(copy, list, size_t(count) * sizeof(TEMPO_TIME));
    g.tempo_times = copy;
    g.tempo_time_count = count;
    return 1;
}

VLSEQ_API uint16_t vl16_set_key_sig_event_list(const EVENT32* list, uint32_t count) {
    return set_event_list(g.key_list, list, count);
}

VLSEQ_API uint16_t vl16_set_time_sig_event_list(const EVENT32* list, uint32_t count) {
    return set_event_list(g.time_list, list, count);
}

VLSEQ_API void vl16_refresh_isr_tempo(uint32_t index, uint16_t tempo) {
    if (g.state.load() == ISR_STATE_STOPPED || g.sync.clock_source == 1) return;
    // A flag still at 1 means the previous request has not been taken, and its two fields must not
    // change until then.
    spin_while([] { return g.tempo_handover.load(std::memory_order_acquire) != 0; });
    g.tempo_request_index = index;
    g.tempo_request_tempo = tempo;
    // Release order makes both fields visible before the flag that announces them.
    g.tempo_handover.store(1, std::memory_order_release);
}

VLSEQ_API void vl16_set_isr_song_transpose(int8_t semitones) { g.song_transpose.store(semitones); }

VLSEQ_API void vl16_set_isr_settings(const ISR_SETTINGS* settings) {
    if (settings) store_isr_settings(*settings);
}
