/*
 * Keeps the choice of lane in the shared piano roll model, so that other panes can read it there,
 * and repaints the lane and its legend together when asked.
 */
#include "views/pianoroll/CPianoRollControllers.h"

#include "document/CPianoRollModel.h"
#include "views/pianoroll/CPianoRollWnd.h"

CPianoRollControllers::CPianoRollControllers(CPianoRollWnd* owner) : CPianoRollPane(owner, "Controllers") {}

void CPianoRollControllers::set_lane(int kind, int controller, bool repaint) {
    model().m_lane_kind = kind;
    // The other kinds store 0, so no stale controller number stays behind.
    model().m_lane_controller = kind == LANE_CONTROLLER ? controller : 0;
    m_baseline = 127;
    if (repaint) {
        Refresh(false);
        if (auto* legend = owner()->pane(PR_CONTROLLER_LEGEND)) legend->Refresh(false);
    }
}

int CPianoRollControllers::lane_kind() const { return model().m_lane_kind; }
int CPianoRollControllers::controller() const { return model().m_lane_controller; }

CPianoRollControllerLegend::CPianoRollControllerLegend(CPianoRollWnd* owner)
    : CPianoRollPane(owner, "Controller Legend") {}
