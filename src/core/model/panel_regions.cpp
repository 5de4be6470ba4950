/*
 * Turns a mouse point into the index of a panel region or segment, and an index into the one
 * selected region.
 */
#include "core/model/panel_regions.h"

bool rect_contains(const RECT& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

int panel_region_at(const CPanelRegionArray& regions, int x, int y) {
    for (int i = 0; i < regions.get_size(); ++i) {
        const PANEL_REGION* region = regions[i];
        if (region && region->state != PANEL_REGION_DISABLED && rect_contains(region->rect, x, y)) return i;
    }
    return -1;
}

void select_panel_region(CPanelRegionArray& regions, int index) {
    for (int i = 0; i < regions.get_size(); ++i) {
        PANEL_REGION* region = regions[i];
        if (!region || region->state == PANEL_REGION_DISABLED) continue;
        region->state = i == index ? PANEL_REGION_SELECTED : PANEL_REGION_NORMAL;
    }
}

int segment_at(const std::vector<std::uint32_t>& right_edges, int x) {
    // Comparing in 64 bits keeps a negative x below every edge, so it lands in segment 0; with
    // edges 10 and 20, x 11 gives 1 and x 21 gives -1.
    for (std::size_t i = 0; i < right_edges.size(); ++i)
        if (static_cast<std::int64_t>(right_edges[i]) >= x) return static_cast<int>(i);
    return -1;
}
