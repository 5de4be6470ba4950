/*
 * Shows and edits one integer that is stored as the window's label text. Keys, drags, right clicks
 * and the in-place editor all end in set_value, which clamps the number and posts the notify
 * message only when the label text differs; get_value parses the label back. A drag measures from
 * a shared origin, m_press_x and m_anchor_value, which is taken again whenever Ctrl or Shift
 * changes the drag mode. A digit or a double click opens the editor, whose text comes back through
 * on_edit_done before the editor is destroyed. One of the init functions has to run first to set
 * the range, the message and the pictures.
 */
#include "gui/controls/CPercentSlider.h"

#include "gui/base/mouse_capture.h"
#include "gui/base/CResourceManager.h"
#include "core/base/percent_slider_math.h"
#include "core/base/settings_values.h"
#include "gui/controls/CInPlaceEdit.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/controls/drawing_helpers.h"
#include "gui/controls/window_messages.h"

#include <wx/dc.h>
#include <wx/window.h>

namespace {
constexpr unsigned TEXTURE_NORMAL = 142;
constexpr unsigned TEXTURE_DISABLED = 143;
constexpr unsigned TEXTURE_FOCUSED = 144;
}   // namespace

// The looks and the drag threshold are copied from the global settings once, so a later change
// there does not reach a slider that already exists. The editor's font is different: open_edit
// reads it each time.
CPercentSlider::CPercentSlider()
    : m_drag_threshold(g_settings_values.edit_slider_mouse_null_zone),
      m_fill_color(g_settings_values.edit_slider_default_slider_color),
      m_focus_fill_color(g_settings_values.edit_slider_default_slider_focus_color),
      m_background_color(g_settings_values.edit_slider_default_background_color),
      m_text_color(g_settings_values.edit_slider_default_text_color),
      m_disabled_color(g_settings_values.edit_slider_default_disabled_color),
      m_disabled_text_color(g_settings_values.edit_slider_default_disabled_text_color),
      m_hover_sets_focus(g_settings_values.edit_slider_hover_sets_focus != 0) {
    bind_events();
}

CPercentSlider::~CPercentSlider() {
    // The editor was created with this slider as its parent, so it goes first, while the slider is
    // still whole and before the base class destructor runs.
    m_edit.reset();
    release_bitmaps();
}

void CPercentSlider::bind_events() {
    Bind(wxEVT_KEY_DOWN, &CPercentSlider::on_key_down, this);
    Bind(wxEVT_KEY_UP, &CPercentSlider::on_key_up, this);
    Bind(wxEVT_CHAR, &CPercentSlider::on_char, this);
    Bind(wxEVT_LEFT_DOWN, &CPercentSlider::on_left_down, this);
    Bind(wxEVT_LEFT_UP, &CPercentSlider::on_left_up, this);
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) { open_edit(0); });
    Bind(wxEVT_MOTION, &CPercentSlider::on_motion, this);
    Bind(wxEVT_RIGHT_DOWN, &CPercentSlider::on_right_down, this);
    // A quick second press arrives as a double-click event, so it shares the handler and rapid
    // right clicks all take effect.
    Bind(wxEVT_RIGHT_DCLICK, &CPercentSlider::on_right_down, this);
    Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& event) {
        // While the left button is still held, the capture stays for the drag in progress.
        if (!event.LeftIsDown()) end_mouse_capture(this);
    });
    Bind(wxEVT_SET_FOCUS, &CPercentSlider::on_focus, this);
    Bind(wxEVT_KILL_FOCUS, &CPercentSlider::on_focus, this);
    Bind(EVT_ENGINE_MESSAGE, &CPercentSlider::on_edit_done, this);
}

void CPercentSlider::release_bitmaps() {
    // Walks the addresses of the members so that the nulling reaches the members themselves;
    // fit_to_bitmap and draw read null as no picture.
    for (wxBitmap** bitmap : {&m_normal, &m_focused, &m_disabled}) {
        g_resource_manager.release_bitmap(*bitmap);
        *bitmap = nullptr;
    }
}

void CPercentSlider::init_percent(std::uint32_t message) { init_range(0, 100, true, message, true); }

void CPercentSlider::init_number(std::uint32_t message) { init_range(0, 100, false, message, true); }

