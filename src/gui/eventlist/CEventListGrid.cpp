/*
 * Shows the events of one list as grid rows, where a row number is also the event's index in the
 * list, and carries out edits on them. The columns come from a layout store shared by all editors,
 * and load_columns has to fill them before build_grid sizes them. Inserting, duplicating and
 * deleting share one order: before_change while the list is still untouched, then the change, then
 * the row count and current row, then notify. The song position and the current row drive each
 * other, so the flag given with a row change matters. Clipboard work is handed to the shared track
 * list functions.
 */
#include "gui/eventlist/CEventListGrid.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/grid/CGridLayouts.h"
#include "core/document/CUndoManager.h"
#include "core/document/document_hints.h"
#include "core/grid/track_list_clipboard.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/fileio/song_data_edit.h"
#include "core/midi/midi_devices.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "gui/eventlist/CEventCell.h"
#include "gui/eventlist/CEventListEditView.h"
#include "gui/eventlist/CInsertEventDlg.h"
#include "gui/grid/CGridHeader.h"

#include <wx/utils.h>

#include <algorithm>

namespace {

constexpr const char* NORMAL_LAYOUT = "Normal";
constexpr const char* STYLE_LAYOUT = "Style";

// The editor's clipboard records keep the user's choices between uses.
SONG_COPY_SETTINGS g_copy_record{};
// Separate from the copy record, so choices made for a cut do not alter those for a copy.
SONG_COPY_SETTINGS g_cut_record{};
SONG_PASTE_SETTINGS g_paste_record{};

}  // namespace

CEventListGrid::CEventListGrid(wxWindow* parent, CEventListEditView* view, CSong* song,
                               const EVENT_LIST_OPEN_PARAMS& params)
    : CGridViewFast(parent), m_view(view), m_song(song), m_list(params.list),
      m_style_layout(params.style_layout != 0), m_riff_mode(params.riff_mode != 0) {
    set_row_height(g_settings_values.event_list_view_row_height);
    if (m_header) m_header->m_lock_first_column = 1;
    set_track_output(params.port, params.channel, params.bank);
}

CVorbelDoc* CEventListGrid::doc() const { return m_view ? m_view->doc() : nullptr; }

// Brings the output into range: the port wraps into 0 to 31, negative values included (-1 gives
// 31, 33 gives 1), and a channel outside 0 to 15 becomes -1, meaning no channel.
void CEventListGrid::set_track_output(int port, int channel, std::uint16_t bank) {
    m_track.port = ((port % 32) + 32) % 32;
    m_track.channel = channel >= 0 && channel <= 15 ? channel : -1;
    m_track.bank = bank;
}

// The anchor row is an index into the old list, so it is dropped. The new output is set before
// list_changed rebuilds the rows, so that the new cells find the new track's values.
void CEventListGrid::show_list(CEventList& list, int port, int channel, std::uint16_t bank) {
    m_list = &list;
    m_anchor_row = -1;
    set_track_output(port, channel, bank);
    list_changed();
}

// Rebuilds both default layouts unless the store holds exactly the two expected names. A missing,
// extra or renamed layout therefore discards the stored pair, the user's widths included.
bool CEventListGrid::load_columns() {
    if (g_event_list_layouts.count() != 2 || !g_event_list_layouts.find(NORMAL_LAYOUT) || !g_event_list_layouts.find(STYLE_LAYOUT)) {
        // Written to the file at exit in this order: the editor's own layout last.
        g_event_list_layouts.remove_all();
        const char* first = m_style_layout ? NORMAL_LAYOUT : STYLE_LAYOUT;
        const char* second = m_style_layout ? STYLE_LAYOUT : NORMAL_LAYOUT;
        // Comparing pointers is enough here, because first and second are assigned from these same
        // two constants.
        if (!g_event_list_layouts.set_layout(first, default_event_list_columns(first == STYLE_LAYOUT), 1) ||
            !g_event_list_layouts.set_layout(second, default_event_list_columns(second == STYLE_LAYOUT), 1)) {
            warning_box("Unable to create layouts.");
            return false;
        }
    }
    remove_all_columns();
    // The lookup cannot fail: either both names were found above or both layouts have just been
    // stored.
    const CGridLayout* layout = g_event_list_layouts.find(m_style_layout ? STYLE_LAYOUT : NORMAL_LAYOUT);
    m_layout_name = layout->m_name;
    // Column types outside the known range are skipped, so a stored layout cannot lead
    // add_visible_rows to make a cell of an unknown type.
    for (const GRID_COLUMN& c : layout->m_columns)
        if (c.type >= 0 && c.type < EVCOL_COUNT) add_column(c);
    return true;
}

