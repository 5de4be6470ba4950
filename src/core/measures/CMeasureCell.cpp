/*
 * Returns a layout cell to its empty state and hands out its item slots in order from a fixed
 * array.
 */
#include "core/measures/CMeasureCell.h"

void CMeasureCell::reset() {
    m_index = -1;
    m_measure = -1;
    m_start = 0;
    m_length = 0;
    m_rect = RECT{};
    m_first_in_line = 0;
    m_fully_visible = 0;
    m_partial_line = 0;
    m_view = nullptr;
    m_playing = 0;
    m_item_count = 0;
    m_band_style = m_time_sig = m_tempo = m_progression_style = nullptr;
    m_drum_fill = m_chord = m_comment = m_part_name = nullptr;
    m_number_text[0] = '\0';
}

MEASURE_CELL_ITEM* CMeasureCell::add_item() {
    if (m_item_count >= MAX_ITEMS) return nullptr;
    MEASURE_CELL_ITEM& it = m_items[m_item_count++];
    // reset() only zeroes the count, so the slot may still hold an item from an earlier use.
    it = MEASURE_CELL_ITEM{};
    it.hit_rect = RECT{-1, -1, -1, -1};
    return &it;
}
