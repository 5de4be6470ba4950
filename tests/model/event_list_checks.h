/*
 * Checks the shape an event list must keep and builds events and arrays for tests to feed it. The
 * checker runs from the count inwards, so later reads can rely on earlier results, and reports the
 * first broken rule. The readers return the list's content without its closing End Of Track, ready
 * to compare with expected values.
 */
#pragma once
// Invariant checks and small builders shared by the event list tests.
#include "core/model/CEventList.h"

#include <gtest/gtest.h>

#include <vector>

namespace evtest {

// Empty, or sorted with exactly one End Of Track, last, on the last real event's clock.
inline ::testing::AssertionResult well_formed(const CEventList& list, bool eot_on_last_clock = true) {
    if (list.count() == 0) {
        if (list.events() != nullptr || list.capacity() != 0)
            return ::testing::AssertionFailure() << "empty list keeps an array";
        return ::testing::AssertionSuccess();
    }
    const EVENT32* ev = list.events();
    const uint32_t n = list.count();
    // Checked before the array is read, as ev[n - 1] relies on it.
    if (n > list.capacity()) return ::testing::AssertionFailure() << "count above capacity";
    if (ev[n - 1].status != EV_END_OF_TRACK) return ::testing::AssertionFailure() << "no End Of Track last";
    // Also guards ev[n - 2] further down.
    if (n == 1) return ::testing::AssertionFailure() << "lone End Of Track";
    for (uint32_t i = 0; i + 1 < n; ++i) {
        if (ev[i].status == EV_END_OF_TRACK) return ::testing::AssertionFailure() << "End Of Track at " << i;
        // The End Of Track is left out of the order test; its clock has a check of its own, which
        // a caller can turn off.
        if (i + 2 < n && ev[i + 1].clocks < ev[i].clocks)
            return ::testing::AssertionFailure() << "unsorted at " << i + 1;
    }
    if (eot_on_last_clock && ev[n - 1].clocks != ev[n - 2].clocks)
        return ::testing::AssertionFailure() << "End Of Track at " << ev[n - 1].clocks << ", last event at "
                                             << ev[n - 2].clocks;
    return ::testing::AssertionSuccess();
}

inline EVENT32 note(uint32_t clocks, uint8_t key = 60, uint8_t channel = 0) {
    EVENT32 e{};
    make_note_on(e, channel, clocks, key, 100, 10);
    return e;
}

inline EVENT32 event(uint32_t clocks, uint8_t status, uint8_t d1 = 0, uint8_t d2 = 0, uint16_t dur = 1) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = status;
    e.data1 = d1;
    e.data2 = d2;
    e.dur = dur;
    return e;
}

// Real events' clocks, End Of Track left out.
inline std::vector<uint32_t> clocks(const CEventList& list) {
    std::vector<uint32_t> c;
    // Adding to i rather than subtracting from the count keeps an empty list from wrapping round.
    for (uint32_t i = 0; i + 1 < list.count(); ++i) c.push_back(list[i].clocks);
    return c;
}

inline std::vector<uint8_t> data1s(const CEventList& list) {
    std::vector<uint8_t> c;
    for (uint32_t i = 0; i + 1 < list.count(); ++i) c.push_back(list[i].data1);
    return c;
}

// A terminated array of the given events.
inline std::vector<EVENT32> terminated(std::vector<EVENT32> v) {
    EVENT32 e{};
    // back() on an empty vector is undefined, hence the 0.
    make_end_of_track(e, v.empty() ? 0 : v.back().clocks);
    v.push_back(e);
    return v;
}

}  // namespace evtest
