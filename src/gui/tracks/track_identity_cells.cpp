/*
 * Paints the cells that identify a track and turns mouse and key input on them into changes of the
 * song. The number cell runs a small state machine from press through move to release: a short
 * press ends in select_click, a longer pull in a move or copy of tracks. The type, player, mode,
 * edit style and event count cells supply a SHOWN_TEXT that CTrackShownCell::draw paints. The
 * player, mode and edit style cells look up the musician afresh at each use, since the answer
 * depends on the song position. Moves, copies and compose mode changes record their undo step
 * before they touch the song.
 */
#include "gui/tracks/track_identity_cells.h"

#include "gui/base/CResourceManager.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CPopupMenu.h"
#include "gui/controls/ui_resources.h"
#include "gui/controls/window_messages.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CTrackTypeDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include "gui/tracks/tracks_command_support.h"

#include <wx/dc.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Repeats the number cell's scroll step while the pointer stays beyond the view.
class ScrollTimer : public wxTimer {
public:
    explicit ScrollTimer(CTrackNumberCell& cell) : m_cell(cell) {}
    void Notify() override { m_cell.scroll_step(); }

private:
    // The cell owns the timer through m_scroll_timer, so this reference stays good for as long as
    // the timer can fire.
    CTrackNumberCell& m_cell;
};

// Without a view nothing is recorded, and the caller's change still goes ahead.
void record_undo(CTracksGrid& grid, int type, const char* name) {
    if (CTracksView* view = grid.view()) record_undo(*view, type, name);
}

// Passes the grid's own view along with the hint, while the Track Type cell sends the same hint
// without one.
void send_song_changed(CTracksGrid& grid) {
    if (CVorbelDoc* doc = grid.doc()) doc->send_hint(HINT_SONG_CHANGED, grid.view());
}

}  // namespace

// The result holds for the current clocks alone, so look it up again after the position may have
// moved rather than keep the pointer. Null is a normal answer that callers must handle.
MUSICIAN_STYLE* track_musician_at_position(CSong& song, CSongTrack& track) {
    return track.find_musician_in_band_style(song, song.get_current_clocks());
}

// ---- Track ---------------------------------------------------------------------------

CTrackNumberCell::CTrackNumberCell() = default;
// Defined here, where wxTimer is a complete type; the header only declares it, and unique_ptr
// needs the full class to delete it.
CTrackNumberCell::~CTrackNumberCell() = default;

void CTrackNumberCell::draw(wxDC& dc, const wxRect& content_rect) {
    const std::string number = std::to_string(m_row + 1);
    if (blank_track()) {
        CTracksGrid& g = grid();
        g.select_cell_font(dc);
        // A copy is changed, so the italic style does not leak into the font that other cells use.
        wxFont italic = dc.GetFont();
        italic.SetStyle(wxFONTSTYLE_ITALIC);
        italic.SetWeight(wxFONTWEIGHT_NORMAL);
        dc.SetFont(italic);
        wxDCClipper clip(dc, content_rect);
        dc.DrawText(wxString(number), content_rect.x,
                    content_rect.y + (content_rect.height - dc.GetCharHeight()) / 2);
        g.restore_cell_font(dc);
        return;
    }
    const SETTINGS_VALUES& v = g_settings_values;
    const bool selected = m_track->m_selected != 0;
    // A selected track swaps the view's text and background colours, so both must be chosen from
    // the same flag.
    const COLORREF back = selected ? v.tracks_view_text_color : v.tracks_view_background_color;
    const COLORREF text = selected ? v.tracks_view_background_color : v.tracks_view_text_color;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour_of(back)));
    // draw_background does nothing for this cell, so the bar painted here is what covers the
    // previous colour when the selection changes.
    dc.DrawRectangle(bar_rect(content_rect, 0));
    draw_text(dc, content_rect, number, false, text);
}

// Ends a press in any state. The press row is cleared too, so a caller that still needs it must
// copy it first.
void CTrackNumberCell::reset_drag() {
    stop_scrolling();
    m_drag_flags = 0;
    m_press_row = 0;
    m_press_y = 0;
}

void CTrackNumberCell::on_lbutton_down(unsigned, int, int y) {
    m_press_row = std::uint8_t(m_row);
    // The press position is clamped to fit 16 bits, while m_last_y keeps the raw value because
    // scroll_step needs to see negative positions.
    m_press_y = std::uint16_t(std::clamp(y, 0, 0xffff));
    m_last_y = y;
    m_drag_flags = DRAG_PRESSED;
}

