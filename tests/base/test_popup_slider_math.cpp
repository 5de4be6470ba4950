// Where the popup value slider opens, which value a pointer position means and what it shows.
#include "core/base/popup_slider_math.h"

#include <gtest/gtest.h>

namespace {

// The shipped pictures: background 420 with knob 422, and 421 with 423.
constexpr POPUP_SLIDER_LAYOUT VERTICAL{true, 69, 190, 24, 44, 0, 127};
constexpr POPUP_SLIDER_LAYOUT HORIZONTAL{false, 176, 69, 44, 24, 0, 127};
constexpr RECT SCREEN{0, 0, 1280, 1024};

TEST(PopupSliderMath, KnobOpensUnderThePointer) {
    for (const POPUP_SLIDER_LAYOUT& layout : {VERTICAL, HORIZONTAL}) {
        for (int value : {0, 64, 100, 127}) {
            // The pointer is far enough from the screen edges that nothing pushes the popup aside,
            // so the knob can sit exactly under it.
            const RECT r = popup_slider_rect(layout, 600, 500, value, SCREEN);
            // The knob point is the knob's upper left corner inside the background, hence the sum
            // with the popup's corner and half the knob.
            const POINT knob = popup_slider_knob(layout, value);
            EXPECT_EQ(r.left + knob.x + layout.knob_width / 2, 600) << value;
            EXPECT_EQ(r.top + knob.y + layout.knob_height / 2, 500) << value;
            EXPECT_EQ(r.right - r.left, layout.background_width);
            EXPECT_EQ(r.bottom - r.top, layout.background_height);
            // ... and the pointer there reads the value it opened with.
            EXPECT_EQ(popup_slider_value_at(layout, 600 - r.left, 500 - r.top, 0), value);
        }
    }
}

TEST(PopupSliderMath, TravelEndsAndSidewaysReturnToTheStart) {
    // Upwards is more: a pointer at y reads 151 - y, one value a pixel, and beyond either end it
    // stays at 127 or 0.
    EXPECT_EQ(VERTICAL.travel_start(), 24);
    EXPECT_EQ(VERTICAL.travel_end(), 151);
    EXPECT_EQ(popup_slider_value_at(VERTICAL, 30, -500, 100), 127);
    EXPECT_EQ(popup_slider_value_at(VERTICAL, 30, 24, 100), 127);
    EXPECT_EQ(popup_slider_value_at(VERTICAL, 30, 151, 100), 0);
    EXPECT_EQ(popup_slider_value_at(VERTICAL, 30, 900, 100), 0);
    // The background covers x 0 to 68. One pixel outside gives back the start value 100, while x
    // 68 still reads 151 - 60 = 91.
    EXPECT_EQ(popup_slider_value_at(VERTICAL, -1, 60, 100), 100);
    EXPECT_EQ(popup_slider_value_at(VERTICAL, 69, 60, 100), 100);
    EXPECT_EQ(popup_slider_value_at(VERTICAL, 68, 60, 100), 91);

    // Here the value grows with x up to 127 at x 151, and leaving by y gives back the start value
    // 5.
    EXPECT_EQ(popup_slider_value_at(HORIZONTAL, -300, 40, 5), 0);
    EXPECT_EQ(popup_slider_value_at(HORIZONTAL, 151, 40, 5), 127);
    EXPECT_EQ(popup_slider_value_at(HORIZONTAL, 100, -1, 5), 5);
    EXPECT_EQ(popup_slider_value_at(HORIZONTAL, 100, 69, 5), 5);
    // Whatever the caller passes, values stay 0..127.
    EXPECT_EQ(popup_slider_value_at(VERTICAL, -1, 60, 400), 127);
    EXPECT_EQ(popup_slider_knob(VERTICAL, -20).y, popup_slider_knob(VERTICAL, 0).y);
}

TEST(PopupSliderMath, StaysOnTheDisplayAtEveryCorner) {
    const POINT corners[] = {{0, 0}, {1279, 0}, {0, 1023}, {1279, 1023}};
    for (const POPUP_SLIDER_LAYOUT& layout : {VERTICAL, HORIZONTAL})
        for (const POINT& c : corners)
            for (int value : {0, 127}) {
                // Values 0 and 127 put the knob at opposite ends of its travel, so the background
                // overhangs the corner in both directions.
                const RECT r = popup_slider_rect(layout, c.x, c.y, value, SCREEN);
                EXPECT_GE(r.left, SCREEN.left) << c.x << "," << c.y;
                EXPECT_GE(r.top, SCREEN.top) << c.x << "," << c.y;
                EXPECT_LE(r.right, SCREEN.right) << c.x << "," << c.y;
                EXPECT_LE(r.bottom, SCREEN.bottom) << c.x << "," << c.y;
            }
    // Moved in by the overhang plus 10 pixels, on a work area that does not start at 0.
    const RECT area{100, 50, 1000, 800};
    // Opened around x 100 the popup would begin left of the area, so its left edge moves to 100 +
    // 10 = 110; at the far side the right edge moves to 1000 - 10 = 990.
    const RECT r = popup_slider_rect(VERTICAL, 100, 50, 100, area);
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 60);
    const RECT s = popup_slider_rect(VERTICAL, 999, 799, 100, area);
    EXPECT_EQ(s.right, 990);
    EXPECT_EQ(s.bottom, 790);
}

TEST(PopupSliderMath, PanAndOffsetTexts) {
    // A pan counts from 64, so 0 is 64 to the left but 127 only 63 to the right. Otherwise the
    // offset is added, as in 127 - 60 = 67.
    const struct {
        int value, offset;
        bool pan;
        const char* text;
    } cases[] = {
        {0, 0, true, "L64"},    {63, 0, true, "L1"},  {64, 0, true, "CENTER"}, {65, 0, true, "R1"},
        {127, 0, true, "R63"},  {60, -60, false, "0"}, {127, -60, false, "67"}, {0, -60, false, "-60"},
        {100, 0, false, "100"},
    };
    for (const auto& c : cases) EXPECT_EQ(popup_slider_text(c.value, c.offset, c.pan), c.text) << c.value;
}

}  // namespace
