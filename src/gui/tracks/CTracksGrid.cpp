/*
 * Builds and runs the grid of the tracks view: a row for each song track, a column for each entry
 * of the layout in force. apply_layout fills the column list from the song's layout name,
 * build_grid makes the cells from it, and fit_default_widths then widens columns to their texts.
 * Keys, wheel and clicks turn into value steps, edits, scrolling or menu commands sent to the view
 * or the main frame. The cells hold plain pointers to their tracks, so an operation that
 * rearranges tracks has to be followed by bind_cells_to_tracks.
 */
#include "gui/tracks/CTracksGrid.h"

#include "gui/base/mouse_capture.h"
#include "gui/base/command_ids.h"
#include "gui/base/popup_menu_states.h"
#include "gui/base/shell_services.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CChooseDlg.h"
#include "gui/controls/CPopupMenu.h"
#include "gui/controls/window_messages.h"
#include "gui/controls/shared_dialogs.h"
#include "core/grid/track_layout_choice.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "core/song/track_moves.h"
#include "gui/grid/CGridHeader.h"
#include "gui/tracks/CTrackMeterCell.h"
#include "gui/tracks/CTracksView.h"
#include "gui/tracks/track_identity_cells.h"
#include "gui/tracks/track_mix_cells.h"
#include "gui/tracks/track_routing_cells.h"
#include "gui/tracks/tracks_command_support.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <array>
#include <memory>
#include <new>

namespace {

// A type inside the layouts' range but without a case of its own gets the plain, empty CTrackCell.
// A type outside the range gives null, on which build_grid stops and returns 0.
std::unique_ptr<CTrackCell> make_cell(int type) {
    switch (type) {
        case TRACK_NUMBER: return std::make_unique<CTrackNumberCell>();
        case TRACK_NAME: return std::make_unique<CTrackNameCell>();
        case TRACK_TYPE: return std::make_unique<CTrackTypeCell>();
        case TRACK_PLAYER: return std::make_unique<CTrackPlayerCell>();
        case TRACK_ACTION: return std::make_unique<CTrackActionCell>();
        case TRACK_EDIT_STYLE: return std::make_unique<CTrackEditStyleCell>();
        case TRACK_EVENT_COUNT: return std::make_unique<CTrackEventCountCell>();
        case TRACK_MUTE: return std::make_unique<CTrackSwitchCell>(CTrackSwitchCell::Kind::mute);
        case TRACK_SOLO: return std::make_unique<CTrackSwitchCell>(CTrackSwitchCell::Kind::solo);
        case TRACK_PORT: return std::make_unique<CTrackPortCell>();
        case TRACK_CHANNEL: return std::make_unique<CTrackChannelCell>();
        case TRACK_BANK: return std::make_unique<CTrackSoundCell>(CTrackSoundCell::Kind::bank);
        case TRACK_PATCH: return std::make_unique<CTrackSoundCell>(CTrackSoundCell::Kind::patch);
        case TRACK_LEVEL: return std::make_unique<CTrackMixCell>(MixField::level);
        case TRACK_VELOCITY: return std::make_unique<CTrackVelocityCell>();
        case TRACK_PAN: return std::make_unique<CTrackMixCell>(MixField::pan);
        case TRACK_REVERB: return std::make_unique<CTrackMixCell>(MixField::reverb);
        case TRACK_CHORUS: return std::make_unique<CTrackMixCell>(MixField::chorus);
        case TRACK_TIME_SHIFT: return std::make_unique<CTrackOffsetCell>(CTrackOffsetCell::Kind::time_shift);
        case TRACK_TRANSPOSE: return std::make_unique<CTrackOffsetCell>(CTrackOffsetCell::Kind::transpose);
        case TRACK_METERS: return std::make_unique<CTrackMeterCell>();
        default: break;
    }
    if (type < 0 || type >= CTrackLayouts::TYPE_COUNT) return nullptr;
    return std::make_unique<CTrackCell>();
}

// K, C and E set the current track's compose mode in the band style in force.
int mode_key_command(int upper, bool pan) {
    if (upper == 'K') return cmd::SET_CURRENT_TRACK_TO_KEEP;
    if (upper == 'E') return cmd::SET_CURRENT_TRACK_TO_ERASE;
    // In the Pan column C is the first character of a typed value, so it gives no command here and
    // type_character goes on to open the edit. K and E keep their commands there.
    if (upper == 'C' && !pan) return cmd::SET_CURRENT_TRACK_TO_COMPOSE;
    return 0;
}

// The modifier reader is a plain function without arguments, so the keys it has to report are left
// for it here by with_click_modifiers.
CLICK_MODIFIERS g_current_keys;
CLICK_MODIFIERS read_current_keys() { return g_current_keys; }

}  // namespace

