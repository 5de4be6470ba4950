#pragma once
// The measure ruler above the Edit Area: the measure numbers and, in a song track, the
// song's time selection. A press sets the song position (snapped unless Ctrl is held);
// with Shift it moves the nearer end of the time selection there. A riff's ruler takes
// no clicks.
#include "gui/pianoroll/CPianoRollPane.h"

class CPianoRollScale : public CPianoRollPane {
public:
    explicit CPianoRollScale(CPianoRollWnd* owner);
    void paint(wxDC& dc, const wxSize& size) override;

private:
    void on_left_down(wxMouseEvent& event);
};
