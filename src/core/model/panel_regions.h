#pragma once
// The parts of a bitmap panel that answer the mouse: rectangular regions that can be
// normal, disabled or selected, and horizontal segments given by their right edges.
#include "core/base/win_types.h"
#include "core/model/COwningPtrArray.h"

#include <cstdint>
#include <vector>

inline constexpr int PANEL_REGION_NORMAL = 0;
inline constexpr int PANEL_REGION_DISABLED = 1;   // drawn, never hit
inline constexpr int PANEL_REGION_SELECTED = 2;

struct PANEL_REGION {
    int selected_id = 0;   // bitmap shown while selected; 0 none
    int disabled_id = 0;   // bitmap shown while disabled; 0 none
    int state = PANEL_REGION_NORMAL;
    RECT rect;             // right and bottom exclusive
};

using CPanelRegionArray = COwningPtrArray<PANEL_REGION>;

// Left and top inside, right and bottom outside.
bool rect_contains(const RECT& rect, int x, int y);

// The first region, in order, that is not disabled and holds the point; -1 when none.
int panel_region_at(const CPanelRegionArray& regions, int x, int y);

// The region of the index becomes selected and every other normal; disabled regions
// stay disabled. An index of no region clears every selection.
void select_panel_region(CPanelRegionArray& regions, int index);

// The segment holding client x: the first whose right edge (inclusive) is at least x;
// -1 right of the last edge.
int segment_at(const std::vector<std::uint32_t>& right_edges, int x);
