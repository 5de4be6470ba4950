#pragma once
// One row of a grid view: its height (the grid line below it is extra), its index in the
// view and one cell per column, which the row owns.
#include "gui/grid/CGridCell.h"

#include <memory>
#include <vector>

class CGridRow {
public:
    CGridRow() = default;
    virtual ~CGridRow() = default;
    CGridRow(const CGridRow&) = delete;
    CGridRow& operator=(const CGridRow&) = delete;

    // Takes the cell, sets its row object, row and column, and appends it; null when
    // memory runs out (the cell is deleted).
    CGridCell* add_cell(std::unique_ptr<CGridCell> cell, int row, int column);
    void delete_cells() { m_cells.clear(); }
    CGridCell* cell(int column) const {
        return column >= 0 && column < int(m_cells.size()) ? m_cells[std::size_t(column)].get() : nullptr;
    }
    // Gives every cell the row number.
    void renumber(int row);

    int m_height = 0;
    int m_index = -1;
    std::vector<std::unique_ptr<CGridCell>> m_cells;
};
