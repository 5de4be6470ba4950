#pragma once
// The cells of a read-out drawn from a bitmap font: one row of glyph cells, glyph 0
// being the first character (a blank). Every cell shows a glyph that lies inside
// the font's bitmap.
#include <string>
#include <vector>

// The last character the font holds: first + width / cell width - 1 (first - 1 when
// it holds none).
int bitmap_font_last_char(int first_char, int font_width, int cell_width);

// The glyph of each of `cells` cells: the text's character there (taken as a signed
// byte) minus first_char when it lies in first_char..last_char, else 0, the blank;
// a text shorter than the cells is padded with blanks, a longer one cut.
std::vector<int> bitmap_font_glyphs(const std::string& text, int cells, int first_char, int last_char);