int CEventListGrid::build_grid() {
    CGridViewFast::build_grid();
    const SETTINGS_VALUES& v = g_settings_values;
    set_grid_lines(1, v.event_list_view_grid_color);
    m_paint_background = 1;
    set_background_colour(v.event_list_view_background_color);
    set_insets(4, 2, 4, 2);
    set_column_count(int(m_columns.size()));
    for (int c = 0; c < column_count(); ++c)
        set_column(c, m_columns[std::size_t(c)].width, m_columns[std::size_t(c)].caption);
    set_row_count(m_list ? int(m_list->count()) : 0);
    reset_scroll();
    return 1;
}

// The row and the top row are read before the base class rebuilds and put back afterwards, so a
// rebuild keeps the user's place. The row may lie past the end of a shortened list; fit_to_list
// corrects that.
void CEventListGrid::rebuild_grid() {
    const int row = current_row(), top = top_row();
    CGridViewFast::rebuild_grid();
    put_current_cell(row, current_column());
    set_top_row(top);
    fit_row_window();
}

void CEventListGrid::add_visible_rows(int count) {
    for (int i = 0; i < count; ++i) {
        CGridRow* row = append_row(row_height());
        if (!row) return;
        for (int c = 0; c < column_count(); ++c) {
            auto cell = std::make_unique<CEventCell>(m_columns[std::size_t(c)].type);
            cell->m_owner_fast = this;
            // A row that cannot get all its cells is removed again, so no row is left with fewer
            // cells than there are columns.
            if (!row->add_cell(std::move(cell), row->m_index, c)) {
                delete_rows(row->m_index, 1);
                return;
            }
        }
    }
}

void CEventListGrid::columns_changed() {
    if (!g_event_list_layouts.set_layout(m_layout_name, m_columns, 0)) warning_box("Unable to update layout.");
}

EVENT32* CEventListGrid::event_at(int data_row) const {
    if (!m_list || data_row < 0 || std::uint32_t(data_row) >= m_list->count()) return nullptr;
    return &(*m_list)[std::uint32_t(data_row)];
}

// Moves the song to the row's event for flag 0 alone. Row changes that follow the song or a
// changed list are made with 1, those that follow an edit with 0. The view is passed along as the
// origin of the move.
void CEventListGrid::on_current_row_changed(int flag) {
    if (m_riff_mode || flag != 0 || !m_song || !event_at(current_row())) return;
    m_song->set_current_clocks(event_at(current_row())->clocks, m_view);
}

// Picks the first event at or after the position: with events at 0, 120 and 240, clock 130 gives
// row 2. Positions that stay on the same row return early and cost no scrolling or painting.
void CEventListGrid::go_to_clocks(std::uint32_t clocks) {
    if (!m_list || m_list->count() == 0) return;
    const int i = int(m_list->index_of(m_list->find_first_at_or_after(clocks)));
    if (i == current_row()) return;
    set_current_row(i, 1);
    scroll_to_current_row(rows_in_client() / 2);
    Refresh();  // painted when the toolkit next draws: positions come faster than a slow paint
}