CTracksGrid::CTracksGrid(wxWindow* parent, CTracksView* view, CSong* song)
    : CGridView(parent), m_view(view), m_song(song) {
    m_right_click_hook = 1;
    if (m_header) m_header->m_lock_first_column = 1;
    // Bound after the grid's own handlers, so these run first and pass the event on.
    Bind(wxEVT_LEFT_DOWN, &CTracksGrid::note_press_keys, this);
    Bind(wxEVT_RIGHT_DOWN, &CTracksGrid::note_press_keys, this);
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
        // A turn smaller than a full notch is refused by wheel and passed on to the handlers bound
        // earlier.
        if (!wheel(e.GetWheelRotation(), e.ControlDown())) e.Skip();
    });
}

CVorbelDoc* CTracksGrid::doc() const { return m_view ? m_view->doc() : nullptr; }

void CTracksGrid::note_press_keys(wxMouseEvent& event) {
    // m_click keeps the keys as they were at the press, while key_modifiers reads them as they are
    // at the moment of the call.
    m_click = CLICK_MODIFIERS{event.ControlDown(), event.ShiftDown(), event.AltDown()};
    event.Skip();
}

CLICK_MODIFIERS CTracksGrid::key_modifiers() {
    return CLICK_MODIFIERS{wxGetKeyState(WXK_CONTROL), wxGetKeyState(WXK_SHIFT), wxGetKeyState(WXK_ALT)};
}

// Runs the action with a reader in force that answers with the given keys, so code asking
// g_click_modifier_reader sees these and not the keyboard. The former reader is put back once the
// action returns.
void CTracksGrid::with_click_modifiers(const CLICK_MODIFIERS& keys, const std::function<void()>& action) {
    const ClickModifierReader saved = g_click_modifier_reader;
    g_current_keys = keys;
    g_click_modifier_reader = &read_current_keys;
    action();
    g_click_modifier_reader = saved;
}

// ---- building ----------------------------------------------------------------------

void CTracksGrid::read_look() {
    const SETTINGS_VALUES& v = g_settings_values;
    set_grid_lines(v.tracks_view_grid_width, v.tracks_view_grid_color);
    set_background_colour(v.tracks_view_background_color);
    set_text_colour(v.tracks_view_text_color);
    set_insets(v.tracks_view_cell_left_margin, v.tracks_view_cell_top_margin, v.tracks_view_cell_right_margin,
               v.tracks_view_cell_bottom_margin);
    set_font_face(v.tracks_view_font_facename, v.tracks_view_font_size_times_10);
    create_cell_font();
    // The cached sizes belong to the former font. They are dropped after the new one is made, and
    // -1 tells text_height to measure again.
    m_text_widths.clear();
    m_text_height = -1;
}

void CTracksGrid::apply_layout() {
    CSong* s = song();
    // The old columns go first, because the loop at the end only appends.
    remove_all_columns();
    std::string name = s ? s->m_track_layout_name : std::string();
    const CGridLayout* layout =
        choose_track_layout(g_track_layouts, name, g_settings_values.tracks_view_default_layout_name);
    // The same name goes to the song and to m_layout_name. shows_other_song compares the two later
    // to find out whether the grid still fits its song.
    if (s) s->m_track_layout_name = name;
    m_layout_name = name;
    for (const GRID_COLUMN& column : layout ? layout->m_columns : default_track_columns()) add_column(column);
}

