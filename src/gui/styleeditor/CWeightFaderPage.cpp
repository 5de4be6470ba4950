/*
 * Runs a page of weight faders, one for each entry of the derived page's fader_items(), and turns
 * what the user does with them into changes of the records behind targets(). setup_weight_page()
 * has to succeed first, since m_ready gates the layout, the fader notifications and both menus.
 * Fader moves write through the targets' pointers and rebuild the pool at once, while the weight
 * and delete menus record undo before they touch a record. Work that would replace the page is put
 * off until the running handler has returned. Column counts and the faders' look live in
 * g_settings_values, so they outlast the page.
 */
#include "gui/styleeditor/CWeightFaderPage.h"


#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CPopupMenu.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/CUndoManager.h"
#include "core/document/document_hints.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/color_combo_item.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/style_page_fields.h"
#include "gui/styleeditor/style_tree_build.h"
#include "gui/styleeditor/style_tree_commands.h"
#include "gui/styleeditor/style_tree_menus.h"
#include "gui/base/command_ids.h"
#include "gui/base/engine_messages.h"

#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <algorithm>

namespace {

// A column count below 1 would leave the faders nowhere to go.
void raise_column_settings() {
    // Both counts are forced into 1 to 6, the same range the column lists offer, so that count - 1
    // is a valid row. A stored 0 becomes 1 and a 9 becomes 6. The two are clamped separately, so
    // the least may still exceed the most; layout_faders() deals with that.
    SETTINGS_VALUES& s = g_settings_values;
    s.weight_column_cnt_max = std::clamp(s.weight_column_cnt_max, 1, 6);
    s.weight_column_cnt_min = std::clamp(s.weight_column_cnt_min, 1, 6);
}

}  // namespace

// Has to mirror store_fader_look() field by field. A field added to only one of the two would be
// lost between one page and the next.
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

// The reverse copy, run when the bank reports FBN_COLORS. The next page built picks the values up
// through fader_look_from_settings().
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

// Row 0 stands for one column, so callers subtract 1 to select a row and add 1 to read it back.
// The upper bound 6 has to agree with the clamp in raise_column_settings().
std::vector<std::string> weight_column_items(const char* suffix) {
    std::vector<std::string> items;
    for (int i = 1; i <= 6; ++i) items.push_back(std::to_string(i) + (i == 1 ? " Column " : " Columns ") + suffix);
    return items;
}

CWeightFaderPage::CWeightFaderPage(wxWindow* parent, CSongTreeView* tree, const DIALOG_TEMPLATE& form_template,
                                   STYLE_PAGE page, const WEIGHT_PAGE_IDS& ids, WEIGHT_KIND kind)
    : CStylePage(parent, tree, form_template, page), m_ids(ids), m_kind(kind) {
    // Set in the constructor, ahead of setup_weight_page(), which fills these same two lists.
    for (int id : {ids.columns_min, ids.columns_max}) set_item_factory(id, color_combo_item());
}

CWeightFaderPage::~CWeightFaderPage() = default;

// The order matters. The settings are clamped before the lists take their rows from them, and the
// bank gets its first id, sizes, look and notify target before build() makes the faders. m_ready
// and the handlers come after a successful build(), so a page whose build failed reacts to nothing
// bound here.
bool CWeightFaderPage::setup_weight_page() {
    raise_column_settings();
    fill_list(*this, m_ids.columns_min, weight_column_items("Min"), g_settings_values.weight_column_cnt_min - 1);
    fill_list(*this, m_ids.columns_max, weight_column_items("Max"), g_settings_values.weight_column_cnt_max - 1);
    // The template's area control is only a marker: it is never shown, but layout_faders() takes
    // the faders' top left corner from its position.
    find_item(m_ids.fader_area)->Hide();

    m_fader_bank = std::make_unique<CFaderBank>(this);
    m_fader_bank->m_first_id = WEIGHT_FIRST_FADER_ID;
    m_fader_bank->m_fader_height = g_settings_values.weight_fader_height;
    m_fader_bank->m_horizontal_spacing = g_settings_values.weight_fader_horizontal_spacing;
    m_fader_bank->m_vertical_spacing = g_settings_values.weight_fader_vertical_spacing;
    m_fader_bank->m_look = fader_look_from_settings();
    m_fader_bank->set_notify(this, WM_FADER_BANK_NOTIFY);
    if (!m_fader_bank->build(fader_items())) return false;
    m_ready = true;
    layout_faders();

    Bind(EVT_ENGINE_MESSAGE, &CWeightFaderPage::on_message, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip() lets the window's normal size handling run as well.
        event.Skip();
        layout_faders();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_add(); }, m_ids.add);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { show_delete_menu(); }, m_ids.del);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { show_weight_menu(true, {}); }, m_ids.weights);
    // The click's position is in the page's client coordinates, which show_weight_menu() converts
    // to the screen's. The button above passes an empty point, because its menu is placed by the
    // button itself.
    if (right_click_menu())
        Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) { show_weight_menu(false, event.GetPosition()); });
    for (int id : {m_ids.columns_min, m_ids.columns_max})
        Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { on_columns_changed(); }, id);
    return true;
}

