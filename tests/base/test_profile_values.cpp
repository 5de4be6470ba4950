// Colour, rectangle and font values of the application profile.
#include "core/base/CRegistryKey.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ProfileValues, ColourTextsAndTheirDefaults) {
    const COLORREF def = RGB(1, 2, 3);
    struct Case {
        const char* stored;   // nullptr: no value at all
        COLORREF expected;
    };
    // Each number keeps its low byte, so 300 becomes 300 - 256 = 44. Blanks and tabs may separate
    // the numbers and text after the third is ignored, but a text with commas gives the default.
    const Case cases[] = {
        {"12 34 300", RGB(12, 34, 44)},
        {"  7\t8 9 trailing", RGB(7, 8, 9)},
        {"None!", def},
        {"nOnE!", def},
        {"12 34", def},
        {"12,34,56", def},
        {"", def},
        {nullptr, def},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        // The key "Missing" is never written, so the nullptr row reads a value that does not
        // exist; the other rows overwrite "Stored" in turn.
        const char* key = c.stored ? "Stored" : "Missing";
        if (c.stored) {
            ASSERT_TRUE(write_profile_string("Colours", key, c.stored));
        }
        EXPECT_EQ(read_profile_color("Colours", key, def), c.expected);
    }
    ASSERT_TRUE(write_profile_color("Colours", "Written", RGB(255, 0, 128)));
    EXPECT_EQ(read_profile_string("Colours", "Written", ""), "255 0 128");
    EXPECT_EQ(read_profile_color("Colours", "Written", def), RGB(255, 0, 128));
}

TEST(ProfileValues, RectangleChangesOnlyWhenComplete) {
    const RECT start{1, 2, 3, 4};
    struct Case {
        const char* stored;
        RECT expected;
    };
    const Case cases[] = {
        {"10,20,-30,40", RECT{10, 20, -30, 40}},
        {"10,,20,30,40", RECT{10, 20, 30, 40}},   // empty pieces do not count
        {"10,20,30", start},
        {"none", start},
        {"NONE", start},                          // only "none" is the no-value text; the rest lacks numbers
        {"1,2,3,4,                                              ", start},   // 50 characters or more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(write_profile_string("Rects", "R", c.stored));
        // read_profile_rect leaves r as it was unless the text is complete, so r must start afresh
        // or a row would inherit the result of the one before.
        RECT r = start;
        read_profile_rect("Rects", "R", r);
        EXPECT_EQ(r, c.expected);
    }
    RECT missing = start;
    read_profile_rect("Rects", "Missing", missing);
    EXPECT_EQ(missing, start);
    // Rectangles are written with commas, in the order left, top, right, bottom, whereas colours
    // are written with blanks.
    ASSERT_TRUE(write_profile_rect("Rects", "W", RECT{-5, 6, 700, 80}));
    EXPECT_EQ(read_profile_string("Rects", "W", ""), "-5,6,700,80");
}

TEST(ProfileValues, FontRoundTripAndFallback) {
    LOGFONT font;
    font.lfHeight = -13;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfPitchAndFamily = 34;
    std::strcpy(font.lfFaceName, "DejaVu Sans");
    ASSERT_TRUE(write_profile_font("Caption Font", font, RGB(9, 8, 7)));
    EXPECT_EQ(read_profile_string("Caption Font", "FaceName", ""), "DejaVu Sans");

    LOGFONT read;
    COLORREF colour = 0;
    // The colour comes back through the pointer; it starts at 0, so a match shows that it was
    // read.
    read_profile_font("Caption Font", read, &colour, nullptr);
    EXPECT_EQ(read.lfHeight, -13);
    EXPECT_EQ(read.lfWeight, 700);
    EXPECT_EQ(read.lfItalic, 1);
    EXPECT_EQ(read.lfPitchAndFamily, 34);
    EXPECT_STREQ(read.lfFaceName, "DejaVu Sans");
    EXPECT_EQ(colour, RGB(9, 8, 7));

    LOGFONT fallback;
    fallback.lfHeight = -11;
    std::strcpy(fallback.lfFaceName, "Fallback");
    // The face name decides whether a stored font counts: without it the whole fallback is taken,
    // so the height becomes -11 and not the stored -20.
    ASSERT_TRUE(write_profile_int("No Face", "Height", -20));   // a height but no face name
    LOGFONT without_face;
    // The colour pointer may be null when the caller wants only the font.
    read_profile_font("No Face", without_face, nullptr, &fallback);
    EXPECT_STREQ(without_face.lfFaceName, "Fallback");
    EXPECT_EQ(without_face.lfHeight, -11);
}

}  // namespace
