/*
 * Implements a push button that shows bitmaps, a drawn caption or a flat framed picture, driven by
 * a small state machine. The mouse handlers change m_state through set_state, draw turns the state
 * into a look, and paint_look picks the drawing for the present mode. The command goes out on a
 * release inside the button or, with m_auto_release, on the press itself, after which a one-shot
 * timer lets the button up. Setting bitmaps and setting a caption each switch the text mode, so
 * the later call decides between them.
 */
#include "gui/controls/CBitmapPushButton.h"

#include "gui/base/mouse_capture.h"
#include "gui/base/CResourceManager.h"
#include "core/base/settings_values.h"
#include "gui/controls/drawing_helpers.h"
#include "gui/controls/window_messages.h"

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

// Asked for at each paint that needs it, so a changed system colour shows at the next repaint.
COLORREF button_face() {
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return RGB(face.Red(), face.Green(), face.Blue());
}

}  // namespace

// The timer gets this button as its owner, which is why its events reach the wxEVT_TIMER handler
// bound below.
CBitmapPushButton::CBitmapPushButton()
    : m_font_face(g_settings_values.vwbitmap_button_font_facename),
      m_font_size_times_10(g_settings_values.vwbitmap_button_font_size_times_10),
      m_release_timer(this) {
    Bind(wxEVT_LEFT_DOWN, &CBitmapPushButton::on_left_down, this);
    Bind(wxEVT_LEFT_DCLICK, &CBitmapPushButton::on_left_down, this);
    Bind(wxEVT_LEFT_UP, &CBitmapPushButton::on_left_up, this);
    Bind(wxEVT_MOTION, &CBitmapPushButton::on_motion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CBitmapPushButton::on_leave, this);
    Bind(wxEVT_RIGHT_DOWN, &CBitmapPushButton::on_right_down, this);
    Bind(wxEVT_RIGHT_DCLICK, &CBitmapPushButton::on_right_down, this);
    Bind(wxEVT_TIMER, &CBitmapPushButton::on_release_timer, this);
}

bool CBitmapPushButton::create(wxWindow* parent, const wxRect& rect, int id, bool fit) {
    if (!create_control(parent, rect, id)) return false;
    // Fitting uses the normal bitmap, so the bitmaps must be set before this call; without one the
    // button keeps the rectangle's size.
    if (fit) size_to_bitmap();
    return true;
}

// --- looks ----------------------------------------------------------------------

void CBitmapPushButton::delete_bitmaps() {
    for (wxBitmap& bitmap : m_bitmaps) bitmap = wxBitmap();
}

void CBitmapPushButton::set_bitmaps(unsigned normal_id, unsigned pressed_id, unsigned disabled_id,
                                    unsigned hover_id, COLORREF transparent) {
    m_text_mode = 0;
    // The old set goes first, so a look with id 0 ends up empty instead of keeping a picture from
    // the earlier set.
    delete_bitmaps();
    m_transparent_color = transparent;
    // The positions serve as LOOK values, so this order must match the enum.
    const unsigned ids[LOOK_COUNT] = {normal_id, pressed_id, disabled_id, hover_id};
    for (int look = 0; look < LOOK_COUNT; ++look) {
        if (ids[look] == 0) continue;
        // Only the low 16 bits name the resource: 0x10065 loads 0x65. A look that fails to load
        // stays empty.
        if (auto bitmap = CResourceManager::load_resource_file(ids[look] & 0xFFFF)) m_bitmaps[look] = *bitmap;
    }
    if (GetHandle()) Refresh();
}

// Makes the disabled look from the normal one, so the normal bitmap and the transparent colour
// must be set before. Without a normal bitmap nothing changes.
void CBitmapPushButton::grey_disabled_look() {
    if (!m_bitmaps[NORMAL].IsOk()) return;
    const wxImage normal = m_bitmaps[NORMAL].ConvertToImage();
    wxImage grey = normal.ConvertToDisabled();
    const wxColour clear = colour_of(m_transparent_color);
    // Greying also alters the pixels of the transparent colour. They are put back to the exact
    // colour, or painting would no longer recognise them and would show a grey box around the
    // picture.
    for (int y = 0; y < normal.GetHeight(); ++y)
        for (int x = 0; x < normal.GetWidth(); ++x)
            if (normal.GetRed(x, y) == clear.Red() && normal.GetGreen(x, y) == clear.Green() &&
                normal.GetBlue(x, y) == clear.Blue())
                grey.SetRGB(x, y, clear.Red(), clear.Green(), clear.Blue());
    m_bitmaps[DISABLED] = wxBitmap(grey);
    if (GetHandle()) Refresh();
}

