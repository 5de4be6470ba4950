#pragma once
// The controller lane below the note area (velocities, one controller or the pitch
// wheel of the edited events) and its legend beside it.
#include "views/pianoroll/CPianoRollPane.h"

enum PIANO_ROLL_LANE : int { LANE_VELOCITY = 0, LANE_CONTROLLER = 1, LANE_PITCH_WHEEL = 2 };

class CPianoRollControllers : public CPianoRollPane {
public:
    explicit CPianoRollControllers(CPianoRollWnd* owner);

    // Chooses what the lane shows; `controller` counts only for LANE_CONTROLLER.
    void set_lane(int kind, int controller, bool repaint);
    int lane_kind() const;
    int controller() const;
    int get_baseline() const { return m_baseline; }

private:
    int m_baseline = 127;
};

class CPianoRollControllerLegend : public CPianoRollPane {
public:
    explicit CPianoRollControllerLegend(CPianoRollWnd* owner);
};