// Returns 1 when all rows are filled, and 0 without a song or as soon as a row or cell can't be
// made. Blank tracks get their rows too, so a row number is also a track number.
int CTracksGrid::build_grid() {
    CGridView::build_grid();
    read_look();
    CSong* s = song();
    if (!s) return 0;
    set_column_count(int(m_columns.size()));
    for (int c = 0; c < column_count(); ++c) set_column(c, m_columns[std::size_t(c)].width, m_columns[std::size_t(c)].caption);
    const int height = g_settings_values.tracks_view_default_row_height;
    for (int r = 0; r < SONG_TRACK_COUNT; ++r) {
        CGridRow* row = append_row(height);
        if (!row) return 0;
        for (int c = 0; c < column_count(); ++c) {
            std::unique_ptr<CTrackCell> cell = make_cell(m_columns[std::size_t(c)].type);
            if (!cell) return 0;
            // Type, owner and track are set before the row takes the cell over: the cell reaches
            // its grid through m_owner_view, and the measuring below already draws it.
            cell->m_column_type = std::uint8_t(m_columns[std::size_t(c)].type);
            cell->m_owner_view = this;
            cell->m_track = s->m_tracks.get_track(r);
            if (!row->add_cell(std::move(cell), r, c)) return 0;
        }
    }
    // Measuring works by drawing the cells, so it has to wait until all the rows are filled.
    fit_default_widths();
    reset_scroll();
    return 1;
}

// Widens the columns to their captions and longest texts and never narrows one. Returns true if a
// column changed, so that the caller knows a repaint is due.
bool CTracksGrid::fit_default_widths() {
    if (!m_song) return false;   // the view is gone: the cells' tracks went with its song
    m_output_names = open_output_names();   // the Port cells measure the ports open now
    const std::vector<GRID_COLUMN> defaults = default_track_columns();
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    const SETTINGS_VALUES& v = g_settings_values;
    const int cell_margins = v.tracks_view_cell_left_margin + v.tracks_view_cell_right_margin + 2;
    const wxFont caption_font = make_point_font(GRID_CAPTION_FACE, GRID_CAPTION_TENTHS);   // the header may not exist yet
    bool widened = false;
    for (int c = 0; c < column_count(); ++c) {
        const GRID_COLUMN& column = m_columns[std::size_t(c)];
        // Only a column still at the built-in width of its type is fitted. A width that differs
        // from it was chosen, and stays as it is.
        if (column.type < 0 || column.type >= int(defaults.size()) || column.width != defaults[std::size_t(column.type)].width)
            continue;
        int needed = column.width;
        if (CGridHeader* caption = header()) {
            wxDCFontChanger font(dc, caption_font);
            needed = std::max(needed, dc.GetTextExtent(wxString::FromUTF8(column.caption)).x + caption->m_text_indent +
                                          caption->m_right_margin + 2);
        }
        // From here until the value is set back to -1 the cells' draw_text reports widths instead
        // of painting. Without the reset later paints would show no text.
        m_measured_text = 0;
        for (int r = 0; r < SONG_TRACK_COUNT; ++r)
            if (CGridCell* cell = get_cell(r, c)) cell->draw(dc, wxRect(0, 0, 4096, std::max(1, text_height(dc))));
        // With a widest text of 71 and side margins of 3 and 2, the column needs 71 + 3 + 2 + 2 =
        // 78.
        needed = std::max(needed, m_measured_text + cell_margins);
        m_measured_text = -1;
        if (needed > widths()[std::size_t(c)]) {
            set_column(c, needed, column.caption);
            widened = true;
        }
    }
    return widened;
}

void CTracksGrid::relayout(bool keep_place) {
    // The place is read before the columns are removed, as the rebuild makes new rows and cells.
    const int row = current_row(), column = current_column();
    const int first_row = first_visible_row(), first_column = first_visible_column();
    wxBusyCursor busy;
    apply_layout();
    rebuild_grid();
    if (keep_place) {
        // The new layout may have fewer columns. If column 9 was current and 6 are left, min(9, 5)
        // makes column 5 current, and with no columns at all the result is 0.
        put_current_cell(row, std::min(column, std::max(0, column_count() - 1)));
        set_hscroll_pos(first_column);
        set_vscroll_pos(first_row);
    }
    if (header()) header()->refresh();
    refresh();
}

// Gives each cell the track that now stands at its row, without building the grid anew. The cast
// holds because build_grid puts nothing but CTrackCell objects into the rows.
void CTracksGrid::bind_cells_to_tracks() {
    CSong* s = song();
    if (!s) return;
    for (int r = 0; r < row_object_count() && r < SONG_TRACK_COUNT; ++r)
        for (auto& cell : row_object(r)->m_cells) static_cast<CTrackCell*>(cell.get())->m_track = s->m_tracks.get_track(r);
}

