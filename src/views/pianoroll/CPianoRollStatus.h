#pragma once
// The read-out above the Keys pane: the position and the note or value under the
// mouse, fed by the note area, the controller lane and the Keys pane.
#include "views/pianoroll/CPianoRollPane.h"

#include <wx/gdicmn.h>

class CPianoRollStatus : public CPianoRollPane {
public:
    explicit CPianoRollStatus(CPianoRollWnd* owner);

    // The controller lane's read-out of a point in the lane.
    void show_lane_value(wxPoint point);
    // The note area's read-out; `x_offset` is the grab offset of a move drag.
    void show_note_position(wxPoint point, int x_offset);
    // The Keys pane's read-out.
    void show_key(wxPoint point);
};
