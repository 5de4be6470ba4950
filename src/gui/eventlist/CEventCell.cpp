/*
 * Draws the cells of the event list and turns clicks, keys, drags and menu choices into changes of
 * one EVENT32. Outside the selection column, double clicks and Enter go through activate, which
 * picks a menu, an in-place edit or a step by column type. Changes to values call the grid's
 * before_change while the list still holds the old data, fetch the event again, store, and end in
 * changed, which repaints and sends HINT_RANGE_EDITED. Time edits take their own path through
 * apply_time, because a new time can move the event to another row. Selection clicks set and clear
 * marks without calling before_change.
 */
#include "gui/eventlist/CEventCell.h"

#include "core/base/settings_values.h"
#include "gui/controls/CInPlaceEdit.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CPopupMenu.h"
#include "gui/controls/CResourceException.h"
#include "gui/controls/drawing_helpers.h"
#include "gui/controls/window_messages.h"
#include "core/document/document_hints.h"
#include "core/model/CEventList.h"
#include "core/model/compiled_note_types.h"
#include "core/song/CSong.h"
#include "gui/eventlist/CEventListEditView.h"
#include "gui/eventlist/CEventListGrid.h"
#include "gui/grid/grid_drawing.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <vector>

namespace {

// A null event counts as kind 0 and so gets the default colour, like a kind that has no case here.
COLORREF text_colour(const EVENT32* ev) {
    const SETTINGS_VALUES& v = g_settings_values;
    switch (ev ? status_kind(ev->status) : 0) {
        case 0x50: return v.event_list_view_custom_control_change;
        case 0x7A: return v.event_list_view_style_level_offset;
        case 0x7B: return v.event_list_view_riff_level_offset;
        case 0x7C: return v.event_list_view_track_level_offset;
        case 0x7D: return v.event_list_view_return_to_track_mix;
        case 0xA0: return v.event_list_view_key_pressure_text_color;
        case 0xB0: return v.event_list_view_controller_text_color;
        case 0xC0: return v.event_list_view_patch_change_text_color;
        case 0xD0: return v.event_list_view_channel_pressure_text_color;
        case 0xE0: return v.event_list_view_pitch_bend_text_color;
        case 0xFC: return v.event_list_view_end_of_track_text_color;
        default: return v.event_list_view_default_text_color;
    }
}

// The menu's items: texts and the value each stands for.
struct MenuItems {
    // The vectors run in parallel: texts[i] stands for values[i]. open_menu relies on this to turn
    // a chosen position back into a value.
    std::vector<std::string> texts;
    std::vector<int> values;
};

MenuItems menu_items(int column, bool riff_mode) {
    MenuItems m;
    if (column == EVCOL_TYPE) {
        for (std::uint8_t kind : event_type_menu_kinds(riff_mode)) {
            m.texts.push_back(event_kind_name(kind));
            m.values.push_back(kind);
        }
    } else if (column == EVCOL_COMPILED_TYPE) {
        for (const COMPILED_NOTE_TYPE_INFO& info : compiled_note_type_table) {
            // Entries with an empty long name get no menu item, so an item's position can differ
            // from its index in the table. The code stored beside the text keeps the two apart.
            if (!info.long_name[0]) continue;
            m.texts.emplace_back(info.long_name);
            m.values.push_back(info.code);
        }
    } else {
        for (int i = 0; i < bender_zone_menu_count(); ++i) {
            m.texts.emplace_back(g_bender_zone_type_names[i]);
            m.values.push_back(i);
        }
    }
    return m;
}

// Gives the event's value in the same terms as menu_items, so open_menu can tick the matching
// item. The bender zone type is the high four bits of cchn: 0x23 gives 2.
int current_menu_value(const EVENT32& ev, int column) {
    if (column == EVCOL_TYPE) return status_kind(ev.status);
    if (column == EVCOL_COMPILED_TYPE) return ev.ctype;
    return ev.cchn >> 4;
}

// Item ids start here: the third item has id 102, and open_menu subtracts the base again. The -1
// that chosen starts with lies below it and means no choice.
constexpr int MENU_BASE = 100;

}  // namespace

CEventCell::CEventCell(int column_type) {
    m_column_type = std::uint8_t(column_type);
    if (event_cell_drags(column_type)) m_flags |= FLAG_DRAG_SCROLL;
}

// The cast is unchecked, so a CEventCell must be owned by a CEventListGrid.
CEventListGrid& CEventCell::grid() const { return *static_cast<CEventListGrid*>(m_owner_fast); }

