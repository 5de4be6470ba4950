#pragma once
// One bitmap split into horizontal segments by their right edges (client x,
// inclusive, ascending), as the chord voicing forms' tab strips: a left press posts
// WM_BITMAP_SEGMENT_CLICK with the segment's index to the window m_levels parent
// steps up. A press right of the last edge posts nothing, and so does the second
// click of a double click. The window always keeps the bitmap's size; the bitmap is
// loaded from the resources for each use.
#include "gui/controls/CCustomControl.h"

#include <cstdint>
#include <vector>

inline constexpr std::uint32_t WM_BITMAP_SEGMENT_CLICK = 3315;

class CSegmentedBitmapCtrl : public CCustomControl {
public:
    CSegmentedBitmapCtrl();

    // Takes the place of the parent's item (once; later calls do nothing); false when
    // the item is not there.
    bool attach(int item_id, wxWindow* parent, int levels, int bitmap_id, const std::vector<std::uint32_t>& edges);
    void size_to_bitmap();
    void draw(wxDC& dc) override;

    int m_attached = 0;
    std::vector<std::uint32_t> m_edges;
    int m_bitmap_id = 0;
    int m_levels = 0;

private:
    void on_left_down(wxMouseEvent& event);
};