void CWeightFaderPage::layout_faders() {
    if (!m_ready) return;
    const wxPoint corner = find_item(m_ids.fader_area)->GetPosition();
    const wxSize client = GetClientSize();
    // The area runs from the marker's corner to the client size less the margins: a client width
    // of 800 with a right margin of 10 puts the right edge at 790.
    m_fader_bank->m_area = RECT{corner.x, corner.y, client.x - g_settings_values.weight_faders_right_margin,
                                client.y - g_settings_values.weight_faders_bottom_margin};
    // With a least of 5 and a most of 3 the bank gets 5 and 5. The setting itself stays 3, so the
    // list keeps showing what the user chose.
    m_fader_bank->m_min_columns = g_settings_values.weight_column_cnt_min;
    // The page does not keep the least below the most: the least then holds for both.
    m_fader_bank->m_max_columns =
        std::max(g_settings_values.weight_column_cnt_max, g_settings_values.weight_column_cnt_min);
    m_fader_bank->layout();
    // The scrolled size only grows while the page lives.
    const wxSize now = GetVirtualSize();
    // Read after layout(), which places the faders for the current area and column limits.
    const RECT& c = m_fader_bank->content();
    SetVirtualSize(std::max<int>(now.x, c.right), std::max<int>(now.y, c.bottom));
}

// The lparam is a fader's pointer only in the bank's own message, so the message number has to be
// checked before the cast. Other engine messages are passed on.
void CWeightFaderPage::on_message(CEngineMessageEvent& event) {
    if (event.message() != WM_FADER_BANK_NOTIFY) {
        event.Skip();
        return;
    }
    on_fader_notify(static_cast<int>(event.wparam()), reinterpret_cast<CFaderCtrl*>(event.lparam()));
}

// The fader's place in the bank is used as the index into targets(), so a derived page must list
// fader_items() and targets() in the same order. An index outside the list is ignored.
void CWeightFaderPage::on_fader_notify(int code, CFaderCtrl* fader) {
    if (!m_ready) return;
    const std::vector<WEIGHT_TARGET> items = targets();
    const int index = m_fader_bank->index_of(fader);
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    const WEIGHT_TARGET& t = items[static_cast<std::size_t>(index)];
    // Changes one bit and keeps the others of the byte: flags 5 with bit 2 become 7 when on and
    // stay 5 when off. The cast is needed because the bit operators yield an int.
    auto set_flag = [&t](std::uint8_t bit, bool on) {
        *t.flags = static_cast<std::uint8_t>(on ? *t.flags | bit : *t.flags & ~bit);
    };
    switch (code) {
        case FBN_VALUE:
        case FBN_SOLO:
        case FBN_MUTE: {
            set_document_modified();
            // The clamp keeps the value within 0 to 127 before it is narrowed to a byte; 140 would
            // be stored as 127. The record is written before rebuild_pool(), so the pool is
            // rebuilt with the new value.
            if (code == FBN_VALUE) *t.weight = static_cast<std::uint8_t>(std::clamp(fader->m_value, 0, 127));
            if (code == FBN_SOLO) set_flag(t.solo_bit, fader->m_solo);
            if (code == FBN_MUTE) set_flag(t.mute_bit, fader->m_mute);
            if (const int error = rebuild_pool()) show_error_code(error);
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
            // Steps child_of(index) times from the first child, so 2 ends on the third child.
            // Running past the last child gives an item that is not ok, and nothing is selected.
            for (int i = 0; i < child_of(index) && child.IsOk(); ++i) child = tree_ctrl->GetNextChild(selected, cookie);
            if (!child.IsOk()) break;
            // Selecting the node replaces this page: after the handler has returned, by the
            // record's id, as an undo typed meanwhile rebuilds the tree and its nodes.
            CSongTreeView* view = tree();
            // If the tree control is destroyed before the queued call runs, this reference turns
            // null and view is not touched.
            wxWeakRef<wxWindow> alive(tree_ctrl);
            CallAfter([view, alive, id = style_node_id(*tree_ctrl, child)] {
                if (!alive) return;
                if (const wxTreeItemId item = view->find_item_by_id(id); item.IsOk()) view->select_and_show(item);
            });
            break;
        }
        case FBN_ALT_CLICK:
            // Soloing one item alone can change the flags of its neighbours, so the whole bank is
            // refreshed from the records and not just the clicked fader.
            solo_alone(index);
            m_fader_bank->refresh(fader_items());
            compose_later();
            break;
        case FBN_COLORS: store_fader_look(m_fader_bank->m_look); break;
        default: break;
    }
}