bool CBitmapPushButton::load_bitmaps(const char* normal_path, const char* pressed_path, const char* disabled_path,
                                     const char* hover_path, bool in_bitmap_folder, COLORREF transparent,
                                     std::vector<std::string>* failures) {
    m_text_mode = 0;
    delete_bitmaps();
    m_transparent_color = transparent;
    const char* paths[LOOK_COUNT] = {normal_path, pressed_path, disabled_path, hover_path};
    bool all_loaded = true;
    for (int look = 0; look < LOOK_COUNT; ++look) {
        std::string why;
        // A null path means that the look isn't wanted and doesn't count as a failure. One failure
        // doesn't stop the remaining looks from loading, and its reason is added to whatever the
        // caller's list already holds.
        if (paths[look] && !load_bitmap_file(m_bitmaps[look], paths[look], nullptr, nullptr, in_bitmap_folder, &why)) {
            all_loaded = false;
            if (failures) failures->push_back(why);
        }
    }
    if (GetHandle()) Refresh();
    return all_loaded;
}

void CBitmapPushButton::set_text_mode(const std::string& caption, COLORREF background, COLORREF light,
                                      COLORREF dark, COLORREF text_colour, COLORREF disabled_text_colour) {
    // The light and dark colours stored here are also the ones that frame the flat look.
    m_text_mode = 1;
    m_caption = caption;
    m_background_color = background;
    m_light_color = light;
    m_dark_color = dark;
    m_text_color = text_colour;
    m_disabled_text_color = disabled_text_colour;
    if (GetHandle()) Refresh();
}

// on_motion enters the hover state only when this holds, so a button with nothing special to show
// isn't repainted as the mouse passes.
bool CBitmapPushButton::has_hover_look() const { return m_bitmaps[HOVER].IsOk() || m_text_mode || m_flat; }

// --- state ----------------------------------------------------------------------

bool CBitmapPushButton::enable(bool enable) {
    m_state = enable ? BBS_NORMAL : BBS_DISABLED;
    // A press may be under way. Its capture and timer are ended here because a disabled window
    // can't count on getting the release.
    if (!enable) {
        m_release_timer.Stop();
        end_mouse_capture(this);
    }
    // The result is that of wxWidgets: true when the window's enabled state changed, false when it
    // already was as asked.
    const bool result = Enable(enable);
    Refresh();
    return result;
}

// Changes only the look and the button's own state. The window stays enabled for wxWidgets and
// still gets mouse events, which the handlers ignore while the state is BBS_DISABLED. Enabling
// leaves a pressed or hover state as it is.
void CBitmapPushButton::set_enabled_look(bool enable) {
    const BITMAP_BUTTON_STATE before = m_state;
    if (enable && m_state == BBS_DISABLED) m_state = BBS_NORMAL;
    if (!enable) m_state = BBS_DISABLED;
    if (m_state != before && GetHandle()) Refresh();
}

void CBitmapPushButton::get_bitmap_size(int& width, int& height) const {
    width = height = 0;
    measure_bitmap(&m_bitmaps[NORMAL], width, height);
}

void CBitmapPushButton::size_to_bitmap() {
    if (m_bitmaps[NORMAL].IsOk()) resize_keeping_corner(m_bitmaps[NORMAL].GetWidth(), m_bitmaps[NORMAL].GetHeight());
}

void CBitmapPushButton::set_state(BITMAP_BUTTON_STATE state, bool at_once) {
    m_state = state;
    Refresh();
    // Update paints without waiting for the event loop, so the new look is on the screen before a
    // command handler that follows starts its work.
    if (at_once) Update();
}

