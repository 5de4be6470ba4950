#pragma once
// The measure ruler above the Edit Area: a tick and the number of every measure.
#include "views/pianoroll/CPianoRollPane.h"

class CPianoRollScale : public CPianoRollPane {
public:
    explicit CPianoRollScale(CPianoRollWnd* owner) : CPianoRollPane(owner, "Scale") {}
    void paint(wxDC& dc, const wxSize& size) override;
};