// Tells a click from a drag and starts or stops the auto-scroll. With a press at y 40, a move to
// 45 is still a click and 46 starts the drag. The dragging flag then stays set until the press
// ends, so going back to 40 does not make it a click again.
int CTrackNumberCell::on_mouse_move(unsigned flags, int, int y) {
    if (!(m_drag_flags & DRAG_PRESSED)) return 0;
    m_last_y = y;
    if (!(m_drag_flags & DRAG_DRAGGING) && std::abs(y - int(m_press_y)) > 5) m_drag_flags |= DRAG_DRAGGING;
    if (!(m_drag_flags & DRAG_DRAGGING)) return 0;
    set_drag_cursor((flags & MK_CONTROL) != 0);
    const int height = grid().GetClientSize().y;
    if (y < 0 || y >= height) {
        // Further moves outside the view must not restart a running timer, or steady pointer
        // motion would keep postponing its next step.
        if (!scrolling()) {
            if (!m_scroll_timer) m_scroll_timer = std::make_unique<ScrollTimer>(*this);
            // The first step is taken at once; the timer supplies the following ones.
            scroll_step();
            m_scroll_timer->Start(SCROLL_STEP_MS);
        }
    } else {
        stop_scrolling();
    }
    return 1;
}

bool CTrackNumberCell::scrolling() const { return m_scroll_timer && m_scroll_timer->IsRunning(); }

void CTrackNumberCell::stop_scrolling() {
    if (m_scroll_timer) m_scroll_timer->Stop();
}

// The pointer is where the last move put it: the grid holds the mouse while a press lasts.
void CTrackNumberCell::scroll_step() {
    CTracksGrid& g = grid();
    const int height = g.GetClientSize().y;
    // The timer can fire after the pointer has come back into the view, so the position is tested
    // again at each step.
    if (m_last_y >= 0 && m_last_y < height) {
        stop_scrolling();
        return;
    }
    g.vscroll(m_last_y < 0 ? GridScroll::line_back : GridScroll::line_forward);
}

void CTrackNumberCell::set_drag_cursor(bool copy) {
    grid().SetCursor(g_resource_manager.get_cursor(copy ? 5204 : 5725));
}

// Finishes the press in one of three ways: dropped while scrolling, taken as a selection click, or
// carried out as a move or copy. Ctrl is read at the release, so the key's state during the drag
// affects only the cursor.
void CTrackNumberCell::on_lbutton_up(unsigned flags, int x, int y) {
    CTracksGrid& g = grid();
    g.SetCursor(wxNullCursor);
    if (scrolling()) {   // released while the view scrolled: no drop
        reset_drag();
        return;
    }
    if (!(m_drag_flags & DRAG_DRAGGING)) {
        select_click((flags & MK_CONTROL) != 0, (flags & MK_SHIFT) != 0);
        return;
    }
    const wxSize size = g.GetClientSize();
    // Taken before reset_drag, which sets the press row to 0 and would make every drop start from
    // the first track.
    const int from = m_press_row;
    reset_drag();
    // A release outside the grid's client area cancels the drop, before any undo step is recorded.
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) return;
    const int to = g.track_row_at(y);
    // Recorded before the grid decides whether it can drop there.
    if (flags & MK_CONTROL) {
        record_undo(g, UNDO_TRACKS, "Copy Track");
        g.copy_tracks(from, to);
    } else {
        record_undo(g, UNDO_TRACKS, "Move Track");
        g.move_tracks(from, to);
    }
}

void CTrackNumberCell::on_rbutton_down(unsigned, int, int) {
    // Ignored during a left press, so the selection cannot change in the middle of a drag.
    if ((m_drag_flags & DRAG_PRESSED) || !m_track) return;
    CTrackList& tracks = song().m_tracks;
    if (m_track->m_selected) tracks.deselect_all();
    else tracks.select_all(true);
    grid().refresh();
}

int CTrackNumberCell::on_enter_key() {
    // During a mouse press Enter is swallowed without effect, as select_click would reset the
    // drag.
    if (!(m_drag_flags & DRAG_PRESSED)) {
        grid().layout_cell(*this, m_row, m_column);
        const CLICK_MODIFIERS keys = CTracksGrid::key_modifiers();
        select_click(keys.ctrl, keys.shift);
    }
    return 1;
}