void CWeightFaderPage::compose_later() {
    CVorbelDoc* d = document();
    if (!d) return;
    // The document may close before the queued call runs; the weak reference is then null and no
    // command is sent.
    wxWeakRef<CVorbelDoc> doc_alive(d);
    CallAfter([doc_alive] {
        if (doc_alive) doc_alive->run_command(cmd::COMPOSE_ALL_TRACKS_TEST);
    });
}

// The point is used only for a right click. If the menu can't be made, the error is reported and
// no command runs.
void CWeightFaderPage::show_weight_menu(bool from_button, wxPoint at) {
    if (!m_ready || targets().empty()) return;
    int chosen = -1;
    try {
        CPopupMenu menu;
        menu.create();
        // An entry with id 0 is a separator, so a real command can't use that id.
        for (const WEIGHT_MENU_ITEM& i : weight_menu(m_kind))
            if (i.id == 0)
                menu.append_separator();
            else
                menu.append(i.text, i.id);
        if (from_button) {
            chosen = menu.track_at_window(true, POPUP_LEFT_EDGE, find_item(m_ids.weights), this);
        } else {
            const wxPoint screen = ClientToScreen(at);
            chosen = menu.track(screen.x, screen.y, false, POPUP_CENTER, this);
        }
    } catch (const std::exception&) {
        report_error(ERR_UNABLE_TO_CREATE_MENU);
        return;
    }
    run_weight_command(chosen);
}

// The number is asked for first, so cancelling leaves both the undo list and the records alone.
// Undo has to be recorded before apply_weight_command(), or it would hold the changed weights. For
// commands other than SET_N, n stays 0.
void CWeightFaderPage::run_weight_command(int id) {
    const WEIGHT_MENU_ITEM item = find_weight_item(m_kind, id);
    if (item.command == WEIGHT_COMMAND::NONE) return;
    int n = 0;
    if (item.command == WEIGHT_COMMAND::SET_N) {
        n = offered_weight(m_kind);
        if (!enter_number(n, "Choose Weight", "Enter weight", 0, 127, 0)) return;
        remember_weight(m_kind, n);
    }
    if (!record_weight_undo(weight_undo_name(item, n))) {
        warning_box("Unable to set undo.");
        return;
    }
    apply_weight_command(targets(), item.command, n);
    remake_page_later(*this);
}

std::string CWeightFaderPage::noun_plural() const {
    switch (m_kind) {
        case WEIGHT_KIND::GROOVE: return "Grooves";
        case WEIGHT_KIND::TRANSITION: return "Transitions";
        default: return "Riffs";
    }
}

// The tree's command that deletes the page's items chosen from a check list.
int CWeightFaderPage::select_delete_command() const {
    // A riff page can belong to a groove or to a transition, and the tree has a separate command
    // for each, so the path decides between them.
    switch (m_kind) {
        case WEIGHT_KIND::GROOVE: return 32866;
        case WEIGHT_KIND::TRANSITION: return 32867;
        case WEIGHT_KIND::RIFF: return path().is_transition ? 33037 : 32819;
    }
    return 0;
}

