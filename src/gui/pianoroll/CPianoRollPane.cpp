/*
 * Provides the shared base of the panes: creation as a child of the piano roll window, buffered
 * painting through the virtual paint, and handing the focus to the window on a press.
 */
#include "gui/pianoroll/CPianoRollPane.h"

#include "gui/base/key_dispatch.h"
#include "gui/pianoroll/CPianoRollWnd.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

wxFont piano_roll_pane_font(int height) {
    return wxFont(wxFontInfo(wxSize(0, std::max(height, 1))).Family(wxFONTFAMILY_SWISS));
}

CPianoRollPane::CPianoRollPane(CPianoRollWnd* owner, const wxString& name) : m_owner(owner) {
    // Set before Create; wxAutoBufferedPaintDC in on_paint requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(owner, wxID_ANY, wxDefaultPosition, wxSize(1, 1), wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS, name);
    Bind(wxEVT_PAINT, &CPianoRollPane::on_paint, this);
    // Not the tool bar's: a press there leaves the keys with the song window itself.
    const auto take_focus = [this](wxMouseEvent& event) {
        // Tested when the press arrives, since during this constructor the object is not yet its
        // derived class. Handlers bound later by a derived pane run first and must call Skip for
        // this one to be reached.
        if (!dynamic_cast<const CToolStrip*>(this)) m_owner->SetFocus();
        event.Skip();
    };
    Bind(wxEVT_LEFT_DOWN, take_focus);
    Bind(wxEVT_RIGHT_DOWN, take_focus);
    Bind(wxEVT_MIDDLE_DOWN, take_focus);
}

CPianoRollModel& CPianoRollPane::model() const { return m_owner->model(); }

void CPianoRollPane::paint(wxDC& dc, const wxSize& size) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(0, 0, size.x, size.y);
}

void CPianoRollPane::on_paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    paint(dc, GetClientSize());
}
