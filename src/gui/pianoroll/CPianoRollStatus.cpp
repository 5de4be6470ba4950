/*
 * Keeps one line of text and paints it at the bottom of a framed box. The show functions have the
 * model helpers build the text from a mouse point, and all pass it to show, which stores it and
 * asks for a repaint. A right press flips the flag that the note and key texts are built with.
 */
#include "gui/pianoroll/CPianoRollStatus.h"

#include "gui/controls/drawing_helpers.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/pianoroll/piano_roll_panes.h"
#include "gui/pianoroll/CPianoRollControllers.h"
#include "gui/pianoroll/CPianoRollWnd.h"

#include <wx/dc.h>

CPianoRollStatus::CPianoRollStatus(CPianoRollWnd* owner)
    : CPianoRollPane(owner, "Status"), m_font(piano_roll_pane_font(11)) {
    Bind(wxEVT_RIGHT_DOWN, &CPianoRollStatus::on_right_down, this);
}

void CPianoRollStatus::show_lane_value(wxPoint point) {
    const CPianoRollControllers* lane = owner()->controllers();
    // The lane pane may be absent, in which case the default baseline is used.
    const int baseline = lane ? lane->get_baseline() : PR_LANE_BASELINE;
    show(piano_roll_lane_value_text(model(), point.x, point.y, model().m_lane_kind, baseline));
}

void CPianoRollStatus::show_note_position(wxPoint point, int x_offset) {
    show(piano_roll_note_position_text(model(), point.x, point.y, x_offset, m_show_note_names != 0));
}

void CPianoRollStatus::show_key(wxPoint point) { show(piano_roll_key_text(model(), point.y, m_show_note_names != 0)); }

// GTK draws only in the paint pass: the read-out is kept and painted there.
void CPianoRollStatus::show(std::string text) {
    // Moves within the same note or value often give the same text, and this saves the repaint.
    if (text == m_text) return;
    m_text = std::move(text);
    Refresh(false);
}

void CPianoRollStatus::paint(wxDC& dc, const wxSize& size) {
    const COLORREF grey = RGB(192, 192, 192);
    draw_filled_rect(dc, 0, 0, size.x - 1, size.y - 1, RGB(0, 0, 0), grey);
    draw_two_tone_frame(dc, 1, 0, size.x - 2, size.y - 2, RGB(128, 128, 128), RGB(255, 255, 255));
    if (m_text.empty()) return;
    // One line on opaque grey, along the bottom of the client inset by 3, clipped there.
    const wxRect inside(3, 3, size.x - 6, size.y - 6);
    if (inside.width <= 0 || inside.height <= 0) return;
    wxDCClipper clip(dc, inside);
    dc.SetFont(m_font);
    dc.SetTextForeground(*wxBLACK);
    dc.SetTextBackground(colour_of(grey));
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    const wxString text = wxString::FromUTF8(m_text);
    // GetBottom is the last pixel inside, so 1 is added to reach the edge. With a pane 20 high the
    // inset box covers 3 to 16, and text 13 high starts at 17 - 13 = 4.
    dc.DrawText(text, inside.x, inside.GetBottom() + 1 - dc.GetTextExtent(text).y);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

void CPianoRollStatus::on_right_down(wxMouseEvent& event) {
    event.Skip();
    m_show_note_names = m_show_note_names ? 0 : 1;
    // The old text was built in the other style and the mouse point is not kept, so the box stays
    // empty until the next read-out arrives.
    m_text.clear();
    Refresh(false);
}