bool CWeightFaderPage::select_delete_usable() const {
    const STYLE_TREE_COMMAND* c = find_style_tree_command(select_delete_command());
    STYLE_ITEM_PATH now{};
    // The order of the tests matters: enabled() needs a command that was found, a tree, and the
    // path that get_current_path() has just filled in.
    return c && tree() && tree()->get_current_path(now) && c->enabled(*tree(), now);
}

void CWeightFaderPage::show_delete_menu() {
    if (!m_ready || targets().empty()) return;
    const std::string n = noun_plural();
    int chosen = -1;
    try {
        CPopupMenu menu;
        menu.create();
        menu.append("Select " + n + " To Delete...", WEIGHT_MENU_SELECT_DELETE);
        menu.append("Delete All Muted " + n, WEIGHT_MENU_DELETE_MUTED);
        menu.append("Delete All Un-weighted " + n, WEIGHT_MENU_DELETE_UNWEIGHTED);
        menu.append("Delete All " + n, WEIGHT_MENU_DELETE_ALL);
        menu.enable(WEIGHT_MENU_SELECT_DELETE, select_delete_usable());
        chosen = menu.track_at_window(true, POPUP_LEFT_EDGE, find_item(m_ids.del), this);
    } catch (const std::exception&) {
        report_error(ERR_UNABLE_TO_CREATE_MENU);
        return;
    }
    if (chosen == WEIGHT_MENU_SELECT_DELETE) {
        // The tree's check list; what it deletes remakes this page, so it runs after the
        // menu's handler has returned.
        CSongTreeView* t = tree();
        // Worked out now, because the queued call must not use this page; it captures only the
        // tree and the number.
        const int command = select_delete_command();
        CallAfter([t, command] { run_style_tree_command(*t, command); });
        return;
    }
    WEIGHT_DELETE which;
    std::string undo_name;
    // A result that matches no item, such as the initial -1, returns here, so which is set
    // whenever the code goes on.
    switch (chosen) {
        case WEIGHT_MENU_DELETE_MUTED: which = WEIGHT_DELETE::MUTED, undo_name = "Delete Muted " + n; break;
        case WEIGHT_MENU_DELETE_UNWEIGHTED: which = WEIGHT_DELETE::UNWEIGHTED, undo_name = "Delete Unweighted " + n; break;
        case WEIGHT_MENU_DELETE_ALL: which = WEIGHT_DELETE::ALL, undo_name = "Delete All " + n; break;
        default: return;
    }
    // The marks are made before the undo step, and undo is recorded before anything is deleted. If
    // undo can't be recorded, the records stay as they were.
    const std::vector<std::uint8_t> marks = delete_marks(targets(), which);
    CVorbelDoc* d = document();
    CUndoManager* undo = d ? d->get_undo_manager() : nullptr;
    if (!undo || !undo->add_musician_style_item(undo_name.c_str(), musician())) {
        warning_box("Unable to set undo.");
        return;
    }
    if (const int error = delete_marked(marks)) {
        report_error(error);
        return;
    }
    // The tree rebuilds on the hint, which replaces this page.
    wxWeakRef<CVorbelDoc> doc_alive(d);
    // d can't be null here, since without a document there is no undo manager and the method has
    // already returned. The weak reference covers a document closed before the call runs.
    CallAfter([doc_alive] {
        if (doc_alive) doc_alive->send_hint(HINT_BAND_STYLES_CHANGED);
    });
}

// Turns rows back into counts, the reverse of the - 1 in setup_weight_page(): row 2 means 3
// columns. The counts are clamped before on_columns_stored() and the layout see them.
void CWeightFaderPage::on_columns_changed() {
    g_settings_values.weight_column_cnt_min = list_row(*this, m_ids.columns_min) + 1;
    g_settings_values.weight_column_cnt_max = list_row(*this, m_ids.columns_max) + 1;
    raise_column_settings();
    on_columns_stored();
    layout_faders();
    // Takes the focus off the list, so that keys pressed next don't change the column count again.
    find_item(m_ids.weights)->SetFocus();
}
