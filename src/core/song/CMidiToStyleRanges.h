#pragma once
// Measure ranges of one MIDI To Style source track, as two parallel clock arrays
// (thru exclusive) that always hold the same number of entries.
#include <cstdint>
#include <vector>

class CMidiToStyleRanges {
public:
    CMidiToStyleRanges() = default;
    virtual ~CMidiToStyleRanges() = default;
    CMidiToStyleRanges(const CMidiToStyleRanges&) = default;
    CMidiToStyleRanges& operator=(const CMidiToStyleRanges&) = default;

    int count() const { return static_cast<int>(m_from.size()); }
    void add(uint32_t from, uint32_t thru) {
        m_from.push_back(from);
        m_thru.push_back(thru);
    }
    void remove_all() {
        m_from.clear();
        m_thru.clear();
    }

    std::vector<uint32_t> m_from;
    std::vector<uint32_t> m_thru;
};
