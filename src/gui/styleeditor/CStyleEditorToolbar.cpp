/*
 * Builds a row of bitmap buttons from the table that style_tool_buttons returns and routes each
 * press to the tree's commands, to the shell's services or to a method here. create stores the
 * view and fills m_items, the list that layout, button lookup and enabling all work on. A press
 * enters at on_button, which opens a menu for a button that has one and acts at once for the
 * others. It turns presses away while m_view is null, so the handlers behind it use the pointer
 * unchecked. Enabled states are not kept here: update_buttons and menu_state work them out from
 * the tree's current selection when called.
 */
#include "gui/styleeditor/CStyleEditorToolbar.h"

#include "core/fileio/midi_clipboard.h"
#include "gui/styleeditor/style_tree_commands.h"

#include "gui/base/command_ids.h"
#include "gui/base/shell_services.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/CNeverShowAgainDlg.h"
#include "gui/controls/tool_bar_menus.h"
#include "core/stylebuilder/band_style_placements.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/CStyleTreeEditing.h"
#include "gui/styleeditor/style_tree_menus.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksToolBar.h"
#include "gui/tracks/CTracksView.h"

#include <wx/aui/tabmdi.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <string>

namespace {

constexpr COLORREF TRANSPARENT_COLOUR = RGB(255, 0, 255);
constexpr int SEPARATOR_BITMAP = 419;

}  // namespace

// A second call returns true at once and keeps the view given first.
bool CStyleEditorToolbar::create(wxWindow* frame, CSongTreeView* view) {
    if (GetHandle()) return true;
    m_view = view;
    if (!Create(frame, WINDOW_ID, wxDefaultPosition, wxSize(-1, HEIGHT), wxNO_BORDER)) return false;
    // With this style wxWidgets does not erase the background, so the paint handler below has to
    // fill the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(-1, std::max(12, HEIGHT)));
    for (const STYLE_TOOL_BUTTON_INFO& b : style_tool_buttons()) {
        // The panel owns the button as its child window; m_items merely keeps the pointer, in left
        // to right order.
        auto* button = new CBitmapPushButton;
        if (!button->create(this, wxRect(0, 0, 24, 24), b.id, false)) return false;
        button->set_bitmaps(b.bitmap, 0, b.disabled_bitmap, 0, TRANSPARENT_COLOUR);
        if (!b.disabled_bitmap) button->grey_disabled_look();
        button->m_flat = 1;
        button->m_auto_release = b.fires_on_press ? 1 : 0;
        // The 24 by 24 given to create is just a starting size. The bitmaps must be set before
        // this call can take their size.
        button->size_to_bitmap();
        button->SetToolTip(b.tip);
        m_items.push_back(button);
        // The separator goes into the same list right behind its button, which is how the layout
        // finds its place.
        if (b.separator_after && !add_tool_bar_separator(this, SEPARATOR_ID, SEPARATOR_BITMAP, m_items)) return false;
    }
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        lay_out_buttons();
        event.Skip();
    });
    // Button events travel from child to parent, so one binding on the panel serves the whole row.
    Bind(wxEVT_BUTTON, &CStyleEditorToolbar::on_button, this);
    // The buttons keep the states update_buttons gives them: their ids are no menu commands.
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {}, SEPARATOR_ID, STB_FAST_FORWARD);
    // Both calls walk m_items, so they must follow the loop that fills it.
    lay_out_buttons();
    update_buttons();
    return true;
}

CBitmapPushButton* CStyleEditorToolbar::button(int id) const { return find_tool_button(m_items, id); }

// Buttons at their bitmaps' size from x = 6 at y = 2; a separator 4 pixels after a
// group's last button, 2 wide and as high as it, and the next group 6 pixels after it.
void CStyleEditorToolbar::lay_out_buttons() { lay_out_tool_bar_items(m_items, 6, 0, 4, 10); }

// Without a view the path stays as the caller made it. The callers pass a zeroed one, so its
// pointers are null then.
bool CStyleEditorToolbar::current_path(STYLE_ITEM_PATH& path) const {
    return m_view && m_view->get_current_path(path);
}

STYLE_TREE_FACTS CStyleEditorToolbar::facts(bool ask_clipboard) const {
    STYLE_TREE_FACTS f;
    if (!m_view) return f;
    f.item_count = m_view->item_count();
    // With no editing object the copy, cut and paste facts keep their defaults.
    if (const CStyleTreeEditing* e = m_view->editing()) {
        f.label_editing = e->editing_label();
        // can_edit takes 2 as the paste test and other numbers as the common test for copy and
        // cut, so one call answers both.
        f.can_copy = f.can_cut = e->can_edit(0);
        f.can_paste = e->can_edit(2);
    }
    // The order of the && matters: the clipboard is not asked when ask_clipboard is false.
    f.clipboard_has_midi_file = ask_clipboard && find_smf_clipboard_format();
    return f;
}

