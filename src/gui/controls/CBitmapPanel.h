#pragma once
// A background bitmap with rectangular regions that look selected or disabled, and
// that report every mouse event inside an enabled region: m_notify_message is posted
// to m_notify_window with (event, region index), the events being 0 left down, 1 left
// double click, 2 left up, 3 right down, 4 right double click, 5 right up and 6 move
// (moves only with m_report_moves). A press or release of one button while the other
// is held is ignored. The panel always keeps its background's size.
#include "gui/controls/CCustomControl.h"
#include "core/model/panel_regions.h"

#include <cstdint>

inline constexpr std::uint32_t WM_HEADER_BAR_CLICK = 3316;

enum PANEL_MOUSE_EVENT {
    PANEL_LEFT_DOWN = 0,
    PANEL_LEFT_DOUBLE_CLICK = 1,
    PANEL_LEFT_UP = 2,
    PANEL_RIGHT_DOWN = 3,
    PANEL_RIGHT_DOUBLE_CLICK = 4,
    PANEL_RIGHT_UP = 5,
    PANEL_MOVE = 6,
};

class CBitmapPanel : public CCustomControl {
public:
    CBitmapPanel();

    // A visible child at the rectangle.
    bool create(wxWindow* parent, const wxRect& rect, int id);

    // Appends a normal region at (x, y, x + width, y + height).
    PANEL_REGION* add_region(int selected_id, int disabled_id, int x, int y, int width, int height);
    // Out-of-range indexes are ignored.
    void set_region_state(int index, int state);
    // Selects the region (any other index clears the selection); disabled ones stay.
    void select_region(int index);
    // Resizes the window to the background bitmap (from the bitmap cache).
    void size_to_bitmap();
    void draw(wxDC& dc) override;

    int m_background_id = 0;
    wxWindow* m_notify_window = nullptr;
    std::uint32_t m_notify_message = 0;
    int m_report_moves = 0;
    CPanelRegionArray m_regions;

private:
    void on_mouse(wxMouseEvent& event);
    void dispatch(PANEL_MOUSE_EVENT what, const wxPoint& point);
    void repaint();
};
