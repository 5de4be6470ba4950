/*
 * Checks where place_over_owner puts a window of a given size. The window is centred over its
 * owner, moved just far enough to lie wholly on the work area, and cut down to the area's size
 * where it is larger. Without an owner, or with one wholly off the area, it is centred on the work
 * area.
 */
#include "core/base/window_place.h"

#include <gtest/gtest.h>

namespace {

struct CASE {
    const char* what;
    int width, height;
    bool has_owner;
    PLACE_RECT owner;
    PLACE_RECT expected;
};

const PLACE_RECT WORK = {0, 0, 1280, 1024};

TEST(WindowPlace, CentredOverItsOwnerAndWhollyOnTheWorkArea) {
    // Half the difference may be negative: 600 wide over an owner 200 wide at x 300 gives 300 +
    // (200 - 600) / 2 = 100. At the bottom edge 900 + (124 - 400) / 2 = 762 would end at 1162, so
    // y becomes 1024 - 400 = 624.
    const CASE cases[] = {
        {"over a maximised owner", 400, 300, true, {0, 0, 1280, 1024}, {440, 362, 400, 300}},
        {"over a small owner", 200, 100, true, {100, 100, 400, 300}, {200, 200, 200, 100}},
        {"larger than its owner", 600, 400, true, {300, 300, 200, 100}, {100, 150, 600, 400}},
        {"owner at the left edge: moved right", 600, 200, true, {0, 400, 200, 200}, {0, 400, 600, 200}},
        {"owner at the bottom edge: moved up", 300, 400, true, {500, 900, 300, 124}, {500, 624, 300, 400}},
        {"owner partly off the screen", 300, 200, true, {1200, -50, 400, 200}, {980, 0, 300, 200}},
        {"owner wholly off the screen: the work area", 300, 200, true, {2000, 2000, 400, 400}, {490, 412, 300, 200}},
        {"no owner: the work area", 300, 200, false, {}, {490, 412, 300, 200}},
        {"taller than the work area: fitted", 700, 1100, true, {0, 0, 1280, 1024}, {290, 0, 700, 1024}},
        {"wider and taller: the work area", 2000, 1500, false, {}, {0, 0, 1280, 1024}},
    };
    for (const CASE& c : cases) {
        const PLACE_RECT placed = place_over_owner(c.width, c.height, c.has_owner ? &c.owner : nullptr, WORK);
        EXPECT_EQ(placed, c.expected) << c.what << ": " << placed.x << "," << placed.y << " " << placed.width << "x"
                                      << placed.height;
    }
}

// A work area that does not start at the screen's corner (a panel at the top and left).
TEST(WindowPlace, KeepsToAWorkAreaBesidePanels) {
    const PLACE_RECT work = {60, 30, 1220, 994};
    EXPECT_EQ(place_over_owner(500, 2000, nullptr, work), (PLACE_RECT{420, 30, 500, 994}));
    const PLACE_RECT owner = {0, 0, 200, 200};
    // Centring alone gives -100, -50, which is moved to the area's corner at 60, 30.
    EXPECT_EQ(place_over_owner(400, 300, &owner, work), (PLACE_RECT{60, 30, 400, 300}));
}

}  // namespace
