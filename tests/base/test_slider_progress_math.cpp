// The value arithmetic behind the percent slider, the progress bar and the splitter bar,
// without a window.
#include "core/base/percent_slider_math.h"
#include "core/base/progress_math.h"
#include "core/base/settings_values.h"
#include "core/base/splitter_math.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(PercentSliderMath, TextReadsItsLeadingIntegerWithinSixteenCharacters) {
    const struct { std::string text; int value; } cases[] = {
        {"42%", 42}, {"-3", -3}, {"", 0}, {"abc", 0}, {" 7", 7},
        {"0000000000000001" "5", 1},   // the 17th character is not read
        {"99999999999", INT_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(percent_slider_parse(c.text), c.value) << c.text;
}

TEST(PercentSliderMath, ClampFillAndClickFollowTheRange) {
    // value, min, max: clamped value and the right edge of a 200-pixel bar from x 1
    const struct { int value, min, max, clamped, fill_right; } fills[] = {
        {50, 0, 100, 50, 101},  {150, 0, 100, 100, 201}, {-1, 0, 100, 0, 1},
        {0, 0, 100, 0, 1},      {9, 5, 5, 5, 201},       // one value: full and fixed
        {9, 5, 3, 5, 201},      // a maximum below the minimum counts as the minimum
    };
    for (const auto& f : fills) {
        EXPECT_EQ(percent_slider_clamp(f.value, f.min, f.max), f.clamped) << f.value << " in " << f.min << ".." << f.max;
        EXPECT_EQ(percent_slider_fill_right(1, 200, f.value, f.min, f.max), f.fill_right) << f.value;
    }
    // A Shift-click: min + x * count / width, clamped only when written.
    const struct { int x, width, min, max, value; } clicks[] = {
        {100, 200, 0, 100, 50}, {0, 200, 0, 100, 0}, {200, 200, 0, 100, 101},
        {100, 200, 5, 5, 5},    {100, 0, 20, 80, 20},   // no width: the minimum
    };
    for (const auto& c : clicks)
        EXPECT_EQ(percent_slider_click_value(c.x, c.width, c.min, c.max), c.value) << c.x << " of " << c.width;
}

TEST(PercentSliderMath, DragSpeedsAndKeySteps) {
    EXPECT_EQ(percent_slider_drag_mode(false, false), 1);
    EXPECT_EQ(percent_slider_drag_mode(true, false), 3);
    EXPECT_EQ(percent_slider_drag_mode(true, true), 4);
    EXPECT_EQ(percent_slider_drag_mode(false, true), 0);

    const SETTINGS_VALUES saved = g_settings_values;
    g_settings_values = SETTINGS_VALUES{};   // divisors 2, 4, 8; multipliers 2, 4, 8
    // mode, dx, x on a bar from 0 to 200 (range 0..100), value from anchor 40
    const struct { int mode, dx, x, value; } drags[] = {
        {1, 30, 0, 70},  {3, 30, 0, 47},  {4, 30, 0, 43},
        {3, -30, 0, 33},                                  // truncated towards zero
        {2, 30, 0, 55},  {5, 30, 0, 100}, {6, 5, 0, 60},  {7, 5, 0, 80},
        {0, 0, 100, 50}, {0, 0, -50, 0},  {0, 0, 500, 101},   // the pointer kept on the bar
    };
    for (const auto& d : drags)
        EXPECT_EQ(percent_slider_drag_value(d.mode, 40, d.dx, d.x, 0, 200, 0, 100), d.value)
            << "mode " << d.mode << " dx " << d.dx << " x " << d.x;
    g_settings_values = saved;

    // Right/Up: +1; Shift the large step; Control half of it; both the large step.
    EXPECT_EQ(percent_slider_step(false, false, 10), 1);
    EXPECT_EQ(percent_slider_step(true, false, 10), 10);
    EXPECT_EQ(percent_slider_step(false, true, 10), 5);
    EXPECT_EQ(percent_slider_step(true, true, 10), 10);
}

TEST(ProgressMath, FillAndPercentOfThePosition) {
    // inner width 300: position, range, filled width, percent
    const struct { int position, range, width, percent; } cases[] = {
        {5, 0, 0, 0},   {0, 3, 0, 0},   {1, 3, 100, 33}, {2, 3, 200, 66},
        {3, 3, 300, 100},
        {4, 3, 400, 133},   // past the range: beyond the bar (the paint clips it), over 100 %
    };
    for (const auto& c : cases) {
        EXPECT_EQ(progress_fill_width(300, c.position, c.range), c.width) << c.position << " of " << c.range;
        EXPECT_EQ(progress_percent(c.position, c.range), c.percent) << c.position << " of " << c.range;
    }
}

TEST(SplitterMath, CentreAndReleaseWithinTheMinimums) {
    EXPECT_EQ(splitter_centre(400, 7), 197);
    EXPECT_EQ(splitter_centre(401, 7), 197);
    // pointer x in a 400-pixel client with 20 pixels kept on each side
    const struct { int x, position; } releases[] = {{5, 20}, {-40, 20}, {20, 20}, {200, 200}, {380, 380}, {395, 380}};
    for (const auto& r : releases) EXPECT_EQ(splitter_release_position(r.x, 400, 20, 20), r.position) << r.x;
}

}  // namespace
