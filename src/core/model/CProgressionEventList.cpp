/*
 * Keeps two parallel sequences in step: measure items in m_items and the owned 88-byte records in
 * the base array, where item i carries index i. Single edits renumber the items in place. Range,
 * paste and cleanup operations instead build a second list through append_item, which numbers
 * items afresh and copies their records, and then swap it in with take_contents. The item list
 * ends in a terminator without a record, which is why loops run while i + 1 < count.
 */
#include "core/model/CProgressionEventList.h"

#include "core/base/settings_values.h"

#include "core/model/CTimeSigEventList.h"
#include "core/model/event_search.h"
#include "core/model/item_list_paste.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

// The new record belongs to the caller, which hands it to the owning array; null bytes give a
// record of zeros.
PROGRESSION_RECORD* new_record(const void* bytes) {
    auto* r = new PROGRESSION_RECORD{};
    if (bytes) std::memcpy(r->data(), bytes, PROGRESSION_RECORD_SIZE);
    return r;
}
}  // namespace

CProgressionEventList::CProgressionEventList() {
    m_grow_by = g_settings_values.progression_event_list_grow_by < 1 ? 1 : g_settings_values.progression_event_list_grow_by;
}

// Hides the base function, which is not virtual, so that items and records are emptied together
// when called on this type.
void CProgressionEventList::remove_all() {
    m_items.free_events();
    COwningPtrArray::remove_all();
}

const PROGRESSION_RECORD* CProgressionEventList::record_of(const EVENT32& item) const {
    const uint16_t index = item_index(item);
    return index < get_size() ? get_at(index) : nullptr;
}

EVENT32* CProgressionEventList::add_style(uint32_t clock, const void* record, bool flag) {
    // The size before add is the index the new record will get, so the item can be numbered first.
    const EVENT32 item = CMeasureItemEventList::make_indexed_item(clock, MEASURE_ITEM_PROGRESSION_STYLE,
                                                                  static_cast<uint16_t>(get_size()), flag);
    EVENT32* stored = m_items.append(item);
    add(new_record(record));
    return stored;
}

EVENT32* CProgressionEventList::insert_style(uint32_t clock, const void* record, bool flag) {
    if (m_items.count() == 0) return add_style(clock, record, flag);
    EVENT32* stored = m_items.insert(
        CMeasureItemEventList::make_indexed_item(clock, MEASURE_ITEM_PROGRESSION_STYLE, 0, flag), false);
    const uint32_t position = m_items.index_of(stored);
    set_item_index(*stored, static_cast<uint16_t>(position));
    // Items behind the new one move up by one: inserting at position 1 among indices 0, 1, 2
    // numbers the new item 1 and turns the old 1 and 2 into 2 and 3. The record then goes in at
    // the same position.
    for (uint32_t i = position + 1; i + 1 < m_items.count(); ++i)
        set_item_index(m_items[i], static_cast<uint16_t>(item_index(m_items[i]) + 1));
    insert_at(std::min(static_cast<int>(position), get_size()), new_record(record));
    return stored;
}

void CProgressionEventList::remove_style(int index) {
    // The middle test also protects the terminator, which has no record to remove.
    if (index < 0 || uint32_t(index) + 1 >= m_items.count() || index >= get_size()) return;
    m_items.remove_at(static_cast<uint32_t>(index));
    remove_at(index, 1);
    // Closes the gap in the numbering: after removing item 1 of 0, 1, 2 the remaining index 2
    // becomes 1.
    for (uint32_t i = static_cast<uint32_t>(index); i + 1 < m_items.count(); ++i) {
        const uint16_t old = item_index(m_items[i]);
        if (old > 0) set_item_index(m_items[i], static_cast<uint16_t>(old - 1));
    }
}

// Gives the item a new index and its own copy of the record, so the source list can be destroyed
// afterwards. A null record is stored as zeros, which keeps the two sequences equally long.
void CProgressionEventList::append_item(const EVENT32& item, uint32_t clock, const PROGRESSION_RECORD* record) {
    EVENT32 copy = item;
    copy.clocks = clock;
    set_item_index(copy, static_cast<uint16_t>(get_size()));
    m_items.append(copy);
    add(new_record(record ? record->data() : nullptr));
}

// After the swap the other list holds the old items and records; where it is a local, its
// destructor frees them.
void CProgressionEventList::take_contents(CProgressionEventList& other) {
    m_items.swap_events(other.m_items);
    m_array.swap(other.m_array);
}

