/*
 * Shows a background bitmap with regions laid over it and translates mouse events into messages
 * carrying an event code and a region index. on_mouse works out the code and handles the capture,
 * dispatch finds the region and decides whether to post, and draw picks each region's overlay from
 * its state. Changing a state through set_region_state or select_region also asks for the repaint
 * that shows it.
 */
#include "gui/controls/CBitmapPanel.h"

#include "gui/base/mouse_capture.h"
#include "gui/controls/drawing_helpers.h"
#include "gui/controls/window_messages.h"

#include <wx/dc.h>
#include <wx/utils.h>

CBitmapPanel::CBitmapPanel() {
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_DCLICK,
                             wxEVT_RIGHT_UP, wxEVT_MOTION})
        Bind(type, &CBitmapPanel::on_mouse, this);
    // A resize from outside is answered by returning to the bitmap's size; Skip lets other size
    // handlers see the event as well.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        size_to_bitmap();
    });
}

bool CBitmapPanel::create(wxWindow* parent, const wxRect& rect, int id) { return create_control(parent, rect, id); }

PANEL_REGION* CBitmapPanel::add_region(int selected_id, int disabled_id, int x, int y, int width, int height) {
    auto* region = new PANEL_REGION{selected_id, disabled_id, PANEL_REGION_NORMAL, RECT{x, y, x + width, y + height}};
    m_regions.add(region);
    return region;
}

void CBitmapPanel::set_region_state(int index, int state) {
    if (index < 0 || index >= m_regions.get_size()) return;
    m_regions[index]->state = state;
    repaint();
}

void CBitmapPanel::select_region(int index) {
    select_panel_region(m_regions, index);
    repaint();
}

// Regions can be set up before the window is created, when there is nothing to refresh yet.
void CBitmapPanel::repaint() {
    if (GetHandle()) Refresh();
}

void CBitmapPanel::size_to_bitmap() {
    if (m_background_id == 0) return;
    int width = 0, height = 0;
    measure_cached_bitmap(static_cast<unsigned>(m_background_id), width, height);
    resize_keeping_corner(width, height);
}

void CBitmapPanel::draw(wxDC& dc) {
    draw_cached_bitmap(dc, static_cast<unsigned>(m_background_id), 0, 0);
    for (const PANEL_REGION* region : m_regions) {
        // A normal region gets id 0, as it has no overlay of its own and leaves the background to
        // show its look.
        const int id = region->state == PANEL_REGION_DISABLED   ? region->disabled_id
                       : region->state == PANEL_REGION_SELECTED ? region->selected_id
                                                                : 0;
        draw_cached_bitmap(dc, static_cast<unsigned>(id), region->rect.left, region->rect.top);
    }
}

void CBitmapPanel::on_mouse(wxMouseEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MOTION) {
        dispatch(PANEL_MOVE, event.GetPosition());
        return;
    }
    const bool left = type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK || type == wxEVT_LEFT_UP;
    // The other button as it is now (GTK leaves it out of some press events).
    const wxMouseState buttons = wxGetMouseState();
    // Returning here also leaves the capture alone, so the button pressed first keeps it until its
    // own release.
    if (left ? buttons.RightIsDown() : buttons.LeftIsDown()) return;
    const bool up = type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP;
    const bool double_click = type == wxEVT_LEFT_DCLICK || type == wxEVT_RIGHT_DCLICK;
    if (!up) start_mouse_capture(this);
    // Each button has three codes in a row, down, double click and up: a left release is 0 + 2 =
    // 2, a right double click 3 + 1 = 4.
    const int code = (left ? PANEL_LEFT_DOWN : PANEL_RIGHT_DOWN) + (double_click ? 1 : up ? 2 : 0);
    dispatch(static_cast<PANEL_MOUSE_EVENT>(code), event.GetPosition());
    if (up) end_mouse_capture(this);
}

void CBitmapPanel::dispatch(PANEL_MOUSE_EVENT what, const wxPoint& point) {
    // The region is looked up anew for each event, so a press and its release can report different
    // indexes, or the release none when it falls outside the regions.
    const int index = panel_region_at(m_regions, point.x, point.y);
    if (index < 0 || !m_notify_window || m_notify_message == 0) return;
    if (what == PANEL_MOVE && !m_report_moves) return;
    post_window_message(m_notify_window, m_notify_message, static_cast<plat::WParam>(what),
                        static_cast<plat::LParam>(index));
}
