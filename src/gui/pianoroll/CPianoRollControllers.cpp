/*
 * Draws the controller lane under the notes with its legend, and turns mouse input into edits of
 * the lane. A press starts a drag in m_lane, motion feeds it, and release, cancel or loss of the
 * mouse capture ends it through finish(), which tells the owner what changed. The lane kind and
 * the tool live in the shared model, so painting, cursor, menu and legend all follow the same
 * state. While a drag runs, the owner's m_mouse_operation is set; each way of ending the drag must
 * clear it.
 */
#include "gui/pianoroll/CPianoRollControllers.h"

#include "gui/base/mouse_capture.h"
#include "gui/base/shell_services.h"
#include "gui/base/CResourceManager.h"
#include "gui/base/command_ids.h"
#include "gui/controls/CPopupMenu.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/pianoroll/piano_roll_notes.h"
#include "gui/pianoroll/CPianoRollStatus.h"
#include "gui/pianoroll/CPianoRollWnd.h"

#include <wx/dc.h>
#include <wx/menu.h>

namespace {

constexpr unsigned EDIT_CURSOR = 6021, ERASE_CURSOR = 6020;
const wxColour LANE_COLOUR(128, 74, 136);
const wxColour GRID_GREY(192, 192, 192);

// RECT holds edges and wxRect holds a size: left 10 and right 14 give a width of 4.
wxRect rect_of(const RECT& r) { return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

}  // namespace

CPianoRollControllers::CPianoRollControllers(CPianoRollWnd* owner)
    : CPianoRollPane(owner, "Controllers"), m_lane(owner->model()) {
    m_edit_cursor = g_resource_manager.get_cursor(EDIT_CURSOR, wxCURSOR_PENCIL);
    m_erase_cursor = g_resource_manager.get_cursor(ERASE_CURSOR, wxCURSOR_NO_ENTRY);
    Bind(wxEVT_LEFT_DOWN, &CPianoRollControllers::on_left_down, this);
    // The second press of a quick pair arrives as a double click, not as a button-down. Without
    // this line that press would start no drag.
    Bind(wxEVT_LEFT_DCLICK, &CPianoRollControllers::on_left_down, this);
    Bind(wxEVT_MOTION, &CPianoRollControllers::on_motion, this);
    Bind(wxEVT_LEFT_UP, &CPianoRollControllers::on_left_up, this);
    Bind(wxEVT_RIGHT_DOWN, &CPianoRollControllers::on_right_down, this);
    // wxWidgets expects a window that captures the mouse to handle the loss of it.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPianoRollControllers::on_capture_lost, this);
    // The menu's own state; the frame's command bridge would grey ids it does not know.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        // The handler is bound to a range of ids, so the Edit and Eraser ids must stay next to
        // each other, with Edit first.
        const int command = command_id(e.GetId());
        e.Enable(item_enabled(command));
        e.Check(item_checked(command));
    }, menu_id(ID_LANE_EDIT), menu_id(ID_LANE_ERASER));
}

void CPianoRollControllers::set_lane(int kind, int controller, bool repaint) {
    model().m_lane_kind = kind;
    // The controller number matters only for a controller lane; the other kinds store 0, so no old
    // number lingers.
    model().m_lane_controller = kind == LANE_CONTROLLER ? controller : 0;
    m_baseline = PR_LANE_BASELINE;
    if (repaint) {
        Refresh(false);
        // The legend draws from the same lane kind, so it must be repainted too. The pane may not
        // exist.
        if (auto* legend = owner()->pane(PR_CONTROLLER_LEGEND)) legend->Refresh(false);
    }
}

int CPianoRollControllers::lane_kind() const { return model().m_lane_kind; }
int CPianoRollControllers::controller() const { return model().m_lane_controller; }

// ---- painting -------------------------------------------------------------------------

