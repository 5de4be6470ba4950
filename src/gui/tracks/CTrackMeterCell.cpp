/*
 * Paints a track's meter level by joining two strips copied from ready-made images: lit up to the
 * level's width, unlit from there on.
 */
#include "gui/tracks/CTrackMeterCell.h"

#include "gui/base/CResourceManager.h"
#include "core/base/settings_values.h"
#include "core/song/CSongTrack.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <map>

namespace {

constexpr unsigned LIT_LARGE = 424, UNLIT_LARGE = 425, UNLIT_SMALL = 426, LIT_SMALL = 427;

// A copy of the part (x, w, h) of the image to (to_x, to_y).
void copy_part(wxDC& dc, const wxBitmap& image, int x, int w, int h, int to_x, int to_y) {
    if (w <= 0 || h <= 0) return;
    wxMemoryDC source;
    source.SelectObjectAsSource(image);
    dc.Blit(to_x, to_y, w, h, &source, x, 0);
}

}  // namespace

const wxBitmap* track_meter_image(bool lit) {
    const bool small = g_settings_values.track_meters_use_small != 0;
    const unsigned id = small ? (lit ? LIT_SMALL : UNLIT_SMALL) : (lit ? LIT_LARGE : UNLIT_LARGE);
    // Held for the whole run: the meters repaint many times a second.
    static std::map<unsigned, wxBitmap*> held;
    auto it = held.find(id);
    // A null result is held as well, so a missing picture is not asked for again at each paint.
    if (it == held.end()) it = held.emplace(id, g_resource_manager.get_bitmap(id)).first;
    return it->second && it->second->IsOk() ? it->second : nullptr;
}

void CTrackMeterCell::draw(wxDC& dc, const wxRect& r) {
    const wxBitmap* lit = track_meter_image(true);
    const wxBitmap* unlit = track_meter_image(false);
    if (!lit || !unlit) return;
    const int level = m_track ? m_track->m_meter_level : 0;
    const int W = lit->GetWidth();
    const int h = std::min(r.height, lit->GetHeight());
    if (level <= 0) {
        copy_part(dc, *unlit, 0, std::min(r.width, W), h, r.x, r.y);
        return;
    }
    // With W = 100, level 64 lights 64 * 100 / 127 = 50 pixels. Level 1 works out as 0 and is
    // raised to 1, so the lowest level still shows.
    const int lit_width = std::max(1, level * W / 127);
    const int right = r.x + r.width;
    // The unlit strip is read from the same x at which it lands, so the two pictures meet without
    // a shift, and it stops at the cell's right edge.
    if (level < 127 && lit_width < W && r.x + lit_width < right)
        copy_part(dc, *unlit, lit_width, std::min(W - lit_width, right - (r.x + lit_width)), h, r.x + lit_width, r.y);
    copy_part(dc, *lit, 0, std::min(lit_width, r.width), h, r.x, r.y);
}