bool CStyleEditorToolbar::menu_command_is_built(int command) { return find_style_tree_command(command) != nullptr; }

// A menu button counts as built as soon as one of its entries is in the tree's command table; a
// button without a menu counts as built outright.
bool CStyleEditorToolbar::button_is_built(int id) {
    const auto items = style_tool_menu(id);
    if (!items.empty())
        return std::any_of(items.begin(), items.end(),
                           [](const STYLE_TOOL_MENU_ITEM& i) { return menu_command_is_built(i.command); });
    return true;
}

// Without a song the result is a default state. The result of current_path is ignored on purpose:
// with nothing selected the rules still get a path to judge.
STYLE_TOOL_MENU_STATE CStyleEditorToolbar::menu_state(int command) const {
    CSong* song = m_view ? m_view->get_song() : nullptr;
    if (!song) return {};
    const STYLE_TREE_FACTS f = facts(true);
    STYLE_ITEM_PATH path{};
    current_path(path);
    STYLE_TOOL_MENU_STATE state = style_tool_menu_state(command, *song, path, f);
    // The rules say when the menu offers the command; the command, whether it acts now.
    const STYLE_TREE_COMMAND* c = find_style_tree_command(command);
    // This drops the rules' answer for the one command, so the command's own test in the next line
    // decides alone.
    if (command == stcmd::REMOVE_UNUSED) state.enabled = true;
    state.enabled = state.enabled && c && c->enabled(*m_view, path);
    return state;
}

void CStyleEditorToolbar::update_buttons() {
    if (!m_view || m_items.empty()) return;
    CSong* song = m_view->get_song();
    const STYLE_TREE_FACTS f = facts(false);
    STYLE_ITEM_PATH path{};
    current_path(path);
    for (const STYLE_TOOL_BUTTON_INFO& b : style_tool_buttons()) {
        // The test for a song comes first because the last call dereferences it; without a song
        // all the buttons go grey.
        const bool on = song && button_is_built(b.id) && style_tool_button_enabled(b.id, *song, path, f);
        // IsThisEnabled reads the button's own flag and ignores disabled parents. IsEnabled would
        // report false under a disabled parent and cause needless changes. Buttons already in the
        // right state are left alone.
        if (CBitmapPushButton* button = this->button(b.id); button && button->IsThisEnabled() != on) button->enable(on);
    }
}

void CStyleEditorToolbar::activate_frame() {
    if (auto* frame = m_view ? dynamic_cast<wxAuiMDIChildFrame*>(m_view->GetFrame()) : nullptr) frame->Activate();
}

void CStyleEditorToolbar::on_button(wxCommandEvent& event) {
    const int id = event.GetId();
    if (!m_view || !button_is_built(id)) return;
    // Menu buttons leave here, before the switch; drop_down activates the frame itself.
    if (!style_tool_menu(id).empty()) {
        drop_down(id);
        return;
    }
    if (id != STB_PARENT) activate_frame();
    switch (id) {
        case STB_PARENT: go_to_parent(); break;
        case STB_COPY: run_style_tree_command(*m_view, tree_cmd::COPY); break;
        case STB_CUT: run_style_tree_command(*m_view, tree_cmd::CUT); break;
        case STB_COMPOSE: shell_services().compose_active_song(); break;
        case STB_PUNCH_LOOP: set_punch_and_loop(); break;
        case STB_STYLE_BUILDER: run_style_tree_command(*m_view, stcmd::LOAD_IN_STYLE_BUILDER); break;
        case STB_GO_TO_MEASURE: go_to_measure(); break;
        case STB_GO_TO_TRACK: go_to_track(); break;
        case STB_REWIND: shell_services().rewind_active_song(); break;
        case STB_STOP: shell_services().stop_playback(); break;
        case STB_PLAY: shell_services().play_active_song(); break;
        case STB_REWIND_AND_PLAY: shell_services().rewind_and_play_active_song(); break;
        case STB_FAST_FORWARD:
            if (CSong* song = m_view->get_song()) song->fast_forward();
            break;
        default: break;
    }
}