EVENT32* CEventCell::event() const { return grid().event_at(data_row()); }

// The time column is left out although it is edited as text: its value has to go through
// apply_time. activate and begin_edit therefore name it separately.
bool CEventCell::is_typed() const {
    switch (m_column_type) {
        case EVCOL_CHANNEL:
        case EVCOL_DATA1:
        case EVCOL_DATA2:
        case EVCOL_DURATION:
        case EVCOL_COMPILED_VALUE:
        case EVCOL_COMPILED_CHANNEL:
        case EVCOL_OCTAVE_OFFSET:
        case EVCOL_NOTE_OFFSET: return true;
        default: return false;
    }
}

bool CEventCell::is_menu() const {
    return m_column_type == EVCOL_TYPE || m_column_type == EVCOL_COMPILED_TYPE ||
           m_column_type == EVCOL_BENDER_ZONE_TYPE;
}

void CEventCell::draw_background(wxDC& dc, const wxRect& cell_rect) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour_of(g_settings_values.event_list_view_background_color)));
    dc.DrawRectangle(cell_rect);
}

void CEventCell::draw(wxDC& dc, const wxRect& content_rect) {
    CEventListGrid& g = grid();
    const EVENT32* ev = event();
    if (!ev || !g.list()) return;
    if (m_column_type == EVCOL_SELECT) {
        if (!g.song() || !g.song()->is_event_selected(*ev, *g.list())) return;
        // Where it is painted now: the rectangle of its last hit test is another row's
        // once the list scrolled, and none for a row never clicked.
        invert_area(dc, g.cell_around(content_rect));
        return;
    }
    const std::string text = event_cell_text(*g.list(), std::uint32_t(data_row()), m_column_type, g.track(),
                                             g.song()->m_time_sig_list);
    if (text.empty()) return;
    // Font and text colour are borrowed for this one cell and put back below, so the next user of
    // the dc finds them as they were.
    g.select_cell_font(dc);
    const wxColour saved = dc.GetTextForeground();
    dc.SetTextForeground(colour_of(text_colour(ev)));
    wxDCClipper clip(dc, content_rect);
    const int height = dc.GetCharHeight();
    draw_cell_text(dc, wxString::FromUTF8(text), content_rect.x, content_rect.y + (content_rect.height - height) / 2);
    dc.SetTextForeground(saved);
    g.restore_cell_font(dc);
}

// The End Of Track event shows no selection cell, in step with select_click, which refuses to mark
// it.
int CEventCell::is_visible() {
    const EVENT32* ev = event();
    if (!ev) return 0;
    if (m_column_type == EVCOL_SELECT) return ev->status != EV_END_OF_TRACK;
    return event_cell_visible(*ev, m_column_type);
}

int CEventCell::is_enabled() {
    const EVENT32* ev = event();
    if (!ev) return 0;
    if (m_column_type == EVCOL_SELECT) return ev->status != EV_END_OF_TRACK;
    return event_cell_enabled(*ev, m_column_type);
}

void CEventCell::on_lbutton_down(unsigned flags, int x, int y) {
    if (m_column_type == EVCOL_SELECT)
        select_click((flags & MK_CONTROL) != 0, (flags & MK_SHIFT) != 0);
    else
        CGridCell::on_lbutton_down(flags, x, y);
}

void CEventCell::on_lbutton_dblclk(unsigned flags, int x, int y) {
    // The second press of a quick double click arrives here and not in on_lbutton_down, so it has
    // to count as a click of its own. Two quick plain clicks on an unmarked event mark it and then
    // unmark it.
    if (m_column_type == EVCOL_SELECT) select_click((flags & MK_CONTROL) != 0, (flags & MK_SHIFT) != 0);
    else activate();
    (void)x, (void)y;
}

// A menu cell opens its menu, a typed cell its edit, a flag cell steps.
void CEventCell::activate() {
    if (is_menu()) open_menu(true);
    else if (is_typed() || m_column_type == EVCOL_TIME) begin_edit(0);
    else if (event_flag_mask(m_column_type)) step_value(1);
}

void CEventCell::on_rbutton_down(unsigned flags, int x, int y) {
    if (is_menu()) open_menu(false);
    else CGridCell::on_rbutton_down(flags, x, y);
}

int CEventCell::on_enter_key() {
    if (m_column_type == EVCOL_SELECT) {
        const wxMouseState keys = wxGetMouseState();
        // With Ctrl or Shift held, Enter is still reported as handled but leaves the selection
        // alone.
        if (!keys.ControlDown() && !keys.ShiftDown()) select_click(false, false);
        return 1;
    }
    activate();
    return 1;
}

