#pragma once
// Searches by time in one list that is asked about clocks near each other, as the
// transition pass asks about its groove: each search gallops from the last answer
// rather than halving the whole list, which at every step goes to memory the cache
// no longer holds. It answers as CEventList::find_first_at_or_after; a list out of
// order, or whose End Of Track lies before its last event, is searched that way.
// The list must not change between start and stop.
#include "core/model/CEventList.h"

#include <cstdint>

class CEventCursor {
public:
    void start(CEventList& list);
    void stop() { m_list = nullptr; }
    // The list it follows, or null.
    const CEventList* list() const { return m_list; }
    EVENT32* first_at_or_after(uint32_t clock);

private:
    CEventList* m_list = nullptr;
    bool m_in_order = false;
    uint32_t m_end = 0;  // the End Of Track's index
    uint32_t m_at = 0;   // the last answer
};
