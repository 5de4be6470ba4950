// The mouse side of the note pane: the Edit, Draw, Erase and Scrub tools, the hover
// text, the right-button menu and the pane's commands. Every drag captures the mouse
// and ends by its release, by Esc or by a lost capture; only a release applies it.
#include "gui/pianoroll/CPianoRollEditArea.h"

#include "gui/base/mouse_capture.h"
#include "gui/base/shell_services.h"
#include "gui/base/command_ids.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/pianoroll/piano_roll_notes.h"
#include "core/model/CEventList.h"
#include "gui/pianoroll/CPianoRollStatus.h"
#include "gui/pianoroll/CPianoRollWnd.h"

#include <wx/aui/tabmdi.h>
#include <wx/dc.h>
#include <wx/menu.h>

#include <algorithm>
#include <cstring>

namespace {

// Command ids of the pane.
enum : int {
    CMD_TOOL_EDIT = 32886,
    CMD_TOOL_ERASE = 32887,
    CMD_TOOL_DRAW = 32889,
    CMD_TOOL_SCRUB = 32890,
    CMD_H_IN_FULL = 32905,
    CMD_H_OUT_FULL = 32906,
    CMD_H_ZOOM_IN = 32907,
    CMD_H_ZOOM_OUT = 32908,
    CMD_V_IN_FULL = 32909,
    CMD_V_OUT_FULL = 32910,
    CMD_V_ZOOM_IN = 32911,
    CMD_V_ZOOM_OUT = 32912,
    CMD_IMPORT_MIDI_FILE = 32917,
    CMD_PASTE_MIDI_FILE = 32918
};

// bind_commands connects exactly these ids, and on_command has a case for each. A new command
// needs an entry in both places.
constexpr int PANE_COMMANDS[] = {CMD_TOOL_EDIT,  CMD_TOOL_ERASE, CMD_TOOL_DRAW,  CMD_TOOL_SCRUB,
                                 CMD_H_IN_FULL,  CMD_H_OUT_FULL, CMD_H_ZOOM_IN,  CMD_H_ZOOM_OUT,
                                 CMD_V_IN_FULL,  CMD_V_OUT_FULL, CMD_V_ZOOM_IN,  CMD_V_ZOOM_OUT,
                                 CMD_IMPORT_MIDI_FILE, CMD_PASTE_MIDI_FILE};

// The reverse of the tool cases in on_command, used to tick the current tool; an unknown tool
// counts as Edit.
int tool_command(int tool) {
    switch (tool) {
        case PR_TOOL_DRAW: return CMD_TOOL_DRAW;
        case PR_TOOL_ERASE: return CMD_TOOL_ERASE;
        case PR_TOOL_SCRUB: return CMD_TOOL_SCRUB;
        default: return CMD_TOOL_EDIT;
    }
}

// Drag auto-scroll: one line per tick while the mouse stays outside the pane.
constexpr int AUTO_SCROLL_MS = 60;

// An all-zero RECT is empty, which is how the outlines are switched off; so is one whose edges are
// crossed.
bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

void CPianoRollEditArea::bind_tools() {
    // SetOwner gives the timer its id, so it has to run before GetId is used in the Bind below.
    m_scroll_timer.SetOwner(this);
    Bind(wxEVT_TIMER, &CPianoRollEditArea::on_scroll_timer, this, m_scroll_timer.GetId());
    Bind(wxEVT_LEFT_DOWN, &CPianoRollEditArea::on_left_down, this);
    // The second press of a quick pair arrives as a double click instead of a button-down, so both
    // events share one handler; otherwise every second fast click would be lost.
    Bind(wxEVT_LEFT_DCLICK, &CPianoRollEditArea::on_left_down, this);
    Bind(wxEVT_LEFT_UP, &CPianoRollEditArea::on_left_up, this);
    Bind(wxEVT_MOTION, &CPianoRollEditArea::on_mouse_move, this);
    Bind(wxEVT_RIGHT_DOWN, &CPianoRollEditArea::on_right_down, this);
    Bind(wxEVT_RIGHT_DCLICK, &CPianoRollEditArea::on_right_down, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPianoRollEditArea::on_capture_lost, this);
    bind_commands(owner(), [this] { return this; });
    // A window going away mid-drag: its notes stop and nothing marked is erased (the
    // window's model is gone by the time its panes are deleted).
    owner()->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        // Destroy events of child windows travel up to their parent, so the test keeps a vanishing
        // child from ending the drag.
        if (event.GetEventObject() == owner()) end_operation();
        event.Skip();
    });
}

