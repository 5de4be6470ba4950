#pragma once
// One printed text kind: its font and the space kept above and below its line.
#include "core/base/win_types.h"

#include <cstdint>
#include <string>

struct PRINT_FONT {
    std::string face_name = "Verdana";
    double font_point_size = 10.0;
    std::int32_t bold = 0;
    std::int32_t italic = 0;
    std::int32_t underline = 0;
    COLORREF color = 0;
    double top_margin = 0.0;     // inches
    double bottom_margin = 0.0;  // inches
};
