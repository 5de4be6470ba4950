/*
 * Holds a measure's items in the order they are added and sums the rows of a band.
 */
#include "core/measures/CMeasureTemplate.h"

#include <algorithm>

CMeasureTemplateItem* CMeasureTemplate::add(std::unique_ptr<CMeasureTemplateItem> item) {
    if (!item || size() >= MAX_ITEMS) return nullptr;
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

std::int32_t CMeasureTemplate::get_band_height(const std::vector<CMeasureTemplateItem*>& band) {
    std::int32_t sum = 0, row = 0;
    for (const CMeasureTemplateItem* item : band) {
        row = std::max(row, item->get_height());
        if (item->m_end_of_row) {
            // A row counts its tallest item: heights 20 and 21 add 21.
            sum += row;
            row = 0;
        }
    }
    return sum;
}
