// The pictures of the style editor's pages and the Bender Profile dialog as their
// windows use them: a switch keeps its size when it lights, lettering stays inside its
// plate, and the Bender Profile's group emblems share the look and size of the Choose
// dialog's picture, which heads one of those groups.
#include "artwork_pictures.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

wxImage picture(unsigned id) { return artwork_pictures::resource(id).ConvertToImage(); }

int brightness(const wxImage& image, int x, int y) { return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y); }

}  // namespace

// A voice switch is sized to its picture: the lit one is as large as the dark one, and
// its lamp is brighter.
TEST(StylePageArtwork, VoiceSwitchesLightInPlace) {
    for (unsigned off = 163; off <= 171; off += 2) {
        SCOPED_TRACE(off);
        const wxImage dark = picture(off), lit = picture(off + 1);
        ASSERT_TRUE(dark.IsOk() && lit.IsOk());
        EXPECT_EQ(dark.GetSize(), lit.GetSize());
        EXPECT_GT(brightness(lit, 8, 9), brightness(dark, 8, 9) + 100);
    }
}

// The lettering of a label or heading lies inside its plate, clear of the edges: no
// letter is cut by the picture's size.
TEST(StylePageArtwork, LetteringStaysInsideItsPlate) {
    const unsigned char text[3] = {244, 255, 204};
    for (unsigned id : {344u, 351u, 348u, 336u, 349u, 345u, 308u}) {
        SCOPED_TRACE(id);
        const wxImage image = picture(id);
        ASSERT_TRUE(image.IsOk());
        int letters = 0, left = image.GetWidth(), right = -1;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) == text[0] && image.GetGreen(x, y) == text[1] && image.GetBlue(x, y) == text[2]) {
                    ++letters;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_GT(letters, 30);
        EXPECT_GE(left, 3);
        EXPECT_LT(right, image.GetWidth() - 3);
    }
}

// Bitmap 133 is the Choose dialog's picture and one of the Bender Profile's headings:
// the other headings are emblems of its size, each its own.
TEST(StylePageArtwork, BenderProfileHeadingsAreEmblemsLikeTheChoosePicture) {
    const wxImage choose = picture(133);
    ASSERT_TRUE(choose.IsOk());
    std::set<std::vector<unsigned char>> seen;
    for (unsigned id : {116u, 119u, 122u, 128u, 129u, 130u, 133u}) {
        const wxImage heading = picture(id);
        ASSERT_TRUE(heading.IsOk()) << id;
        EXPECT_EQ(heading.GetSize(), choose.GetSize()) << id;
        const unsigned char* data = heading.GetData();
        EXPECT_TRUE(seen.insert(std::vector<unsigned char>(data, data + heading.GetWidth() * heading.GetHeight() * 3)).second)
            << id << " repeats another heading";
    }
}