void CEventCell::step_value(int step) {
    EVENT32* ev = event();
    if (!ev || !is_enabled()) return;
    if (m_column_type == EVCOL_TIME) {
        // The sum is made in 64 bits and held at 0 or above: stepping down from clock 0 stays at
        // 0, where unsigned arithmetic would wrap to 4294967295.
        apply_time(std::uint32_t(std::max<std::int64_t>(0, std::int64_t(ev->clocks) + step)));
        return;
    }
    if (const std::uint8_t mask = event_flag_mask(m_column_type)) {
        grid().before_change("Edit Event");
        // Pointers taken before before_change are not used after it; the event is looked up again
        // here and in the other edits.
        ev = event();
        // A flag has just two states, so the size and sign of step do not matter: +1 and -1 both
        // flip it.
        ev->flags ^= mask;
        changed(false);
        return;
    }
    if (!is_typed()) return;
    grid().before_change("Edit Event");
    ev = event();
    event_cell_step(*ev, m_column_type, step);
    changed(event_change_repaints_all(*ev, m_column_type, grid().track().has_channel()));
}

int CEventCell::begin_edit(int first_character) {
    const EVENT32* ev = event();
    if (!ev || !(is_typed() || m_column_type == EVCOL_TIME) || !is_enabled()) return 0;
    CEventListGrid& g = grid();
    const std::string text = m_column_type == EVCOL_TIME ? g.song()->m_time_sig_list.clocks_to_text(ev->clocks)
                                                         : event_cell_edit_text(*ev, m_column_type);
    return g.begin_inplace_edit(this, text, 0, g.font_face(), g.font_size(), first_character);
}

// A cancelled edit returns before anything is written, so it neither calls before_change nor moves
// to another row.
void CEventCell::end_edit(int cancelled, int ending_key) {
    EVENT32* ev = event();
    if (cancelled || !ev) return;
    CEventListGrid& g = grid();
    const CInPlaceEdit* edit = g.inplace_edit();
    const std::string text = edit ? edit->m_text : std::string();
    if (m_column_type == EVCOL_TIME) {
        apply_time(g.song()->m_time_sig_list.text_to_clocks(text));
    } else {
        g.before_change("Edit Event");
        ev = event();
        event_cell_take_text(*ev, m_column_type, text);
        changed(event_change_repaints_all(*ev, m_column_type, g.track().has_channel()));
    }
    // 38 and 40 are the Windows key codes of Up and Down. An edit ended with one of them moves on
    // by a row, after the value has been stored.
    if (ending_key == 38 || ending_key == 40) g.post_row_key(ending_key == 38 ? WXK_UP : WXK_DOWN);
}

void CEventCell::drag_scroll(int direction) {
    EVENT32* ev = event();
    if (!ev || !is_typed()) return;
    // The step is tried on a copy. If event_cell_drag refuses it, the list stays untouched and no
    // change is announced; otherwise before_change still sees the old value in the list.
    EVENT32 next = *ev;
    if (!event_cell_drag(next, m_column_type, direction)) return;
    // One drag can change the value many times but calls before_change once. end_drag clears the
    // flag, so the next drag calls it again.
    if (!m_drag_recorded) {
        grid().before_change("Edit Event");
        m_drag_recorded = true;
    }
    ev = event();
    *ev = next;
    changed(event_change_repaints_all(*ev, m_column_type, grid().track().has_channel()));
}

void CEventCell::end_drag() { m_drag_recorded = false; }

void CEventCell::changed(bool whole_view) {
    CEventListGrid& g = grid();
    if (whole_view) {
        g.refresh();
    } else {
        g.layout_cell(*this, data_row(), m_column);
        redraw();
    }
    g.notify(HINT_RANGE_EDITED);
}

void CEventCell::apply_time(std::uint32_t clocks) {
    CEventListGrid& g = grid();
    const int row = data_row();
    g.before_change("Edit Event");
    bool moved = false;
    const std::uint32_t at = move_event_to_time(*g.list(), std::uint32_t(row), clocks, moved);
    // When the event has moved, this cell's row may hold a different event, so the grid goes to
    // the event's new row. Otherwise laying out and redrawing this cell is enough.
    if (moved) g.show_row(int(at));
    else {
        g.layout_cell(*this, row, m_column);
        redraw();
    }
    g.notify(HINT_RANGE_EDITED);
}

