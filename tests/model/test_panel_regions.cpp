// Which region of a bitmap panel and which segment of a strip a point hits.
#include "core/model/panel_regions.h"

#include <gtest/gtest.h>

namespace {

PANEL_REGION* region(CPanelRegionArray& regions, RECT rect, int state = PANEL_REGION_NORMAL) {
    auto* r = new PANEL_REGION{0, 0, state, rect};
    regions.add(r);
    return r;
}

TEST(PanelRegions, DisabledRegionsAreSeenThrough) {
    CPanelRegionArray regions;
    region(regions, {10, 10, 20, 20}, PANEL_REGION_DISABLED);
    region(regions, {0, 0, 40, 40});
    region(regions, {50, 0, 60, 10}, PANEL_REGION_SELECTED);
    EXPECT_EQ(panel_region_at(regions, 15, 15), 1);   // the disabled one on top is skipped
    EXPECT_EQ(panel_region_at(regions, 0, 0), 1);
    EXPECT_EQ(panel_region_at(regions, 40, 5), -1);   // right and bottom edges lie outside
    EXPECT_EQ(panel_region_at(regions, 55, 5), 2);    // a selected region is hit
    EXPECT_EQ(panel_region_at(regions, 55, 10), -1);
}

TEST(PanelRegions, SelectingLeavesDisabledRegions) {
    CPanelRegionArray regions;
    region(regions, {0, 0, 10, 10}, PANEL_REGION_SELECTED);
    region(regions, {10, 0, 20, 10}, PANEL_REGION_DISABLED);
    region(regions, {20, 0, 30, 10});
    select_panel_region(regions, 1);
    EXPECT_EQ(regions[0]->state, PANEL_REGION_NORMAL);
    EXPECT_EQ(regions[1]->state, PANEL_REGION_DISABLED);
    EXPECT_EQ(regions[2]->state, PANEL_REGION_NORMAL);
    select_panel_region(regions, 2);
    EXPECT_EQ(regions[2]->state, PANEL_REGION_SELECTED);
    select_panel_region(regions, 7);   // no such region: nothing selected
    EXPECT_EQ(regions[2]->state, PANEL_REGION_NORMAL);
    EXPECT_EQ(regions[1]->state, PANEL_REGION_DISABLED);
}

TEST(PanelRegions, AnEdgeBelongsToTheSegmentOnItsLeft) {
    const std::vector<std::uint32_t> edges{88, 271};   // the voicing forms' tab strips
    const struct {
        int x, segment;
    } cases[] = {{0, 0}, {88, 0}, {89, 1}, {271, 1}, {272, -1}, {459, -1}};
    for (const auto& c : cases) EXPECT_EQ(segment_at(edges, c.x), c.segment) << c.x;
    EXPECT_EQ(segment_at({}, 0), -1);
}

}  // namespace
