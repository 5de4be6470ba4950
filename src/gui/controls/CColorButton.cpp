/*
 * A push button that shows its label and a swatch of the colour m_color points to. Mouse and space
 * bar share m_pressed for the sunken look, while m_tracking and m_key_down tell which of them
 * holds the button. A completed press only sends wxEVT_BUTTON; the picker opens when the owner
 * calls choose_color in answer. Without a colour pointer the button still works but shows no
 * swatch.
 */
#include "gui/controls/CColorButton.h"

#include "gui/base/mouse_capture.h"
#include "gui/base/window_placement.h"
#include "gui/controls/drawing_helpers.h"

#include <wx/colordlg.h>
#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace {
// Shared by every colour dialog of the run.
wxColourData& shared_colour_data() {
    // One object for the whole run, so custom colours mixed in one picker are offered again in the
    // next.
    static wxColourData data = [] {
        wxColourData d;
        d.SetChooseFull(true);
        return d;
    }();
    return data;
}

COLORREF colorref(const wxColour& c) { return RGB(c.Red(), c.Green(), c.Blue()); }
}   // namespace

CColorButton::CColorButton() {
    Bind(wxEVT_LEFT_DOWN, &CColorButton::on_left_down, this);
    Bind(wxEVT_LEFT_DCLICK, &CColorButton::on_left_down, this);
    Bind(wxEVT_LEFT_UP, &CColorButton::on_left_up, this);
    Bind(wxEVT_MOTION, &CColorButton::on_motion, this);
    Bind(wxEVT_KEY_DOWN, &CColorButton::on_key, this);
    Bind(wxEVT_KEY_UP, &CColorButton::on_key, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        m_key_down = false;
        // Losing the focus cancels a press by the space bar, since its release may go to another
        // window; a press by the mouse keeps its look.
        m_pressed = m_tracking && m_pressed;
        Refresh();
        e.Skip();
    });
}

CTemplateDialog::ItemFactory CColorButton::item_factory() {
    return [](wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) -> wxWindow* {
        auto* button = new CColorButton;
        // The window is made in a second step after construction. m_color is still unset here and
        // is left for the dialog to fill in.
        button->create_control(parent, wxRect(pos, size), item.id);
        button->SetLabel(wxString::FromUTF8(item.text));
        return button;
    };
}

bool CColorButton::choose_color() {
    // False means that the colour was not written: there is no variable, or the picker was
    // cancelled.
    if (!m_color) return false;
    wxColourData& data = shared_colour_data();
    data.SetColour(colour_of(*m_color));
    wxColourDialog dialog(this, &data);
    place_over_owner(&dialog, this);
    if (dialog.ShowModal() != wxID_OK) return false;
    // Copies the whole data back, custom colours included, not just the chosen colour.
    data = dialog.GetColourData();
    *m_color = colorref(data.GetColour());
    Refresh();
    return true;
}

void CColorButton::draw(wxDC& dc) {
    const wxSize size = GetClientSize();
    const COLORREF face = colorref(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const COLORREF light = colorref(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    const COLORREF shadow = colorref(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    const COLORREF dark = RGB(64, 64, 64);
    fill_rect_inclusive(dc, 0, 0, size.x - 1, size.y - 1, face);
    // A raised edge, or a sunken one while pressed: two tones, two pixels.
    const COLORREF outer_first = m_pressed ? dark : light, outer_second = m_pressed ? light : dark;
    draw_two_tone_frame(dc, 0, 0, size.x - 1, size.y - 1, outer_first, outer_second);
    draw_two_tone_frame(dc, 1, 1, size.x - 2, size.y - 2, m_pressed ? shadow : face, m_pressed ? face : shadow);
    const wxRect inner(3, 3, size.x - 6, size.y - 6);
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxRect text = inner;
    text.x += 2;
    dc.DrawLabel(GetLabel(), text, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    if (m_color) {
        // GetRight() is the last column inside, hence the + 1. At a client width of 150, inner
        // spans 3 to 146, right is 147 and the swatch is drawn from 123 to 145.
        const int right = inner.GetRight() + 1;   // exclusive
        draw_filled_rect(dc, right - 24, inner.y + 1, right - 2, inner.GetBottom() - 1, RGB(0, 0, 0), *m_color);
    }
    if (HasFocus()) wxRendererNative::Get().DrawFocusRect(this, dc, inner);
}

void CColorButton::on_left_down(wxMouseEvent&) {
    SetFocus();
    // With the capture, moves and the release still arrive here when the pointer has left the
    // button.
    start_mouse_capture(this);
    m_tracking = true;
    m_pressed = true;
    Refresh();
}

void CColorButton::on_motion(wxMouseEvent& event) {
    if (!m_tracking) return;
    const bool inside = in_client(event.GetPosition());
    // Dragging off the button raises it and dragging back sinks it again, so letting go outside
    // cancels the click.
    if (inside != m_pressed) {
        m_pressed = inside;
        Refresh();
    }
}

void CColorButton::on_left_up(wxMouseEvent& event) {
    if (!m_tracking) return;
    end_mouse_capture(this);
    m_tracking = false;
    const bool clicked = m_pressed && in_client(event.GetPosition());
    m_pressed = false;
    Refresh();
    // Comes last, after the capture and the flags are cleared, because the handler may open a
    // modal dialog.
    if (clicked) press();
}

// Space shows the button pressed while it is held and presses it as it is let go.
void CColorButton::on_key(wxKeyEvent& event) {
    const bool down = event.GetEventType() == wxEVT_KEY_DOWN;
    // Passed on are other keys, space pressed with a modifier, a release whose press was not seen
    // here, and any key during a mouse press. Auto-repeat of a held space merely sets the same
    // flags again.
    if (event.GetKeyCode() != WXK_SPACE || (down && event.HasAnyModifiers()) || (!down && !m_key_down) || m_tracking) {
        event.Skip();
        return;
    }
    m_key_down = down;
    m_pressed = down;
    Refresh();
    if (!down) press();
}

void CColorButton::press() {
    wxCommandEvent command(wxEVT_BUTTON, GetId());
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}

// The press ends without a command; with m_tracking cleared, a later button release is ignored by
// on_left_up.
void CColorButton::on_capture_lost() {
    m_tracking = false;
    m_pressed = false;
    Refresh();
}
