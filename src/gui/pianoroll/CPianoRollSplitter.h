#pragma once
// The bar between the note area and the controller lane; dragging it sets the lane's
// height (0..128 pixels; a lane dragged to nothing keeps its stored height for the
// tool bar's lane switch). While dragging, a band follows the pointer within the strip
// the lane may take.
#include "core/base/win_types.h"
#include "gui/pianoroll/CPianoRollPane.h"

class CPianoRollSplitter : public CPianoRollPane {
public:
    explicit CPianoRollSplitter(CPianoRollWnd* owner);

    void paint(wxDC& dc, const wxSize& size) override;
    bool dragging() const { return m_dragging != 0; }
    // The tracking band in splitter coordinates; empty when idle.
    const RECT& band() const { return m_band; }
    // Escape: the band goes and the lane keeps its height.
    void cancel_drag();

private:
    void on_left_down(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_capture_lost(wxMouseCaptureLostEvent& event);
    // The pointer's y in splitter coordinates, kept within the strip.
    int clamped_y(int y) const;
    void move_band(int top);
    void end_drag();

    int m_dragging = 0;
    RECT m_band{};
    wxWindow* m_band_window = nullptr;
};
