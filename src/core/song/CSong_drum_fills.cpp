// The drum-fill items of the song: one EV_MEASURE_ITEM per marked measure, at the
// measure's start, with the fill kind in data1 and a length in clocks in bytes 6-7.
#include "core/song/CSong.h"

namespace {

// Stores, finds, measures and removes drum-fill items by measure. A clock anywhere in a measure
// addresses its item, because it is first turned into the measure's bounds. Setting a fill reuses
// an item already in the measure and inserts one otherwise, while lengths are worked out from the
// kind when they are read.
uint16_t fill_length_field(const EVENT32& ev) { return item_index(ev); }

}  // namespace

// A 4/4 measure has 480 clocks and a 3/4 measure 3 * 480 / 4 = 360. The result 0 means that no
// usable time signature was found.
uint32_t CSong::measure_length_at(uint32_t clock) {
    m_time_sig_list.ensure_start_time_sig();
    const EVENT32* ts = m_time_sig_list.time_sig_at(clock);
    if (!ts || ts->data2 == 0) return 0;
    return static_cast<uint32_t>(ts->data1) * 480u / ts->data2;
}

EVENT32* CSong::get_drum_fill_at(uint32_t clock) {
    EVENT32* item = m_drum_fill_list.find_at_or_before(clock);
    if (!item) return nullptr;
    const uint32_t start = m_time_sig_list.measure_start_at(clock);
    const uint32_t length = measure_length_at(clock);
    // If the measure's length is unknown, only an item exactly at its start counts.
    if (item->clocks >= start && (length == 0 ? item->clocks == start : item->clocks <= start + length - 1))
        return item;
    return nullptr;
}

void CSong::set_drum_fill(uint32_t clock, uint8_t kind, uint32_t length) {
    const uint32_t start = m_time_sig_list.measure_start_at(clock);
    uint16_t stored = 0;
    // Half and full fills follow the time signature, so no length is stored for them. Other kinds
    // get the default for 0 and are capped at 65535, the limit of the 16-bit field.
    if (kind != DRUM_FILL_HALF_MEASURE && kind != DRUM_FILL_FULL_MEASURE)
        stored = length == 0 ? DRUM_FILL_DEFAULT_LENGTH : static_cast<uint16_t>(std::min<uint32_t>(length, 0xFFFF));
    EVENT32* next = m_drum_fill_list.find_first_at_or_after(start);
    if (next && next->status != EV_END_OF_TRACK && m_time_sig_list.is_in_measure_of(next->clocks, clock)) {
        next->clocks = start;
        next->data1 = kind;
        set_item_index(*next, stored);
        return;
    }
    EVENT32 ev{};
    ev.clocks = start;
    ev.status = EV_MEASURE_ITEM;
    ev.data1 = kind;
    set_item_index(ev, stored);
    m_drum_fill_list.insert(ev, false);
}

void CSong::remove_drum_fill(uint32_t clock) {
    uint32_t start = 0, next = 0;
    m_time_sig_list.measure_bounds(clock, start, next);
    // Empty bounds would turn next - 1 into a clock before start.
    if (next <= start) return;
    m_drum_fill_list.remove_range(start, next - 1, true);
}

uint32_t CSong::get_drum_fill_length(const EVENT32* item, uint32_t* measure_length, bool clamp) {
    if (!item) return 0;
    const uint32_t m = measure_length_at(item->clocks);
    if (measure_length) *measure_length = m;
    switch (item->data1) {
        case DRUM_FILL_HALF_MEASURE: return m / 2;
        case DRUM_FILL_FULL_MEASURE: return m;
        case DRUM_FILL_CLOCKS: {
            // With clamp a fill of 600 clocks in a 480-clock measure returns 480, without it 600.
            const uint32_t length = fill_length_field(*item);
            return clamp ? std::min(length, m) : length;
        }
        default: return 0;
    }
}

MUSICIAN_STYLE* CSong::find_drum_fill_musician(BAND_STYLE* band_style) {
    if (!band_style) return nullptr;
    for (MUSICIAN_STYLE& m : band_style->musicians)
        if (m.composer_type == COMPOSER_DRUM_FILL) return &m;
    return nullptr;
}
