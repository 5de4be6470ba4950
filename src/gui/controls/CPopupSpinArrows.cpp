/*
 * Carries one press of the arrows from button down to release. The press handler fixes the button,
 * the signed step and the half, steps once and starts the timer, whose ticks step again until
 * end_press clears that state. Each step reads the edit's text afresh, so typing between steps is
 * respected. Painting goes through a bitmap so that the pressed half can be inverted afterwards.
 */
#include "gui/controls/CPopupSpinArrows.h"

#include "gui/base/mouse_capture.h"
#include "gui/controls/drawing_helpers.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/textentry.h>

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255), GREY = RGB(128, 128, 128), LIGHT_GREY = RGB(192, 192, 192);
constexpr int BORDER = 1;

// Turns the rows of the half into their negative, as the press shows it.
void invert_rows(wxBitmap& bitmap, int top, int bottom) {
    wxImage image = bitmap.ConvertToImage();
    unsigned char* data = image.GetData();
    // Both ends are clamped to the image, so a half that reaches past a very small bitmap stays
    // inside the pixel data.
    for (int y = std::max(top, 0); y <= bottom && y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth() * 3; ++x) {
            unsigned char& byte = data[(static_cast<std::size_t>(y) * image.GetWidth()) * 3 + x];
            // Each colour byte is mirrored: light grey 192 becomes 63, black becomes white.
            byte = static_cast<unsigned char>(255 - byte);
        }
    // The image is a copy of the pixels, so the bitmap has to be made again from it.
    bitmap = wxBitmap(image);
}

}  // namespace

CPopupSpinArrows::CPopupSpinArrows(wxWindow* edit, const SPIN_FIELD& field)
    : m_edit(edit), m_field(field), m_repeat(this) {
    // The second of two quick clicks arrives as a double click instead of a button down; without
    // those events it would not step.
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_DCLICK})
        Bind(type, &CPopupSpinArrows::on_press, this);
    Bind(wxEVT_LEFT_UP, &CPopupSpinArrows::on_release, this);
    Bind(wxEVT_RIGHT_UP, &CPopupSpinArrows::on_release, this);
    Bind(wxEVT_TIMER, &CPopupSpinArrows::on_timer, this);
}

bool CPopupSpinArrows::create(wxWindow* dialog, const wxRect& rect, int id) {
    if (!create_control(dialog, rect, id)) return false;
    Raise();
    Update();
    return true;
}

void CPopupSpinArrows::on_press(wxMouseEvent& event) {
    if (m_button != wxMOUSE_BTN_NONE) return;   // one press at a time
    const bool left = event.LeftDown() || event.LeftDClick();
    const int inner_height = GetClientSize().y - 2 * BORDER;
    // With a client height of 22 the inner height is 20: y 11 still counts as upper and y 12 as
    // lower, the same split that draw inverts.
    const bool lower = event.GetY() - BORDER > inner_height / 2;
    m_button = left ? wxMOUSE_BTN_LEFT : wxMOUSE_BTN_RIGHT;
    // A right press on the lower half with a large step of 12 gives -12.
    m_step = (left ? m_field.small_step : m_field.large_step) * (lower ? -1 : 1);
    m_half = lower ? LOWER_HALF : UPPER_HALF;
    start_mouse_capture(this);
    Refresh();
    step();
    m_repeating = false;
    m_repeat.StartOnce(FIRST_REPEAT_MS);
}

void CPopupSpinArrows::on_timer(wxTimerEvent&) {
    if (m_button == wxMOUSE_BTN_NONE) return;
    // The first tick comes from the one-shot delay; it restarts the timer as a periodic one at the
    // shorter interval.
    if (!m_repeating) {
        m_repeating = true;
        m_repeat.Start(REPEAT_MS);
    }
    step();
}

void CPopupSpinArrows::on_release(wxMouseEvent& event) {
    // Releasing the other button during a press does not end it.
    if (event.GetButton() == m_button) end_press();
}

void CPopupSpinArrows::on_capture_lost() { end_press(); }

void CPopupSpinArrows::end_press() {
    m_repeat.Stop();
    // With no button recorded, a timer event that still arrives is ignored by on_timer.
    m_button = wxMOUSE_BTN_NONE;
    m_half = NO_HALF;
    end_mouse_capture(this);
    Refresh();
}

void CPopupSpinArrows::step() {
    // The weak reference turns null when the edit is destroyed, and the cast then gives null too,
    // so a late step does nothing.
    auto* entry = dynamic_cast<wxTextEntry*>(m_edit.get());
    if (!entry) return;
    std::string text;
    if (!spin_step_text(m_field, entry->GetValue().utf8_string(), m_step, text)) return;
    entry->SetValue(wxString::FromUTF8(text));
    m_edit->Update();
}

void CPopupSpinArrows::draw(wxDC& dc) {
    const wxSize size = GetClientSize();
    const int width = size.x - 2 * BORDER, height = size.y - 2 * BORDER;
    draw_frame_rect(dc, 0, 0, size.x - 1, size.y - 1, 0);
    if (width <= 0 || height <= 0) return;
    wxBitmap face(width, height, 24);
    {
        // The inner scope ends the memory DC, which releases the bitmap before invert_rows
        // converts and replaces it.
        wxMemoryDC memory(face);
        draw_arrows(memory, width, height);
    }
    // For height 20 the upper half is rows 0 to 10, including the dividing line, and the lower
    // half is rows 11 to 19.
    if (m_half == UPPER_HALF) invert_rows(face, 0, height / 2);
    if (m_half == LOWER_HALF) invert_rows(face, height / 2 + 1, height - 1);
    draw_bitmap(dc, &face, BORDER, BORDER);
}

void CPopupSpinArrows::draw_arrows(wxDC& dc, int width, int height) {
    draw_two_tone_box(dc, 0, 0, width - 1, height - 1, WHITE, GREY, LIGHT_GREY);
    const int middle = height / 2;
    fill_rect_inclusive(dc, 0, middle, width - 1, middle, 0);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    // At width 14 and height 20 the middle is 10: the upper arrow has its base at row 8 and its
    // tip at (7, 2), the lower one its base at row 12 and its tip at (7, 17).
    const wxPoint up[] = {{2, middle - 2}, {width / 2, 2}, {width - 3, middle - 2}};
    const wxPoint down[] = {{2, middle + 2}, {width - 3, middle + 2}, {width / 2, height - 3}};
    dc.DrawPolygon(3, up);
    dc.DrawPolygon(3, down);
}
