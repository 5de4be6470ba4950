/*
 * Draws values at random in proportion to their weights: add keeps a running total, and choose
 * picks a number below it and walks the entries.
 */
#include "core/compose/CWeightedList.h"

#include "core/platform/platform_rand.h"

int CWeightedList::add(uint32_t value, uint32_t weight) {
    if (m_count >= MAX_ENTRIES) return 0;
    m_entries[m_count++] = {value, weight};
    m_total += weight;
    return 1;
}

uint32_t CWeightedList::choose() const {
    if (m_count == 0) return 0;
    if (m_total == 0) return m_entries[0].value;
    const uint32_t r = static_cast<uint32_t>(plat::rand()) % m_total;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < m_count; ++i) {
        sum += m_entries[i].weight;
        // With weights 3, 0 and 1, r is 0 to 3: 0 to 2 give the first value, 3 the last, and a
        // weight of 0 is passed over.
        if (sum > r) return m_entries[i].value;
    }
    return m_entries[m_count - 1].value;
}
