/*
 * Draws the measure ruler from the measure at the model's left clock up to the pane's right edge.
 */
#include "views/pianoroll/CPianoRollScale.h"

#include "document/CPianoRollModel.h"

#include <wx/dc.h>
#include <wx/settings.h>

void CPianoRollScale::paint(wxDC& dc, const wxSize& size) {
    CPianoRollModel& m = model();
    CPianoRollPane::paint(dc, size);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Smaller());
    dc.SetTextForeground(*wxBLACK);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
    int last_text_right = -1000;
    for (int measure = m.m_measures.measure_at(m.m_left_clock);; ++measure) {
        const std::uint32_t start = m.m_measures.measure_start(measure);
        const int x = m.x_of(start);
        // The loop's only exit. A start of 0 past the first measure also ends it, as no later
        // measure can begin there.
        if (x > size.x || (measure > 0 && start == 0)) break;
        if (x < 0) continue;
        dc.DrawLine(x, size.y / 2, x, size.y);
        const wxString number = wxString::Format("%d", measure + 1);
        // Crowded numbers are left out but keep their ticks: after text ending at 50, the next
        // number needs x above 52.
        if (x + 2 > last_text_right + 4) {
            dc.DrawText(number, x + 2, 0);
            last_text_right = x + 2 + dc.GetTextExtent(number).x;
        }
    }
}
