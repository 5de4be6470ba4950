#pragma once
// The bar between the note area and the controller lane; dragging it sets the lane's height.
#include "views/pianoroll/CPianoRollPane.h"

class CPianoRollSplitter : public CPianoRollPane {
public:
    explicit CPianoRollSplitter(CPianoRollWnd* owner);
};