void CBitmapPushButton::send_command() {
    wxCommandEvent command(wxEVT_BUTTON, GetId());
    command.SetEventObject(this);
    // The handlers run inside this call, so the callers continue only when the command has been
    // dealt with.
    ProcessWindowEvent(command);
}

// --- mouse ----------------------------------------------------------------------

void CBitmapPushButton::on_left_down(wxMouseEvent& event) {
    if (m_state == BBS_DISABLED) return;
    start_mouse_capture(this);
    set_state(BBS_PRESSED, true);
    if (m_auto_release && in_client(event.GetPosition())) {
        send_command();
        // Started after the command has been handled, so the time a handler takes doesn't shorten
        // the delay. The minimum keeps a setting of 0 or less from the timer, which then gets 1
        // millisecond.
        m_release_timer.StartOnce(std::max(1, g_settings_values.vwbitmap_button_auto_popup_release_time));
    }
}

void CBitmapPushButton::on_release_timer(wxTimerEvent&) {
    m_release_timer.Stop();
    // The state may have changed while the timer ran: set_enabled_look can disable the button
    // without stopping it, and such a button must stay disabled.
    if (m_state == BBS_PRESSED) set_state(BBS_NORMAL, true);
}

void CBitmapPushButton::on_left_up(wxMouseEvent& event) {
    if (m_state == BBS_DISABLED) return;
    end_mouse_capture(this);
    if (m_state == BBS_HOVER) set_state(BBS_NORMAL, false);   // the next move finds it again
    // With m_auto_release the command went out at the press and the timer restores the look.
    // Otherwise a state other than pressed means that the mouse left the button during the press,
    // which cancels it.
    if (m_auto_release || m_state != BBS_PRESSED) return;
    // The button is drawn up before the command, so it doesn't look pressed while a handler runs.
    // Sending comes last, so nothing here touches the button after the handler.
    set_state(BBS_NORMAL, true);
    if (in_client(event.GetPosition())) send_command();
}

void CBitmapPushButton::on_motion(wxMouseEvent& event) {
    const bool inside = in_client(event.GetPosition());
    // Coming back with the mouse button still held also ends here: it gives a hover at most, not a
    // new press, so the release stays without a command.
    if (m_state == BBS_NORMAL && has_hover_look() && inside) {
        set_state(BBS_HOVER, false);
    } else if (m_state == BBS_HOVER && !inside) {
        set_state(BBS_NORMAL, false);
    } else if (m_state == BBS_PRESSED && !m_auto_release && !inside) {
        // The capture stays until the release, which then gives no command.
        set_state(BBS_NORMAL, false);
    }
}

// A hover holds no mouse capture: under GTK a captured pointer also keeps the
// keys a dialog's Enter and Escape need from the dialog shown over the button.
void CBitmapPushButton::on_leave(wxMouseEvent& event) {
    if (m_state == BBS_HOVER) set_state(BBS_NORMAL, false);
    event.Skip();
}

void CBitmapPushButton::on_right_down(wxMouseEvent&) {
    if (m_state == BBS_DISABLED) return;
    // A right press neither takes the capture nor changes the state; what it means is left to the
    // parent.
    post_window_message(GetParent(), m_right_click_message, 0, 0);
}

void CBitmapPushButton::on_capture_lost() {
    m_release_timer.Stop();
    // The release may now go to another window, so the pressed look is ended here and no command
    // is sent.
    if (m_state == BBS_PRESSED) set_state(BBS_NORMAL, false);
}

// --- painting -------------------------------------------------------------------

void CBitmapPushButton::draw(wxDC& dc) {
    // Either source of disabling is enough, so set_enabled_look(true) doesn't hide that the window
    // itself is disabled.
    if (!IsThisEnabled() || m_state == BBS_DISABLED) paint_look(dc, DISABLED);
    else if (m_state == BBS_PRESSED) paint_look(dc, PRESSED);
    else if (m_state == BBS_HOVER) paint_look(dc, HOVER);
    else paint_look(dc, NORMAL);
}

void CBitmapPushButton::draw_normal(wxDC* dc) { draw_look(dc, NORMAL); }
void CBitmapPushButton::draw_pressed(wxDC* dc) { draw_look(dc, PRESSED); }
void CBitmapPushButton::draw_disabled(wxDC* dc) { draw_look(dc, DISABLED); }
void CBitmapPushButton::draw_hover(wxDC* dc) { draw_look(dc, HOVER); }