bool CPianoRollEditArea::operation_in_progress() const {
    // Each tool sets its own flag, but m_button_down is set by every left press. It alone keeps
    // the operation alive when a Draw press finds nothing to draw.
    return m_button_down || m_dragging || m_erasing || m_scrub.active();
}

bool CPianoRollEditArea::operation_intact() const {
    // The array address and count are compared with those taken by start_capture. They miss an
    // edit in place, so the marked notes and the grabbed note are also compared byte for byte with
    // their copies. With no operation running, m_op_events is null and this normally yields false.
    const CEventList* list = model().m_list;
    if (!list || list->events() != m_op_events || list->count() != m_op_count) return false;
    for (const auto& [index, note] : m_marked)
        if (index >= m_op_count || std::memcmp(&(*list)[index], &note, sizeof(EVENT32)) != 0) return false;
    // The index is checked against the count before it is used, and the pointer must still be the
    // element at that index.
    return !m_current_note || (m_current_index < m_op_count && &(*list)[m_current_index] == m_current_note &&
                               std::memcmp(m_current_note, &m_pressed_note, sizeof(EVENT32)) == 0);
}

// Each press handler calls this before it grabs or marks a note, so the address and count recorded
// here describe the list that operation_intact later checks against. The window's flag stays set
// until end_operation clears it.
void CPianoRollEditArea::start_capture() {
    start_mouse_capture(this);
    owner()->m_mouse_operation = true;
    m_op_events = model().m_list ? model().m_list->events() : nullptr;
    m_op_count = model().m_list ? model().m_list->count() : 0;
}


// The common end of all four tools, after a release as well as after a cancelled drag. It applies
// nothing itself: on_left_up calls the tool's release function first, and the other callers come
// straight here, which is what discards the drag.
void CPianoRollEditArea::end_operation() {
    CPianoRollModel& m = model();
    // edit_release sets m_dragged_pitch to 255 once it has sent the note-off, so this one goes out
    // only if the drag ended without a release.
    if (m_zone == PR_ZONE_PITCH && m_dragged_pitch != 255)
        owner()->send_midi(0x80, std::uint8_t(m_dragged_pitch), m_pressed_note.data2);
    // Reached without a release: nothing stays sounding and nothing marked is erased.
    if (m_scrub.active()) m_scrub.stop(scrub_sender());
    // Read before the clear: marks still present mean notes that have to be drawn again.
    const bool restored = !m.m_erase_marks.empty();
    m.m_erase_marks.clear();
    m_scroll_timer.Stop();
    m_scroll_h = m_scroll_v = 0;
    end_mouse_capture(this);
    // Scrubbing does not set m_repaint_at_end, so its bar is recognised by m_scrub_x, which must
    // be tested before it returns to -1 below. Refresh only queues the paint, which then sees the
    // reset fields.
    if (m_repaint_at_end || restored || m_scrub_x >= 0) {
        Refresh(false);
        if (wxWindow* lane = owner()->pane(PR_CONTROLLERS)) lane->Refresh(false);
    }
    m_button_down = m_dragging = m_repaint_at_end = m_erasing = m_drawing = m_moved = false;
    m_current_note = nullptr;
    m_current_index = 0;
    m_pressed_note = EVENT32{};
    m_op_events = nullptr;
    m_op_count = 0;
    m_marked.clear();
    m_zone = 0;
    m_start_rect = m_moving_rect = m_band_rect = RECT{};
    m_grab_offset = 0;
    m_dragged_pitch = 255;
    m_select_mode = 0;
    m_scrub_x = -1;
    owner()->m_mouse_operation = false;
}

// ---- mouse ----------------------------------------------------------------------------

