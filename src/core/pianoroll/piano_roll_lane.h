#pragma once
// The piano roll's controller lane without a window: what it shows (note velocities,
// one controller or the pitch wheel, of every channel), its scale and legend, and the
// drag state machine that edits velocities in place, draws a controller or pitch-wheel
// curve and merges it into the list, or erases a stretch of such a curve. The lane pane
// feeds it mouse positions and paints what it reports.
#include "core/base/win_types.h"
#include "core/model/CEventList.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CPianoRollModel;

enum PIANO_ROLL_LANE : int { LANE_VELOCITY = 0, LANE_CONTROLLER = 1, LANE_PITCH_WHEEL = 2 };

// The y of value 0: a value v is shown at y = 127 - v, one pixel per step.
inline constexpr int PR_LANE_BASELINE = 127;

// The value a y of the lane means, 0..127.
int piano_roll_lane_value_at(int y);
// Whether the event is one the lane shows and a drawn curve or an erase replaces:
// control changes of the controller, or pitch wheel events (any channel). Velocities
// are never replaced.
bool piano_roll_lane_owns(const EVENT32& ev, int kind, int controller);

// ---- painting ----
// One thing the lane draws for an event at column x: a bar from `top` down to `bottom`
// (exclusive) in the lane's colour, or a marker (a box of rows top..bottom, exclusive)
// standing for a value that has no bar: controller value 0 on the bottom edge, the
// pitch wheel's centre on the centre line.
struct PIANO_ROLL_LANE_MARK {
    int x = 0;
    int top = 0, bottom = 0;
    bool marker = false;
};
std::vector<PIANO_ROLL_LANE_MARK> piano_roll_lane_marks(const CPianoRollModel& model, int width, int height);
// The horizontal guide lines of a lane `height` pixels high.
std::vector<int> piano_roll_lane_guides(int kind, int height);

// The legend beside the lane: its lines start `indent_chars` average characters from
// the left; each label is placed by its y: 0 top at y, 1 centred on y, 2 bottom on y.
struct PIANO_ROLL_LEGEND_LABEL {
    int y = 0;
    std::string text;
    int align = 1;
};
struct PIANO_ROLL_LEGEND {
    std::vector<int> line_ys;
    int indent_chars = 5;
    std::vector<PIANO_ROLL_LEGEND_LABEL> labels;
};
PIANO_ROLL_LEGEND piano_roll_lane_legend(int kind, int height);

// ---- dragging ----
// What the pane does after a drag ended.
struct PIANO_ROLL_LANE_END {
    int notice = 0;          // the window's change notice: 0 none, 1 changed in place, 2 replaced
    bool modified = false;   // mark the document modified (also when nothing changed)
};

class CPianoRollLane {
public:
    explicit CPianoRollLane(CPianoRollModel& model) : m_model(model) {}

    // A press at the point, clamped into the lane (width x height): records the drag's
    // one undo item and starts drawing or erasing. False, with nothing recorded, when no
    // drag starts: no list, or the Erase tool over velocities.
    bool press(POINT point, int width, int height);
    // A mouse move during a drag. True when velocities changed in place (one change
    // notice for the whole move, however many notes it touched).
    bool move(POINT point, int width, int height);
    // The button came up: a drawn curve is merged, an erased stretch removed.
    PIANO_ROLL_LANE_END release();
    // The drag ends without its effect (Escape, a lost capture): velocities get their
    // values back, drawn points are dropped, and the press's undo item goes again. The
    // notice says what the list went through meanwhile.
    PIANO_ROLL_LANE_END cancel();

    bool dragging() const { return m_drawing || m_erasing; }
    // The areas the drag passed over (right and bottom exclusive), painted over the lane
    // until the drag ends.
    const std::vector<RECT>& trace() const { return m_trace; }

private:
    bool velocity_eligible(const EVENT32& ev) const;
    bool move_velocities(std::uint32_t c1, std::uint32_t c2, int value);
    void widen_range(std::uint32_t clock);
    bool remove_range_of_lane();
    void merge_drawn();
    void end_drag();

    CPianoRollModel& m_model;
    bool m_drawing = false, m_erasing = false;
    POINT m_last_point{-1, -1};
    CEventList m_drawn_events;
    std::uint32_t m_range_from = 0xFFFFFFFF, m_range_to = 0;
    int m_selected_count = 0;
    bool m_edit_all = false;
    std::vector<RECT> m_trace;
    // Velocities a drag changed: list index and the value before the drag.
    std::map<std::uint32_t, std::uint8_t> m_old_velocities;
    // The list as the press found it: those indexes mean nothing once it changed.
    const EVENT32* m_press_events = nullptr;
    std::uint32_t m_press_count = 0;
    // The undo list's length after the press recorded its item (0: nothing recorded).
    int m_undo_count_after_press = 0;
};