void CPercentSlider::init_range(int min, int max, bool percent_sign, std::uint32_t message, bool focused_look) {
    set_range(min, max, false);
    m_percent_sign = percent_sign;
    m_notify_message = message;
    // Fits the height only, so the width stays as laid out. Without a focused look the normal
    // picture fills the focused slot too.
    set_bitmaps(false, true, TEXTURE_NORMAL, focused_look ? TEXTURE_FOCUSED : TEXTURE_NORMAL, TEXTURE_DISABLED, true);
}

void CPercentSlider::set_range(int min, int max, bool repaint) {
    m_min = min;
    // A maximum below the minimum is raised to it: 5 and 2 give the range 5 to 5 with a count of
    // 1. The stored value is not touched here; the next get_value pulls it into the new range.
    m_max = std::max(min, max);
    m_count = m_max - m_min + 1;
    if (repaint && GetHandle()) Refresh();
}

void CPercentSlider::set_bitmaps(bool fit_width, bool fit_height, unsigned normal_id, unsigned focused_id,
                                 unsigned disabled_id, bool apply) {
    release_bitmaps();
    m_normal_id = normal_id;
    m_focused_id = focused_id;
    m_disabled_id = disabled_id;
    // Each slot makes its own request even when two ids are equal, which matches release_bitmaps
    // giving back each slot separately.
    m_normal = g_resource_manager.get_bitmap(normal_id);
    m_focused = g_resource_manager.get_bitmap(focused_id);
    m_disabled = g_resource_manager.get_bitmap(disabled_id);
    m_fit_width = fit_width;
    m_fit_height = fit_height;
    if (apply && m_normal) fit_to_bitmap();
}

void CPercentSlider::fit_to_bitmap() {
    if (!m_normal || (!m_fit_width && !m_fit_height) || !GetHandle()) return;
    int width = 0, height = 0;
    measure_bitmap(m_normal, width, height);
    const wxSize size = GetSize();
    // Adds the border on both sides: a picture 16 high with a border of 1 makes the control 18
    // high. A direction that is not fitted keeps its present size.
    resize_keeping_corner(m_fit_width ? width + 2 * m_border : size.x, m_fit_height ? height + 2 * m_border : size.y);
}

int CPercentSlider::get_value() {
    const int read = percent_slider_parse(GetLabel().ToStdString());
    const int value = percent_slider_clamp(read, m_min, m_max);
    // Reading can write: a label that parses as 150 in a range of 0 to 100 is rewritten as 100 and
    // the parent is told. As draw calls this, a repaint is enough to trigger it. The corrected
    // label then reads in range, so it happens once.
    if (value != read) set_value(value, true);
    return value;
}

void CPercentSlider::set_value(int value, bool repaint) {
    value = percent_slider_clamp(value, m_min, m_max);
    const wxString text = wxString::Format("%i", value);
    // Stepping against an end of the range leaves the text the same and so sends the parent
    // nothing.
    if (text.CmpNoCase(GetLabel()) != 0) {
        SetLabel(text);
        post_window_message(GetParent(), m_notify_message, reinterpret_cast<plat::WParam>(this), value);
    }
    if (repaint && GetHandle()) Refresh();
}

// The lower limit of 0 keeps a negative border from growing the bar beyond the client area.
wxRect CPercentSlider::bar_rect() const { return GetClientRect().Deflate(std::max(0, m_border)); }