void CPianoRollControllers::paint(wxDC& dc, const wxSize& size) {
    // Paints from back to front: background, guides, grid, marks, drag trace, border. Later steps
    // cover earlier ones.
    CPianoRollModel& m = model();
    const int width = size.x, height = size.y;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, width, height);

    dc.SetPen(*wxBLACK_PEN);
    for (int y : piano_roll_lane_guides(m.m_lane_kind, height)) dc.DrawLine(0, y, width, y);
    // The note area's measure and beat lines, so that both line up.
    const PIANO_ROLL_GRID grid = piano_roll_grid_lines(m, width);
    dc.SetPen(wxPen(GRID_GREY));
    for (int x : grid.beat_xs) dc.DrawLine(x, 0, x, height);
    // Measure lines come after beat lines, so black wins where both fall on the same x.
    dc.SetPen(*wxBLACK_PEN);
    for (int x : grid.measure_xs) dc.DrawLine(x, 0, x, height);

    const wxBrush lane_brush(LANE_COLOUR);
    for (const PIANO_ROLL_LANE_MARK& mark : piano_roll_lane_marks(m, width, height)) {
        if (mark.marker) {
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxWHITE_BRUSH);
            // The two nested outlines make a border two pixels thick around a white core. With x
            // at 100, the outer box covers 98 to 102 and the inner one 99 to 101, which leaves
            // column 100 white.
            dc.DrawRectangle(mark.x - 2, mark.top, 5, mark.bottom - mark.top);
            dc.DrawRectangle(mark.x - 1, mark.top + 1, 3, mark.bottom - mark.top - 2);
        } else if (mark.bottom > mark.top) {
            // A plain bar is two pixels wide and has no outline; bars without height are skipped.
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(lane_brush);
            dc.DrawRectangle(mark.x, mark.top, 2, mark.bottom - mark.top);
        }
    }

    // The trace of the drag in progress.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(lane_brush);
    for (const RECT& r : m_lane.trace()) dc.DrawRectangle(rect_of(r));

    // The border comes last so that no bar or trace covers it.
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(0, height - 1, width, height - 1);
    dc.DrawLine(width - 1, 0, width - 1, height);
}

// ---- mouse ----------------------------------------------------------------------------

void CPianoRollControllers::on_left_down(wxMouseEvent& event) {
    event.Skip();   // the pane's focus handling
    if (m_lane.dragging()) return;
    const wxSize size = GetClientSize();
    // When the lane refuses the press, nothing is captured and no state is set.
    if (!m_lane.press(POINT{event.GetX(), event.GetY()}, size.x, size.y)) return;
    // Cleared again in finish().
    owner()->m_mouse_operation = true;
    start_mouse_capture(this);
}

void CPianoRollControllers::pointer_moved(const wxPoint& point) {
    CPianoRollWnd* wnd = owner();
    const CPianoRollModel& m = model();
    // Hovering over the lane of the active window gives the window the keys.
    if ((m.riff_mode() || m.m_doc) && wxWindow::FindFocus() != wnd && shell_services().main_frame()) {
        const wxWindow* active = shell_services().main_frame()->GetActiveChild();
        // Walks up from the piano roll through its parents. The focus is taken only if one of them
        // is the active child window, so hovering over an inactive window does not steal the keys.
        for (const wxWindow* w = wnd->GetParent(); w && active; w = w->GetParent())
            if (w == active) {
                wnd->SetFocus();
                break;
            }
    }
    if (CPianoRollStatus* status = wnd->status()) status->show_lane_value(point);
    // The velocity lane shows the edit cursor even with the eraser, in line with item_enabled(),
    // which disables the Eraser there.
    SetCursor(m.m_tool == PR_TOOL_ERASE && m.m_lane_kind != LANE_VELOCITY ? m_erase_cursor : m_edit_cursor);
}

void CPianoRollControllers::on_motion(wxMouseEvent& event) {
    pointer_moved(event.GetPosition());
    if (!m_lane.dragging()) return;
    const wxSize size = GetClientSize();
    // Taken before the move, so that a longer trace can be noticed afterwards.
    const std::size_t traced = m_lane.trace().size();
    const bool changed = m_lane.move(POINT{event.GetX(), event.GetY()}, size.x, size.y);
    if (changed) {
        Refresh(false);
        owner()->notify_changed(1);   // one notice for the whole move
    } else if (m_lane.trace().size() > traced) {
        // No data changed and the trace merely grew, so repainting its newest rectangle is enough.
        RefreshRect(rect_of(m_lane.trace().back()), false);
    }
}

void CPianoRollControllers::on_left_up(wxMouseEvent& event) {
    if (!m_lane.dragging()) {
        event.Skip();
        return;
    }
    // The lane ends its drag before the capture is released, and its result is kept for finish().
    const PIANO_ROLL_LANE_END end = m_lane.release();
    end_mouse_capture(this);
    finish(end);
}

