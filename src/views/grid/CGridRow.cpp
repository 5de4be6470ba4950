/*
 * Stores cells in a grid row that owns them and keeps their row numbers in step with it.
 */
#include "views/grid/CGridRow.h"

CGridCell* CGridRow::add_cell(std::unique_ptr<CGridCell> cell, int row, int column) {
    // Set before the move, which leaves the pointer null.
    cell->m_row_object = this;
    cell->m_row = row;
    cell->m_column = column;
    m_cells.push_back(std::move(cell));
    return m_cells.back().get();
}

void CGridRow::renumber(int row) {
    m_index = row;
    for (auto& cell : m_cells) cell->m_row = row;
}