void CPianoRollEditArea::on_left_down(wxMouseEvent& event) {
    event.Skip();   // the pane base gives the window the focus
    if (operation_in_progress()) return;   // the second press of a double click
    m_button_down = true;
    const POINT p{event.GetX(), event.GetY()};
    m_last_mouse = p;
    switch (model().m_tool) {
        case PR_TOOL_DRAW: draw_press(p); break;
        case PR_TOOL_ERASE: erase_press(p); break;
        case PR_TOOL_SCRUB:
            start_capture();
            // Only the drawn bar is held inside the pane: an x of -20 draws it at 0, while
            // clock_at still gets -20.
            m_scrub_x = std::clamp(p.x, 0, GetClientSize().x);
            m_scrub.start(model(), model().clock_at(p.x), scrub_sender());
            Refresh(false);
            break;
        default: edit_press(p, event); break;
    }
}

void CPianoRollEditArea::on_left_up(wxMouseEvent& event) {
    event.Skip();
    if (!operation_in_progress()) return;
    const POINT p{event.GetX(), event.GetY()};
    if (!operation_intact()) {   // the list changed meanwhile: what was grabbed is gone
        end_operation();
        return;
    }
    // A Draw drag sets m_dragging too, so m_drawing must be tested before it. Scrubbing has no
    // branch, as there is nothing to apply and end_operation stops its notes.
    if (m_erasing) erase_release();
    else if (m_drawing) draw_release(p);
    else if (m_dragging) edit_release(p);
    end_operation();
}

void CPianoRollEditArea::on_mouse_move(wxMouseEvent& event) {
    event.Skip();
    take_focus_when_active();
    const POINT p{event.GetX(), event.GetY()};
    m_last_mouse = p;
    // Done before the flags below are read, so this same move already counts as hovering.
    if (operation_in_progress() && !operation_intact()) end_operation();
    // A drag goes on as it started, whatever tool a key chose meanwhile.
    const bool edit_drag = m_dragging && !m_drawing;
    const bool hovering = !operation_in_progress();
    const bool zone_cursor =
        !edit_drag && !m_erasing && !m_drawing && !m_scrub.active() && model().m_tool == PR_TOOL_EDIT;
    // One hit test serves the hover text and the zone's cursor.
    const EVENT32* under = hovering || zone_cursor ? piano_roll_hit_test(model(), p) : nullptr;
    if (hovering) owner()->set_status_text(piano_roll_hover_text(model(), under));
    if (CPianoRollStatus* status = owner()->status())
        status->show_note_position(wxPoint(p.x, p.y), m_zone == PR_ZONE_MOVE ? m_grab_offset : 0);
    if (m_erasing) erase_move(p);
    else if (m_drawing) draw_move(p);
    else if (m_scrub.active()) scrub_move(p);
    else if (edit_drag) edit_move(p);
    else if (zone_cursor)
        set_zone_cursor(under ? piano_roll_grab_zone(p.x, piano_roll_note_rect(model(), under, false)) : PR_ZONE_NONE);
    // Set again on each move, so a tool chosen by key during an Edit drag shows its cursor only
    // after that drag.
    if (!edit_drag && model().m_tool != PR_TOOL_EDIT) set_tool_cursor();
}

void CPianoRollEditArea::on_right_down(wxMouseEvent& event) {
    event.Skip();
    if (operation_in_progress()) return;
    const POINT p{event.GetX(), event.GetY()};
    if (EVENT32* note = piano_roll_hit_test(model(), p)) {
        // show_note_properties takes its note from this field and clears it when the dialog
        // closes, so it is set right before the call.
        m_properties_note = note;
        show_note_properties();
    } else {
        show_menu(wxPoint(p.x, p.y));
    }
}

void CPianoRollEditArea::on_capture_lost(wxMouseCaptureLostEvent&) { end_operation(); }

void CPianoRollEditArea::take_focus_when_active() {
    // Hovering takes the focus only if the window sits in the active tab. The walk up the parents
    // stops at the first tab frame, and without one the focus stays where it is.
    if (wxWindow::FindFocus() == owner() || !shell_services().main_frame()) return;
    for (wxWindow* w = owner()->GetParent(); w; w = w->GetParent())
        if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(w)) {
            if (shell_services().main_frame()->GetActiveChild() == frame) owner()->SetFocus();
            return;
        }
}

// ---- drag auto-scroll -----------------------------------------------------------------

