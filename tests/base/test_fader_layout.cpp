/*
 * Checks, in exact pixels, how a rectangle is filled with faders column by column and how one
 * fader is cut into value, name, mute and solo parts. Both tests are plain arithmetic on literal
 * sizes, so a changed margin or rounding shows up as a wrong coordinate.
 */
#include "core/base/fader_layout.h"

#include <gtest/gtest.h>

namespace {

FADER_BANK_GEOMETRY area_of_100() {
    FADER_BANK_GEOMETRY g;
    g.area = RECT{10, 20, 310, 120};
    g.fader_height = 20;
    g.vertical_spacing = 1;
    g.scroll_bar_height = 15;
    return g;
}

TEST(FaderLayout, FillsColumnsAndOverflowsPastTheUpperLimit) {
    // An area 100 high takes 100 / 21 = 4 rows, so six faders need two columns of 300 / 2 = 150.
    const FADER_BANK_LAYOUT six = layout_fader_bank(area_of_100(), 6);
    EXPECT_EQ(six.rows, 4);
    EXPECT_EQ(six.columns, 2);
    EXPECT_FALSE(six.overflow);
    ASSERT_EQ(six.faders.size(), 6u);
    EXPECT_EQ(six.faders[3].left, 10);              // four in the first column
    EXPECT_EQ(six.faders[3].top, 20 + 3 * 21);
    EXPECT_EQ(six.faders[4].left, 10 + 150);        // two in the second
    EXPECT_EQ(six.faders[4].top, 20);
    EXPECT_EQ(six.faders[5].bottom, 20 + 21 + 20);
    EXPECT_EQ(six.content.right, 310);

    const FADER_BANK_LAYOUT twenty = layout_fader_bank(area_of_100(), 20);
    EXPECT_EQ(twenty.columns, 3);
    EXPECT_EQ(twenty.rows, 7);
    EXPECT_TRUE(twenty.overflow);
    EXPECT_EQ(twenty.faders[7].left, 10 + 100);     // each column holds seven
    // Seven rows start 21 apart, and two scroll bar heights follow: 176, well below the area's
    // bottom edge at 120.
    EXPECT_EQ(twenty.content.bottom, 20 + 6 * 21 + 2 * 15);

    EXPECT_TRUE(layout_fader_bank(area_of_100(), 0).faders.empty());
    FADER_BANK_GEOMETRY flat = area_of_100();
    flat.area.bottom = flat.area.top + 5;           // no whole row fits: still every fader placed
    EXPECT_EQ(layout_fader_bank(flat, 4).faders.size(), 4u);
}

TEST(FaderLayout, PartsAndTheDividerSpan) {
    // 200 wide: solo 185..199, mute 171..185, value 45 → name from 47.
    const FADER_PARTS p = fader_parts(200, 20, 45, 25, 14, 14);
    EXPECT_EQ(p.solo.left, 185);
    EXPECT_EQ(p.mute.left, 171);
    EXPECT_EQ(p.name.right, 171);
    EXPECT_EQ(p.name.left, 47);
    EXPECT_EQ(p.value.left, 1);
    EXPECT_EQ(fader_parts(200, 20, 10, 25, 14, 14).name.left, 27);    // the minimum width holds
    // The name would start at 47, but the mute box already starts at 40 - 1 - 14 - 14 = 11.
    EXPECT_EQ(fader_parts(40, 20, 45, 25, 14, 14).name.left, 11);     // no room: the name is empty
    EXPECT_EQ(fader_parts(40, 20, 45, 25, 14, 14).name.right, 11);
    EXPECT_TRUE(fader_on_divider(p, 47));
    EXPECT_TRUE(fader_on_divider(p, 52));
    EXPECT_FALSE(fader_on_divider(p, 53));
    // Position 161 is the last one accepted, and 24 is below the minimum of 25.
    EXPECT_EQ(fader_divider_width(p, 161, 25), 160);                  // 10 before the mute box
    EXPECT_EQ(fader_divider_width(p, 162, 25), -1);
    EXPECT_EQ(fader_divider_width(p, 24, 25), -1);
}

}  // namespace