void CStyleEditorToolbar::drop_down(int button_id) {
    activate_frame();
    std::vector<std::string> texts;
    std::vector<TOOL_MENU_ITEM> items;
    const auto source = style_tool_menu(button_id);
    texts.reserve(source.size());
    for (const STYLE_TOOL_MENU_ITEM& i : source) {
        const std::string text = i.command ? menu_state(i.command).text : std::string();
        // The state's text wins, as it can depend on the selection; the table's text fills in when
        // the state has none.
        texts.push_back(text.empty() && i.text ? i.text : text);
    }
    // The items point into the strings of texts, so they are built in a second loop, once texts
    // has stopped growing. A reallocation would move the strings and leave the pointers dangling.
    // Command 0 gets a null text.
    for (std::size_t n = 0; n < source.size(); ++n)
        items.push_back({source[n].command, source[n].command ? texts[n].c_str() : nullptr});
    const int chosen = choose_tool_menu_item(items, button(button_id), this, POPUP_LEFT_EDGE, [this](int command) {
        MENU_COMMAND_STATE s;
        s.enabled = menu_state(command).enabled;
        return s;
    });
    // 0 means that the menu was closed without a choice.
    if (chosen) run_menu_command(chosen);
}

void CStyleEditorToolbar::run_menu_command(int command) {
    // The state is tested again because this method is public and can be called without the menu.
    if (!m_view || !menu_state(command).enabled) return;
    STYLE_ITEM_PATH path{};
    current_path(path);
    if (const STYLE_TREE_COMMAND* c = find_style_tree_command(command)) c->run(*m_view, path);
}

void CStyleEditorToolbar::go_to_parent() {
    STYLE_ITEM_PATH path{};
    if (!current_path(path)) return;
    std::uint32_t id = 0;
    // Each level picks the item one step up: on a riff, the id of lpvorbin_style is selected. A
    // band style's parent is the root node, which is reached as a tree item and not by id. The
    // song level has no parent and does nothing.
    switch (path.level) {
        case STYLE_LEVEL_BAND_STYLE: m_view->select_and_show(m_view->tree_ctrl()->GetRootItem()); return;
        case STYLE_LEVEL_MUSICIAN: id = path.lpband_style->id; break;
        case STYLE_LEVEL_VORBIN: id = path.lpmusician->id; break;
        case STYLE_LEVEL_RIFF: id = path.lpvorbin_style->id; break;
        default: return;
    }
    m_view->select_item_by_id(id, false);
}

void CStyleEditorToolbar::set_punch_and_loop() {
    STYLE_ITEM_PATH path{};
    CSong* song = m_view->get_song();
    if (!current_path(path) || !path.lpband_style || !song) return;
    // A reference, so the assignment below writes straight into the settings.
    int& dont_show = g_settings_values.dont_show_style_toolbar_auto_set_punch;
    if (!dont_show) {
        CNeverShowAgainDlg dlg(this);
        const int answer = dlg.show("Auto Set Punch and Loop",
                                    "Set the punch and loop values to the nearest occurrence of the current band style?",
                                    true);
        // The tick is stored before the answer is tested, so it counts with either answer. Once it
        // is set, later presses go straight to locate_band_style.
        dont_show = dlg.m_check_state ? 1 : 0;
        if (answer != IDOK) return;
    }
    song->locate_band_style(path.lpband_style, true, true, true);
}

void CStyleEditorToolbar::go_to_measure() {
    STYLE_ITEM_PATH path{};
    CVorbelDoc* doc = m_view->doc();
    // The test is for a band style in the path, not for a level, so a selected item below a band
    // style serves too when its path names it.
    if (!current_path(path) || !path.lpband_style || !doc) return;
    go_to_band_style_placement(*doc, band_style_placements_of(doc->song(), path.lpband_style->id),
                               button(STB_GO_TO_MEASURE), this);
}

void CStyleEditorToolbar::go_to_track() {
    STYLE_ITEM_PATH path{};
    CVorbelDoc* doc = m_view->doc();
    if (!current_path(path) || !doc) return;
    CSong& song = doc->song();
    // A null track stands for both a path without a musician and a musician who is not on a style
    // track; it then skips the search for the view.
    CSongTrack* track = path.lpmusician && musician_on_style_track(song, path) ? musician_track(song, *path.lpmusician)
                                                                               : nullptr;
    auto* tracks = track ? dynamic_cast<CTracksView*>(doc->find_tracks_view()) : nullptr;
    if (!tracks) {
        warning_box("The current musician is not assigned to a track.");
        return;
    }
    shell_services().open_song_view(doc, shell_services().view_template(SONG_VIEW_KIND::tracks));
    if (CTracksGrid* grid = tracks->grid()) {
        // The grid counts rows by the track's position in the song, so the track's id is turned
        // into an index first.
        grid->set_current_row(song.index_of_track_id(track->m_id));
        grid->scroll_to_current_row(2);
        grid->Refresh();
    }
}