void CEventListGrid::fit_to_list() {
    const int count = m_list ? int(m_list->count()) : 0;
    set_row_count(count);
    put_current_cell(current_row(), std::clamp(current_column(), 0, std::max(column_count() - 1, 0)));
    // A current row past the end moves to the last event: row 8 of a list cut to 5 events becomes
    // row 4. An empty list gives row 0, for which event_at returns null.
    if (current_row() < 0 || current_row() >= count) set_current_row(std::clamp(current_row(), 0, std::max(count - 1, 0)), 1);
    scroll_to_current_row(rows_in_client() / 2);
}

void CEventListGrid::list_changed() {
    rebuild_grid();
    fit_to_list();
    refresh();
}

void CEventListGrid::show_row(int row) {
    // The row count comes first, because the callers have just added or removed events and the row
    // may lie beyond the old count.
    set_row_count(m_list ? int(m_list->count()) : 0);
    set_current_row(row, 0);
    scroll_to_current_row(rows_in_client() / 2);
    refresh();
}

// Must run while the list still holds its old events, since the undo item is there to bring them
// back. A list that belongs to no song track gets no undo item, yet the document is still marked
// modified.
void CEventListGrid::before_change(const char* undo_name) {
    CVorbelDoc* d = doc();
    if (!d || !m_song || !m_list) return;
    const int track = m_song->index_of_event_list_track(m_list);
    if (track >= 0 && m_song->m_undo_manager) {
        // Names the track for the undo manager, which gets just the song; cleared afterwards so
        // that the index does not linger for later work.
        m_song->m_work_track_indices = {std::uint32_t(track)};
        m_song->m_undo_manager->add_song_item(UNDO_LISTED_TRACKS, undo_name, m_song);
        m_song->m_work_track_indices.clear();
    }
    d->set_modified(true);
}

void CEventListGrid::notify(int hint) {
    CVorbelDoc* d = doc();
    if (!d || !m_list) return;
    DOCUMENT_HINT h;
    h.hint = hint;
    h.has_object = true;
    h.items.push_back(m_list);
    d->send_hint(h, m_view);
}

// The key is handled after the current event handler has returned, so a cell that is ending its
// edit is not moved away from in the middle of its own code. If the list has been taken away by
// then, on_key_down returns at once.
void CEventListGrid::post_row_key(int key_code) {
    CallAfter([this, key_code] {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = key_code;
        on_key_down(key);
    });
}

// Insert and Delete end here, while F3 starts recording and then still goes to the base class like
// the remaining keys.
void CEventListGrid::on_key_down(wxKeyEvent& event) {
    if (!m_list) return;
    switch (event.GetKeyCode()) {
        case WXK_INSERT:
        case WXK_NUMPAD_INSERT:
            if (event.ControlDown()) duplicate_event();
            else insert_event();
            return;
        case WXK_DELETE:
        case WXK_NUMPAD_DELETE: delete_events(); return;
        case WXK_F3:
            if (m_song) m_song->record();
            break;
        default: break;
    }
    CGridViewFast::on_key_down(event);
}

bool CEventListGrid::type_character(int ch) {
    CGridCell* cell = get_cell(current_row(), current_column());
    if (!cell || !cell->is_enabled()) return false;
    const EVENT32* ev = event_at(current_row());
    const bool note = ev && (status_kind(ev->status) == EV_NOTE_ON || status_kind(ev->status) == EV_KEY_AFTERTOUCH);
    // The bracket keys step a note number by 12, one octave, and other values by 10.
    const int big = cell->m_column_type == EVCOL_DATA1 && note ? 12 : 10;
    switch (ch) {
        case '+':
        case '=': cell->step_value(1); return true;
        case '-': cell->step_value(-1); return true;
        case '[': cell->step_value(-big); return true;
        case ']': cell->step_value(big); return true;
        case 'r':
        case 'R':
            if (m_song) m_song->record();
            return true;
        default: break;
    }
    // Digits open the cell's edit with the typed character as its start. The letters A to G do so
    // just for events that carry a note, where they can begin a note name.
    if ((ch >= '0' && ch <= '9') || (note && ((ch >= 'A' && ch <= 'G') || (ch >= 'a' && ch <= 'g')))) {
        cell->begin_edit(ch);
        return true;
    }
    return false;
}

