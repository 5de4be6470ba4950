#pragma once
// The value edit's spin arrows. A click in the upper part steps the value up, in the
// lower part down (a large step with Shift or Control); a right click takes a large
// step. Dragging up or down changes the value by the distance moved divided by the
// drag divisor (slower with Control, slowest with Shift); the drag measures pointer
// movement, it never moves the pointer.
#include "gui/controls/CValueEditCompanion.h"

#include <cstdint>

class CValueEditSpin : public CValueEditCompanion {
public:
    CValueEditSpin(CValueEdit* buddy, wxWindowID id, bool on_left, int width);

    int m_split_y = 9;   // a point above it belongs to the upper part

    // The edit reports Shift or Control going down or up: a drag re-anchors.
    void on_modifier_key();

    enum DRAG_MODE { DRAG_NORMAL = 0, DRAG_SLOW = 2, DRAG_SLOWEST = 3 };
    bool is_armed() const { return m_armed; }
    bool is_dragging() const { return m_dragging; }

private:
    void on_left_down(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_right_down(wxMouseEvent& event);
    void on_right_up(wxMouseEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_capture_lost(wxMouseCaptureLostEvent& event);
    void begin_press();
    void end_press();
    void anchor_at(int y);
    bool inside(const wxPoint& point) const;
    int divisor() const;

    static int s_drag_threshold;

    bool m_armed = false;
    bool m_dragging = false;
    int m_press_x = 0;
    int m_press_y = 0;   // the drag anchor
    int m_anchor_value = 0;
    int m_drag_mode = DRAG_NORMAL;
    bool m_left_press = false;
    bool m_right_press = false;
};

// The drag mode the held keys give: Shift wins over Control.
int spin_drag_mode();
