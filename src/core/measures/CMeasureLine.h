#pragma once
// One line of measure cells in one layout pass. The line names its cells by their
// index in the pass's cell array, so the array may grow during the pass.
#include "core/base/win_types.h"

#include <cstdint>
#include <vector>

class CMeasuresView;

class CMeasureLine {
public:
    CMeasureLine() { reset(); }
    virtual ~CMeasureLine() = default;
    CMeasureLine(const CMeasureLine&) = default;
    CMeasureLine& operator=(const CMeasureLine&) = default;

    void reset() {
        m_index = -1;
        m_rect = RECT{};
        m_cells.clear();
        m_view = nullptr;
    }

    std::int32_t m_index = -1;
    RECT m_rect{};
    std::vector<int> m_cells;  // cell indices, left to right
    CMeasuresView* m_view = nullptr;
};
