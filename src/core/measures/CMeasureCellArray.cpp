/*
 * Appends reset cells and lines to growable arrays and finds the cell that holds a clock by a
 * linear search.
 */
#include "core/measures/CMeasureCellArray.h"

CMeasureCell* CMeasureCellArray::add_cell() {
    CMeasureCell* c = add_element();
    c->reset();
    return c;
}

const CMeasureCell* CMeasureCellArray::find_cell(std::uint32_t clock) const {
    for (int i = 0; i < count; ++i) {
        const CMeasureCell& c = (*this)[i];
        // The last clock is included: start 480 and length 480 hold 480 to 959. A length of 0
        // holds nothing.
        if (c.m_length > 0 && clock >= c.m_start && clock <= c.m_start + c.m_length - 1) return &c;
    }
    return nullptr;
}

CMeasureCell* CMeasureCellArray::find_cell(std::uint32_t clock) {
    return const_cast<CMeasureCell*>(static_cast<const CMeasureCellArray*>(this)->find_cell(clock));
}

CMeasureLine* CMeasureLineArray::add_line(int initial_cells) {
    CMeasureLine* l = add_element();
    l->reset();
    if (initial_cells > 0) l->m_cells.reserve(static_cast<std::size_t>(initial_cells));
    return l;
}