void CPercentSlider::draw(wxDC& dc) {
    const wxRect client = GetClientRect();
    const wxRect bar = bar_rect();
    if (m_border > 0) draw_frame_rect(dc, 0, 0, client.width - 1, client.height - 1, RGB(0, 0, 0));
    const int value = get_value();
    const int fill_right = percent_slider_fill_right(bar.x, bar.width, value, m_min, m_max);
    COLORREF fill = m_fill_color, text = m_text_color;
    const wxBitmap* texture = m_normal;
    if (!IsThisEnabled()) {
        fill = m_disabled_color;
        text = m_disabled_text_color;
        texture = m_disabled;
    } else if (HasFocus()) {
        fill = m_focus_fill_color;
        texture = m_focused;
        // With nothing filled, the focus colour would not show anywhere, so the text takes it
        // over.
        if (fill_right <= bar.x) text = m_focus_fill_color;
    }
    // fill_right is the first pixel past the fill. With bar.x 1, width 100 and fill_right 51, the
    // filled part covers 1 to 50 and the rest 51 to 100, with no gap or overlap.
    const wxRect filled(bar.x, bar.y, fill_right - bar.x, bar.height);
    const wxRect rest(fill_right, bar.y, bar.GetRight() + 1 - fill_right, bar.height);
    if (filled.width > 0) {
        if (texture) {
            // Confines the tiles to the filled part, whose width need not be a multiple of the
            // picture's.
            wxDCClipper clip(dc, filled);
            tile_bitmap(dc, texture, filled);
        } else {
            fill_rect_inclusive(dc, filled.x, filled.y, filled.GetRight(), filled.GetBottom(), fill);
        }
    }
    if (rest.width > 0) fill_rect_inclusive(dc, rest.x, rest.y, rest.GetRight(), rest.GetBottom(), m_background_color);
    dc.SetFont(wxFont(wxFontInfo(8).FaceName("MS Sans Serif")));
    dc.SetTextForeground(colour_of(text));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString label = m_percent_sign ? wxString::Format("%i%%", value) : wxString::Format("%i", value);
    dc.DrawLabel(label, client, wxALIGN_CENTER);
}

// Restarts the drag origin at the current pointer and value when the modifiers change. If a drag
// has gone from 20 to 50, the new speed counts on from 50 instead of reapplying to the whole
// distance. on_motion makes the same check, and whichever runs second finds the mode already
// equal.
void CPercentSlider::update_drag_mode(int cursor_x) {
    const wxMouseState state = wxGetMouseState();
    const int mode = percent_slider_drag_mode(state.ControlDown(), state.ShiftDown());
    if (mode == m_drag_mode) return;
    m_drag_mode = mode;
    m_press_x = cursor_x;
    m_anchor_value = get_value();
}

void CPercentSlider::step(int amount) { set_value(get_value() + amount, true); }

void CPercentSlider::on_key_down(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const int amount = percent_slider_step(event.ShiftDown(), event.ControlDown(), m_large_step);
    switch (key) {
    case WXK_TAB: Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward); return;
    case WXK_HOME: set_value(m_min, true); return;
    case WXK_END: set_value(m_max, true); return;
    case WXK_RIGHT: case WXK_UP: case WXK_NUMPAD_ADD: step(amount); return;
    case WXK_LEFT: case WXK_DOWN: case WXK_NUMPAD_SUBTRACT: step(-amount); return;
    case WXK_ALT: return;
    case WXK_SHIFT: case WXK_CONTROL: update_drag_mode(ScreenToClient(wxGetMousePosition()).x); break;
    default: break;
    }
    // Skipping lets wxWidgets produce the character event, through which digits and brackets reach
    // on_char. The keys handled above return without it.
    event.Skip();
}

void CPercentSlider::on_key_up(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_ALT) return;
    if (key == WXK_SHIFT || key == WXK_CONTROL) update_drag_mode(ScreenToClient(wxGetMousePosition()).x);
    event.Skip();
}

void CPercentSlider::on_char(wxKeyEvent& event) {
    const int character = event.GetUnicodeKey();
    switch (character) {
    case ']': step(1); return;
    case '[': step(-1); return;
    case '}': step(m_large_step); return;
    case '{': step(-m_large_step); return;
    default: break;
    }
    if (character >= '0' && character <= '9') {
        open_edit(character);
        return;
    }
    event.Skip();
}

void CPercentSlider::on_left_down(wxMouseEvent& event) {
    if (event.RightIsDown()) return;
    start_mouse_capture(this);
    const wxPoint point = event.GetPosition();
    if (!in_client(point)) return;
    SetFocus();
    // Shift alone jumps to the clicked position. This comes before m_anchor_value is read, so a
    // following drag starts from the new value.
    if (event.ShiftDown() && !event.ControlDown())
        set_value(percent_slider_click_value(point.x, GetClientSize().x, m_min, m_max), true);
    m_drag_mode = percent_slider_drag_mode(event.ControlDown(), event.ShiftDown());
    m_tracking = true;
    m_press_x = point.x;
    m_press_y = point.y;
    m_anchor_value = get_value();
}

