/*
 * Draws the labels of the note rows from the model's top note and row height, and runs the
 * audition drag. A press takes the mouse and sends a note on; motion and the scroll timer then
 * both feed audition_at, which swaps the sounding note when the row under the pointer changes.
 * Release, cancel_drag and a lost capture all finish through end_audition. m_auditioning gates
 * these paths, and m_audition_note holds the note that still needs its note off, so both must stay
 * in step with the MIDI sent.
 */
#include "gui/pianoroll/CPianoRollKeys.h"

#include "gui/base/mouse_capture.h"
#include "core/base/settings_values.h"
#include "gui/controls/drawing_helpers.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/pianoroll/piano_roll_panes.h"
#include "core/model/event32.h"
#include "gui/pianoroll/CPianoRollStatus.h"
#include "gui/pianoroll/CPianoRollWnd.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <algorithm>

namespace {

constexpr std::uint8_t AUDITION_VELOCITY = 100;

}  // namespace

CPianoRollKeys::CPianoRollKeys(CPianoRollWnd* owner) : CPianoRollPane(owner, "Keys"), m_scroll_timer(this) {
    Bind(wxEVT_LEFT_DOWN, &CPianoRollKeys::on_left_down, this);
    // wxWidgets reports the second of two quick presses as a double click in place of a press, so
    // without this binding fast repeated notes would drop out.
    Bind(wxEVT_LEFT_DCLICK, &CPianoRollKeys::on_left_down, this);
    Bind(wxEVT_LEFT_UP, &CPianoRollKeys::on_left_up, this);
    Bind(wxEVT_MOTION, &CPianoRollKeys::on_motion, this);
    Bind(wxEVT_RIGHT_DOWN, &CPianoRollKeys::on_right_down, this);
    Bind(wxEVT_RIGHT_DCLICK, &CPianoRollKeys::on_right_down, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPianoRollKeys::on_capture_lost, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { scroll_step(); });
}

CPianoRollKeys::~CPianoRollKeys() { m_scroll_timer.Stop(); }

void CPianoRollKeys::update_key_name_device() {
    piano_roll_update_key_name_device(model());
    Refresh(false);
}

// ---- painting -------------------------------------------------------------------------

void CPianoRollKeys::paint(wxDC& dc, const wxSize& size) {
    if (model().m_drum_mode == 0) paint_keyboard(dc, size);
    else paint_drum_legend(dc, size);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
}

