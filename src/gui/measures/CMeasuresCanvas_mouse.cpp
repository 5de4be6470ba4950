// The sheet's mouse: placing the cursor, selecting and dragging ranges, measures, chords
// and band style changes, the left-click chord preview, double clicks, the context and
// drum fill menus, and scrolling at the edges while dragging.
#include "gui/base/command_ids.h"
#include "gui/base/mouse_capture.h"
#include "gui/base/popup_menu_states.h"
#include "gui/base/shell_services.h"
#include "core/base/settings_values.h"
#include "gui/controls/ui_resources.h"
#include "core/measures/CMeasurePainter.h"
#include "core/document/CUndoManager.h"
#include "core/measures/band_style_drop.h"
#include "core/document/band_style_loads.h"
#include "core/document/document_hints.h"
#include "gui/document/doc_command_hooks.h"
#include "core/document/measure_chords.h"
#include "core/measures/measures_drag.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/fileio/song_data_edit.h"
#include "core/song/CSong.h"
#include "core/song/song_document_hooks.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresToolBar.h"
#include "gui/measures/band_style_commands.h"
#include "gui/measures/measures_command_ids.h"
#include "gui/measures/measures_view_commands.h"

#include <wx/menu.h>
#include <wx/utils.h>

#include <cstring>

namespace {

using K = MEASURE_ITEM_KINDS;

// The right and bottom edges are outside, so a point on the border of two adjoining cells belongs
// to one of them only: a cell from 100 to 200 contains 199 but not 200.
bool inside(const RECT& r, const wxPoint& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The copy kind of band style drops (0 reference, 1 independent copy), kept for the run.
int g_band_style_copy_choice = 0;

// Measure drops keep their paste choices for the run.
SONG_PASTE_SETTINGS g_drop_paste_settings;

}  // namespace

// With any set, cells that are only partly visible count too. The result points into m_layout and
// may be null when the point is over no cell.
const CMeasureCell* CMeasuresCanvas::cell_at(const wxPoint& p, bool any) {
    for (int i = 0; i < m_layout.m_cells.count; ++i) {
        const CMeasureCell& c = m_layout.m_cells[i];
        if (inside(c.m_rect, p) && (any || c.m_fully_visible)) return &c;
    }
    return nullptr;
}

// Does nothing off the cells. Cursor positions are snapped with true as the second argument; range
// ends and drop targets elsewhere use false, so the two can differ for the same point.
void CMeasuresCanvas::move_cursor_to_point(const wxPoint& p) {
    const CMeasureCell* c = cell_at(p, true);
    if (!c) return;
    const std::uint32_t clock = CMeasurePainter::x_to_clock(*c, p.x);
    m_nav.set_cursor(m_nav.snap_clock(clock, true), true);
    // A cell on a partly shown line is scrolled further into view once the cursor is in it.
    if (c->m_partial_line) m_nav.scroll_line_down();
}

// Collects the facts of the press, prepares the range in m_drag_from and m_drag_to, and lets
// press_drag_mode choose what the drag will be. Nothing is selected or moved in the song yet;
// on_left_up does that.
void CMeasuresCanvas::on_left_down(wxMouseEvent& event) {
    SetFocus();
    if (!m_song) return;
    // Alt+click only switches the preview setting; it takes no capture and starts no drag.
    if (event.AltDown()) {
        g_settings_values.measures_view_preview_chords_active = !g_settings_values.measures_view_preview_chords_active;
        return;
    }
    // The capture is taken before the cell lookup, so a press outside the cells holds it too. The
    // release still comes to on_left_up, where end_drag gives it back.
    start_mouse_capture(this);
    update_client_rect();
    const wxPoint p = event.GetPosition();
    const CMeasureCell* cell = cell_at(p, true);
    if (!cell) return;
    // A press on a partly shown line only moves the cursor and scrolls. The drag mode stays unset,
    // so moving the mouse on from here drags nothing.
    if (cell->m_partial_line) {
        move_cursor_to_point(p);
        after_move();
        return;
    }
    // Stays 1 until the pointer leaves the null zone around m_down_point. on_left_up takes a value
    // still at 1 as a click instead of a drag.
    m_mouse_down = 1;
    m_down_point = p;
    const MEASURE_CELL_ITEM* hit = CMeasurePainter::hit_test(*cell, p.x, p.y);
    MEASURES_PRESS press;
    press.item_kind = hit ? int(hit->kind) : int(K::STAFF);
    press.shift = event.ShiftDown();
    press.preview_active = g_settings_values.measures_view_preview_chords_active != 0;
    m_down_clock = CMeasurePainter::x_to_clock(*cell, p.x);
    const std::uint32_t snapped = m_nav.snap_clock(m_down_clock, false);
    if (!press.shift) m_drag_from = m_drag_to = snapped;
    press.on_chord = chord_exactly_at(*m_song, m_nav.snap_clock(m_down_clock, true)) != nullptr;
    // The search starts at the cell, so only its end needs testing: a cell at 1920 of length 480
    // takes a change at 2399 but not one at 2400.
    const EVENT32* band = m_song->m_band_style_list.find_next_of_kind(cell->m_start, EV_BAND_STYLE);
    press.band_style_in_cell = band && band->clocks < cell->m_start + cell->m_length;
    // The change is kept by value, so the drag does not depend on the list entry staying in place.
    // Otherwise the record is left empty, and on_left_up checks its status before dropping it.
    m_drag_band_style = press.band_style_in_cell && !press.shift ? *band : EVENT32{};
    press.has_selection = m_song->has_selection();
    press.in_selection = press.has_selection && m_song->is_in_selection(m_drag_from);
    if (press.has_selection) {
        // Shift on an existing selection stretches it to the pressed position. The result is held
        // in the drag range and reaches the song on release.
        if (press.shift) {
            m_drag_from = m_song->get_select_from();
            m_drag_to = m_song->get_select_to();
            extend_drag_to(m_drag_from, m_drag_to, snapped);
            m_extend_selection = true;
            move_cursor_to_point(p);
        } else if (press.in_selection) {
            // A press inside the selection takes the whole of it as the drag range, so it can be
            // moved together. The selection is cleared later if the press turns out to be a plain
            // click.
            m_drag_from = m_song->get_select_from();
            m_drag_to = m_song->get_select_to();
        } else {
            m_song->clear_selection(true, m_sender, false, false);
            move_cursor_to_point(p);
        }
    } else if (press.shift) {
        // Without a selection, Shift takes the range from the cursor to the press; the cursor
        // stays put as the anchor.
        m_drag_from = m_nav.cursor();
        m_drag_to = snapped;
        m_extend_selection = true;
    } else if (cell->m_fully_visible) {
        move_cursor_to_point(p);
    }
    m_drag_mode = press_drag_mode(press);
    // If there is no chord to sound, the press falls back to selecting, so the button still does
    // something useful.
    if (m_drag_mode == DRAG_PREVIEW && !preview_chord(event.ControlDown())) m_drag_mode = DRAG_SELECT;
    after_move();
}

// Nothing happens until a press has set a drag mode and the mouse is captured. A preview ignores
// movement altogether.
void CMeasuresCanvas::on_motion(wxMouseEvent& event) {
    event.Skip();
    if (!m_song || m_drag_mode == DRAG_NONE || m_drag_mode == DRAG_PREVIEW || !HasCapture()) return;
    const wxPoint p = event.GetPosition();
    // Small movements around the press are ignored, so a slightly shaky click remains a click.
    if (m_mouse_down && in_null_zone(m_down_point.x, m_down_point.y, g_settings_values.measures_view_mouse_null_zone,
                                     p.x, p.y))
        return;
    // Once cleared, the flag keeps the null zone test from running again, so a drag that returns
    // to its starting point is still a drag.
    m_mouse_down = 0;
    update_drag_cursor(event.ControlDown());
    start_edge_scroll(p);
    // Only selecting needs the range followed during the movement. The other modes keep their
    // source range and read the target on release.
    if (m_drag_mode != DRAG_SELECT) return;
    if (const CMeasureCell* c = cell_at(p, false)) {
        const std::uint32_t to = m_nav.snap_clock(CMeasurePainter::x_to_clock(*c, p.x), false);
        // Many movements snap to the same clock; redrawing only on a change avoids needless
        // painting.
        if (to != m_drag_to) {
            m_drag_to = to;
            redraw();
        }
    }
}

// Decides first what the gesture was, then resets the drag state, and only then acts, working from
// local copies. The capture is thus already released when a drop asks the user something.
void CMeasuresCanvas::on_left_up(wxMouseEvent& event) {
    m_scroll_timer.Stop();
    m_scroll_repeat_timer.Stop();
    if (!m_song) {
        end_drag();
        return;
    }
    const wxPoint p = event.GetPosition();
    const int mode = m_drag_mode;
    // The range may have been dragged backwards, so its ends are put in order: from 3840 to 1920
    // becomes 1920 to 3840.
    const std::uint32_t from = std::min(m_drag_from, m_drag_to), to = std::max(m_drag_from, m_drag_to);
    bool plain_click = false;
    int drop_mode = DRAG_NONE;
    const EVENT32 band_style = m_drag_band_style;
    if (mode == DRAG_PREVIEW) {
        stop_chord_preview();
    } else if (m_mouse_down) {
        // A Shift+click has its range ready from the press, so it selects without any movement.
        if (m_extend_selection) m_song->set_selection(from, to, true, m_sender);
        else plain_click = true;
    } else if (mode == DRAG_SELECT) {
        m_song->set_selection(from, to, true, m_sender);
    } else if (mode >= DRAG_MEASURES && mode <= DRAG_BAND_STYLE) {
        // Only over this sheet.
        if (wxFindWindowAtPoint(ClientToScreen(p)) == this) drop_mode = mode;
    }
    // This clears m_drag_band_style, m_drag_from and m_drag_to, which is why they were copied
    // above.
    end_drag();
    if (plain_click) {
        // The press leaves a selection standing when it lands inside it, so a plain click has to
        // clear it here.
        m_song->clear_selection(true, m_sender, false, false);
        if (const CMeasureCell* c = cell_at(p, true))
            m_nav.set_cursor(m_nav.snap_clock(CMeasurePainter::x_to_clock(*c, p.x), true), true);
        after_move();
    }
    if (drop_mode == DRAG_BAND_STYLE) {
        // An empty record means the press carried no band style change, so there is nothing to
        // drop.
        if (band_style.status == EV_BAND_STYLE) drop_band_style(band_style, p, event.ControlDown());
    } else if (drop_mode != DRAG_NONE) {
        drop(drop_mode, from, to, p, event.ControlDown());
    }
    redraw();
}

// Puts each drag field back to its idle value, which on_left_down and on_motion count on at the
// next press. It does not silence a chord preview; callers do that first.
void CMeasuresCanvas::end_drag() {
    end_mouse_capture(this);
    m_scroll_timer.Stop();
    m_scroll_repeat_timer.Stop();
    m_drag_from = m_drag_to = m_down_clock = 0;
    m_down_point = wxPoint();
    m_mouse_down = 0;
    m_drag_mode = DRAG_NONE;
    m_extend_selection = false;
    m_drag_band_style = EVENT32{};
    SetCursor(wxNullCursor);
}

// The button's release may never arrive after the capture is lost, so the preview is stopped here
// or its notes would go on sounding. The drag is given up without selecting or dropping.
void CMeasuresCanvas::on_capture_lost(wxMouseCaptureLostEvent&) {
    if (m_drag_mode == DRAG_PREVIEW) stop_chord_preview();
    end_drag();
    redraw();
}

// Ctrl chooses the copying cursor of each pair, in step with the copy argument the drop receives.
// Over no cell the cursor 5758 is shown instead, because a drop there has no target.
void CMeasuresCanvas::update_drag_cursor(bool ctrl) {
    unsigned id = 0;
    const bool over = cell_at(ScreenToClient(wxGetMousePosition()), true) != nullptr;
    switch (m_drag_mode) {
    case DRAG_MEASURES: id = ctrl ? 5248 : 5249; break;
    case DRAG_CHORDS: id = ctrl ? 5244 : 5245; break;
    case DRAG_BAND_STYLE: id = ctrl ? 5250 : 5251; break;
    default: SetCursor(wxNullCursor); return;
    }
    SetCursor(load_cursor_resource(over ? id : 5758));
}

// Starts only the first delay, and not while either timer runs; otherwise each movement at the
// edge would restart the wait.
void CMeasuresCanvas::start_edge_scroll(const wxPoint& p) {
    if (m_scroll_timer.IsRunning() || m_scroll_repeat_timer.IsRunning()) return;
    const auto& v = g_settings_values;
    const int height = GetClientSize().y;
    if (p.y <= v.measures_view_drag_scroll_top_margin || p.y >= height - v.measures_view_drag_scroll_bottom_margin)
        m_scroll_timer.StartOnce(std::max(1, v.measures_view_drag_scroll_initial_delay_time));
}

// Reads the pointer's present position, because a mouse held still at the edge sends no motion
// events. With a height of 400 and a bottom margin of 20, scrolling down applies from y 380 on.
void CMeasuresCanvas::on_scroll_timer(wxTimerEvent& event) {
    const auto& v = g_settings_values;
    const wxPoint p = ScreenToClient(wxGetMousePosition());
    const int height = GetClientSize().y;
    const bool top = p.y <= v.measures_view_drag_scroll_top_margin;
    const bool bottom = p.y >= height - v.measures_view_drag_scroll_bottom_margin;
    // The timer with id 100 marks the end of the first delay. It starts the repeating timer only
    // if the pointer is still at an edge, and scrolls nothing itself.
    if (event.GetId() == 100) {
        if (top || bottom) m_scroll_repeat_timer.Start(std::max(1, v.measures_view_drag_scroll_delay_time));
        return;
    }
    // Once the pointer leaves the edges the repeat ends; coming back waits for the first delay
    // again.
    if (!top && !bottom) {
        m_scroll_repeat_timer.Stop();
        return;
    }
    update_client_rect();
    top ? m_nav.scroll_line_up() : m_nav.scroll_line_down();
    after_move();
}

// Chords go through the drop helpers. Measures are copied or cut into a buffer and pasted at the
// target, and that branch finishes by itself.
void CMeasuresCanvas::drop(int mode, std::uint32_t from, std::uint32_t to, const wxPoint& p, bool copy) {
    const CMeasureCell* cell = cell_at(p, true);
    if (!cell) return;
    const bool partial = cell->m_partial_line != 0;
    const std::uint32_t at = m_nav.snap_clock(CMeasurePainter::x_to_clock(*cell, p.x), false);
    CUndoManager* undo = undo_manager ? undo_manager() : nullptr;
    bool dropped = false;
    if (mode == DRAG_CHORDS) {
        // An empty range means a single chord was dragged; its source is the cursor, which the
        // press placed on it.
        dropped = from < to ? drop_chords(*m_song, undo, from, to, at, copy)
                            : drop_chord(*m_song, undo, m_nav.cursor(), at, copy);
    } else if (mode == DRAG_MEASURES && from < to) {
        // The target gets the cursor and a selection of the same length before the paste: a range
        // from 0 to 1920 dropped at 3840 selects 3840 to 5760. The source is not lost, as it is
        // passed on in s.
        m_nav.set_cursor(at, true);
        m_song->set_selection(at, at + (to - from), true, m_sender);
        CCopyBuffer buffer;
        SONG_COPY_SETTINGS s;
        std::memset(&s, 0, sizeof s);
        s.from = std::int32_t(from);
        // The end is inclusive here, while the drag range stops before its end, so 0 to 1920 is
        // copied as 0 to 1919.
        s.thru = std::int32_t(to - 1);
        s.track_scope = SCOPE_ALL;
        s.copy_all_track_properties = 1;
        s.include_band_styles = s.include_chords = s.include_comments = s.include_key_sigs = s.include_part_names = 1;
        s.include_progression_styles = s.include_tempo = s.include_time_sigs = s.include_track_events = 1;
        s.include_drum_fills = s.adjust_punch = s.adjust_loop = 1;
        s.is_set = 1;
        wxBusyCursor wait;
        // Set up before the cut and finished after the paste, so styles that the move puts back
        // are not judged while they are missing in between.
        CBandStyleOrphanCleanup cleanup(*m_song);
        if (copy) copy_song_data(*m_song, &s, SONG_DATA_COPY, &buffer, 1);
        else copy_song_data(*m_song, &s, SONG_DATA_CUT, &buffer, 1);
        SONG_PASTE_SETTINGS& ps = g_drop_paste_settings;
        // The defaults are filled in only for the first drop; later drops start from the choices
        // kept since then. The repetitions are set back to 1 each time.
        if (!ps.is_set) {
            std::memset(&ps, 0, sizeof ps);
            ps.destination = PASTE_MIRROR;
            ps.paste_mode = PASTE_SLIDE;
            ps.paste_track_properties = ps.paste_track_events = ps.paste_band_styles = ps.paste_chords = 1;
            ps.paste_comments = ps.paste_key_sigs = ps.paste_part_names = ps.paste_tempo = ps.paste_time_sigs = 1;
            ps.paste_progression_styles = ps.paste_drum_fills = 1;
            ps.is_set = 1;
        }
        ps.repetitions = 1;
        const int result = paste_song_data(*m_song, &ps, &buffer, 0,
                                           copy ? "Paste Copied Measures" : "Paste Moved Measures");
        if (result == 2 || result == 0) {
            // Cancelled: a move is taken back, and the source range is selected again.
            if (!copy && on_command) on_command(cmd::EDIT_UNDO);
            m_song->set_selection(from, to, true, m_sender);
        }
        if (cleanup.finish()) tell_song_views(*m_song, m_sender, HINT_BAND_STYLES_CHANGED);
        if (on_modified) on_modified();
        // Moved measures can change where lines begin, so the remembered starts are dropped before
        // the sheet is updated.
        m_nav.forget_line_starts();
        after_move();
        return;
    }
    // The source and the cursor stay as they were when no chord was dropped, and no view is told
    // of a change.
    if (!dropped) return;
    m_nav.set_cursor(at, true);
    if (m_song->has_selection()) m_song->clear_selection(true, m_sender, false, false);
    tell_song_views(*m_song, m_sender, HINT_CHORDS_CHANGED);
    if (on_modified) on_modified();
    if (partial) m_nav.scroll_line_down();
    after_move();
}

void CMeasuresCanvas::drop_band_style(const EVENT32& change, const wxPoint& p, bool copy) {
    const CMeasureCell* cell = cell_at(p, true);
    if (!cell || !m_song) return;
    // The dragged change must still name a style the song holds; if not, the drop is refused with
    // a bell.
    if (!m_song->find_band_style(event_id(change))) {
        wxBell();
        return;
    }
    bool independent = false;
    // The kind of copy is asked only when the target is another measure than the one the change
    // lies in. Dropping it back on its own measure goes on without a question.
    if (copy && m_song->m_time_sig_list.measure_start_at(change.clocks) != cell->m_start) {
        if (!choose_band_style_copy) return;
        const int choice = choose_band_style_copy(g_band_style_copy_choice);
        // A negative answer cancels, and the remembered choice is left untouched for the next
        // question.
        if (choice < 0) return;
        g_band_style_copy_choice = choice;
        independent = choice == 1;
    }
    // The needed values are taken from the cell before the song changes, so the later steps do not
    // depend on it.
    const bool partial = cell->m_partial_line != 0;
    const std::uint32_t start = cell->m_start;
    CBandStyleOrphanCleanup cleanup(*m_song);
    // The function for the name returns false when no text prompt is installed or the prompt is
    // refused, so the helper can tell that it has no name.
    const BandStyleDrop result = drop_band_style_change(
        *m_song, undo_manager ? undo_manager() : nullptr, change, start, copy, independent, [](std::string& name) {
            return g_doc_command_hooks.enter_text &&
                   g_doc_command_hooks.enter_text("Copy Band Style", "Enter a name for the new band style", 256, 0, name);
        });
    if (result != BandStyleDrop::dropped) return;
    m_nav.set_cursor(start, true);
    const bool deleted = cleanup.finish();
    tell_song_views(*m_song, m_sender, HINT_BAND_STYLE_EVENTS_CHANGED);
    // The list of styles itself changed only if an independent copy was added or an orphan
    // removed, so its views are told only then.
    if (independent || deleted) tell_song_views(*m_song, nullptr, HINT_BAND_STYLES_CHANGED);
    if (on_modified) on_modified();
    if (partial) m_nav.scroll_line_down();
    after_move();
}

// Opens the edit at the cursor without a first character, so an existing chord appears for
// changing. step_chord_entry also queues this call to reopen the edit after its cursor step.
void CMeasuresCanvas::enter_key() {
    if (!m_song || mouse_busy()) return;
    if (m_song->has_selection()) m_song->clear_selection(true, m_sender, false, false);
    update_client_rect();
    m_nav.ensure_cursor_visible();
    after_move();
    open_chord_edit(0);
}

// A track_menu callback, when set, replaces the normal popup. The states object lives through the
// whole display of the menu. Closing the menu without a choice sends no command.
void CMeasuresCanvas::show_menu(wxMenu& menu, const wxPoint& at) {
    CPopupMenuStates states(this, &menu);
    const int chosen = track_menu ? track_menu(menu, at) : GetPopupMenuSelectionFromUser(menu, at);
    if (chosen == wxID_NONE || chosen < 0 || !on_command) return;
    on_command(command_id(chosen));
}

void CMeasuresCanvas::drum_fill_menu() {
    wxPoint at = ScreenToClient(wxGetMousePosition());
    // If the pointer is outside the sheet, the menu opens at the top right corner of the client
    // area.
    if (!wxRect(GetClientSize()).Contains(at)) at = wxPoint(GetClientSize().x, 0);
    // A popup menu is not deleted by wxWidgets after use, so the pointer frees it here.
    std::unique_ptr<wxMenu> menu(shell_services().make_drum_fill_menu());
    show_menu(*menu, at);
}

void CMeasuresCanvas::context_menu(bool from_keyboard, wxPoint point) {
    if (!m_song || mouse_busy()) return;
    if (from_keyboard) {
        point = wxPoint(m_cursor_rect.left, m_cursor_rect.bottom);
    } else {
        update_client_rect();
        // The cursor moves to the clicked cell before the menu opens, so the chosen command
        // applies there. From the keyboard the cursor stays and the menu opens below it.
        if (cell_at(point, false)) move_cursor_to_point(point);
        after_move();
    }
    wxMenu menu;
    menu.Append(menu_id(cmd::COMPOSE), "&Compose\tF7");
    menu.Append(menu_id(cmd::LOAD_BAND_STYLE), "Load Band Style...");
    menu.Append(menu_id(cmd::LOAD_DRUM_STYLE), "Load Drum Style...");
    // The parent menu owns an appended submenu and deletes it, so this one is not held in a
    // unique_ptr.
    menu.AppendSubMenu(shell_services().make_styles_menu(), "Styles");
    menu.AppendSeparator();
    menu.Append(menu_id(mcmd::SET_PUNCH_AND_LOOP_TO_SELECTION), "Set Punch and Loop to Selection\tAlt+F12");
    menu.Append(menu_id(mcmd::SET_PUNCH_TO_SELECTION), "Set Punch to Selection\tCtrl+F9");
    menu.AppendSeparator();
    // Each item is removed from this menu before it is appended, since one item must not be owned
    // by two menus. Taking the first one each time keeps the order, and the emptied menu is then
    // freed.
    std::unique_ptr<wxMenu> own(make_measures_menu());
    while (own->GetMenuItemCount() > 0) menu.Append(own->Remove(own->FindItemByPosition(0)));
    show_menu(menu, point);
}

void CMeasuresCanvas::on_right_down(wxMouseEvent& event) {
    if (mouse_busy()) return;
    // A test_menu callback that returns true has dealt with the click, and the normal menu stays
    // closed.
    if (test_menu && test_menu(event.ControlDown())) return;
    context_menu(false, event.GetPosition());
}

void CMeasuresCanvas::on_left_dclick(wxMouseEvent& event) {
    if (!m_song) return;
    update_client_rect();
    const wxPoint p = event.GetPosition();
    const CMeasureCell* cell = cell_at(p, false);
    if (!cell) return;
    const MEASURE_CELL_ITEM* hit = CMeasurePainter::hit_test(*cell, p.x, p.y);
    const int kind = hit ? hit->kind : 0;
    // The item under the pointer chooses the editor or menu; a kind without its own case opens the
    // drum fill menu.
    switch (kind) {
    case K::TIME_SIG:
        if (on_command) on_command(cmd::CHANGE_TIME_SIGNATURE);
        break;
    case K::TEMPO:
        if (on_command) on_command(cmd::INSERT_TEMPO_CHANGES);
        break;
    case K::MEASURE_NUMBER: {
        std::unique_ptr<wxMenu> menu(CMeasuresToolBar::make_menu(CMeasuresToolBar::PUNCH_MENU_ID));
        show_menu(*menu, p);
        break;
    }
    case K::STYLE_NAME: {
        std::unique_ptr<wxMenu> menu(shell_services().make_styles_menu());
        show_menu(*menu, p);
        break;
    }
    case K::PROGRESSION_STYLE: {
        std::unique_ptr<wxMenu> menu(shell_services().make_progression_menu());
        show_menu(*menu, p);
        break;
    }
    case K::PART_NAME:
        if (on_command) on_command(mcmd::EDIT_PART_NAME);
        break;
    case K::COMMENTS:
        if (on_command) on_command(mcmd::EDIT_COMMENTS);
        break;
    case K::CHORDS:
        if (g_settings_values.measures_view_preview_chords_active) {
            // The button is still down during a double click, so the capture makes sure its
            // release reaches on_left_up, which stops the notes.
            start_mouse_capture(this);
            m_drag_mode = preview_chord(event.ControlDown()) ? DRAG_PREVIEW : DRAG_NONE;
            // With nothing sounding there is no preview to end, so the capture just taken is given
            // back at once.
            if (m_drag_mode == DRAG_NONE) end_drag();
        } else {
            enter_key();
        }
        break;
    default: drum_fill_menu(); break;
    }
}
