/*
 * Draws the bar and runs its drag, in which a separate band window moves while the panes stay
 * where they are. A press shows the band over the bar, motion moves it to a clamped position, and
 * release passes the final offset to the model and lays out the panes. m_dragging gates motion and
 * release. Cancelling or losing the capture just hides the band, leaving the model untouched.
 */
#include "gui/pianoroll/CPianoRollSplitter.h"

#include "gui/base/mouse_capture.h"
#include "gui/controls/drawing_helpers.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/pianoroll/piano_roll_panes.h"
#include "gui/pianoroll/CPianoRollWnd.h"

#include <wx/cursor.h>
#include <wx/dcbuffer.h>

#include <algorithm>

namespace {

// The tracking band: a dark bar over the panes below it, painted in its own paint
// pass (GTK has no XOR drawing on the screen).
class CSplitterBand : public wxWindow {
public:
    explicit CSplitterBand(wxWindow* parent) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Create(parent, wxID_ANY, wxDefaultPosition, wxSize(1, 1), wxBORDER_NONE, "Splitter Band");
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            const wxSize size = GetClientSize();
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(64, 64, 64)));
            dc.DrawRectangle(0, 0, size.x, size.y);
        });
    }
    bool AcceptsFocus() const override { return false; }
};

}  // namespace

CPianoRollSplitter::CPianoRollSplitter(CPianoRollWnd* owner) : CPianoRollPane(owner, "Splitter") {
    SetCursor(wxCursor(wxCURSOR_SIZENS));
    Bind(wxEVT_LEFT_DOWN, &CPianoRollSplitter::on_left_down, this);
    // Takes the double click and does nothing, so the second press starts no drag; the release
    // that follows finds m_dragging at 0 and is ignored.
    Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
    Bind(wxEVT_LEFT_UP, &CPianoRollSplitter::on_left_up, this);
    Bind(wxEVT_MOTION, &CPianoRollSplitter::on_motion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPianoRollSplitter::on_capture_lost, this);
}

void CPianoRollSplitter::paint(wxDC& dc, const wxSize& size) {
    const int w = size.x, h = size.y;
    draw_filled_rect(dc, 0, 0, w - 1, h - 1, RGB(0, 0, 0), RGB(192, 192, 192));
    dc.SetPen(*wxWHITE_PEN);
    // White along the left and top, dark grey along the right and bottom, which makes the bar look
    // raised.
    dc.DrawLine(1, h - 2, 1, 1);
    dc.DrawLine(1, 1, w - 2, 1);
    dc.SetPen(wxPen(wxColour(128, 128, 128)));
    dc.DrawLine(w - 2, 1, w - 2, h - 2);
    dc.DrawLine(w - 2, h - 2, 1, h - 2);
}

int CPianoRollSplitter::clamped_y(int y) const {
    // The strip is in window coordinates and y in the bar's own, so the bar's top is added for the
    // comparison and taken off again. With the bar at 300 and a strip from 200 to 420, a y of 150
    // becomes 450, is cut to 420 and returns 120; a y of -150 returns -100. std::clamp needs
    // strip.top to be no greater than strip.bottom.
    const PIANO_ROLL_STRIP strip = piano_roll_splitter_strip(model(), owner()->GetClientSize().y);
    const int origin = GetPosition().y;   // the splitter's top in the window
    return std::clamp(y + origin, strip.top, strip.bottom) - origin;
}

void CPianoRollSplitter::move_band(int top) {
    const int height = m_band.bottom - m_band.top;
    m_band.top = top;
    m_band.bottom = top + height;
    // Made on the first drag, then hidden and shown again for later ones. As a child of the window
    // it is destroyed with it.
    if (!m_band_window) m_band_window = new CSplitterBand(owner());
    const wxPoint origin = GetPosition();
    // The band is a sibling of the bar, so its place is the bar's position plus the band's offset.
    m_band_window->SetSize(origin.x + m_band.left, origin.y + m_band.top, m_band.right - m_band.left, height);
    m_band_window->Show();
    m_band_window->Raise();
    m_band_window->Refresh(false);
}

void CPianoRollSplitter::on_left_down(wxMouseEvent& event) {
    event.Skip();
    if (m_dragging) return;
    m_dragging = 1;
    const wxSize size = GetClientSize();
    m_band = RECT{0, 0, size.x, size.y};
    move_band(0);
    start_mouse_capture(this);
}

void CPianoRollSplitter::on_motion(wxMouseEvent& event) {
    if (m_dragging) move_band(clamped_y(event.GetY()));
}

// Leaves the mouse capture alone, since on_capture_lost comes here when the capture is already
// gone; the other callers release it themselves.
void CPianoRollSplitter::end_drag() {
    m_dragging = 0;
    m_band = RECT{};
    if (m_band_window) m_band_window->Hide();
}

void CPianoRollSplitter::on_left_up(wxMouseEvent& event) {
    event.Skip();
    if (!m_dragging) return;
    // An offset from the bar's present top, negative for upwards, so it is taken before
    // layout_panes can move the bar.
    const int dy = clamped_y(event.GetY());
    end_drag();
    end_mouse_capture(this);
    piano_roll_splitter_drop(model(), dy);
    owner()->layout_panes();
}

void CPianoRollSplitter::cancel_drag() {
    if (!m_dragging) return;
    end_drag();
    end_mouse_capture(this);
}

// Losing the mouse cancels the drag: the lane keeps its height.
void CPianoRollSplitter::on_capture_lost(wxMouseCaptureLostEvent&) { end_drag(); }