void CPercentSlider::on_motion(wxMouseEvent& event) {
    const wxPoint point = event.GetPosition();
    if (m_hover_sets_focus && in_client(point) && !HasFocus()) SetFocus();
    // The distance must exceed the threshold: with 3, a move of 3 pixels is still a click and 4
    // starts the drag. Once started, the test is not repeated, so the pointer may return close to
    // the press point.
    if (m_tracking && !m_dragging && std::abs(point.x - m_press_x) > m_drag_threshold) {
        m_dragging = true;
        SetCursor(wxCursor(wxCURSOR_BLANK));
    }
    if (!m_dragging) return;
    const int mode = percent_slider_drag_mode(event.ControlDown(), event.ShiftDown());
    if (mode != m_drag_mode) {
        m_drag_mode = mode;
        m_press_x = point.x;
        m_anchor_value = get_value();
    }
    const wxRect bar = bar_rect();
    set_value(percent_slider_drag_value(m_drag_mode, m_anchor_value, point.x - m_press_x, point.x, bar.x, bar.width,
                                        m_min, m_max),
              true);
}

// Shared by the button release and the loss of capture. The cursor is only restored if a drag had
// hidden it.
void CPercentSlider::end_drag() {
    if (m_dragging) SetCursor(wxNullCursor);
    m_tracking = false;
    m_dragging = false;
}

void CPercentSlider::on_left_up(wxMouseEvent& event) {
    if (event.RightIsDown()) return;
    end_mouse_capture(this);
    end_drag();
}

// Once the capture is lost the release may never arrive here, so the drag state is cleared now.
void CPercentSlider::on_capture_lost() { end_drag(); }

void CPercentSlider::on_right_down(wxMouseEvent& event) {
    if (event.LeftIsDown()) return;
    start_mouse_capture(this);
    SetFocus();
    // PERCENT_SLIDER_NO_VALUE stands for an end of the range: for 0 to 100 a plain right click
    // gives 0 and one with Ctrl gives 100. A configured value outside the range is clamped by
    // set_value.
    int value = m_right_click_value == PERCENT_SLIDER_NO_VALUE ? m_min : m_right_click_value;
    if (event.ControlDown())
        value = m_control_right_click_value == PERCENT_SLIDER_NO_VALUE ? m_max : m_control_right_click_value;
    set_value(value, true);
}

void CPercentSlider::on_focus(wxFocusEvent& event) {
    // The fill, the texture and sometimes the text colour depend on focus.
    Refresh();
    event.Skip();
}

void CPercentSlider::open_edit(int first_character) {
    m_edit = std::make_unique<CInPlaceEdit>();
    m_edit->m_notify_message = WM_SLIDER_EDIT_DONE;
    m_edit->m_text = GetLabel().ToStdString();
    m_edit->m_filter = IN_PLACE_FILTER_NUMBER;
    m_edit->m_font_face = g_settings_values.edit_slider_popup_edit_font_facename;
    m_edit->m_font_size = g_settings_values.edit_slider_popup_edit_font_size_times_10;
    try {
        m_edit->create(this, GetClientRect(), PERCENT_SLIDER_EDIT_ID);
    } catch (...) {
        // If the editor cannot be created it is dropped, and the slider goes on with its value
        // unchanged.
        m_editing = false;
        m_edit.reset();
        return;
    }
    // on_char has consumed the digit that opened the editor, so it is passed on here; the 0 from a
    // double click types nothing.
    if (first_character) m_edit->type_character(first_character);
    m_editing = true;
}

void CPercentSlider::on_edit_done(CEngineMessageEvent& event) {
    if (event.message() != WM_SLIDER_EDIT_DONE || !m_edit) {
        event.Skip();
        return;
    }
    // A wparam of 1 leaves the value as it was. The text has to be read before the reset below
    // destroys the editor that holds it.
    if (event.wparam() != 1) set_value(percent_slider_parse(m_edit->m_text), true);
    const int key = static_cast<int>(event.lparam());
    const bool shift = wxGetKeyState(WXK_SHIFT);
    m_editing = false;
    m_edit.reset();
    if (key == 9) Navigate(shift ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    else if (key == 38) Navigate(wxNavigationKeyEvent::IsBackward);
    else if (key == 40) Navigate(wxNavigationKeyEvent::IsForward);
    else if (key != 0) SetFocus();   // 0: the keys went elsewhere (a click on another window), where they stay
}