void CProgressionEventList::remove_range(uint32_t from, uint32_t thru, bool keep_times) {
    if (from > thru) return;
    // Both ends are inclusive. Removing 480 to 959 gives a length of 480, so an item on 959 goes
    // and one on 1000 moves to 520 unless keep_times is set.
    const uint32_t length = thru - from + 1;
    CProgressionEventList kept;
    for (uint32_t i = 0; i + 1 < m_items.count(); ++i) {
        const EVENT32& item = m_items[i];
        if (item.clocks >= from && item.clocks <= thru) continue;
        const uint32_t clock = (item.clocks > thru && !keep_times) ? item.clocks - length : item.clocks;
        kept.append_item(item, clock, record_of(item));
    }
    take_contents(kept);
}

void CProgressionEventList::remove_marked_styles() {
    CProgressionEventList kept;
    for (uint32_t i = 0; i + 1 < m_items.count(); ++i) {
        const EVENT32& item = m_items[i];
        if (!(item.flags & EVF_SELECTED)) kept.append_item(item, item.clocks, record_of(item));
    }
    take_contents(kept);
}

void CProgressionEventList::copy_styles_range(const CProgressionEventList& source, uint32_t from, uint32_t thru,
                                              uint32_t at) {
    const CMeasureItemEventList& items = source.m_items;
    const uint32_t n = items.count();
    if (n == 0 || thru < from) return;
    for (uint32_t i = first_index_at_or_after(items.events(), n, from); i < n; ++i) {
        const EVENT32& item = items[i];
        if (item.status == EV_END_OF_TRACK || item.clocks > thru) break;
        if (!items.passes_filter(item)) continue;
        // A copied item takes the record of the first source item on its clock.
        const uint32_t first_on_clock = first_index_at_or_after(items.events(), n, item.clocks);
        // The sum is done in 64 bits so that clamp_clock64 sees the true value before it is
        // narrowed. With from 480 and at 1920, an item on 600 lands on 2040.
        append_item(item, clamp_clock64(int64_t(at) + (item.clocks - from)), source.record_of(items[first_on_clock]));
    }
}

void CProgressionEventList::paste(const CProgressionEventList& source, uint32_t from, uint32_t thru, uint32_t at,
                                  uint16_t times, bool overwrite) {
    if (thru < from) return;
    // The result is built apart from both lists, so source may be this very list; nothing here
    // changes until take_contents.
    CProgressionEventList result;
    lay_out_item_paste(
        m_items, from, thru, at, times, overwrite,
        [&](const EVENT32& item, uint32_t clock) { result.append_item(item, clock, record_of(item)); },
        [&](uint32_t block_at) { result.copy_styles_range(source, from, thru, block_at); });
    take_contents(result);
}

void CProgressionEventList::shift_from(int32_t offset, uint32_t from) {
    m_items.shift_from(offset, from);
    // Moving items may break the match between position and index, so it is checked again here.
    reindex();
}

void CProgressionEventList::reindex() {
    const uint32_t n = m_items.count() ? m_items.count() - 1 : 0;
    // Order holds only if there is one record per item and each index equals its position.
    // Otherwise the list is rebuilt: items with indices 0, 2, 1 keep their own records, which are
    // copied into places 0, 1 and 2.
    bool in_order = n == static_cast<uint32_t>(get_size());
    for (uint32_t i = 0; i < n && in_order; ++i) in_order = item_index(m_items[i]) == i;
    if (in_order) return;
    CProgressionEventList ordered;
    for (uint32_t i = 0; i < n; ++i) ordered.append_item(m_items[i], m_items[i].clocks, record_of(m_items[i]));
    take_contents(ordered);
}

void CProgressionEventList::snap_to_measures(CTimeSigEventList& time_sig_list) {
    m_items.clear_selection();
    const uint32_t n = m_items.count();
    if (n < 2) return;
    for (uint32_t i = 0; i + 1 < n; ++i) m_items[i].clocks = time_sig_list.measure_start_at(m_items[i].clocks);
    bool any = false;
    // The bound i + 2 < n keeps item i + 1 short of the terminator; with two items and a
    // terminator, n is 3 and only the pair 0 and 1 is compared.
    for (uint32_t i = 0; i + 2 < n; ++i) {
        if (g_settings_values.event_lists_strip_multiple_progression_styles_on_same_clocks && m_items[i + 1].clocks == m_items[i].clocks) {
            m_items[i + 1].flags |= EVF_SELECTED;
            any = true;
        }
    }
    // Goes through the rebuild rather than removing items from m_items alone, which would leave
    // their records behind and put the indices out of step.
    if (any) remove_marked_styles();
    // The terminator follows the last item onto its measure start.
    m_items.fix_end_of_track();
}

uint32_t CProgressionEventList::storage_size() const {
    const uint32_t items = m_items.count() ? m_items.count() - 1 : 0;
    // Counts 16 bytes per item, terminator excluded, and 88 per record: three styles give 48 + 264
    // + 243 = 555.
    return items * 16 + static_cast<uint32_t>(get_size()) * 88 + 243;
}