// Rows count from 0. With the anchor at 2 and a click on 5, Shift selects 2 to 5, clears the rest
// and leaves the anchor, so a later Shift click on 8 gives 2 to 8. Ctrl+Shift copies row 2's state
// to rows 2 to 5 and leaves the others alone. Ctrl toggles row 5 only. These last two and a plain
// click move the anchor to the clicked row. Blank tracks are never selected here.
void CTrackNumberCell::select_click(bool ctrl, bool shift) {
    CTrackList& tracks = song().m_tracks;
    const int count = tracks.get_size();
    const int row = m_row;
    // The stored anchor may be unset or beyond the list, in which case row 0 stands in for it.
    const int anchor = tracks.m_select_anchor >= 0 && tracks.m_select_anchor < count ? tracks.m_select_anchor : 0;
    const int low = std::min(anchor, row), high = std::max(anchor, row);
    if (ctrl && shift) {
        const std::uint8_t state = tracks.get_at(anchor)->m_selected ? 1 : 0;
        for (int i = low; i <= high; ++i)
            if (!tracks.get_at(i)->is_blank()) tracks.get_at(i)->m_selected = state;
        tracks.m_select_anchor = row;
    } else if (ctrl) {
        if (!m_track->is_blank()) m_track->m_selected = m_track->m_selected ? 0 : 1;
        tracks.m_select_anchor = row;
    } else if (shift) {
        for (int i = 0; i < count; ++i) {
            CSongTrack* t = tracks.get_at(i);
            if (!t->is_blank()) t->m_selected = i >= low && i <= high ? 1 : 0;
        }
    } else {
        // The new state is read before deselect_all clears it. A plain click on a selected track
        // therefore leaves nothing selected, even if others were selected with it.
        const std::uint8_t state = m_track->m_selected ? 0 : 1;
        tracks.deselect_all();
        if (!m_track->is_blank()) m_track->m_selected = state;
        tracks.m_select_anchor = row;
    }
    reset_drag();
    changed();   // the selection is kept in the song file
}

// ---- Name ----------------------------------------------------------------------------

void CTrackNameCell::draw(wxDC& dc, const wxRect& content_rect) {
    if (!blank_track() && !m_track->m_name.empty()) draw_text(dc, content_rect, m_track->m_name, false);
}

void CTrackNameCell::on_rbutton_down(unsigned flags, int, int) {
    if (flags & MK_CONTROL) begin_edit(0);
}

std::string CTrackNameCell::edit_text() const { return m_track ? m_track->m_name : std::string(); }

// Writes the name before apply_change, which gives a track without a kind the MIDI kind and leaves
// an existing kind as it is.
void CTrackNameCell::take_typed(const std::string& text) {
    m_track->m_name = text;
    if (CVorbelDoc* doc = grid().doc()) doc->set_modified(true);
    apply_change();
}

void CTrackNameCell::apply_change() {
    m_track->set_kind_if_unset(TRACK_KIND_MIDI);
    changed();
}

void CTrackShownCell::draw(wxDC& dc, const wxRect& content_rect) {
    const SHOWN_TEXT t = shown();
    if (t.text.empty()) return;
    // Without a colour of its own the text goes to the draw_text overload that takes none, so an
    // unset optional is never read.
    if (t.colour) draw_text(dc, content_rect, t.text, t.centred, *t.colour);
    else draw_text(dc, content_rect, t.text, t.centred);
}

// ---- Type ----------------------------------------------------------------------------

SHOWN_TEXT CTrackTypeCell::shown() const {
    if (blank_track()) return {};
    switch (m_track->m_kind) {
        case TRACK_KIND_MIDI: return {"MIDI"};
        case TRACK_KIND_AUDIO: return {"Audio"};
        case TRACK_KIND_STYLE: return {"Style: " + m_track->m_style_patch_name};
        default: return {"Unknown"};
    }
}

int CTrackTypeCell::on_enter_key() {
    CTracksGrid& g = grid();
    if (!m_track || !g.song()) return 1;
    // The hint goes out only after OK; a cancelled dialog announces nothing.
    if (run_track_type_dialog(&g, *g.song(), *m_track) == IDOK)
        if (CVorbelDoc* doc = g.doc()) doc->send_hint(HINT_SONG_CHANGED);
    return 1;
}

// ---- Player --------------------------------------------------------------------------

SHOWN_TEXT CTrackPlayerCell::shown() const {
    if (blank_track() || !m_track->is_style_track()) return {};
    const COLORREF inactive = g_settings_values.tracks_view_inactive_text_color;
    const MUSICIAN_STYLE* musician = track_musician_at_position(song(), *m_track);
    // The drum fill track is recognised by its place in the song, not by its stored composer type,
    // and shows the type of the musician found for it.
    if (song().m_tracks.find_drum_fill_track(false) == m_track) {
        if (!musician) return {"None in Band", false, inactive};
        // Types above 6 share the last of the seven names, "None", which keeps the index inside
        // the table.
        return {COMPOSER_TYPE_NAMES[std::min<int>(musician->composer_type, 6)]};
    }
    // For other tracks 5 and above all fall into the "---" case, so a stored 9 is shown like a 5
    // and only 0 to 4 reach the name table.
    const int type = std::min<int>(m_track->m_composer_type, 5);
    if (type == 5) return musician ? SHOWN_TEXT{"---", true} : SHOWN_TEXT{"---", true, inactive};
    if (!musician) return {"None in Band", false, inactive};
    return {COMPOSER_TYPE_NAMES[type]};
}

