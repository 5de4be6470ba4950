#pragma once
// The textured faces of the shaded buttons: an 8-bit picture whose palette runs from
// the button shadow colour through the face colour to the highlight colour, and whose
// pixels follow one of the shade kinds with random grain from the program's generator.
#include "core/base/win_types.h"

#include <cstdint>

class CDibImage;

enum SHADE_KIND : int {
    SHADE_NOISE = 0,
    SHADE_DIAGONAL = 1,
    SHADE_HORIZONTAL = 2,
    SHADE_VERTICAL = 3,
    SHADE_HORIZONTAL_BUMP = 4,   // the dialog buttons
    SHADE_VERTICAL_BUMP = 5,
    SHADE_SOFT_BUMP = 6,
    SHADE_HARD_BUMP = 7,
    SHADE_METAL = 8,
};

struct SHADE_COLOURS {
    COLORREF shadow = 0;
    COLORREF face = 0;
    COLORREF light = 0;
};

// The 256-entry palette from shadow (0) over face (128) to light (255).
void fill_shade_palette(CDibImage& image, const SHADE_COLOURS& colours);
// Makes `image` a width × height face: palette, then `blend_palette` towards `colour`
// by the colouring percent, then the pixel indexes of the kind. False when the
// picture could not be allocated.
bool make_shade_image(CDibImage& image, int width, int height, int kind, std::uint8_t granularity,
                      std::uint8_t colouring, COLORREF colour, const SHADE_COLOURS& colours);