void CPianoRollEditArea::auto_scroll(int horizontal, int vertical) {
    m_scroll_h = horizontal;
    m_scroll_v = vertical;
    // A running timer is left alone, because restarting it on each mouse move would keep pushing
    // the next tick back.
    if (!horizontal && !vertical) m_scroll_timer.Stop();
    else if (!m_scroll_timer.IsRunning()) m_scroll_timer.Start(AUTO_SCROLL_MS);
}

void CPianoRollEditArea::on_scroll_timer(wxTimerEvent&) {
    // A tick can arrive after the list has changed, so the operation is checked before anything
    // scrolls.
    if (!m_dragging || !operation_intact()) {
        m_scroll_timer.Stop();
        return;
    }
    if (m_scroll_h) owner()->scroll_h(m_scroll_h < 0 ? PR_LINE_BACK : PR_LINE_FORWARD);
    if (m_scroll_v) owner()->scroll_v(m_scroll_v < 0 ? PR_LINE_BACK : PR_LINE_FORWARD);
    // After the scroll the resting pointer lies over another clock or pitch, and no mouse event
    // reports that. Repeating the move updates the outline and also decides whether scrolling goes
    // on.
    edit_move(m_last_mouse);   // only Edit drags scroll
}

// ---- Edit tool ------------------------------------------------------------------------

void CPianoRollEditArea::set_zone_cursor(int zone) {
    switch (zone) {
        case PR_ZONE_PITCH: SetCursor(m_pitch_cursor); break;
        case PR_ZONE_MOVE:
        case PR_ZONE_DURATION: SetCursor(m_time_cursor); break;
        // The band keeps whatever cursor the pane has.
        case PR_ZONE_RUBBER_BAND: break;
        default: SetCursor(wxNullCursor); break;
    }
}

void CPianoRollEditArea::edit_press(POINT p, const wxMouseEvent& event) {
    CPianoRollModel& m = model();
    start_capture();
    m_dragging = m_repaint_at_end = true;
    if (EVENT32* note = piano_roll_hit_test(m, p)) {
        // Pointer, index and copy are taken together, as operation_intact needs all three to tell
        // that the same unchanged note is still in place.
        m_current_note = note;
        m_current_index = m.m_list->index_of(note);
        m_pressed_note = *note;
        m_start_rect = m_moving_rect = piano_roll_note_rect(m, note, false);
        m_zone = piano_roll_grab_zone(p.x, m_start_rect);
        if (m_zone == PR_ZONE_NONE) m_zone = PR_ZONE_DURATION;   // its last pixel
        // A press at x 130 on a note starting at 100 stores 30, the distance the outline and the
        // final move need to place the note's start rather than the pointer.
        if (m_zone == PR_ZONE_MOVE) m_grab_offset = p.x - m_start_rect.left;
        if (m_zone == PR_ZONE_PITCH) {
            // Remembers the sounding pitch, so that a later note-off (0x80) can match this note-on
            // (0x90).
            m_dragged_pitch = note->data1;
            owner()->send_midi(0x90, note->data1, note->data2);
        }
        set_zone_cursor(m_zone);
    } else {
        m_zone = PR_ZONE_RUBBER_BAND;
        // The band's corners are kept as clock and note instead of pixels, so its origin stays on
        // the same music if the view scrolls or zooms during the drag.
        m_band_origin_clock = m_band_corner_clock = m.clock_at(p.x);
        m_band_origin_note = m_band_corner_note = m.note_at(p.y);
        m_band_rect = RECT{};
        // The modifier keys count as they were at the press; changing them during the drag has no
        // effect.
        m_select_mode = piano_roll_select_mode(event.ControlDown(), event.ShiftDown(), event.AltDown());
    }
    Refresh(false);
}

