/*
 * Runs the style page that shows a groove's or transition's riffs as weight faders and writes each
 * fader change straight into its riff. on_initial_update takes the style from the page's path,
 * builds the fader bank and binds the events last; without a usable style the page stays blank and
 * binds nothing. Bank messages arrive in on_message and are handled by on_fader_notify. The menu
 * commands set an undo item before they change riffs, and work that would replace the page waits
 * until the running handler has returned.
 */
#include "styleeditor/CEditVorbinStyleForm.h"

#include "base/error_codes.h"
#include "base/message_boxes.h"
#include "base/settings_values.h"
#include "controls/CColorComboBox.h"
#include "controls/CPopupMenu.h"
#include "controls/shared_dialogs.h"
#include "document/CUndoManager.h"
#include "document/document_hints.h"
#include "document/ui/CVorbelDoc.h"
#include "document/ui/color_combo_item.h"
#include "document/weight_commands.h"
#include "song/CSong.h"
#include "styleeditor/CSongTreeView.h"
#include "styleeditor/style_page_fields.h"
#include "styleeditor/style_tree_commands.h"
#include "ui/CResourceManager.h"
#include "ui/command_ids.h"
#include "ui/engine_messages.h"

#include <wx/button.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <algorithm>

namespace {

constexpr unsigned VORBIN_FORM_DIVIDER_BITMAP = 350;

// The faders themselves are not listed here. VORBIN_FORM_FADER_AREA_ID only marks, by its top left
// corner, where the bank begins.
const DIALOG_TEMPLATE VORBIN_FORM_TEMPLATE = {
    "",
    376,
    94,
    {
        {STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Vsty / main", {0, 0, 75, 16}},
        {VORBIN_FORM_ADD_ID, DLG_BUTTON, "Add New Riffs...", {2, 28, 87, 16}},
        {VORBIN_FORM_DELETE_ID, DLG_BUTTON, "Delete Riffs...", {98, 28, 87, 16}},
        {VORBIN_FORM_WEIGHTS_ID, DLG_BUTTON, "Riff Weights...", {194, 28, 87, 16}},
        {ID_STATIC, DLG_STATIC, "Tip: Alt + Click a riff to compose using just that riff and not the others.",
         {290, 28, 84, 34}},
        {ID_STATIC, DLG_STATIC, "Riff Weights:", {2, 50, 93, 10}},
        {VORBIN_FORM_COLUMNS_MIN_ID, DLG_CUSTOM, "", {100, 48, 64, 12}},
        {VORBIN_FORM_COLUMNS_MAX_ID, DLG_CUSTOM, "", {168, 48, 66, 12}},
        {ID_STATIC, DLG_BITMAP, "", {0, 68, 316, 6}, 0, VORBIN_FORM_DIVIDER_BITMAP},
        {VORBIN_FORM_FADER_AREA_ID, DLG_STATIC, "--weight faders--", {4, 76, 51, 8}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(VORBIN_FORM_TEMPLATE);

// Row r stands for r + 1 columns, so a count is reduced by 1 to select its row and a row raised by
// 1 to read it. Row 0 is "1 Column Min", row 5 "6 Columns Min".
std::vector<std::string> column_items(const char* suffix) {
    std::vector<std::string> items;
    for (int i = 1; i <= 6; ++i)
        items.push_back(std::to_string(i) + (i == 1 ? " Column " : " Columns ") + suffix);
    return items;
}

// A column count below 1 would leave the faders nowhere to go.
void raise_column_settings() {
    // The upper limit matters too, because the lists end at 6 columns. A stored 0 becomes 1 and a
    // stored 9 becomes 6.
    SETTINGS_VALUES& s = g_settings_values;
    s.weight_column_cnt_max = std::clamp(s.weight_column_cnt_max, 1, 6);
    s.weight_column_cnt_min = std::clamp(s.weight_column_cnt_min, 1, 6);
}

}  // namespace

// Mirrors store_fader_look field by field. A field added to one has to be added to the other, or a
// colour or width changed on the page is lost when the next page is built.
FADER_LOOK fader_look_from_settings() {
    const SETTINGS_VALUES& s = g_settings_values;
    FADER_LOOK l;
    l.m_BorderColor = s.weight_fader_border_color;
    l.m_ValueTextColor = s.weight_fader_value_text_color;
    l.m_ValueBkColor = s.weight_fader_value_bk_color;
    l.m_ValueCompleteColor = s.weight_fader_value_complete_color;
    l.value_width = s.weight_fader_value_size;
    l.value_min_width = s.weight_fader_value_min_size;
    l.m_NameTextColor = s.weight_fader_name_text_color;
    l.m_NameTextDimmedColor = s.weight_fader_name_text_dimmed_color;
    l.m_NameBkColor = s.weight_fader_name_bk_color;
    l.m_MuteTextColor = s.weight_fader_mute_text_color;
    l.m_MuteBkColor = s.weight_fader_mute_bk_color;
    l.m_MuteTextColorOff = s.weight_fader_mute_text_color_off;
    l.m_MuteBkColorOff = s.weight_fader_mute_bk_color_off;
    l.mute_width = s.weight_fader_mute_width;
    l.m_SoloTextColor = s.weight_fader_solo_text_color;
    l.m_SoloBkColor = s.weight_fader_solo_bk_color;
    l.m_SoloTextColorOff = s.weight_fader_solo_text_color_off;
    l.m_SoloBkColorOff = s.weight_fader_solo_bk_color_off;
    l.solo_width = s.weight_fader_solo_width;
    return l;
}

// Changes the settings in memory, where fader_look_from_settings finds them when a later page
// builds its bank.
void store_fader_look(const FADER_LOOK& l) {
    SETTINGS_VALUES& s = g_settings_values;
    s.weight_fader_border_color = l.m_BorderColor;
    s.weight_fader_value_text_color = l.m_ValueTextColor;
    s.weight_fader_value_bk_color = l.m_ValueBkColor;
    s.weight_fader_value_complete_color = l.m_ValueCompleteColor;
    s.weight_fader_value_size = l.value_width;
    s.weight_fader_value_min_size = l.value_min_width;
    s.weight_fader_name_text_color = l.m_NameTextColor;
    s.weight_fader_name_text_dimmed_color = l.m_NameTextDimmedColor;
    s.weight_fader_name_bk_color = l.m_NameBkColor;
    s.weight_fader_mute_text_color = l.m_MuteTextColor;
    s.weight_fader_mute_bk_color = l.m_MuteBkColor;
    s.weight_fader_mute_text_color_off = l.m_MuteTextColorOff;
    s.weight_fader_mute_bk_color_off = l.m_MuteBkColorOff;
    s.weight_fader_mute_width = l.mute_width;
    s.weight_fader_solo_text_color = l.m_SoloTextColor;
    s.weight_fader_solo_bk_color = l.m_SoloBkColor;
    s.weight_fader_solo_text_color_off = l.m_SoloTextColorOff;
    s.weight_fader_solo_bk_color_off = l.m_SoloBkColorOff;
    s.weight_fader_solo_width = l.solo_width;
}

CEditVorbinStyleForm::CEditVorbinStyleForm(wxWindow* parent, CSongTreeView* tree)
    : CStylePage(parent, tree, VORBIN_FORM_TEMPLATE, STYLE_PAGE::VORBIN) {
    // Both lists are DLG_CUSTOM in the template, which does not say what control to make; the
    // factory supplies it.
    for (int id : {VORBIN_FORM_COLUMNS_MIN_ID, VORBIN_FORM_COLUMNS_MAX_ID}) set_item_factory(id, color_combo_item());
}

CEditVorbinStyleForm::~CEditVorbinStyleForm() = default;

void CEditVorbinStyleForm::on_initial_update() {
    // A groove or transition deleted elsewhere leaves the page blank.
    if (!song() || path().level != STYLE_LEVEL_VORBIN || !path().lpvorbin_style) return;
    // The handlers change this style itself, not a copy, so their edits are in the song at once.
    m_vorbin_style = path().lpvorbin_style;
    m_musician_style = path().lpmusician;
    m_is_transition = path().is_transition != 0;

    // Has to precede the lists: a count of 0 would ask for row -1.
    raise_column_settings();
    fill_list(*this, VORBIN_FORM_COLUMNS_MIN_ID, column_items("Min"), g_settings_values.weight_column_cnt_min - 1);
    fill_list(*this, VORBIN_FORM_COLUMNS_MAX_ID, column_items("Max"), g_settings_values.weight_column_cnt_max - 1);
    find_item(VORBIN_FORM_FADER_AREA_ID)->Hide();

    const char* kind = m_is_transition ? "transition" : "groove";
    find_item(VORBIN_FORM_ADD_ID)->SetToolTip(std::string("Add riffs to this ") + kind + ".");
    find_item(VORBIN_FORM_DELETE_ID)->SetToolTip(std::string("Delete riffs from this ") + kind + ".");
    find_item(VORBIN_FORM_WEIGHTS_ID)->SetToolTip("More riff weight commands.");

    m_fader_bank = std::make_unique<CFaderBank>(this);
    // The ids, sizes, look and notify target are set first, so that they are in place when
    // build_for_riffs makes the faders.
    m_fader_bank->m_first_id = VORBIN_FORM_FIRST_FADER_ID;
    m_fader_bank->m_fader_height = g_settings_values.weight_fader_height;
    m_fader_bank->m_horizontal_spacing = g_settings_values.weight_fader_horizontal_spacing;
    m_fader_bank->m_vertical_spacing = g_settings_values.weight_fader_vertical_spacing;
    m_fader_bank->m_look = fader_look_from_settings();
    m_fader_bank->set_notify(this, WM_FADER_BANK_NOTIFY);
    // Clearing the style and leaving before the Bind calls keeps the buttons and menus of a
    // half-built page without effect.
    if (!m_fader_bank->build_for_riffs(*m_vorbin_style)) {
        m_vorbin_style = nullptr;
        return;
    }
    layout_faders();

    Bind(EVT_ENGINE_MESSAGE, &CEditVorbinStyleForm::on_message, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip lets the window's own size handling run as well. The fader area depends on the
        // client size, so each new size needs a new layout.
        event.Skip();
        if (m_vorbin_style) layout_faders();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_add_new_riffs(); }, VORBIN_FORM_ADD_ID);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_delete_riffs(); }, VORBIN_FORM_DELETE_ID);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { show_riff_weight_menu(true, {}); }, VORBIN_FORM_WEIGHTS_ID);
    // Mouse events do not travel up from child windows, so this answers clicks on the page's bare
    // background. The position is in client coordinates.
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) { show_riff_weight_menu(false, event.GetPosition()); });
    for (int id : {VORBIN_FORM_COLUMNS_MIN_ID, VORBIN_FORM_COLUMNS_MAX_ID})
        Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { on_columns_changed(); }, id);
}

