#pragma once
// The keyboard beside the note rows: one key per row, lined up with the Edit Area,
// each C named.
#include "views/pianoroll/CPianoRollPane.h"

class CPianoRollKeys : public CPianoRollPane {
public:
    explicit CPianoRollKeys(CPianoRollWnd* owner) : CPianoRollPane(owner, "Keys") {}
    void paint(wxDC& dc, const wxSize& size) override;
};