bool CTracksGrid::shows_other_song() const {
    CSong* s = song();
    if (!s) return false;
    if (s->m_track_layout_name != m_layout_name) return true;
    const CGridRow* row = row_object(0);
    const CGridCell* cell = row ? row->cell(0) : nullptr;
    // The first cell is enough to tell, since build_grid and bind_cells_to_tracks both set the
    // tracks of the rows together.
    return cell && static_cast<const CTrackCell*>(cell)->m_track != s->m_tracks.get_track(0);
}

// Sends the thru settings of the track in the current row. This is due when the row changes, and
// also after tracks have moved, when the same row may hold a different track.
void CTracksGrid::set_midi_thru_to_current_track() {
    CSong* s = song();
    const int row = current_row();
    if (!s || row < 0 || row >= SONG_TRACK_COUNT) return;
    s->m_tracks.get_track(row)->send_midi_thru_settings(std::uint8_t(row), s->m_song_transpose);
}

// The columns are stored under the name the grid was built with, which can differ from the song's
// present one until the next relayout.
void CTracksGrid::columns_changed() { store_track_columns(g_track_layouts, m_layout_name, m_columns); }

void CTracksGrid::on_current_row_changed(int) { set_midi_thru_to_current_track(); }

void CTracksGrid::on_rclick(unsigned flags, int x, int y, CGridCell* cell) {
    // With Ctrl the click belongs to the cell's own right button action, and nothing happens over
    // a disabled cell or outside the cells. Without Ctrl the menu opens wherever the click was.
    if (flags & MK_CONTROL) {
        if (cell && cell->is_enabled()) cell->on_rbutton_down(flags, x, y);
        return;
    }
    show_context_menu(wxPoint(x, y));
}

// The Tracks menu with the Select menu below it; its commands go where the main menu's
// go, to this song once its window is the active one.
void CTracksGrid::show_context_menu(const wxPoint& at) {
    if (!m_view || !shell_services().main_frame()) return;
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(m_view->GetFrame())) frame->Activate();
    m_view->Activate(true);
    std::unique_ptr<wxMenu> menu(shell_services().make_tracks_menu());
    menu->AppendSeparator();
    // The submenu now belongs to the menu, so the unique_ptr frees both.
    menu->AppendSubMenu(shell_services().make_select_menu(), "Select");
    CPopupMenuStates states(this, menu.get());
    const int chosen = GetPopupMenuSelectionFromUser(*menu, at);
    // The popup runs its own event loop, so the main frame is looked up again before the command
    // is sent to it.
    if (chosen == wxID_NONE || !shell_services().main_frame()) return;
    wxCommandEvent command(wxEVT_MENU, chosen);
    shell_services().main_frame()->ProcessWindowEvent(command);
}

// ---- moving and copying tracks ----------------------------------------------------

void CTracksGrid::move_tracks(int from, int to) {
    if (!song()) return;
    // Playback stops before the tracks are touched. copy_tracks keeps the same order.
    song()->stop_if_playing();
    after_track_moves(::move_tracks(*song(), from, to));
}

void CTracksGrid::copy_tracks(int from, int to) {
    if (!song()) return;
    song()->stop_if_playing();
    after_track_moves(::copy_tracks(*song(), from, to));
}

// The result is either one of the two refusal codes, which leave the grid as it was, or the row to
// make current.
void CTracksGrid::after_track_moves(int result) {
    if (result == TRACK_MOVE_REFUSED) {
        wxBell();
        return;
    }
    if (result == TRACK_COPY_NO_BLANKS) {
        warning_box(NOT_ENOUGH_BLANK_TRACKS);
        return;
    }
    // The current cell is set first, because set_midi_thru_to_current_track reads the row from it.
    put_current_cell(result, current_column());
    bind_cells_to_tracks();
    set_midi_thru_to_current_track();
    if (CVorbelDoc* d = doc()) d->update_view_titles();
    refresh();
}

// ---- the layouts menu --------------------------------------------------------------

void CTracksGrid::on_header_rclick(int) {
    CPopupMenu menu;
    menu.create();
    const CSong* s = song();
    for (int i = 0; i < g_track_layouts.get_count(); ++i) {
        // Item ids are the layout's index plus one, because a choice of 0 or less counts as
        // nothing chosen. run_layout_command takes the one off again.
        menu.append(g_track_layouts.get_at(i)->m_name, i + 1);
        if (s && g_track_layouts.get_at(i)->m_name == s->m_track_layout_name) menu.check(i + 1, true);
    }
    menu.append_separator();
    menu.append("Save as new layout...", LAYOUT_MENU_SAVE);
    menu.append("Select default layout...", LAYOUT_MENU_DEFAULT);
    menu.append("Delete layout...", LAYOUT_MENU_DELETE);
    const int chosen = menu.track_at_cursor(false, 0, this);
    if (chosen > 0) run_layout_command(chosen);
}