// The capture is already gone here, so unlike cancel_drag() this must not release it.
void CPianoRollControllers::on_capture_lost(wxMouseCaptureLostEvent&) { finish(m_lane.cancel()); }

void CPianoRollControllers::cancel_drag() {
    if (!m_lane.dragging()) return;
    const PIANO_ROLL_LANE_END end = m_lane.cancel();
    end_mouse_capture(this);
    finish(end);
}

void CPianoRollControllers::finish(const PIANO_ROLL_LANE_END& end) {
    owner()->m_mouse_operation = false;
    // A notice takes precedence. Without one, a drag that modified something still marks the owner
    // as modified.
    if (end.notice) owner()->notify_changed(end.notice);
    else if (end.modified) owner()->set_modified();
    Refresh(false);
}

bool CPianoRollControllers::item_checked(int command) const {
    const bool erase = model().m_tool == PR_TOOL_ERASE;
    // Exactly one of the two commands is checked; a tool other than the eraser counts as Edit.
    return command == ID_LANE_ERASER ? erase : !erase;
}

bool CPianoRollControllers::item_enabled(int command) const {
    // Edit is available in each lane, the Eraser in all but the velocity lane.
    return command != ID_LANE_ERASER || lane_kind() != LANE_VELOCITY;
}

void CPianoRollControllers::build_menu(CPopupMenu& menu) const {
    menu.create();
    menu.append("Edit\tS", ID_LANE_EDIT);
    menu.append("Eraser\tE", ID_LANE_ERASER);
    for (int command : {ID_LANE_EDIT, ID_LANE_ERASER}) {
        // Uses the same two functions as the update handler in the constructor, so both give the
        // same state.
        menu.check(command, item_checked(command));
        menu.enable(command, item_enabled(command));
    }
}

void CPianoRollControllers::on_right_down(wxMouseEvent& event) {
    event.Skip();
    // A menu opened during a drag would get in the way of the captured mouse, so the click is
    // ignored.
    if (m_lane.dragging()) return;
    CPopupMenu menu;
    build_menu(menu);
    // Drops the pencil or eraser cursor while the menu is open; the next mouse move sets it again.
    SetCursor(wxNullCursor);
    const int chosen = menu.track_at_cursor(false, 0, this);
    // A menu closed without a choice matches neither command and leaves the tool as it was.
    if (chosen == ID_LANE_EDIT) owner()->set_tool(PR_TOOL_EDIT);
    else if (chosen == ID_LANE_ERASER) owner()->set_tool(PR_TOOL_ERASE);
}

// ---- legend ---------------------------------------------------------------------------

CPianoRollControllerLegend::CPianoRollControllerLegend(CPianoRollWnd* owner)
    : CPianoRollPane(owner, "Controller Legend") {}

void CPianoRollControllerLegend::paint(wxDC& dc, const wxSize& size) {
    const int width = size.x, height = size.y;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GRID_GREY));
    dc.DrawRectangle(0, 0, width, height);
    // The font must be set before the text is measured below, as the character width and text
    // height depend on it.
    dc.SetFont(piano_roll_pane_font(11));
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const PIANO_ROLL_LEGEND legend = piano_roll_lane_legend(model().m_lane_kind, height);
    dc.SetPen(*wxBLACK_PEN);
    // Leaves room for the labels to the left of the lines: 3 characters at 7 pixels start the
    // lines at x 21.
    const int indent = legend.indent_chars * dc.GetCharWidth();
    for (int y : legend.line_ys) dc.DrawLine(indent, y, width, y);
    for (const PIANO_ROLL_LEGEND_LABEL& label : legend.labels) {
        const int text_height = dc.GetTextExtent(label.text).y;
        // Alignment 0 puts the top of the text at y, 1 its middle, and other values its bottom.
        // For y 50 and a text 12 pixels high, the top is 50, 44 or 38.
        const int top = label.align == 0 ? label.y : label.align == 1 ? label.y - text_height / 2 : label.y - text_height;
        dc.DrawText(label.text, 0, top);
    }
    dc.DrawLine(width - 1, 0, width - 1, height);
    dc.DrawLine(0, height - 1, width, height - 1);
}
