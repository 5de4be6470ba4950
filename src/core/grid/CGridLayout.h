#pragma once
// A named column set: the columns of a grid view in display order.
#include "core/grid/grid_column.h"

#include <string>
#include <vector>

class CGridLayout {
public:
    CGridLayout() = default;
    explicit CGridLayout(std::string name) : m_name(std::move(name)) {}

    std::string m_name;
    std::vector<GRID_COLUMN> m_columns;
};
