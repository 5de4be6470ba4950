/*
 * Holds the layout templates in a vector and marks where each takes effect with an item event that
 * carries its vector index. The two are filled and emptied together, or the indices would point at
 * the wrong templates.
 */
#include "core/measures/CMeasureLayoutList.h"

#include "core/song/CSong.h"

CMeasureLayoutList::CMeasureLayoutList() { m_items.set_start_item(false); }
CMeasureLayoutList::~CMeasureLayoutList() { remove_all(); }

void CMeasureLayoutList::remove_all() {
    for (auto& t : m_templates) t.reset();  // first to last
    m_templates.clear();
    m_items.free_events();
}

int CMeasureLayoutList::add_template(uint32_t clock, std::unique_ptr<CMeasureTemplate> layout) {
    const int index = template_count();
    m_items.append(CMeasureItemEventList::make_indexed_item(clock, 2, static_cast<uint16_t>(index), false));
    m_templates.push_back(std::move(layout));
    return index;
}

CMeasureTemplate* CMeasureLayoutList::get_template(int index) const {
    if (index < 0 || index >= template_count()) return nullptr;
    return m_templates[static_cast<std::size_t>(index)].get();
}

EVENT32* CMeasureLayoutList::template_item_at(uint32_t clock) {
    return m_items.find_prev_of_kind(clock, EV_MEASURE_ITEM);
}

EVENT32* CMeasureLayoutList::next_template_item(uint32_t clock) { return m_items.find_first_at_or_after(clock); }

int CMeasureLayoutList::template_index(const EVENT32& item) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&item);
    // The index is stored low byte first: 2 in byte 6 and 1 in byte 7 give 258.
    return bytes[6] | (bytes[7] << 8);
}

CMeasureLayoutList& CMeasureLayoutList::of(CSong& song) {
    if (!song.m_measure_layouts) song.m_measure_layouts = std::make_shared<CMeasureLayoutList>();
    // The cast relies on the song's pointer having been made as this type, as the line above does.
    return *static_cast<CMeasureLayoutList*>(song.m_measure_layouts.get());
}