// ---- Mode ----------------------------------------------------------------------------

MUSICIAN_STYLE* CTrackActionCell::musician() const { return track_musician_at_position(song(), *m_track); }

SHOWN_TEXT CTrackActionCell::shown() const {
    if (blank_track() || !m_track->is_style_track()) return {};
    static constexpr const char* MODES[] = {"Erase", "Keep", "Compose"};
    CSong& s = song();
    // The mode is an index into MODES: 0 Erase, 1 Keep, 2 Compose. Any other result is shown as
    // "---".
    const int mode = m_track->get_mode_in_band_style_at(s, s.get_current_clocks());
    if (mode >= 0 && mode <= 2) return {MODES[mode]};
    return {"---", true, g_settings_values.tracks_view_inactive_text_color};
}

void CTrackActionCell::on_lbutton_dblclk(unsigned, int, int) {
    if (blank_track() || !m_track->is_style_track()) return;
    CTracksGrid& g = grid();
    CPopupMenu menu;
    build_mode_menu(menu);
    wxRect rect;
    g.get_cell_rect(rect, m_row, m_column);
    const wxPoint at = g.ClientToScreen(rect.GetBottomLeft());
    const int chosen = menu.track(at.x, at.y, false, POPUP_LEFT_EDGE, &g);
    // Menu ids start at MENU_ERASE, so a lower result is no choice and changes nothing.
    if (chosen >= MENU_ERASE) choose_mode(chosen);
}

void CTrackActionCell::build_mode_menu(CPopupMenu& menu) const {
    const MUSICIAN_STYLE* player = musician();
    menu.create();
    menu.append("Keep", MENU_KEEP);
    menu.append("Compose", MENU_COMPOSE);
    menu.append("Erase", MENU_ERASE);
    menu.enable(MENU_COMPOSE, player != nullptr);
    // Ids are 100 plus the mode, so a musician in mode 2 checks Compose (102). Without a musician
    // the track's own default mode is checked instead.
    menu.check(MENU_ERASE + (player ? player->track_mode : m_track->m_compose_mode), true);
}

// The base class sends a double click to on_enter_key, while here Enter goes to the double click.
// Both overrides must stay together, or the two would call each other without end.
int CTrackActionCell::on_enter_key() {
    on_lbutton_dblclk(0, 0, 0);
    return 1;
}

void CTrackActionCell::choose_mode(int id) {
    CTracksGrid& g = grid();
    // The mode belongs to the musician in the band style if there is one, else to the track. The
    // undo type has to match the place that is written.
    if (MUSICIAN_STYLE* player = musician()) {
        record_undo(g, UNDO_ALL_BAND_STYLES, "Set Current Track Compose Mode");
        player->track_mode = std::uint8_t(id - MENU_ERASE);
    } else {
        record_undo(g, UNDO_TRACKS, "Set Default Track Compose Mode");
        // The menu disables Compose without a musician, so only Keep (1) and Erase (0) are
        // expected here.
        m_track->m_compose_mode = id == MENU_KEEP ? 1 : 0;
    }
    g.refresh();
    send_song_changed(g);
}

// ---- Edit Style ----------------------------------------------------------------------

SHOWN_TEXT CTrackEditStyleCell::shown() const {
    if (blank_track() || !m_track->is_style_track()) return {};
    const SETTINGS_VALUES& v = g_settings_values;
    if (track_musician_at_position(song(), *m_track))
        return {"Edit Style", false, v.tracks_view_text_color};
    return {"---", true, v.tracks_view_inactive_text_color};
}

// The document's command opens the style editor on the current track's musician.
int CTrackEditStyleCell::on_enter_key() {
    if (CTracksView* view = grid().view()) {
        wxCommandEvent command(wxEVT_MENU, cmd::EDIT_TRACK_MUSICIAN);
        view->ProcessEvent(command);
    }
    return 1;
}

// ---- Events --------------------------------------------------------------------------

SHOWN_TEXT CTrackEventCountCell::shown() const {
    if (blank_track()) return {};
    // The list counts its End Of Track, so 17 entries show as 16. An empty list is tested first
    // because the count is unsigned and 0 - 1 would wrap to a huge number.
    const std::uint32_t count = m_track->m_event_list.count();
    return {std::to_string(count ? count - 1 : 0)};
}