void CEditVorbinStyleForm::layout_faders() {
    if (!m_fader_bank) return;
    // The placeholder is hidden but still holds its position. With its corner at (6, 120), a
    // client area of 800 by 600 and margins of 10, the faders get the rectangle 6, 120, 790, 590.
    const wxPoint corner = find_item(VORBIN_FORM_FADER_AREA_ID)->GetPosition();
    const wxSize client = GetClientSize();
    m_fader_bank->m_area = RECT{corner.x, corner.y, client.x - g_settings_values.weight_faders_right_margin,
                                client.y - g_settings_values.weight_faders_bottom_margin};
    // With a least of 4 and a most of 2 the bank gets 4 and 4, while the setting keeps the 2 the
    // user chose.
    m_fader_bank->m_min_columns = g_settings_values.weight_column_cnt_min;
    // The page does not keep the least below the most: the least then holds for both.
    m_fader_bank->m_max_columns = std::max(g_settings_values.weight_column_cnt_max, g_settings_values.weight_column_cnt_min);
    m_fader_bank->layout();
    // The scrolled size only grows while the page lives.
    const wxSize now = GetVirtualSize();
    // Read after layout(), when the faders have their new places. If the page was 900 high and now
    // needs 500, it stays at 900.
    const RECT& c = m_fader_bank->content();
    SetVirtualSize(std::max<int>(now.x, c.right), std::max<int>(now.y, c.bottom));
}