// With a dc the named look is painted there and m_state stays as it is; without one the look
// argument plays no part.
void CBitmapPushButton::draw_look(wxDC* dc, LOOK look) {
    if (dc) paint_look(*dc, look);
    else set_state(m_state, true);   // the window paints its present look now
}

void CBitmapPushButton::paint_look(wxDC& dc, LOOK look) {
    switch (look) {
    case NORMAL:
        if (m_text_mode) draw_caption(dc, m_text_color);
        else if (m_flat) draw_flat(dc, 0, false);
        else draw_bitmap_look(dc, m_bitmaps[NORMAL]);
        return;
    case PRESSED:
    case HOVER: {
        const bool pressed = look == PRESSED;
        if (m_flat) draw_flat(dc, pressed ? 1 : 0, true);
        else if (!m_text_mode) draw_bitmap_look(dc, m_bitmaps[look]);
        else {
            // Pressed and hover share the normal caption and differ only in the frame, whose two
            // colours change places.
            draw_caption(dc, m_text_color);
            if (pressed) frame(dc, m_dark_color, m_light_color);
            else frame(dc, m_light_color, m_dark_color);
        }
        return;
    }
    case DISABLED:
        // The flat look has no disabled drawing of its own, so it also needs a bitmap for this
        // look, given or made by grey_disabled_look.
        if (m_text_mode) draw_caption(dc, m_disabled_text_color);
        else draw_bitmap_look(dc, m_bitmaps[DISABLED]);
        return;
    case LOOK_COUNT:
        return;
    }
}

// A missing bitmap leaves the previous picture.
void CBitmapPushButton::draw_bitmap_look(wxDC& dc, const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return;
    // Colour 0 stands for an opaque bitmap here, so black can't serve as the transparent colour in
    // this look.
    if (m_transparent_color == 0) {
        draw_bitmap(dc, &bitmap, 0, 0);
        return;
    }
    // The face goes down first because it shows through the transparent pixels; without it they
    // would keep what was painted before.
    face_fill(dc, button_face());
    draw_bitmap_transparent(dc, &bitmap, 0, 0, m_transparent_color);
}

// The flat look: the normal bitmap always transparent (so black is, with colour 0),
// raised under the mouse, sunk and moved by a pixel while pressed.
void CBitmapPushButton::draw_flat(wxDC& dc, int offset, bool framed) {
    face_fill(dc, button_face());
    if (m_bitmaps[NORMAL].IsOk()) draw_bitmap_transparent(dc, &m_bitmaps[NORMAL], offset, offset, m_transparent_color);
    if (!framed) return;
    // The offset doubles as the pressed flag: 1 shifts the picture and sinks the frame, 0 leaves
    // both raised.
    if (offset) frame(dc, m_dark_color, m_light_color);
    else frame(dc, m_light_color, m_dark_color);
}

void CBitmapPushButton::draw_caption(wxDC& dc, COLORREF colour) {
    face_fill(dc, m_background_color);
    if (m_caption.empty()) return;
    // The size is kept in tenths of a point, and dividing by 10.0 keeps the fraction: 85 gives 8.5
    // points.
    dc.SetFont(wxFont(wxFontInfo(m_font_size_times_10 / 10.0).FaceName(wxString::FromUTF8(m_font_face))));
    dc.SetTextForeground(colour_of(colour));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawLabel(wxString::FromUTF8(m_caption), wxRect(wxPoint(0, 0), GetClientSize()), wxALIGN_CENTER);
}

void CBitmapPushButton::face_fill(wxDC& dc, COLORREF colour) {
    const wxSize size = GetClientSize();
    // The far edges are inclusive, so a button 24 wide is filled from 0 to 23.
    fill_rect_inclusive(dc, 0, 0, size.x - 1, size.y - 1, colour);
}

void CBitmapPushButton::frame(wxDC& dc, COLORREF first, COLORREF second) {
    const wxSize size = GetClientSize();
    draw_two_tone_frame(dc, 0, 0, size.x - 1, size.y - 1, first, second);
}
