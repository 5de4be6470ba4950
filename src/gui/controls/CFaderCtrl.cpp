#include "gui/controls/CFaderCtrl.h"

#include "gui/base/mouse_capture.h"
#include "gui/base/CResourceManager.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CChooseColorsDlg.h"
#include "gui/controls/CFaderBank.h"
#include "gui/controls/CValueSliderDlg.h"
#include "gui/controls/drawing_helpers.h"

#include <wx/dc.h>
#include <wx/renderer.h>

#include <algorithm>

namespace {
constexpr unsigned POINTING_CURSOR_ID = 5246;

void fill(wxDC& dc, const RECT& r, COLORREF colour) {
    if (r.right > r.left && r.bottom > r.top) fill_rect_inclusive(dc, r.left, r.top, r.right - 1, r.bottom - 1, colour);
}

wxRect rect_of(const RECT& r) { return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

bool inside(const RECT& r, const wxPoint& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
}   // namespace

CFaderCtrl::CFaderCtrl() {
    Bind(wxEVT_LEFT_DOWN, &CFaderCtrl::on_left_down, this);
    Bind(wxEVT_LEFT_DCLICK, &CFaderCtrl::on_left_dclick, this);
    Bind(wxEVT_LEFT_UP, &CFaderCtrl::on_left_up, this);
    Bind(wxEVT_MOTION, &CFaderCtrl::on_motion, this);
    Bind(wxEVT_RIGHT_DOWN, &CFaderCtrl::on_right, this);
    Bind(wxEVT_RIGHT_DCLICK, &CFaderCtrl::on_right, this);
    Bind(wxEVT_KEY_DOWN, &CFaderCtrl::on_key, this);
    Bind(wxEVT_CHAR, [](wxKeyEvent&) {});   // every other key is swallowed
    Bind(wxEVT_SET_FOCUS, &CFaderCtrl::on_focus, this);
    Bind(wxEVT_KILL_FOCUS, &CFaderCtrl::on_focus, this);
}

FADER_PARTS CFaderCtrl::parts() const {
    const wxSize size = GetClientSize();
    return fader_parts(size.x, size.y, m_look.value_width, m_look.value_min_width, m_look.mute_width,
                       m_look.solo_width);
}

void CFaderCtrl::draw(wxDC& dc) {
    const FADER_PARTS p = parts();
    const wxSize size = GetClientSize();
    if (m_bank) dc.SetFont(m_bank->font());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    auto box = [&](const RECT& r, bool on, COLORREF bk_on, COLORREF bk_off, COLORREF text_on, COLORREF text_off,
                   const char* letter) {
        fill(dc, r, on ? bk_on : bk_off);
        dc.SetTextForeground(colour_of(on ? text_on : text_off));
        wxRect inner = rect_of(r).Deflate(1);
        inner.Offset(1, 0);
        dc.DrawLabel(letter, inner, wxALIGN_CENTER);
    };
    const FADER_LOOK& k = m_look;
    box(p.solo, m_solo, k.m_SoloBkColor, k.m_SoloBkColorOff, k.m_SoloTextColor, k.m_SoloTextColorOff, "S");
    box(p.mute, m_mute, k.m_MuteBkColor, k.m_MuteBkColorOff, k.m_MuteTextColor, k.m_MuteTextColorOff, "M");
    fill(dc, p.name, k.m_NameBkColor);
    const bool lit = m_solo || (m_value > 0 && !m_mute);
    dc.SetTextForeground(colour_of(lit ? k.m_NameTextColor : k.m_NameTextDimmedColor));
    wxRect name = rect_of(p.name).Deflate(1);
    name.x += 2;
    name.width = std::max(0, name.width - 2);
    {
        wxDCClipper clip(dc, rect_of(p.name));
        dc.DrawLabel(wxString::FromUTF8(m_name), name, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }
    const int bar_width = p.value.right - p.value.left;
    const int complete = p.value.left + (m_max > 0 ? bar_width * std::clamp(m_value, 0, m_max) / m_max : 0);
    fill(dc, RECT{p.value.left, p.value.top, complete, p.value.bottom}, k.m_ValueCompleteColor);
    fill(dc, RECT{complete, p.value.top, p.value.right, p.value.bottom}, k.m_ValueBkColor);
    const wxString value_text = wxString::Format("%i", m_value);
    dc.SetTextForeground(colour_of(k.m_ValueTextColor));
    dc.DrawLabel(value_text, rect_of(p.value), wxALIGN_CENTER);
    SetLabel(value_text + " - " + wxString::FromUTF8(m_name));
    draw_frame_rect(dc, 0, 0, size.x - 1, size.y - 1, k.m_BorderColor);
    dc.SetPen(wxPen(colour_of(k.m_BorderColor)));
    for (int x : {p.solo.left, p.mute.left, p.name.left, p.value.left}) dc.DrawLine(x, 1, x, size.y - 1);
    if (HasFocus()) {
        wxRect focus(p.value.left, p.value.top, p.name.right - p.value.left, p.value.bottom - p.value.top);
        wxRendererNative::Get().DrawFocusRect(this, dc, focus.Deflate(2));
    }
}

void CFaderCtrl::notify(int code) {
    if (m_bank) m_bank->notify(code, this);
}

void CFaderCtrl::set_value(int value) {
    m_value = std::clamp(value, m_min, m_max);
    Refresh();
    notify(FBN_VALUE);
}

void CFaderCtrl::toggle_mute() {
    m_mute = !m_mute;
    Refresh();
    notify(FBN_MUTE);
}

void CFaderCtrl::toggle_solo() {
    m_solo = !m_solo;
    Refresh();
    notify(FBN_SOLO);
}

void CFaderCtrl::open_slider() {
    SLIDER_POPUP_PARAMS params;
    params.initial_value = m_value < m_min || m_value > m_max ? m_min : m_value;
    params.min = m_min;
    params.max = m_max;
    params.caption = m_name;
    params.orientation = g_settings_values.weight_faders_prefer_vertical_popup_over_horizontal ? 1 : 0;
    CValueSliderDlg slider(this);
    if (slider.run(params) != IDOK) return;
    m_value = slider.m_last_value;
    notify(FBN_VALUE);
    Refresh();
}

void CFaderCtrl::open_colour_editor() {
    FADER_LOOK& k = m_look;
    const std::pair<const char*, COLORREF*> colours[] = {
        {"m_BorderColor", &k.m_BorderColor},         {"m_ValueTextColor", &k.m_ValueTextColor},
        {"m_ValueBkColor", &k.m_ValueBkColor},       {"m_ValueCompleteColor", &k.m_ValueCompleteColor},
        {"m_NameTextColor", &k.m_NameTextColor},     {"m_NameTextDimmedColor", &k.m_NameTextDimmedColor},
        {"m_NameBkColor", &k.m_NameBkColor},         {"m_MuteTextColor", &k.m_MuteTextColor},
        {"m_MuteBkColor", &k.m_MuteBkColor},         {"m_MuteTextColorOff", &k.m_MuteTextColorOff},
        {"m_MuteBkColorOff", &k.m_MuteBkColorOff},   {"m_SoloTextColor", &k.m_SoloTextColor},
        {"m_SoloBkColor", &k.m_SoloBkColor},         {"m_SoloTextColorOff", &k.m_SoloTextColorOff},
        {"m_SoloBkColorOff", &k.m_SoloBkColorOff},
    };
    CChooseColorsDlg dialog(this);
    for (const auto& [name, colour] : colours) dialog.m_color_list.add(name, colour);
    if (dialog.run() == IDOK && m_bank) m_bank->take_look(this);
    Refresh();
}

void CFaderCtrl::update_cursor(int x) {
    const FADER_PARTS p = parts();
    const wxPoint point(x, GetClientSize().y / 2);
    if (m_resizing || fader_on_divider(p, x)) SetCursor(wxCursor(wxCURSOR_SIZEWE));
    else if (inside(p.value, point) || inside(p.mute, point) || inside(p.solo, point))
        SetCursor(g_resource_manager.get_cursor(POINTING_CURSOR_ID, wxCURSOR_HAND));
    else SetCursor(wxCursor(wxCURSOR_ARROW));
}

void CFaderCtrl::on_left_down(wxMouseEvent& event) {
    SetFocus();
    if (event.AltDown()) {
        notify(FBN_ALT_CLICK);
        return;
    }
    const FADER_PARTS p = parts();
    const wxPoint point = event.GetPosition();
    if (fader_on_divider(p, point.x)) {
        start_mouse_capture(this);
        m_resizing = true;
    } else if (inside(p.value, point)) {
        open_slider();
    } else if (inside(p.mute, point)) {
        toggle_mute();
    } else if (inside(p.solo, point)) {
        toggle_solo();
    }
}

void CFaderCtrl::on_left_dclick(wxMouseEvent& event) {
    const FADER_PARTS p = parts();
    if (!event.AltDown() && inside(p.name, event.GetPosition()) && !fader_on_divider(p, event.GetPosition().x))
        notify(FBN_NAME_DBLCLK);
    else on_left_down(event);
}

void CFaderCtrl::on_motion(wxMouseEvent& event) {
    update_cursor(event.GetPosition().x);
    if (!m_resizing) return;
    const FADER_PARTS p = parts();
    const int width = fader_divider_width(p, event.GetPosition().x, m_look.value_min_width);
    if (width < 0) return;
    m_look.value_width = width;
    Refresh();
}

void CFaderCtrl::on_left_up(wxMouseEvent& event) {
    update_cursor(event.GetPosition().x);
    if (!m_resizing) return;
    end_mouse_capture(this);
    m_resizing = false;
    if (m_bank) m_bank->take_look(this);
}

void CFaderCtrl::on_right(wxMouseEvent& event) {
    if (event.ControlDown() && event.ShiftDown() && event.AltDown()) {
        open_colour_editor();
        return;
    }
    if (!inside(parts().value, event.GetPosition())) return;
    const bool dclick = event.GetEventType() == wxEVT_RIGHT_DCLICK;
    set_value(dclick ? g_settings_values.weight_fader_right_double_click_value
                     : g_settings_values.weight_fader_right_click_value);
}

void CFaderCtrl::on_key(wxKeyEvent& event) {
    const int step = event.ShiftDown() ? 10 : 1;
    switch (event.GetKeyCode()) {
    case 'M': toggle_mute(); break;
    case 'S': toggle_solo(); break;
    case WXK_NUMPAD_ADD: set_value(m_value + step); break;
    case WXK_NUMPAD_SUBTRACT: set_value(m_value - step); break;
    case WXK_TAB: event.Skip(); break;
    default: break;
    }
}

void CFaderCtrl::on_focus(wxFocusEvent& event) {
    if (event.GetEventType() == wxEVT_KILL_FOCUS && m_resizing) {
        end_mouse_capture(this);
        m_resizing = false;
    }
    Refresh();
    event.Skip();
}
