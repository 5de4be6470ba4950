/*
 * Shows a resource bitmap in place of a dialog item and posts the index of the segment under a
 * left press. attach stores the bitmap id and edges and then takes over the item; each size event
 * brings the window back to the bitmap's size, and each paint loads the picture again.
 */
#include "gui/controls/CSegmentedBitmapCtrl.h"

#include "gui/base/CResourceManager.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/controls/drawing_helpers.h"
#include "gui/controls/window_messages.h"
#include "core/model/panel_regions.h"

CSegmentedBitmapCtrl::CSegmentedBitmapCtrl() {
    Bind(wxEVT_LEFT_DOWN, &CSegmentedBitmapCtrl::on_left_down, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        size_to_bitmap();
    });
}

bool CSegmentedBitmapCtrl::attach(int item_id, wxWindow* parent, int levels, int bitmap_id,
                                  const std::vector<std::uint32_t>& edges) {
    if (m_attached) return false;
    // The fields are set before the item is taken over, so that a size or paint event arriving
    // during that step already finds the bitmap id.
    m_levels = levels;
    m_bitmap_id = bitmap_id;
    m_edges = edges;
    if (!subclass_dialog_item(item_id, parent)) return false;
    m_attached = 1;
    return true;
}

void CSegmentedBitmapCtrl::size_to_bitmap() {
    if (m_bitmap_id == 0) return;
    if (auto bitmap = CResourceManager::load_resource_file(static_cast<unsigned>(m_bitmap_id)))
        resize_keeping_corner(bitmap->GetWidth(), bitmap->GetHeight());
}

void CSegmentedBitmapCtrl::draw(wxDC& dc) {
    if (m_bitmap_id == 0) return;
    if (auto bitmap = CResourceManager::load_resource_file(static_cast<unsigned>(m_bitmap_id)))
        draw_bitmap(dc, bitmap.get(), 0, 0);
}

void CSegmentedBitmapCtrl::on_left_down(wxMouseEvent& event) {
    const int segment = segment_at(m_edges, event.GetX());
    if (segment < 0) return;
    post_window_message(get_ancestor(this, m_levels), WM_BITMAP_SEGMENT_CLICK, static_cast<plat::WParam>(segment), 0);
}
