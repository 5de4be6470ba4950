/*
 * Turns text into one glyph number per cell; bytes the font has no glyph for stay at the 0 each
 * cell starts with.
 */
#include "core/base/bitmap_font_cells.h"

#include <algorithm>

int bitmap_font_last_char(int first_char, int font_width, int cell_width) {
    if (cell_width <= 0 || font_width <= 0) return first_char - 1;
    return first_char + font_width / cell_width - 1;
}

std::vector<int> bitmap_font_glyphs(const std::string& text, int cells, int first_char, int last_char) {
    std::vector<int> glyphs(static_cast<std::size_t>(std::max(cells, 0)), 0);
    const std::size_t shown = std::min(glyphs.size(), text.size());
    for (std::size_t i = 0; i < shown; ++i) {
        // Bytes from 0x80 up turn negative here, so with a first_char of 32 they stay blank.
        const int c = static_cast<signed char>(text[i]);
        if (c >= first_char && c <= last_char) glyphs[i] = c - first_char;
    }
    return glyphs;
}