void CPianoRollEditArea::edit_move(POINT p) {
    CPianoRollModel& m = model();
    // The Draw tool sets m_dragging as well, so m_drawing has to be excluded.
    if (!m_dragging || m_drawing) return;
    const wxSize size = GetClientSize();
    if (m_zone == PR_ZONE_RUBBER_BAND) {
        m_band_corner_clock = m.clock_at(p.x);
        m_band_corner_note = m.note_at(p.y);
        m_band_rect = piano_roll_band_rect(m, m_band_origin_clock, m_band_origin_note, m_band_corner_clock,
                                           m_band_corner_note);
        Refresh(false);
        return;
    }
    if (!m_current_note) return;
    if (m_zone == PR_ZONE_PITCH) {
        // In a pane 300 high, y 300 and beyond scrolls forward, y -1 and less scrolls back, and 0
        // to 299 stops the scrolling.
        auto_scroll(0, p.y >= size.y ? 1 : p.y < 0 ? -1 : 0);
        const int target = clamp_7bit(m.note_at(p.y));
        // Notes are sent only when the pitch changes, the old one ending before the new one
        // starts. A jump from 60 to 62 sends a note-off for 60 and a note-on for 62; 61 is not
        // played.
        if (target != m_dragged_pitch) {
            if (m_dragged_pitch != 255) owner()->send_midi(0x80, std::uint8_t(m_dragged_pitch), m_pressed_note.data2);
            owner()->send_midi(0x90, std::uint8_t(target), m_pressed_note.data2);
            m_dragged_pitch = target;
        }
    } else {
        // A duration drag scrolls back only while the note starts left of the view. With a start
        // at clock 100 it may scroll from a left edge of 200, but no longer once that edge is at
        // 100 or less.
        const bool left_allowed = m_zone == PR_ZONE_MOVE || m_current_note->clocks < m.m_left_clock;
        auto_scroll(p.x >= size.x ? 1 : p.x < 0 && left_allowed ? -1 : 0, 0);
        // A horizontal scroll moves the note on screen, so its rectangle is taken again before the
        // outline is built from it.
        m_start_rect = piano_roll_note_rect(m, m_current_note, false);
    }
    m_moving_rect = piano_roll_drag_outline(m, m_zone, *m_current_note, m_start_rect, p, m_grab_offset);
    Refresh(false);
}

void CPianoRollEditArea::edit_release(POINT p) {
    CPianoRollModel& m = model();
    if (m_zone == PR_ZONE_RUBBER_BAND) {
        // Taken from the release point itself, which may differ from the last mouse move.
        m_band_corner_clock = m.clock_at(p.x);
        m_band_corner_note = m.note_at(p.y);
        const RECT band = piano_roll_band_rect(m, m_band_origin_clock, m_band_origin_note, m_band_corner_clock,
                                               m_band_corner_note);
        if (piano_roll_band_select(m, band, m_select_mode)) {
            owner()->invalidate_note_views();
            owner()->notify_changed(1);
        }
        return;
    }
    if (!m_current_note) return;
    // The note-off of a pitch drag goes to the pitch that sounds, before the note changes.
    if (m_zone == PR_ZONE_PITCH && m_dragged_pitch != 255) {
        owner()->send_midi(0x80, std::uint8_t(m_dragged_pitch), m_pressed_note.data2);
        m_dragged_pitch = 255;
    }
    // The index is kept because the pointer is given up before the list is changed.
    const std::uint32_t index = m_current_index;
    m_current_note = nullptr;   // the move below may put another event in its place
    if (piano_roll_finish_note_drag(m, index, m_zone, p, m_grab_offset)) {
        owner()->invalidate_note_views();
        owner()->notify_changed(1);
    }
}

// ---- Draw tool ------------------------------------------------------------------------

void CPianoRollEditArea::draw_press(POINT p) {
    start_capture();
    m_press_point = p;
    m_moved = false;
    // The capture and m_button_down stay set after this return, so the release still reaches
    // end_operation and gives the mouse back.
    if (!piano_roll_draw_template(model(), p, m_template)) return;   // below note 0: nothing is drawn
    m_drawing = m_dragging = m_repaint_at_end = true;
    m_moving_rect = piano_roll_note_rect(model(), &m_template, true);
    Refresh(false);
}

void CPianoRollEditArea::draw_move(POINT p) {
    if (!m_drawing) return;
    // After a press at x 100, 103 still counts as a click and 104 as a drag. Once set, m_moved
    // stays set even if the pointer comes back.
    if (std::abs(p.x - m_press_point.x) > 3 || std::abs(p.y - m_press_point.y) > 3) m_moved = true;
    // Only the right edge follows the pointer; at or left of the note's start the outline keeps
    // its last width.
    if (p.x > m_moving_rect.left) m_moving_rect.right = p.x;
    Refresh(false);
}

