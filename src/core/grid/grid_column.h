#pragma once
// One column of a grid view and of a stored layout.
#include <cstdint>
#include <string>

struct GRID_COLUMN {
    std::int32_t width = 0;   // pixels
    std::int32_t type = 0;    // the view's column type
    std::string caption;
    friend bool operator==(const GRID_COLUMN&, const GRID_COLUMN&) = default;
};