// ---- insert, duplicate, delete -----------------------------------------------------------

void CEventListGrid::insert_event() {
    if (!m_list || !m_song) return;
    CInsertEventDlg dialog(wxGetTopLevelParent(this));
    dialog.m_time_sig_list = &m_song->m_time_sig_list;
    dialog.m_event = insert_template(*m_list, current_row());
    dialog.m_track_channel = m_track.channel;
    dialog.m_track_port = m_track.port;
    dialog.m_has_channel = m_track.has_channel() ? 1 : 0;
    if (dialog.run() != wxID_OK) return;
    wxBusyCursor wait;
    // Reached after OK alone, so a cancelled dialog leaves no undo step and no modified mark.
    before_change("Insert Event");
    // The device is passed on when the patch was picked from its list; otherwise null goes in and
    // the patch index has no device to refer to.
    const MIDI_DEVICE* device = dialog.m_patch_chosen ? dialog.m_device : nullptr;
    const std::uint32_t at = insert_composed_event(*m_list, dialog.m_event, device, dialog.m_patch_index);
    m_song->clear_selection(true, m_view, true, false);
    m_anchor_row = -1;
    show_row(int(at));
    notify(HINT_TRACK_EVENTS_CHANGED);
}

void CEventListGrid::duplicate_event() {
    const EVENT32* ev = event_at(current_row());
    if (!ev || ev->status == EV_END_OF_TRACK || !m_song) return;
    // Copied by value before the list changes, because ev points into the list that is about to
    // grow.
    const EVENT32 copy = *ev;
    before_change("Insert Event");
    m_list->insert(copy, false);
    m_song->clear_selection(true, m_view, true, false);
    m_anchor_row = -1;
    show_row(current_row());
    notify(HINT_TRACK_EVENTS_CHANGED);
}

// A time selection takes precedence over selected events, and with neither the current event goes.
// A list with fewer than two events is left alone, and the single delete refuses the End Of Track.
void CEventListGrid::delete_events() {
    if (!m_list || !m_song || m_list->count() < 2) return;
    const bool time_selection = m_song->has_selection();
    if (time_selection || m_list->has_selected()) {
        if (yes_no_box("Delete selected events?", IDYES) != IDYES) return;
        wxBusyCursor wait;
        before_change("Delete Event(s)");
        const EVENT32* current = event_at(current_row());
        // The time is kept because row numbers shift once events are removed; afterwards the first
        // remaining event at or after it becomes current.
        const std::uint32_t clocks = current ? current->clocks : 0;
        // The end of the selection is exclusive: for 480 to 960 the call gets 480 and 959, so an
        // event at 960 stays.
        if (time_selection) m_list->remove_range(m_song->get_select_from(), m_song->get_select_to() - 1, true);
        else m_list->remove_selected();
        set_row_count(int(m_list->count()));
        if (m_list->count() > 0) {
            show_row(int(m_list->index_of(m_list->find_first_at_or_after(clocks))));
        } else {
            set_current_row(0, 0);
            set_top_row(0);
            refresh();
        }
    } else {
        const EVENT32* ev = event_at(current_row());
        if (!ev || ev->status == EV_END_OF_TRACK) return;
        wxBusyCursor wait;
        before_change("Delete Event");
        m_list->remove_at(std::uint32_t(current_row()));
        // The same row number now shows the event that followed the deleted one; the clamp covers
        // a removal at the end.
        show_row(std::min(current_row(), std::max(int(m_list->count()) - 1, 0)));
    }
    m_anchor_row = -1;
    notify(HINT_TRACK_EVENTS_CHANGED);
}

// ---- clipboard ---------------------------------------------------------------------------

void CEventListGrid::copy_or_cut(bool cut) {
    if (m_list && m_song) copy_or_cut_track_list(*m_song, *m_list, cut ? g_cut_record : g_copy_record, cut);
}

void CEventListGrid::paste() {
    if (m_list && m_song) paste_into_track_list(*m_song, *m_list, g_paste_record);
}
