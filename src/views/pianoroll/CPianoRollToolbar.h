#pragma once
// The strip along the top of the piano roll: the note tools, the controller lane's
// choice, Solo, Snap, the lane switch and the edit menu, and the riff edit commands.
#include "views/pianoroll/CPianoRollPane.h"

class CPianoRollToolbar : public CPianoRollPane {
public:
    explicit CPianoRollToolbar(CPianoRollWnd* owner);

    // Tool commands 101..104: tool 0 Edit, 1 Draw, 2 Erase, 3 Scrub.
    void select_tool(int tool);
};
