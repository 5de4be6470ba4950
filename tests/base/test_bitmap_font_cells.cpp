// Which glyph each cell of a bitmap-font read-out shows.
#include "core/base/bitmap_font_cells.h"

#include <gtest/gtest.h>

namespace {

TEST(BitmapFontCells, LastCharacterComesFromTheFontWidth) {
    EXPECT_EQ(bitmap_font_last_char(32, 855, 9), 126);   // the LED font: 95 glyphs
    EXPECT_EQ(bitmap_font_last_char(32, 585, 9), 96);    // label font 135: 65 glyphs
    EXPECT_EQ(bitmap_font_last_char(32, 860, 9), 126);   // a partial cell holds no glyph
    EXPECT_EQ(bitmap_font_last_char(32, 855, 0), 31);    // no cells: nothing but blanks
    EXPECT_EQ(bitmap_font_last_char(32, 0, 9), 31);
}

TEST(BitmapFontCells, CutPaddedAndBlanksOutsideTheFont) {
    using Glyphs = std::vector<int>;
    EXPECT_EQ(bitmap_font_glyphs("1.1.000", 9, 32, 126), (Glyphs{17, 14, 17, 14, 16, 16, 16, 0, 0}));
    EXPECT_EQ(bitmap_font_glyphs("Looping", 4, 32, 126), (Glyphs{44, 79, 79, 80}));
    EXPECT_EQ(bitmap_font_glyphs("", 2, 32, 126), (Glyphs{0, 0}));
    // Control characters, DEL, characters past the last glyph and bytes with the high bit.
    EXPECT_EQ(bitmap_font_glyphs("\x1f\x7f" "a\xc3\xa9", 5, 32, 96), (Glyphs{0, 0, 0, 0, 0}));
    EXPECT_EQ(bitmap_font_glyphs("A", 0, 32, 126), Glyphs{});
}

}  // namespace
