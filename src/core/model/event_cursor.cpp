/*
 * Finds events by clock starting from the previous answer. start must come first: it records
 * whether the list is sorted and terminated, which decides between galloping and the list's own
 * search.
 */
#include "core/model/event_cursor.h"

#include <algorithm>

void CEventCursor::start(CEventList& list) {
    m_list = &list;
    m_at = 0;
    const uint32_t count = list.count();
    m_in_order = count >= 1 && list[count - 1].status == EV_END_OF_TRACK;
    for (uint32_t i = 1; m_in_order && i < count; ++i) m_in_order = list[i].clocks >= list[i - 1].clocks;
    m_end = count ? count - 1 : 0;
}

EVENT32* CEventCursor::first_at_or_after(uint32_t clock) {
    if (!m_in_order) return m_list->find_first_at_or_after(clock);
    EVENT32* events = m_list->events();
    if (clock == 0) return events;
    // The answer lies in lo..hi (hi = m_end: none before the End Of Track).
    uint32_t lo, hi;
    // Probe distances double: from index 10 it looks at 11, 13, 17 and 25. Everything before lo is
    // known to be earlier than the clock.
    if (m_at < m_end && events[m_at].clocks < clock) {
        uint32_t step = 1;
        lo = m_at + 1;
        while (lo + step - 1 < m_end && events[lo + step - 1].clocks < clock) {
            lo += step;
            step *= 2;
        }
        hi = std::min(lo + step - 1, m_end);
    } else {
        uint32_t step = 1;
        hi = std::min(m_at, m_end);
        // Going back, hi stays a valid answer while the steps double.
        while (hi >= step && events[hi - step].clocks >= clock) {
            hi -= step;
            step *= 2;
        }
        lo = hi >= step ? hi - step + 1 : 0;
    }
    // The gallop has bracketed the answer, so halving needs only this small range.
    while (lo < hi) {
        const uint32_t middle = lo + (hi - lo) / 2;
        if (events[middle].clocks < clock)
            lo = middle + 1;
        else
            hi = middle;
    }
    m_at = lo;
    return events + lo;
}
