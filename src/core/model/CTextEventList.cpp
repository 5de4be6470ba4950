/*
 * Keeps two parallel sequences in step: strings in a vector and clocked items that name them by
 * index. Single edits patch the indexes of the later items in place. Range edits and pastes
 * instead build a second list through append_item, which numbers from 0, and then swap it in with
 * take_contents, so the old contents die with the local list. The item list ends in a terminator
 * that has no string, which is why loops stop at i + 1 < count.
 */
#include "core/model/CTextEventList.h"

#include "core/base/settings_values.h"

#include "core/model/event_search.h"
#include "core/model/item_list_paste.h"

namespace {

bool is_blank(const std::string& s) { return s.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }
}  // namespace

CTextEventList::CTextEventList() : m_grow_by(g_settings_values.text_event_list_grow_by < 1 ? 1 : g_settings_values.text_event_list_grow_by) {}

void CTextEventList::remove_all() {
    m_items.free_events();
    m_texts.clear();
}

std::string CTextEventList::get_event_text(const EVENT32& item) const {
    const uint16_t index = item_index(item);
    return index < m_texts.size() ? m_texts[index] : std::string("???");
}

EVENT32* CTextEventList::append_text(uint32_t clock, const std::string& text) {
    const EVENT32 item = CMeasureItemEventList::make_indexed_item(clock, MEASURE_ITEM_TEXT,
                                                                  static_cast<uint16_t>(m_texts.size()), false);
    EVENT32* stored = m_items.append(item);
    m_texts.push_back(text);
    return stored;
}

EVENT32* CTextEventList::insert_text(uint32_t clock, const std::string& text) {
    if (m_items.count() == 0) return append_text(clock, text);
    // Index 0 is a placeholder: the real one is known only after the list has sorted the item in.
    EVENT32* stored =
        m_items.insert(CMeasureItemEventList::make_indexed_item(clock, MEASURE_ITEM_TEXT, 0, false), false);
    const uint32_t position = m_items.index_of(stored);
    set_item_index(*stored, static_cast<uint16_t>(position));
    // With A, B, C at 0, 1, 2 and a new item landing at 1, B goes to 2 and C to 3, matching the
    // string inserted below.
    for (uint32_t i = position + 1; i + 1 < m_items.count(); ++i)
        set_item_index(m_items[i], static_cast<uint16_t>(item_index(m_items[i]) + 1));
    m_texts.insert(m_texts.begin() + std::min<std::size_t>(position, m_texts.size()), text);
    return stored;
}

void CTextEventList::remove_text(int index) {
    // With three texts count is 4, so 0 to 2 pass and the terminator can't be removed.
    if (index < 0 || uint32_t(index) + 1 >= m_items.count() || std::size_t(index) >= m_texts.size()) return;
    m_items.remove_at(static_cast<uint32_t>(index));
    m_texts.erase(m_texts.begin() + index);
    for (uint32_t i = static_cast<uint32_t>(index); i + 1 < m_items.count(); ++i) {
        const uint16_t old = item_index(m_items[i]);
        // Index 0 stays, as subtracting would wrap it to 65535.
        if (old > 0) set_item_index(m_items[i], static_cast<uint16_t>(old - 1));
    }
}

// Does not sort: callers must pass clocks in ascending order.
void CTextEventList::append_item(const EVENT32& item, uint32_t clock, const std::string& text) {
    EVENT32 copy = item;
    copy.clocks = clock;
    set_item_index(copy, static_cast<uint16_t>(m_texts.size()));
    m_items.append(copy);
    m_texts.push_back(text);
}

void CTextEventList::take_contents(CTextEventList& other) {
    m_items.swap_events(other.m_items);
    m_texts.swap(other.m_texts);
}

void CTextEventList::remove_range(uint32_t from, uint32_t thru, bool keep_times) {
    if (from > thru) return;
    // Both ends count: removing 480 to 959 takes out 480 clocks, so an item at 1000 moves to 520.
    const uint32_t length = thru - from + 1;
    CTextEventList kept;
    for (uint32_t i = 0; i + 1 < m_items.count(); ++i) {
        const EVENT32& item = m_items[i];
        if (item.clocks >= from && item.clocks <= thru) continue;
        const uint32_t clock = (item.clocks > thru && !keep_times) ? item.clocks - length : item.clocks;
        kept.append_item(item, clock, get_event_text(item));
    }
    take_contents(kept);
}

void CTextEventList::copy_texts_range(const CTextEventList& source, uint32_t from, uint32_t thru, uint32_t at) {
    const CMeasureItemEventList& items = source.m_items;
    const uint32_t n = items.count();
    if (n == 0 || thru < from) return;
    for (uint32_t i = first_index_at_or_after(items.events(), n, from); i < n; ++i) {
        const EVENT32& item = items[i];
        if (item.status == EV_END_OF_TRACK || item.clocks > thru) break;
        if (!items.passes_filter(item)) continue;
        // An item at 600 copied with from 480 and at 1920 lands on 2040.
        append_item(item, clamp_clock64(int64_t(at) + (item.clocks - from)), source.get_event_text(item));
    }
}

void CTextEventList::paste(const CTextEventList& source, uint32_t from, uint32_t thru, uint32_t at, uint16_t times,
                           bool overwrite) {
    if (thru < from) return;
    // The new layout grows in a separate list, so m_items and source can be read until the swap,
    // even when source is this list.
    CTextEventList result;
    lay_out_item_paste(
        m_items, from, thru, at, times, overwrite,
        [&](const EVENT32& item, uint32_t clock) { result.append_item(item, clock, get_event_text(item)); },
        [&](uint32_t block_at) { result.copy_texts_range(source, from, thru, block_at); });
    take_contents(result);
}

void CTextEventList::shift_from(int32_t offset, uint32_t from) {
    m_items.shift_from(offset, from);
    reindex();
}

void CTextEventList::reindex() {
    const uint32_t n = m_items.count() ? m_items.count() - 1 : 0;
    bool in_order = n == m_texts.size();
    for (uint32_t i = 0; i < n && in_order; ++i) in_order = item_index(m_items[i]) == i;
    if (in_order) return;
    // Each text is fetched by its old index before that index is overwritten. Items holding 1, 0
    // over A, B become 0, 1 over B, A; strings no item names are dropped.
    std::vector<std::string> texts(n);
    for (uint32_t i = 0; i < n; ++i) {
        texts[i] = get_event_text(m_items[i]);
        set_item_index(m_items[i], static_cast<uint16_t>(i));
    }
    m_texts.swap(texts);
}

void CTextEventList::remove_empty_texts() {
    // Runs backwards so a removal shifts only entries already checked.
    for (int i = get_size() - 1; i >= 0; --i)
        if (is_blank(m_texts[static_cast<std::size_t>(i)])) remove_text(i);
}

uint32_t CTextEventList::storage_size() const {
    uint32_t size = (m_items.count() ? m_items.count() - 1 : 0) * 16 + 235;
    for (const std::string& s : m_texts) size += static_cast<uint32_t>(s.size()) + 1;
    return size;
}
