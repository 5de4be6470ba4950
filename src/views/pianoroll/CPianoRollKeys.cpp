/*
 * Paints the keyboard from the model's top note and row height, one row per semitone downwards,
 * over a white ground that serves as the white keys.
 */
#include "views/pianoroll/CPianoRollKeys.h"

#include "document/CPianoRollModel.h"
#include "model/event32.h"

#include <wx/dc.h>
#include <wx/settings.h>

void CPianoRollKeys::paint(wxDC& dc, const wxSize& size) {
    const CPianoRollModel& m = model();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Smaller());
    dc.SetTextForeground(*wxBLACK);
    const int black_width = size.x * 3 / 5;
    // Stops below the pane or after note 0, whichever comes first.
    for (int y = 0, note = m.m_top_note; y <= size.y && note >= 0; y += m.m_row_height, --note) {
        if (is_black_key(note)) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(*wxBLACK_BRUSH);
            dc.DrawRectangle(0, y, black_width, m.m_row_height);
        }
        dc.SetPen(*wxLIGHT_GREY_PEN);
        dc.DrawLine(0, y, size.x, y);
        // Multiples of 12 are the Cs, so 60 is named and 61 is not. Rows under 8 pixels get no
        // name.
        if (note % 12 == 0 && m.m_row_height >= 8) {
            char name[16];
            format_note_name(name, sizeof name, note, 'b');
            const wxSize text = dc.GetTextExtent(name);
            dc.DrawText(name, size.x - text.x - 3, y + (m.m_row_height - text.y) / 2);
        }
    }
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
}