void CPianoRollEditArea::draw_release(POINT p) {
    if (!m_drawing) return;
    CPianoRollModel& m = model();
    // The previous length goes in and the result replaces it, ready for the next note. It begins
    // at 120, and end_operation leaves it alone.
    m_last_drawn_duration = piano_roll_drawn_duration(m, m_template, m_moved, p.x, m_last_drawn_duration);
    m_template.dur = m_last_drawn_duration;
    if (piano_roll_insert_drawn(m, m_template)) {
        owner()->invalidate_note_views();
        owner()->notify_changed(2);
    }
}

// ---- Erase tool -----------------------------------------------------------------------

void CPianoRollEditArea::erase_press(POINT p) {
    start_capture();
    m_erasing = true;
    // Run once for the press itself, so a click without any movement marks the note under it.
    erase_move(p);
}

void CPianoRollEditArea::erase_move(POINT p) {
    if (!m_erasing) return;
    CPianoRollModel& m = model();
    // Marking leaves the note in the list until the release. A null result means there is nothing
    // new to record or repaint.
    const EVENT32* note = piano_roll_mark_erased(m, p);
    if (!note) return;
    // The copy lets operation_intact notice if the note at this index changes before the release,
    // in which case the marks are dropped and nothing is erased.
    m_marked.emplace_back(m.m_list->index_of(note), *note);
    Refresh(false);
    if (wxWindow* lane = owner()->pane(PR_CONTROLLERS)) lane->Refresh(false);
}

void CPianoRollEditArea::erase_release() {
    // When nothing was erased, the window is not told of a change.
    if (!piano_roll_erase_marked(model())) return;
    owner()->invalidate_note_views();
    owner()->notify_changed(2);
}

// ---- Scrub tool -----------------------------------------------------------------------

void CPianoRollEditArea::scrub_move(POINT p) {
    if (!m_scrub.active()) return;
    m_scrub_x = std::clamp(p.x, 0, GetClientSize().x);
    m_scrub.move(model(), model().clock_at(p.x), scrub_sender());
    Refresh(false);
}

CPianoRollScrub::SEND CPianoRollEditArea::scrub_sender() {
    // The function holds a pointer to this pane, so it must not be called after the pane is gone.
    return [this](std::uint8_t status, std::uint8_t note, std::uint8_t velocity) {
        owner()->send_midi(status, note, velocity);
    };
}

// ---- painting -------------------------------------------------------------------------

void CPianoRollEditArea::paint_tool_overlay(wxDC& dc, const wxSize& size) {
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    for (const RECT* r : {&m_moving_rect, &m_band_rect})
        if (!empty(*r)) dc.DrawRectangle(r->left, r->top, r->right - r->left + 1, r->bottom - r->top);
    // -1 stands for no scrub, since 0 is a valid position at the left edge.
    if (m_scrub_x >= 0) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(0x40, 0x40, 0x40)));
        dc.DrawRectangle(m_scrub_x, 0, 3, size.y);
    }
}

// ---- menu and commands ----------------------------------------------------------------

void CPianoRollEditArea::show_menu(const wxPoint& at) {
    SetCursor(wxNullCursor);
    wxMenu menu;
    menu.AppendCheckItem(menu_id(CMD_TOOL_EDIT), "Edit Notes\tS");
    menu.AppendCheckItem(menu_id(CMD_TOOL_DRAW), "Draw Notes\tD");
    menu.AppendCheckItem(menu_id(CMD_TOOL_ERASE), "Erase Notes\tE");
    menu.AppendCheckItem(menu_id(CMD_TOOL_SCRUB), "Scrub Notes\tB");
    menu.AppendSeparator();
    // Submenus are created with new because the menu they are appended to takes ownership and
    // deletes them.
    auto* horizontal = new wxMenu;
    horizontal->Append(menu_id(CMD_H_ZOOM_IN), "Zoom In\t+");
    horizontal->Append(menu_id(CMD_H_ZOOM_OUT), "Zoom Out\t-");
    horizontal->AppendSeparator();
    horizontal->Append(menu_id(CMD_H_IN_FULL), "In Full");
    horizontal->Append(menu_id(CMD_H_OUT_FULL), "Out Full");
    auto* vertical = new wxMenu;
    vertical->Append(menu_id(CMD_V_ZOOM_IN), "Zoom In\tCtrl+");
    vertical->Append(menu_id(CMD_V_ZOOM_OUT), "Zoom Out\tCtrl-");
    vertical->AppendSeparator();
    vertical->Append(menu_id(CMD_V_IN_FULL), "In Full");
    vertical->Append(menu_id(CMD_V_OUT_FULL), "Out Full");
    auto* zoom = new wxMenu;
    zoom->AppendSubMenu(horizontal, "Horizontal");
    zoom->AppendSubMenu(vertical, "Vertical");
    menu.AppendSubMenu(zoom, "Zoom");
    menu.AppendSeparator();
    menu.Append(menu_id(CMD_IMPORT_MIDI_FILE), "Import MIDI File...");
    menu.Append(menu_id(CMD_PASTE_MIDI_FILE), "Paste MIDI File");
    // The check and the enabled states are set by id, so the items have to be appended first.
    menu.Check(menu_id(tool_command(model().m_tool)), true);
    menu.Enable(menu_id(CMD_IMPORT_MIDI_FILE), owner()->can_import_midi(false));
    menu.Enable(menu_id(CMD_PASTE_MIDI_FILE), owner()->can_import_midi(true));
    const int chosen = track_menu ? track_menu(menu, at) : GetPopupMenuSelectionFromUser(menu, at);
    if (chosen == wxID_NONE || chosen < 0) return;
    // Items carry ids converted by menu_id, so the choice is converted back before on_command
    // compares it with the raw command numbers.
    on_command(command_id(chosen));
}

