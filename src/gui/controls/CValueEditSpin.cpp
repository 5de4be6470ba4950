/*
 * Turns mouse presses on the spin into steps or a drag of the edit's value. A left press inside
 * arms the drag and anchors both the pointer's height and the value; motion beyond the threshold
 * turns it into a drag, otherwise the release makes one step. The right button only steps. Both
 * buttons share the capture and the pressed look, so a press with one is ignored while the other
 * is held, and end_press clears the whole state.
 */
#include "gui/controls/CValueEditSpin.h"

#include "gui/base/mouse_capture.h"
#include "core/base/settings_values.h"
#include "gui/controls/CValueEdit.h"

#include <wx/utils.h>

#include <cstdlib>

// Shared by all spins and read again from the settings each time one is constructed.
int CValueEditSpin::s_drag_threshold = 0;

int spin_drag_mode() {
    if (wxGetKeyState(WXK_SHIFT)) return CValueEditSpin::DRAG_SLOWEST;
    if (wxGetKeyState(WXK_CONTROL)) return CValueEditSpin::DRAG_SLOW;
    return CValueEditSpin::DRAG_NORMAL;
}

CValueEditSpin::CValueEditSpin(CValueEdit* buddy, wxWindowID id, bool on_left, int width)
    : CValueEditCompanion(buddy, id, on_left, width, 136, 137, 138) {
    s_drag_threshold = g_settings_values.edit_adjuster_mouse_null_zone;
    Bind(wxEVT_LEFT_DOWN, &CValueEditSpin::on_left_down, this);
    // The second press of two quick clicks arrives as a double click; without this binding it
    // would not step.
    Bind(wxEVT_LEFT_DCLICK, &CValueEditSpin::on_left_down, this);
    Bind(wxEVT_LEFT_UP, &CValueEditSpin::on_left_up, this);
    Bind(wxEVT_RIGHT_DOWN, &CValueEditSpin::on_right_down, this);
    Bind(wxEVT_RIGHT_DCLICK, &CValueEditSpin::on_right_down, this);
    Bind(wxEVT_RIGHT_UP, &CValueEditSpin::on_right_up, this);
    Bind(wxEVT_MOTION, &CValueEditSpin::on_motion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CValueEditSpin::on_capture_lost, this);
}

bool CValueEditSpin::inside(const wxPoint& point) const { return wxRect(GetClientSize()).Contains(point); }

int CValueEditSpin::divisor() const {
    const SETTINGS_VALUES& s = g_settings_values;
    const int d = m_drag_mode == DRAG_SLOWEST ? s.edit_adjuster_slowest_divisor
                  : m_drag_mode == DRAG_SLOW  ? s.edit_adjuster_slow_divisor
                                              : s.edit_adjuster_normal_divisor;
    return d > 0 ? d : 1;   // a divisor of 0 from the settings file moves one per pixel
}

void CValueEditSpin::begin_press() {
    start_mouse_capture(this);
    set_pressed(true);
    m_buddy->focus_entry();
}

// Also runs when the capture is lost, so it clears both buttons and the drag without making a
// step.
void CValueEditSpin::end_press() {
    end_mouse_capture(this);
    m_left_press = m_right_press = false;
    m_armed = m_dragging = false;
    set_pressed(false);
    Refresh();
}

// Height and value must be taken together, because on_motion computes the new value from this
// pair.
void CValueEditSpin::anchor_at(int y) {
    m_press_y = y;
    m_anchor_value = m_buddy->get_value();
}

void CValueEditSpin::on_left_down(wxMouseEvent& event) {
    if (event.RightIsDown() || m_right_press) return;   // the other button is held
    m_left_press = true;
    begin_press();
    // Such a press stays unarmed, so it can't become a drag.
    if (!inside(event.GetPosition())) return;
    m_armed = true;
    m_press_x = event.GetX();
    anchor_at(event.GetY());
    m_drag_mode = spin_drag_mode();
}

void CValueEditSpin::on_left_up(wxMouseEvent& event) {
    if (!m_left_press || event.RightIsDown()) return;
    // After a drag the release must not add a step. With the default split of 9, a release at y =
    // 8 steps up and one at y = 9 steps down.
    if (!m_dragging && inside(event.GetPosition()))
        m_buddy->step_with(event.ShiftDown() || event.ControlDown(), event.GetY() >= m_split_y, event.ControlDown());
    end_press();
}

void CValueEditSpin::on_right_down(wxMouseEvent& event) {
    if (event.LeftIsDown() || m_left_press) return;
    m_right_press = true;
    begin_press();
}

void CValueEditSpin::on_right_up(wxMouseEvent& event) {
    if (!m_right_press || event.LeftIsDown()) return;
    if (inside(event.GetPosition())) m_buddy->step_with(true, event.GetY() >= m_split_y, event.ControlDown());
    end_press();
}

void CValueEditSpin::on_motion(wxMouseEvent& event) {
    const int y = event.GetY();
    if (m_armed && std::abs(y - m_press_y) > s_drag_threshold) {
        m_armed = false;
        m_dragging = true;
    }
    if (!m_dragging) return;
    // The division truncates toward zero: with a divisor of 4, moving 7 pixels up gives 1 and 3
    // pixels give 0.
    const int quotient = (m_press_y - y) / divisor();   // upward is positive
    if (m_buddy->mode() != VEM_TIME) {
        // Computed from the anchor, not from the last value, so returning to the press height
        // restores the starting value. The sum is 64-bit, so it can't overflow before it is
        // clamped.
        m_buddy->set_value64(static_cast<std::int64_t>(m_anchor_value) + quotient);
        return;
    }
    // Time fields are stepped relatively, so the anchor follows each step or the same distance
    // would count again. It stays put at 0, letting slow movement add up to a step.
    if (quotient == 0) return;
    m_buddy->step_time_field(quotient);
    anchor_at(y);
}

void CValueEditSpin::on_capture_lost(wxMouseCaptureLostEvent&) { end_press(); }

void CValueEditSpin::on_modifier_key() {
    const int mode = spin_drag_mode();
    // Key repeat lands here with the mode unchanged and must not move the anchor.
    if (mode == m_drag_mode) return;
    m_drag_mode = mode;
    // The speed changes from where the pointer is now, without a jump.
    if (m_armed || m_dragging) anchor_at(ScreenToClient(wxGetMousePosition()).y);
}