void CPianoRollKeys::paint_keyboard(wxDC& dc, const wxSize& size) {
    const CPianoRollModel& m = model();
    // At least 1, because the loops below advance by this height and would not end with 0.
    const int rh = std::max(m.m_row_height, 1);
    const int black_width = size.x * 2 / 3;
    const wxPen grey(wxColour(192, 192, 192)), dark(wxColour(128, 128, 128));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetFont(piano_roll_pane_font(11));
    dc.SetTextForeground(*wxBLACK);
    dc.SetTextBackground(*wxWHITE);
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    for (int top = 0, row_note = m.m_top_note; top <= size.y; top += rh, --row_note) {
        const int note = std::max(row_note, 0);   // rows below note 0 repeat it
        const int pc = note % 12;
        const int bottom = top + rh;
        // The row of a black key also carries the border between the white keys on either side. It
        // runs across the full width through the middle of the row, and the key drawn afterwards
        // covers its left two thirds. With top 24 and a height of 12 the grey line lies at 29 and
        // the black one at 30.
        if (is_black_key(note)) {
            const int mid = top + rh / 2;
            dc.SetPen(grey);
            dc.DrawLine(0, mid - 1, size.x, mid - 1);
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawLine(0, mid, size.x, mid);
            dc.SetBrush(*wxBLACK_BRUSH);
            dc.DrawRectangle(0, top, black_width, rh);
            dc.SetPen(dark);
            dc.DrawLine(0, bottom - 2, black_width - 2, bottom - 2);
            dc.SetPen(*wxWHITE_PEN);
            dc.DrawLine(1, top + 1, black_width - 2, top + 1);
            dc.DrawLine(black_width - 2, top + 1, black_width - 2, bottom - 1);
        } else if (pc == 0 || pc == 5) {
            // A white key whose lower neighbour is white too.
            dc.SetPen(grey);
            // The grey line is the last pixel of this row and the black one the first pixel of the
            // row below. Rows are painted downwards, and the B or E that follows draws no lines of
            // its own, so the border stays visible.
            dc.DrawLine(0, bottom - 1, size.x, bottom - 1);
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawLine(0, bottom, size.x, bottom);
        }
    }
    // The names of the Cs, over the lines, where they fit between the row above and below.
    for (int top = 0, note = m.m_top_note; top <= size.y && note >= 0; top += rh, --note) {
        // A second pass, since a name straddles the lower edge of its row and the next row would
        // otherwise be painted after it.
        if (note % 12 != 0) continue;
        const wxString label = wxString::Format(" C%i ", note / 12);
        const wxSize text = dc.GetTextExtent(label);
        const int bottom = top + rh;
        // Centred on the lower edge of the row. With top 24, a row height of 12 and text 13 high,
        // the name starts at 30 and ends at 43, inside the limits 24 and 48, and is drawn. With a
        // row height of 6 it would start at 24, level with the row's top, and is left out.
        const int text_top = bottom - text.y / 2;
        if (text_top + text.y < bottom + rh && text_top > top) dc.DrawText(label, 0, text_top);
    }
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

void CPianoRollKeys::paint_drum_legend(wxDC& dc, const wxSize& size) {
    const CPianoRollModel& m = model();
    const int rh = std::max(m.m_row_height, 1);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour_of(g_settings_values.piano_roll_drums_background_color)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    // The text shrinks with the row, up to 10 pixels high; rows of 3 pixels or less would give 0
    // or less, which piano_roll_pane_font raises to 1.
    dc.SetFont(piano_roll_pane_font(std::min(10, rh - 3)));
    dc.SetTextForeground(colour_of(g_settings_values.piano_roll_drums_text_color));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxPen line(wxColour(156, 163, 139));
    for (int top = 0, note = m.m_top_note; top <= size.y; top += rh, --note) {
        dc.SetPen(line);
        dc.DrawLine(0, top, size.x, top);
        const wxString text = wxString::FromUTF8(piano_roll_drum_legend_text(m, note));
        // A row of 16 with text 11 high leaves 5, so the text starts 3 below the top. Text taller
        // than its row gives a negative spare: 8 minus 11 is -3, and the offset comes out as 0.
        const int spare = rh - dc.GetTextExtent(text).y;
        // Centred in the row, an odd pixel going below.
        dc.DrawText(text, 2, top + spare / 2 + (spare % 2 != 0 ? 1 : 0));
    }
}

// ---- mouse ----------------------------------------------------------------------------

void CPianoRollKeys::on_left_down(wxMouseEvent& event) {
    event.Skip();   // the window takes the focus
    // A second press during a drag must not replace m_audition_note, or the first note would never
    // get its note off.
    if (m_auditioning) return;
    CPianoRollModel& m = model();
    const int note = piano_roll_key_note_at(m, event.GetY());
    if (event.ControlDown()) {
        // A false result ends the press here, with no change notified and no note views repainted.
        if (!piano_roll_select_pitch(m, note, event.ShiftDown(), nullptr)) return;
        owner()->notify_changed(1);
        owner()->invalidate_note_views();
        return;
    }
    start_mouse_capture(this);
    m_auditioning = 1;
    m_audition_note = note;
    m_drag_y = event.GetY();
    owner()->send_midi(0x90, std::uint8_t(note), AUDITION_VELOCITY);
}

void CPianoRollKeys::on_motion(wxMouseEvent& event) {
    owner()->status()->show_key(event.GetPosition());
    if (!m_auditioning) return;
    m_drag_y = event.GetY();
    const bool outside = m_drag_y < 0 || m_drag_y >= GetClientSize().y;
    // Started once on leaving the pane. Calling Start on a running timer begins its interval anew,
    // so steady mouse movement would keep putting off the next scroll step.
    if (outside && !m_scroll_timer.IsRunning()) m_scroll_timer.Start(SCROLL_INTERVAL);
    else if (!outside) m_scroll_timer.Stop();
    audition_at(m_drag_y);
}

void CPianoRollKeys::scroll_step() {
    if (!m_auditioning) {
        m_scroll_timer.Stop();
        return;
    }
    // The capture brings every move, so the last one tells where the pointer is.
    if (m_drag_y >= GetClientSize().y) owner()->scroll_v(PR_LINE_FORWARD);
    else if (m_drag_y < 0) owner()->scroll_v(PR_LINE_BACK);
    else m_scroll_timer.Stop();
    // Scrolling moves the rows under a resting pointer, so the same y may now belong to another
    // note; this has to come after the scroll.
    audition_at(m_drag_y);
}

void CPianoRollKeys::audition_at(int y) {
    const int note = piano_roll_key_note_at(model(), y);
    if (note == m_audition_note) return;
    // The note off needs the old number, so it goes out before m_audition_note is overwritten.
    owner()->send_midi(0x80, std::uint8_t(m_audition_note), AUDITION_VELOCITY);
    m_audition_note = note;
    owner()->send_midi(0x90, std::uint8_t(note), AUDITION_VELOCITY);
}

// Also called when no drag runs. The flag is cleared before the note off is sent, so a repeated
// call sends nothing more. Releasing the mouse is left to the callers, because after a lost
// capture there is nothing to release.
void CPianoRollKeys::end_audition() {
    m_scroll_timer.Stop();
    if (!m_auditioning) return;
    m_auditioning = 0;
    owner()->send_midi(0x80, std::uint8_t(m_audition_note), AUDITION_VELOCITY);
}

void CPianoRollKeys::on_left_up(wxMouseEvent& event) {
    event.Skip();
    if (!m_auditioning) return;
    end_audition();
    end_mouse_capture(this);
}

void CPianoRollKeys::cancel_drag() {
    if (!m_auditioning) return;
    end_audition();
    end_mouse_capture(this);
}

void CPianoRollKeys::on_capture_lost(wxMouseCaptureLostEvent&) { end_audition(); }

void CPianoRollKeys::on_right_down(wxMouseEvent& event) {
    event.Skip();
    CPianoRollModel& m = model();
    // The next mode depends on the present one and on whether the model holds drum names from the
    // device. The panes are laid out after the mode has changed.
    owner()->set_drum_mode(piano_roll_next_drum_mode(m.m_drum_mode, !m.m_device_drum_names.empty()));
    owner()->layout_panes();
}