// Returns false for an id outside this pane's set, so a caller can pass it on. For the two MIDI
// commands the bool tells paste (true) from file import (false), as in can_import_midi.
bool CPianoRollEditArea::on_command(int command) {
    CPianoRollWnd* w = owner();
    switch (command) {
        case CMD_H_IN_FULL: w->h_zoom_full(true); break;
        case CMD_H_OUT_FULL: w->h_zoom_full(false); break;
        case CMD_H_ZOOM_IN: w->h_zoom_in(); break;
        case CMD_H_ZOOM_OUT: w->h_zoom_out(); break;
        case CMD_V_IN_FULL: w->v_zoom_full(true); break;
        case CMD_V_OUT_FULL: w->v_zoom_full(false); break;
        case CMD_V_ZOOM_IN: w->v_zoom_in(); break;
        case CMD_V_ZOOM_OUT: w->v_zoom_out(); break;
        case CMD_TOOL_EDIT: w->set_tool(PR_TOOL_EDIT); break;
        case CMD_TOOL_DRAW: w->set_tool(PR_TOOL_DRAW); break;
        case CMD_TOOL_ERASE: w->set_tool(PR_TOOL_ERASE); break;
        case CMD_TOOL_SCRUB: w->set_tool(PR_TOOL_SCRUB); break;
        case CMD_IMPORT_MIDI_FILE: w->import_midi(false); break;
        case CMD_PASTE_MIDI_FILE: w->import_midi(true); break;
        default: return false;
    }
    return true;
}

void CPianoRollEditArea::bind_commands(wxEvtHandler* handler, const std::function<CPianoRollEditArea*()>& area) {
    // Each handler keeps its own copy of `area` and asks it anew on every event, so the pane may
    // change or go away after binding. Without a pane the menu event is skipped on to other
    // handlers, and the items are greyed.
    for (int command : PANE_COMMANDS) {
        handler->Bind(wxEVT_MENU, [area, command](wxCommandEvent& e) {
            if (CPianoRollEditArea* pane = area()) pane->on_command(command);
            else e.Skip();
        }, menu_id(command));
        handler->Bind(wxEVT_UPDATE_UI, [area, command](wxUpdateUIEvent& e) {
            CPianoRollEditArea* pane = area();
            if (command == CMD_IMPORT_MIDI_FILE || command == CMD_PASTE_MIDI_FILE)
                e.Enable(pane && pane->owner()->can_import_midi(command == CMD_PASTE_MIDI_FILE));
            else
                e.Enable(pane != nullptr);
            // Only the four tool items carry a check mark; the zoom and MIDI items are plain ones.
            if (pane && (command == CMD_TOOL_EDIT || command == CMD_TOOL_DRAW || command == CMD_TOOL_ERASE ||
                         command == CMD_TOOL_SCRUB))
                e.Check(tool_command(pane->model().m_tool) == command);
        }, menu_id(command));
    }
}
