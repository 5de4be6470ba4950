#pragma once
// An integer roulette of at most 100 weighted values, drawn with plat::rand. A plain
// value object: no heap memory, so composers copy and reset it freely.
#include <cstdint>

class CWeightedList {
public:
    static constexpr uint32_t MAX_ENTRIES = 100;

    struct ENTRY {
        uint32_t value;
        uint32_t weight;
    };

    // 0 (and nothing changes) when the list is full.
    int add(uint32_t value, uint32_t weight);
    // 0 when empty; the first value when every weight is 0.
    uint32_t choose() const;
    void clear() {
        m_count = 0;
        m_total = 0;
    }
    uint32_t count() const { return m_count; }
    uint32_t total() const { return m_total; }
    const ENTRY& entry(uint32_t index) const { return m_entries[index]; }

private:
    uint32_t m_count = 0;
    ENTRY m_entries[MAX_ENTRIES] = {};
    uint32_t m_total = 0;
};