void CEventCell::open_menu(bool left_button) {
    const EVENT32* ev = event();
    if (!ev || !is_enabled()) return;
    CEventListGrid& g = grid();
    const MenuItems items = menu_items(m_column_type, g.riff_mode());
    const int current = current_menu_value(*ev, m_column_type);
    int chosen = -1;
    try {
        CPopupMenu menu;
        menu.create();
        for (std::size_t i = 0; i < items.texts.size(); ++i) {
            menu.append(items.texts[i], MENU_BASE + int(i));
            if (items.values[i] == current) menu.check(MENU_BASE + int(i), true);
        }
        wxRect rect;
        g.get_cell_rect(rect, data_row(), m_column);
        const wxPoint at = g.ClientToScreen(rect.GetBottomLeft());
        chosen = menu.track(at.x, at.y, left_button, POPUP_LEFT_EDGE, &g);
    } catch (const CResourceException&) {
        report_error(ERR_UNABLE_TO_CREATE_MENU);
        return;
    }
    // Ids outside the menu's range change nothing. For example, with three items 100 to 102 are
    // accepted.
    if (chosen >= MENU_BASE && chosen - MENU_BASE < int(items.values.size()))
        apply_menu_choice(items.values[std::size_t(chosen - MENU_BASE)]);
}

void CEventCell::apply_menu_choice(int value) {
    EVENT32* ev = event();
    if (!ev) return;
    // The choice is applied to a copy first, so choosing the present compiled type, or a kind that
    // change_event_kind refuses, returns before before_change is called.
    EVENT32 next = *ev;
    bool whole = true;
    if (m_column_type == EVCOL_TYPE) {
        if (!change_event_kind(next, std::uint8_t(value))) return;
    } else if (m_column_type == EVCOL_COMPILED_TYPE) {
        if (next.ctype == value) return;
        next.ctype = std::uint8_t(value);
    } else {
        // Replaces the high four bits and keeps the low four: with cchn 0x23 and value 1 the
        // result is 0x13. Only this cell is repainted for it.
        next.cchn = std::uint8_t((next.cchn & 0x0F) | (value << 4));
        whole = false;
    }
    grid().before_change("Edit Event");
    *event() = next;
    changed(whole);
}

void CEventCell::select_click(bool ctrl, bool shift) {
    CEventListGrid& g = grid();
    CEventList* list = g.list();
    CSong* song = g.song();
    const EVENT32* ev = event();
    if (!list || !song || !ev || ev->status == EV_END_OF_TRACK) return;
    const int row = data_row();
    const int last = int(list->count()) - 2;   // the last event before the End Of Track
    auto clear_all = [&] {
        song->clear_selection(true, g.view(), true, false);
        list->clear_selection();
    };
    // A time selection in the song is turned into marks on the events before a modified click
    // extends it. The range must be read first, because clear_all clears the song's selection.
    if ((ctrl || shift) && song->has_selection()) {
        const std::uint32_t from = song->get_select_from(), to = song->get_select_to();
        clear_all();
        if (from < to) list->select_range(from, to, true);
    }
    int& anchor = g.m_anchor_row;
    if (ctrl && shift) {
        // An anchor outside the present events, such as one left from a longer list, falls back to
        // the first event.
        if (anchor < 0 || anchor > last) anchor = 0;
        // The anchor's own mark decides for the whole range. With the anchor at row 6 and a click
        // on row 3, rows 3 to 6 are marked if row 6 was marked, and cleared if it was not.
        const bool mark = ((*list)[std::uint32_t(anchor)].flags & EVF_SELECTED) != 0;
        const int a = std::min(anchor, row), b = std::max(anchor, row);
        if (mark) list->select_by_index(a, b, false);
        else list->clear_selection_by_index(a, b);
        anchor = row;
    } else if (ctrl) {
        (*list)[std::uint32_t(row)].flags ^= EVF_SELECTED;
        anchor = row;
    } else if (shift) {
        if (anchor < 0 || anchor > last) anchor = 0;
        // The anchor stays where it is, so further Shift clicks span their ranges from the same
        // event.
        list->select_by_index(std::min(anchor, row), std::max(anchor, row), true);
    } else {
        // The mark is read before clear_all wipes it. A plain click on a marked event thus leaves
        // nothing selected, while one on an unmarked event leaves just that event.
        const bool was_marked = ((*list)[std::uint32_t(row)].flags & EVF_SELECTED) != 0;
        clear_all();
        if (!was_marked) (*list)[std::uint32_t(row)].flags |= EVF_SELECTED;
        anchor = row;
    }
    g.refresh();
    g.notify(HINT_RANGE_EDITED);
}
