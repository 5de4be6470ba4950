/*
 * Runs a picture panel whose hot spots act as buttons: a left press marks at most one spot, draw
 * shows that spot pressed, and the release posts its id to the parent. m_mouse_state and the
 * is_pressed flags carry the press from one mouse event to the next, and reset clears both and
 * ends the capture however the press finishes. Bitmaps come from the resource manager and are
 * handed back when a spot or the panel is destroyed or the background is replaced.
 */
#include "gui/controls/CBitmapHotSpotPanel.h"

#include "gui/base/mouse_capture.h"
#include "gui/base/CResourceManager.h"
#include "gui/controls/drawing_helpers.h"
#include "gui/controls/window_messages.h"
#include "core/model/panel_regions.h"

#include <wx/dc.h>

// Gives back what add_region took. Copying a spot is deleted in the class, as two copies would
// release the same bitmaps twice.
HOT_SPOT::~HOT_SPOT() {
    g_resource_manager.release_bitmap(pressed);
    g_resource_manager.release_bitmap(normal);
}

CBitmapHotSpotPanel::CBitmapHotSpotPanel() {
    Bind(wxEVT_LEFT_DOWN, &CBitmapHotSpotPanel::on_left_down, this);
    // The second press of a quick pair arrives as a double click instead of a down event, so both
    // go to the same handler.
    Bind(wxEVT_LEFT_DCLICK, &CBitmapHotSpotPanel::on_left_down, this);
    Bind(wxEVT_LEFT_UP, &CBitmapHotSpotPanel::on_left_up, this);
    Bind(wxEVT_RIGHT_DOWN, &CBitmapHotSpotPanel::on_right_down, this);
    Bind(wxEVT_RIGHT_DCLICK, &CBitmapHotSpotPanel::on_right_down, this);
    Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent&) { reset(); });
    Bind(wxEVT_MOTION, &CBitmapHotSpotPanel::on_motion, this);
}

CBitmapHotSpotPanel::~CBitmapHotSpotPanel() { g_resource_manager.release_bitmap(m_background); }

bool CBitmapHotSpotPanel::create(wxWindow* parent, const wxRect& rect, int id) {
    return create_control(parent, rect, id);
}

bool CBitmapHotSpotPanel::set_background_bitmap(int resource_id) {
    // The new bitmap is fetched before the old one is released, so a failed lookup keeps the
    // present background.
    wxBitmap* bitmap = g_resource_manager.get_bitmap(static_cast<unsigned>(resource_id));
    if (!bitmap) return false;
    g_resource_manager.release_bitmap(m_background);
    m_background = bitmap;
    if (GetHandle()) Refresh();
    return true;
}

bool CBitmapHotSpotPanel::get_background_bitmap_info(BITMAP_DESCRIPTION& description) const {
    if (!m_background || !m_background->IsOk()) return false;
    const int bits = m_background->GetDepth();
    description.type = 0;
    description.width = m_background->GetWidth();
    description.height = m_background->GetHeight();
    // Rounds the bits of a row up to whole 16-bit words: 5 pixels of 24 bits are 120 bits, (120 +
    // 15) / 16 gives 8 words, so 16 bytes.
    description.row_bytes = (description.width * bits + 15) / 16 * 2;
    description.planes = 1;
    description.bits_per_pixel = bits;
    return true;
}

HOT_SPOT* CBitmapHotSpotPanel::add_region(int id, int normal_id, int pressed_id, int x, int y) {
    auto* spot = new HOT_SPOT;
    spot->id = id;
    // The rectangle starts empty and grows only when a bitmap is found, so a spot without bitmaps
    // has no area to click.
    spot->rect = RECT{x, y, x, y};
    auto take = [&](int bitmap_id, int& spot_id, wxBitmap*& bitmap) {
        spot_id = bitmap_id;
        if (bitmap_id == 0) return;
        bitmap = g_resource_manager.get_bitmap(static_cast<unsigned>(bitmap_id));
        if (!bitmap) return;
        spot->rect.right = x + bitmap->GetWidth();
        spot->rect.bottom = y + bitmap->GetHeight();
    };
    // The order matters because the last bitmap found sets the size: 20 by 10 and then 22 by 12 at
    // (5, 5) end with right 27 and bottom 17.
    take(normal_id, spot->normal_id, spot->normal);
    take(pressed_id, spot->pressed_id, spot->pressed);
    m_hot_spots.add(spot);
    return spot;
}

void CBitmapHotSpotPanel::draw(wxDC& dc) {
    const wxSize size = GetClientSize();
    if (m_background) draw_bitmap(dc, m_background, 0, 0);
    else fill_rect_inclusive(dc, 0, 0, size.x - 1, size.y - 1, m_background_color);
    for (const HOT_SPOT* spot : m_hot_spots) {
        const wxBitmap* look = spot->is_pressed ? spot->pressed : spot->normal;
        const RECT& r = spot->rect;
        blit_bitmap(dc, look, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    if (m_frame > 0) draw_frame_rect(dc, 0, 0, size.x - 1, size.y - 1, m_frame_color);
}

void CBitmapHotSpotPanel::on_left_down(wxMouseEvent& event) {
    m_mouse_state = HOT_SPOT_LEFT_HELD;
    start_mouse_capture(this);
    bool found = false;
    // Where spots overlap, the first in the array takes the press. The loop runs on after the hit
    // to clear the flags of the others.
    for (HOT_SPOT* spot : m_hot_spots) {
        const bool hit = !found && rect_contains(spot->rect, event.GetX(), event.GetY());
        spot->is_pressed = hit ? 1 : 0;
        found = found || hit;
    }
    Refresh();
}

void CBitmapHotSpotPanel::on_left_up(wxMouseEvent& event) {
    // A press cancelled by leaving the panel has already set the state to idle, so its release
    // posts nothing. A right press made meanwhile replaces the state too, with the same result.
    if (m_mouse_state == HOT_SPOT_LEFT_HELD && in_client(event.GetPosition())) {
        for (const HOT_SPOT* spot : m_hot_spots) {
            if (!spot->is_pressed) continue;
            post_window_message(GetParent(), m_notify_message, 0, spot->id);
            break;
        }
    }
    reset();
}

void CBitmapHotSpotPanel::on_right_down(wxMouseEvent&) {
    m_mouse_state = HOT_SPOT_RIGHT_HELD;
    start_mouse_capture(this);
    Refresh();
}

// Leaving the panel cancels the click.
void CBitmapHotSpotPanel::on_motion(wxMouseEvent& event) {
    // The capture started by the press is what still brings moves from outside the panel here.
    if (!in_client(event.GetPosition())) reset();
}

void CBitmapHotSpotPanel::on_capture_lost() { reset(); }

void CBitmapHotSpotPanel::reset() {
    m_mouse_state = HOT_SPOT_IDLE;
    for (HOT_SPOT* spot : m_hot_spots) spot->is_pressed = 0;
    end_mouse_capture(this);
    Refresh();
}
