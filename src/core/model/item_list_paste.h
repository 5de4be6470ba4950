#pragma once
// The layout of a paste into a list of items that carry a payload (texts, style
// records): the items before `at`, `times` copies of the source block from..thru, then
// the later items - moved behind the pasted blocks, or with `overwrite` dropped where
// the blocks cover them. `keep(item, clock)` appends one of the list's own items at a
// clock; `copy_block(at)` appends one copy of the source block at a clock.
#include "core/model/CEventList.h"
#include "core/model/event_search.h"

#include <cstdint>

template <class Keep, class CopyBlock>
void lay_out_item_paste(const CEventList& items, uint32_t from, uint32_t thru, uint32_t at, uint16_t times,
                        bool overwrite, Keep keep, CopyBlock copy_block) {
    const int64_t length = int64_t(thru) - from + 1;
    const int64_t block_end = int64_t(at) + int64_t(times) * length;
    uint32_t i = 0;
    for (; i + 1 < items.count() && items[i].clocks < at; ++i) keep(items[i], items[i].clocks);
    for (int k = 0; k < times; ++k) copy_block(clamp_clock64(at + k * length));
    for (; i + 1 < items.count(); ++i) {
        const EVENT32& item = items[i];
        if (!overwrite)
            keep(item, clamp_clock64(item.clocks + int64_t(times) * length));
        else if (item.clocks >= block_end)
            keep(item, item.clocks);
    }
}