namespace {

std::vector<std::string> layout_names() {
    std::vector<std::string> names;
    for (int i = 0; i < g_track_layouts.get_count(); ++i) names.push_back(g_track_layouts.get_at(i)->m_name);
    return names;
}

// The index of a layout the user chose from the list, or -1.
int choose_layout(wxWindow* parent, const std::string& prompt, const std::string& title) {
    CChooseDlg dialog(parent);
    dialog.m_prompt = prompt;
    dialog.m_title = title;
    // Any other ending than IDOK gives -1, and the callers act only on an index of 0 or more.
    if (dialog.run(layout_names()) != IDOK) return -1;
    return dialog.m_selection < g_track_layouts.get_count() ? dialog.m_selection : -1;
}

}  // namespace

void CTracksGrid::run_layout_command(int id) {
    CSong* s = song();
    if (!s) return;
    // The layout ids are tested before the fixed commands, so the LAYOUT_MENU ids have to lie
    // above the number of layouts.
    if (id >= 1 && id <= g_track_layouts.get_count()) {
        s->m_track_layout_name = g_track_layouts.get_at(id - 1)->m_name;
        relayout(true);
    } else if (id == LAYOUT_MENU_DEFAULT) {
        const int index = choose_layout(this, "Select default layout.", "Select Default Layout");
        // Only the setting changes. This grid keeps its columns, and the new default is read when
        // apply_layout runs next.
        if (index >= 0) g_settings_values.tracks_view_default_layout_name = g_track_layouts.get_at(index)->m_name;
    } else if (id == LAYOUT_MENU_SAVE) {
        char buffer[100] = {};
        if (!enter_text_buffer(buffer, sizeof buffer, "Save Layout", "Enter layout name.", 411)) return;
        std::string name = buffer;
        std::string refused;
        // Running out of memory is turned into a refusal text, so it ends in the same warning as a
        // name that is not accepted.
        try {
            refused = save_new_track_layout(g_track_layouts, name, m_columns);
        } catch (const std::bad_alloc&) {
            refused = "Unable to save layout.";
        }
        if (!refused.empty()) {
            warning_box(refused);
            return;
        }
        // No relayout is needed, as the columns on screen are the ones just saved. Both names must
        // change together, or shows_other_song would take the grid for out of date.
        s->m_track_layout_name = name;
        m_layout_name = name;
    } else if (id == LAYOUT_MENU_DELETE) {
        const int index = choose_layout(this, "Select layout to delete.", "Delete Layout");
        if (index >= 0 && yes_no_box("Delete '" + g_track_layouts.get_at(index)->m_name + "'?", IDNO) == IDYES)
            g_track_layouts.remove_at(index);
    }
}

// ---- keys and wheel ----------------------------------------------------------------

// Insert and Delete act on the tracks; a held press (a track being dragged) keeps them
// off until its release. Shift+F10 opens the context menu at the mouse.
void CTracksGrid::on_key_down(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    const bool plain = !event.ControlDown() && !event.AltDown();
    // While an in-place edit is open, Insert and Delete are not taken for the tracks. Shift is not
    // part of the test, so Shift+Delete also counts as Delete.
    if (plain && m_view && !m_edit && !m_pressed_cell) {
        int command = 0;
        if (code == WXK_INSERT || code == WXK_NUMPAD_INSERT) command = cmd::INSERT_TRACK;
        if (code == WXK_DELETE || code == WXK_NUMPAD_DELETE) command = cmd::DELETE_TRACKS;
        if (command) {
            wxCommandEvent run(wxEVT_MENU, command);
            m_view->ProcessEvent(run);
            return;
        }
    }
    if (code == WXK_F10 && event.ShiftDown() && plain) {
        show_context_menu(wxDefaultPosition);
        return;
    }
    CGridView::on_key_down(event);
}

void CTracksGrid::post_row_key(int key_code) {
    // The key is handled after the current event, when the edit that Up or Down ended has had time
    // to close. The song is checked only then, because the view may have gone in the meantime.
    CallAfter([this, key_code] {
        if (!m_song) return;
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = key_code;
        on_key_down(key);
    });
}

