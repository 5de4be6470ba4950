/*
 * Fills a row with cells it owns and renumbers them together with the row.
 */
#include "gui/grid/CGridRow.h"

#include <new>

CGridCell* CGridRow::add_cell(std::unique_ptr<CGridCell> cell, int row, int column) {
    if (!cell) return nullptr;
    cell->m_row_object = this;
    cell->m_row = row;
    cell->m_column = column;
    try {
        m_cells.push_back(std::move(cell));
    } catch (const std::bad_alloc&) {
        // The failed push_back leaves the cell with the parameter, which deletes it on return.
        return nullptr;
    }
    return m_cells.back().get();
}

void CGridRow::renumber(int row) {
    m_index = row;
    for (auto& cell : m_cells) cell->m_row = row;
}
