#include "core/model/CCompEventList.h"

#include "core/base/settings_values.h"

#include "core/model/CTimeSigEventList.h"

EVENT32* CCompEventList::find_current(uint32_t clock, uint8_t kind) {
    if (EVENT32* ev = find_prev_of_kind(clock, kind)) return ev;
    return find_next_of_kind(clock, kind);
}

EVENT32* CCompEventList::append_id(uint32_t clock, uint8_t status, uint32_t id) {
    EVENT32 ev{};
    ev.clocks = clock;
    ev.status = status;
    set_event_id(ev, id);
    return append(ev);
}

EVENT32* CCompEventList::insert_kind_at(uint32_t clock, uint8_t status, bool after) {
    EVENT32 ev{};
    ev.clocks = clock;
    ev.status = status;
    return insert(ev, after);
}

void CCompEventList::snap_to_measures(CTimeSigEventList& time_sig_list) {
    if (m_count < 2 || m_events[0].status != EV_BAND_STYLE) return;
    // Marks left by earlier work would remove events here: start clean.
    clear_selection();
    for (uint32_t i = 0; i + 1 < m_count; ++i) m_events[i].clocks = time_sig_list.measure_start_at(m_events[i].clocks);
    // Only the later of two events of one kind on a clock goes: a band style and a
    // musician style placed on the same measure both stay.
    for (uint32_t i = 0; g_settings_values.event_lists_strip_multiple_band_styles_on_same_clocks && i + 2 < m_count; ++i) {
        if (m_events[i].flags & EVF_SELECTED) continue;
        for (uint32_t j = i + 1; j + 1 < m_count && m_events[j].clocks == m_events[i].clocks; ++j)
            if (m_events[j].status == m_events[i].status) m_events[j].flags |= EVF_SELECTED;
    }
    remove_selected();
}