void CEditVorbinStyleForm::on_message(CEngineMessageEvent& event) {
    if (event.message() != WM_FADER_BANK_NOTIFY) {
        event.Skip();
        return;
    }
    // wparam carries the FBN_ code and lparam the address of the fader that sent it.
    on_fader_notify(static_cast<int>(event.wparam()), reinterpret_cast<CFaderCtrl*>(event.lparam()));
}

void CEditVorbinStyleForm::on_fader_notify(int code, CFaderCtrl* fader) {
    if (!m_vorbin_style || !m_fader_bank) return;
    // A fader's place in the bank is its riff's index in the style, so both must keep the same
    // order. The range check drops a fader the bank does not know and an index past the last riff.
    const int index = m_fader_bank->index_of(fader);
    if (index < 0 || index >= m_vorbin_style->riff_count()) return;
    RIFF& riff = m_vorbin_style->riffs[static_cast<std::size_t>(index)];
    // Changes one bit and keeps the rest: with flags 0x05 and bit 0x04, off gives 0x01 and on
    // gives 0x05 again.
    auto set_flag = [&riff](std::uint8_t bit, bool on) {
        riff.flags2 = static_cast<std::uint8_t>(on ? riff.flags2 | bit : riff.flags2 & ~bit);
    };
    switch (code) {
        case FBN_VALUE:
        case FBN_SOLO:
        case FBN_MUTE: {
            set_document_modified();
            // The clamp comes before the narrowing cast, so a value of 300 is stored as 127 and
            // not as its low byte.
            if (code == FBN_VALUE) riff.weight = static_cast<std::uint8_t>(std::clamp(fader->m_value, 0, 127));
            if (code == FBN_SOLO) set_flag(RIFF_F2_SOLO, fader->m_solo);
            if (code == FBN_MUTE) set_flag(RIFF_F2_MUTED, fader->m_mute);
            // The pool is rebuilt after each of the three changes. A failure is shown, but the
            // riff keeps its new value.
            if (const int error = song()->build_riff_pool(m_vorbin_style)) show_error_code(error);
            break;
        }
        case FBN_NAME_DBLCLK: {
            wxTreeCtrl* tree_ctrl = tree()->tree_ctrl();
            const wxTreeItemId selected = tree_ctrl->GetSelection();
            if (!selected.IsOk()) {
                wxBell();
                break;
            }
            wxTreeItemIdValue cookie;
            wxTreeItemId child = tree_ctrl->GetFirstChild(selected, cookie);
            // This relies on the selected tree item being this groove or transition, with its
            // riffs as children in fader order. Index 2 takes the first child and then two steps.
            for (int i = 0; i < index && child.IsOk(); ++i) child = tree_ctrl->GetNextChild(selected, cookie);
            if (!child.IsOk()) break;
            // Selecting the riff replaces this page: after the handler has returned.
            CSongTreeView* view = tree();
            // The view is captured as a plain pointer, so the watch on its tree control decides
            // whether it may still be used.
            wxWeakRef<wxWindow> alive(tree_ctrl);
            CallAfter([view, alive, child] {
                if (alive) view->select_and_show(child);
            });
            break;
        }
        case FBN_ALT_CLICK: {
            if (m_is_transition)
                CSong::solo_transition_riff(m_musician_style, m_vorbin_style, &riff);
            else
                CSong::solo_groove_riff(m_musician_style, m_vorbin_style, &riff);
            // Soloing one riff can change the flags of its neighbours, so the whole bank is read
            // again, not just the clicked fader.
            m_fader_bank->refresh_riffs(*m_vorbin_style);
            if (CVorbelDoc* d = document()) {
                // The document may be closed before the delayed call runs; the weak reference is
                // then empty and nothing is composed.
                wxWeakRef<CVorbelDoc> doc_alive(d);
                CallAfter([doc_alive] {
                    if (doc_alive) doc_alive->run_command(cmd::COMPOSE_ALL_TRACKS_TEST);
                });
            }
            break;
        }
        // The bank already shows the new colours, so they only need copying to the settings.
        case FBN_COLORS: store_fader_look(m_fader_bank->m_look); break;
        default: break;
    }
}

