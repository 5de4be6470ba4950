#pragma once
// The controller lane below the note area (velocities, one controller or the pitch
// wheel of the edited events) and its legend beside it.
#include "core/pianoroll/piano_roll_lane.h"
#include "gui/pianoroll/CPianoRollPane.h"

#include <wx/cursor.h>

class CPopupMenu;
class wxMouseEvent;
class wxMouseCaptureLostEvent;

class CPianoRollControllers : public CPianoRollPane {
public:
    // The popup menu's commands.
    static constexpr int ID_LANE_EDIT = 32884;
    static constexpr int ID_LANE_ERASER = 32885;

    explicit CPianoRollControllers(CPianoRollWnd* owner);

    // Chooses what the lane shows; `controller` counts only for LANE_CONTROLLER.
    void set_lane(int kind, int controller, bool repaint);
    int lane_kind() const;
    int controller() const;
    int get_baseline() const { return m_baseline; }

    void paint(wxDC& dc, const wxSize& size) override;
    // Ends a drag without its effect (Escape).
    void cancel_drag();
    // The cursor and read-out of the pointer at the point, as a mouse move sets them
    // (after a tool change by key).
    void pointer_moved(const wxPoint& point);
    const CPianoRollLane& lane() const { return m_lane; }
    // The right-click menu: Edit and Eraser, the current one checked, Eraser greyed
    // over velocities.
    void build_menu(CPopupMenu& menu) const;

private:
    void on_left_down(wxMouseEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_right_down(wxMouseEvent& event);
    void on_capture_lost(wxMouseCaptureLostEvent& event);
    void finish(const PIANO_ROLL_LANE_END& end);
    // The menu's items: Edit checked unless the tool is Erase Notes, Eraser greyed over
    // velocities.
    bool item_checked(int command) const;
    bool item_enabled(int command) const;

    int m_baseline = PR_LANE_BASELINE;
    CPianoRollLane m_lane;
    wxCursor m_edit_cursor, m_erase_cursor;
};

class CPianoRollControllerLegend : public CPianoRollPane {
public:
    explicit CPianoRollControllerLegend(CPianoRollWnd* owner);
    void paint(wxDC& dc, const wxSize& size) override;
};
