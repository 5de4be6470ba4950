/*
 * Runs the popup slider from opening to release. create_at_cursor loads the pictures, places the
 * host window, shows it and captures the mouse; from then on on_motion turns pointer positions
 * into values, passing each change to the notify target and the host. Button release, loss of the
 * capture and the host's own request all end in close, which runs once. Drawing works from m_value
 * and the layout alone, so a change of value needs just a Refresh.
 */
#include "gui/controls/CValueSliderCtrl.h"

#include "gui/base/mouse_capture.h"
#include "gui/base/CResourceManager.h"
#include "core/base/settings_values.h"
#include "gui/controls/CFlickerFreeDC.h"
#include "gui/controls/CPopupValueTarget.h"
#include "gui/controls/CValueSliderDlg.h"
#include "gui/controls/drawing_helpers.h"
#include "core/base/message_boxes.h"

#include <wx/dc.h>
#include <wx/display.h>
#include <wx/utils.h>

namespace {

constexpr unsigned VERTICAL_BACKGROUND = 420, VERTICAL_KNOB = 422;
constexpr unsigned HORIZONTAL_BACKGROUND = 421, HORIZONTAL_KNOB = 423;

RECT display_area_at(const wxPoint& point) {
    // A pointer on no display falls back to display 0. The RECT's right and bottom lie one past
    // the area: x 0 with width 1920 gives right 1920.
    const int index = wxDisplay::GetFromPoint(point);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    return RECT{area.x, area.y, area.x + area.width, area.y + area.height};
}

}  // namespace

CValueSliderCtrl::CValueSliderCtrl(CValueSliderDlg* host) : m_host(host) {
    Bind(wxEVT_MOTION, &CValueSliderCtrl::on_motion, this);
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { close(); });
    // Handled without Skip, so a further press while the slider is open goes no further.
    Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent&) {});
}

CValueSliderCtrl::~CValueSliderCtrl() {
    g_resource_manager.release_bitmap(m_background);
    g_resource_manager.release_bitmap(m_knob);
}

bool CValueSliderCtrl::create_at_cursor(wxWindow* host_window, const SLIDER_POPUP_PARAMS& params, int id) {
    const wxPoint cursor = wxGetMousePosition();
    m_orientation = params.orientation;
    m_initial_value = m_value = clamp_midi_value(params.initial_value);
    m_display_offset = params.display_offset;
    m_pan_display = params.pan_display;
    m_caption = params.caption;
    m_notify_target = params.notify_target;
    const bool vertical = m_orientation == 1;
    m_background = g_resource_manager.get_bitmap(vertical ? VERTICAL_BACKGROUND : HORIZONTAL_BACKGROUND);
    m_knob = g_resource_manager.get_bitmap(vertical ? VERTICAL_KNOB : HORIZONTAL_KNOB);
    // Must come before the layout, which reads the pictures' sizes. Nothing has been shown or
    // captured yet, so the caller only has to discard the windows.
    if (!m_background || !m_knob || !host_window) return false;
    m_layout = POPUP_SLIDER_LAYOUT{vertical,         m_background->GetWidth(), m_background->GetHeight(),
                                   m_knob->GetWidth(), m_knob->GetHeight(),      params.min,
                                   params.max};
    // The rectangle depends on the initial value, since the knob at that value should land under
    // the pointer.
    const RECT place = popup_slider_rect(m_layout, cursor.x, cursor.y, m_initial_value, display_area_at(cursor));
    host_window->SetSize(place.left, place.top, place.right - place.left, place.bottom - place.top);
    if (!create_control(host_window, wxRect(0, 0, m_layout.background_width, m_layout.background_height), id))
        return false;
    host_window->Show();
    Update();
    // Taken once the window is shown, so that motion and the release reach the slider even outside
    // its rectangle.
    start_mouse_capture(this);
    return true;
}

void CValueSliderCtrl::on_motion(wxMouseEvent& event) {
    if (m_closed) return;
    // The initial value goes along as the result for a pointer that has left the slider sideways.
    const int value = popup_slider_value_at(m_layout, event.GetX(), event.GetY(), m_initial_value);
    // The target hears about changes of value, not about every pointer movement.
    if (value == m_value) return;
    m_value = value;
    if (m_notify_target) m_notify_target->on_popup_value_changed(value);
    m_host->m_last_value = value;
    Refresh();
}

// Another window took the mouse: the slider cannot see the release any more.
void CValueSliderCtrl::on_capture_lost() { close(); }

void CValueSliderCtrl::close() {
    // The flag is set before anything else happens, so a second call, even one arising from the
    // steps below, does nothing.
    if (m_closed) return;
    m_closed = true;
    end_mouse_capture(this);
    // This only asks the host's loop to exit, so the target gets its final value before run()
    // returns.
    m_host->end_dialog(IDOK);
    if (m_notify_target) m_notify_target->on_popup_value_done(m_value);
}

void CValueSliderCtrl::draw(wxDC& target) {
    CFlickerFreeDC dc(target, wxRect(wxPoint(0, 0), GetClientSize()));
    draw_bitmap(dc.dc(), m_background, 0, 0);
    const POINT knob = popup_slider_knob(m_layout, m_value);
    draw_bitmap(dc.dc(), m_knob, knob.x, knob.y);
    draw_value(dc.dc());
    if (m_orientation == 1 && g_settings_values.tracks_view_display_fader_track_name) draw_caption(dc.dc());
}

void CValueSliderCtrl::draw_value(wxDC& dc) {
    const wxSize size = GetClientSize();
    // Both corners belong to a wxRect made from two points, hence the extra -1. A vertical slider
    // of 40 by 150 gives x 4 to 17 and y 135 to 146, a box of 14 by 12.
    const wxRect box = m_orientation == 1 ? wxRect(wxPoint(4, size.y - 15), wxPoint(size.x - 22 - 1, size.y - 3 - 1))
                                          : wxRect(wxPoint(64, 4), wxPoint(size.x - 63 - 1, size.y - 53 - 1));
    wxDCClipper clip(dc, box);
    dc.SetFont(wxFont(wxFontInfo(8).FaceName("MS Sans Serif")));
    dc.SetTextForeground(colour_of(g_settings_values.track_popup_fader_value_text_color));
    dc.SetTextBackground(colour_of(g_settings_values.track_popup_fader_value_text_background_color));
    // The text background colour is only painted in solid mode; line by line text drawn later on
    // this DC should not inherit it, so it is reset below.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.DrawLabel(popup_slider_text(m_value, m_display_offset, m_pan_display != 0), box, wxALIGN_CENTER);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

// Along the slider, reading downwards from its top right corner.
void CValueSliderCtrl::draw_caption(wxDC& dc) {
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, 10)).FaceName("Arial")));
    dc.SetTextForeground(colour_of(g_settings_values.track_popup_fader_label_text_color));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Turned by 270 degrees, the letters extend to the left of the given x, so the 5 is the gap to
    // the right edge.
    dc.DrawRotatedText(wxString::FromUTF8(m_caption), GetClientSize().x - 5, 5, 270);
}