// The point counts only for a right click; from the button the menu opens at the button and an
// empty point is passed.
void CEditVorbinStyleForm::show_riff_weight_menu(bool from_button, wxPoint at) {
    if (!m_vorbin_style || m_vorbin_style->riff_count() == 0) return;
    int chosen = -1;
    try {
        CPopupMenu menu;
        menu.create();
        for (const WEIGHT_MENU_ITEM& i : riff_weight_menu())
            if (i.id == 0)
                menu.append_separator();
            else
                menu.append(i.text, i.id);
        if (from_button)
            chosen = menu.track_at_window(true, POPUP_LEFT_EDGE, find_item(VORBIN_FORM_WEIGHTS_ID), this);
        else {
            // The click arrives in client coordinates, but the menu is placed in screen
            // coordinates.
            const wxPoint screen = ClientToScreen(at);
            chosen = menu.track(screen.x, screen.y, false, POPUP_CENTER, this);
        }
    } catch (const std::exception&) {
        report_error(ERR_UNABLE_TO_CREATE_MENU);
        return;
    }
    run_weight_command(chosen);
}

void CEditVorbinStyleForm::run_weight_command(int id) {
    const WEIGHT_MENU_ITEM* item = find_riff_weight_item(id);
    // Drops an id that belongs to no weight command, such as the -1 a menu starts with.
    if (!item || !m_vorbin_style) return;
    int n = 0;
    if (item->command == WEIGHT_COMMAND::SET_N) {
        n = offered_weight();
        // Cancelling leaves before the undo item is made, so neither the riffs nor the undo list
        // change.
        if (!enter_number(n, "Choose Weight", "Enter weight", 0, 127, 0)) return;
        remember_weight(n);
    }
    CUndoManager* undo = document() ? document()->get_undo_manager() : nullptr;
    // The undo item must hold the weights as they were, so it comes before the command. If it
    // cannot be made, the riffs are left alone.
    if (!undo || !undo->add_vorbin_style_item(weight_undo_name(*item, n).c_str(), m_vorbin_style)) {
        warning_box("Unable to set undo.");
        return;
    }
    apply_riff_weight_command(*m_vorbin_style, item->command, n);
    // The faders still show the old weights, and this page's own handler is still running, so the
    // page is remade afterwards.
    remake_page_later(*this);
}