// Ends a press completely: timer, mouse capture and pressed cell. Once m_pressed_cell is null,
// on_key_down accepts Insert and Delete again.
void CTracksGrid::end_press() {
    kill_callback_timer();
    end_mouse_capture(this);
    m_pressed_cell = nullptr;
}

// Returns true when the character is used up, even if it had no effect. The stepping signs come
// first and work in the Name column too. Then come the command letters, which Name leaves out
// because they are text there, and last the characters that open an edit.
bool CTracksGrid::type_character(int ch) {
    CGridCell* cell = get_cell(current_row(), current_column());
    if (!cell) return false;
    const int type = cell->m_column_type;
    const bool name = type == TRACK_NAME, pan = type == TRACK_PAN;
    const int big = type == TRACK_TRANSPOSE ? 12 : 10;
    CSong* s = song();
    CSongTrack* track = s ? s->m_tracks.get_track(current_row()) : nullptr;
    switch (ch) {
        case '+':
        case '=': cell->step_value(1); return true;
        case '-': cell->step_value(-1); return true;
        case '[': cell->step_value(-big); return true;
        case ']': cell->step_value(big); return true;
        default: break;
    }
    // std::toupper is defined only for unsigned char values, so characters from 128 up stay as
    // they are. They count as neither digit nor letter below and return false.
    const int upper = ch < 128 ? std::toupper(ch) : ch;
    if (!name) {
        if ((upper == 'M' || upper == 'S') && track) {
            // Empty modifiers are passed on purpose: a Shift held for a capital M or S must not
            // count as a modified click.
            toggle_track_switch(*this, *track, upper == 'S', CLICK_MODIFIERS{});
            return true;
        }
        // In the Pan column R begins a typed value, like C and L, so it does not start recording
        // there.
        if (upper == 'R' && !pan && s) {
            s->record();
            return true;
        }
        if (const int command = mode_key_command(upper, pan); command && m_view) {
            wxCommandEvent run(wxEVT_MENU, command);
            m_view->ProcessEvent(run);
            return true;
        }
    }
    const bool digit = ch >= '0' && ch <= '9';
    const bool letter = ch < 128 && std::isalpha(ch);
    if (!digit && !letter) return false;
    // Outside Name a letter without a command is swallowed, so X in the Level column does nothing.
    // In Pan the letters C, L and R go on to open the edit.
    if (letter && !name && !(pan && (upper == 'C' || upper == 'L' || upper == 'R'))) return true;
    if (cell->is_enabled()) cell->begin_edit(ch);
    return true;
}

bool CTracksGrid::wheel(int rotation, bool ctrl) {
    // 120 is one full notch. The size of a larger turn is not used: 240 scrolls as many rows as
    // 120, and only the sign gives the direction.
    if (std::abs(rotation) < 120) return false;
    const int rows = ctrl ? g_settings_values.tracks_view_mouse_wheel_extended_lines_to_scroll
                          : g_settings_values.tracks_view_mouse_wheel_lines_to_scroll;
    for (int i = 0; i < rows; ++i) vscroll(rotation > 0 ? GridScroll::line_back : GridScroll::line_forward);
    return true;
}

// ---- painting ----------------------------------------------------------------------

void CTracksGrid::before_paint() {
    std::vector<std::string> names = open_output_names();
    if (names == m_output_names) return;
    // The new names are stored before the fitting is posted, so another paint in between finds
    // them equal and doesn't post it again.
    m_output_names = std::move(names);
    // Ports opened after the window (the first start's MIDI Devices): the Port column,
    // still at its built-in width, is measured again for their names, after this paint.
    CallAfter([this] {
        if (fit_default_widths()) refresh();
    });
}

// The cache is keyed by the text alone, so the cell font must be selected in the DC before the
// call. Beyond 4096 entries new texts are measured at each call, which keeps the map from growing
// without end.
int CTracksGrid::text_width(wxDC& dc, const std::string& text) {
    auto it = m_text_widths.find(text);
    if (it != m_text_widths.end()) return it->second;
    const int width = dc.GetTextExtent(wxString::FromUTF8(text)).GetWidth();
    if (m_text_widths.size() < 4096) m_text_widths.emplace(text, width);
    return width;
}

int CTracksGrid::text_height(wxDC& dc) {
    // The character height is the same for all texts of a font, so one measurement serves until
    // read_look resets it.
    if (m_text_height < 0) m_text_height = dc.GetCharHeight();
    return m_text_height;
}
