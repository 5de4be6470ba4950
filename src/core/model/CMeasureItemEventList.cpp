/*
 * Builds measure items, finds the one in force at a clock and cleans a list after its items are
 * moved to measure starts. With m_start_item set, item_at and snap_to_measures first make sure
 * that an item stands on clock 0. m_kind decides which settings apply to the cleaning, and kinds
 * without a rule are left as they are.
 */
#include "core/model/CMeasureItemEventList.h"

#include "core/base/settings_values.h"

#include "core/model/CTimeSigEventList.h"

EVENT32 CMeasureItemEventList::make_indexed_item(uint32_t clock, uint8_t kind, uint16_t index, bool flag) {
    EVENT32 ev{};
    ev.clocks = clock;
    ev.status = EV_MEASURE_ITEM;
    ev.data1 = kind;
    set_item_index(ev, index);
    if (flag) ev.flags |= 0x01;
    return ev;
}

void CMeasureItemEventList::ensure_start_item() {
    if (!m_start_item || m_guard) return;
    // Blocks a nested call while append_event runs, and is cleared on an exception too, or later
    // calls would do nothing.
    m_guard = 1;
    try {
        if (m_count == 0)
            append_event(0, EV_MEASURE_ITEM, MEASURE_ITEM_MEASURES_PER_LINE, g_settings_values.measures_view_default_measures_per_line, 0);
        else
            m_events[0].clocks = 0;
    } catch (...) {
        m_guard = 0;
        throw;
    }
    m_guard = 0;
}

EVENT32* CMeasureItemEventList::item_at(uint32_t clock) {
    ensure_start_item();
    if (EVENT32* ev = find_prev_of_kind(clock, EV_MEASURE_ITEM)) return ev;
    return find_next_of_kind(clock, EV_MEASURE_ITEM);
}

void CMeasureItemEventList::snap_to_measures(CTimeSigEventList& time_sig_list) {
    ensure_start_item();
    clear_selection();
    // Fewer than two events means no item besides the terminator.
    if (m_count < 2 || m_events[0].status != EV_MEASURE_ITEM) return;
    bool strip_same_clock, strip_duplicates;
    if (m_kind == MEASURE_LIST_MEASURES_PER_LINE) {
        if (m_events[0].data1 != MEASURE_ITEM_MEASURES_PER_LINE) return;
        strip_same_clock = g_settings_values.event_lists_strip_multiple_msrs_per_line_on_same_clocks;
        strip_duplicates = g_settings_values.event_lists_strip_duplicate_msrs_per_line;
    } else if (m_kind == MEASURE_LIST_DRUM_FILLS) {
        strip_same_clock = g_settings_values.event_lists_strip_multiple_drum_fills_on_same_clocks;
        // Drum fills with equal data2 in a row are kept; only measures-per-line items can be
        // dropped for repeating the value before them.
        strip_duplicates = false;
    } else {
        return;
    }
    for (uint32_t i = 0; i + 1 < m_count; ++i) m_events[i].clocks = time_sig_list.measure_start_at(m_events[i].clocks);
    for (uint32_t i = 0; i + 1 < m_count; ++i) {
        EVENT32& cur = m_events[i];
        EVENT32& next = m_events[i + 1];
        // The terminator is exempt, as it may share a clock with the last item.
        if (strip_same_clock && next.status != EV_END_OF_TRACK && next.clocks == cur.clocks)
            next.flags |= EVF_SELECTED;
        if (strip_duplicates && i > 0 && !(cur.flags & EVF_SELECTED) && cur.data2 == m_events[i - 1].data2)
            cur.flags |= EVF_SELECTED;
    }
    remove_selected();
}