void CEditVorbinStyleForm::on_delete_riffs() {
    if (!m_vorbin_style || m_vorbin_style->riff_count() == 0) return;
    int chosen = -1;
    try {
        CPopupMenu menu;
        menu.create();
        menu.append("Select Riffs To Delete...", VORBIN_MENU_SELECT_DELETE);
        menu.append("Delete All Muted Riffs", VORBIN_MENU_DELETE_MUTED);
        menu.append("Delete All Un-weighted Riffs", VORBIN_MENU_DELETE_UNWEIGHTED);
        menu.append("Delete All Riffs", VORBIN_MENU_DELETE_ALL);
        // The tree's check-list of riffs is still to come.
        menu.enable(VORBIN_MENU_SELECT_DELETE, false);
        chosen = menu.track_at_window(true, POPUP_LEFT_EDGE, find_item(VORBIN_FORM_DELETE_ID), this);
    } catch (const std::exception&) {
        report_error(ERR_UNABLE_TO_CREATE_MENU);
        return;
    }
    // Both are left unset on purpose: each case sets the pair and the default returns, so a new
    // menu entry needs its own case.
    RIFF_DELETE which;
    const char* undo_name;
    switch (chosen) {
        case VORBIN_MENU_DELETE_MUTED: which = RIFF_DELETE::MUTED, undo_name = "Delete Muted Riffs"; break;
        case VORBIN_MENU_DELETE_UNWEIGHTED: which = RIFF_DELETE::UNWEIGHTED, undo_name = "Delete Unweighted Riffs"; break;
        case VORBIN_MENU_DELETE_ALL: which = RIFF_DELETE::ALL, undo_name = "Delete All Riffs"; break;
        default: return;
    }
    // The marks are worked out from the riffs as they stand, before delete_riffs changes the list
    // they refer to.
    const std::vector<std::uint8_t> marks = riff_delete_marks(*m_vorbin_style, which);
    CVorbelDoc* d = document();
    CUndoManager* undo = d ? d->get_undo_manager() : nullptr;
    // The undo item covers the whole musician style, where a weight command saves just the groove
    // or transition. This test also stops a missing document, so d is valid from here on.
    if (!undo || !undo->add_musician_style_item(undo_name, m_musician_style)) {
        warning_box("Unable to set undo.");
        return;
    }
    if (const int error = song()->delete_riffs(m_vorbin_style, marks.data())) {
        report_error(error);
        return;
    }
    // The tree rebuilds on the hint, which replaces this page.
    wxWeakRef<CVorbelDoc> doc_alive(d);
    CallAfter([doc_alive] {
        if (doc_alive) doc_alive->send_hint(HINT_BAND_STYLES_CHANGED);
    });
}

void CEditVorbinStyleForm::on_add_new_riffs() {
    if (!m_vorbin_style) return;
    // Command ids for find_style_tree_command; a transition has its own pair for creating and
    // loading.
    const int new_riff = m_is_transition ? 33039 : 32821;
    const int load_riff = m_is_transition ? 33038 : 32820;
    STYLE_ITEM_PATH now{};
    const bool found = tree()->get_current_path(now);
    // Gives null if the tree has no current path, the id is unknown, the command has no run
    // function, or its enabled test refuses. A command without such a test counts as enabled.
    auto usable = [&](int id) -> const STYLE_TREE_COMMAND* {
        const STYLE_TREE_COMMAND* c = find_style_tree_command(id);
        return found && c && c->run && (!c->enabled || c->enabled(*tree(), now)) ? c : nullptr;
    };
    int chosen = -1;
    try {
        CPopupMenu menu;
        menu.create();
        menu.append("Create New Empty Riff", VORBIN_MENU_NEW_RIFF);
        menu.append("Load Riff...", VORBIN_MENU_LOAD_RIFF);
        menu.enable(VORBIN_MENU_NEW_RIFF, usable(new_riff) != nullptr);
        menu.enable(VORBIN_MENU_LOAD_RIFF, usable(load_riff) != nullptr);
        chosen = menu.track_at_window(true, POPUP_LEFT_EDGE, find_item(VORBIN_FORM_ADD_ID), this);
    } catch (const std::exception&) {
        report_error(ERR_UNABLE_TO_CREATE_MENU);
        return;
    }
    const int id = chosen == VORBIN_MENU_NEW_RIFF ? new_riff : chosen == VORBIN_MENU_LOAD_RIFF ? load_riff : 0;
    // An id of 0 means that neither entry was chosen, and nothing is run.
    if (const STYLE_TREE_COMMAND* c = id ? usable(id) : nullptr) {
        CSongTreeView* view = tree();
        wxWeakRef<wxWindow> alive(view->tree_ctrl());
        CallAfter([c, view, alive] {
            // The path is read again because the selection may have changed by the time this runs.
            STYLE_ITEM_PATH p{};
            if (alive && view->get_current_path(p)) c->run(*view, p);
        });
    }
}

void CEditVorbinStyleForm::on_columns_changed() {
    g_settings_values.weight_column_cnt_min = list_row(*this, VORBIN_FORM_COLUMNS_MIN_ID) + 1;
    g_settings_values.weight_column_cnt_max = list_row(*this, VORBIN_FORM_COLUMNS_MAX_ID) + 1;
    // Keeps both counts within 1 to 6 before the layout uses them; row 2 was stored as 3 columns.
    raise_column_settings();
    layout_faders();
    // Moves the keyboard focus off the list, so that further keys do not change the count again.
    find_item(VORBIN_FORM_WEIGHTS_ID)->SetFocus();
}
