/*
 * Builds the style tree's context menus and carries out the commands that act on the tree itself.
 * The level of the chosen path selects one of the fixed tables, show_style_tree_menu turns it into
 * a popup, and each entry is greyed unless its command is found and its own enabled test passes. A
 * choice goes to run_style_tree_command, which reads the selection afresh, tests again and calls
 * the command's run function. The commands on the view are held in one table, given out as a span,
 * that pairs a test with an action, so greying and running can't follow different rules.
 */
#include "gui/styleeditor/style_tree_menus.h"

#include "gui/base/command_ids.h"
#include "gui/controls/CPopupMenu.h"
#include "core/styleeditor/style_editor_rules.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/style_tree_commands.h"
#include "core/styleeditor/style_toolbar_rules.h"

#include <wx/timer.h>
#include <wx/treectrl.h>

#include <string>

namespace {

using namespace tree_cmd;

// Entries stand in the order shown, and a zero command with null text makes a separator. Several
// ids are written here as plain numbers though tree_cmd names them too, such as 32947 for RENAME
// and 57634 for COPY, so a changed id has to be changed in both places.
const std::vector<STYLE_TREE_MENU_ITEM> SONG_MENU = {
    {32944, "New Band Style\tIns"}, {32943, "Load Band Style..."}, {REMOVE_UNUSED, "Remove Unused Band Styles From Song..."},
    {0, nullptr}, {32945, "Paste Band and Assign to Measure..."}, {PASTE, "Paste\tCtrl+V"}, {0, nullptr},
    {EXPAND_ALL, "Expand All Band Styles"}, {COLLAPSE_ALL, "Collapse All Band Styles"}, {32947, "Rename\tF2"},
    {REFRESH_SONG, "Refresh"}, {0, nullptr}, {33132, "Clear Mute and Solo for All Band Styles..."}};
// Paste Band and Assign to Measure is 32778 here but 32945 in the song menu: the same words are
// two commands. Keep the ids apart when copying entries between tables.
const std::vector<STYLE_TREE_MENU_ITEM> BAND_STYLE_MENU = {
    {32772, "Assign Band Style To Measure..."}, {32773, "Assign Musicians To Tracks"},
    {32774, "Clear Musician Track Assignments"}, {REMOVE_UNUSED, "Remove Unused Band Styles From Song..."},
    {0, nullptr}, {32779, "Save Band Style..."}, {32780, "Save Drum Style..."}, {0, nullptr},
    {33130, "Add Musicians in Style Builder..."}, {32777, "New Musician\tIns"}, {32776, "Load Musician..."},
    {0, nullptr}, {57635, "Cut\tCtrl+X"}, {57634, "Copy\tCtrl+C"}, {32778, "Paste Band and Assign to Measure..."},
    {PASTE, "Paste\tCtrl+V"}, {32775, "Delete This Band Style\tDel"}, {0, nullptr}, {32947, "Rename\tF2"},
    {REFRESH, "Refresh"}, {0, nullptr}, {33132, "Clear Mute and Solo for All Musicians..."}};
// The doubled ampersand in the last entry shows as one; a single one would mark the next character
// as the menu's access key.
const std::vector<STYLE_TREE_MENU_ITEM> MUSICIAN_MENU = {
    {32863, "Assign Musician To Track"}, {32864, "Clear Track Assignment..."}, {0, nullptr},
    {32872, "Save Musician..."}, {32873, "Save Multiple Musicians..."}, {0, nullptr},
    {32868, "Load Grooves...\tIns"}, {32870, "New Groove"}, {32866, "Delete Grooves..."}, {0, nullptr},
    {32869, "Load Transitions...\tAlt+Ins"}, {32871, "New Transition"}, {32867, "Delete Transitions..."},
    {0, nullptr}, {57635, "Cut\tCtrl+X"}, {57634, "Copy\tCtrl+C"}, {PASTE, "Paste\tCtrl+V"},
    {32865, "Delete This Musician\tDel"}, {0, nullptr}, {32947, "Rename\tF2"}, {REFRESH, "Refresh"}, {0, nullptr},
    {33132, "Clear Mute and Solo for All Groove && Transitions..."}};
const std::vector<STYLE_TREE_MENU_ITEM> GROOVE_MENU = {
    {32822, "Save Groove..."}, {0, nullptr}, {32821, "New Riff\tIns"}, {32820, "Load Riff..."},
    {32819, "Delete Riffs..."}, {0, nullptr}, {57635, "Cut\tCtrl+X"}, {57634, "Copy\tCtrl+C"},
    {PASTE, "Paste\tCtrl+V"}, {32818, "Delete This Groove\tDel"}, {0, nullptr}, {32947, "Rename\tF2"},
    {REFRESH, "Refresh"}, {0, nullptr}, {33132, "Clear Mute and Solo for All Riffs..."}};
// Laid out like the groove menu, but saving, deleting and the riff entries have ids of their own,
// while Cut, Copy, Paste, Rename and Refresh share theirs with the grooves.
const std::vector<STYLE_TREE_MENU_ITEM> TRANSITION_MENU = {
    {33040, "Save Transition..."}, {0, nullptr}, {33039, "New Riff\tIns"}, {33038, "Load Riff..."},
    {33037, "Delete Riffs..."}, {0, nullptr}, {57635, "Cut\tCtrl+X"}, {57634, "Copy\tCtrl+C"},
    {PASTE, "Paste\tCtrl+V"}, {33036, "Delete This Transition\tDel"}, {0, nullptr}, {32947, "Rename\tF2"},
    {REFRESH, "Refresh"}, {0, nullptr}, {33132, "Clear Mute and Solo for All Riffs..."}};
const std::vector<STYLE_TREE_MENU_ITEM> RIFF_MENU = {
    {32920, "Save Riff..."}, {0, nullptr}, {32917, "Import MIDI File..."}, {32918, "Paste MIDI File"},
    {32915, "Export Riff to MIDI File..."}, {32916, "Export Riff to Clipboard..."}, {0, nullptr},
    {32913, "Compile Riff..."}, {32919, "Quick Compile Riff"}, {0, nullptr}, {57635, "Cut\tCtrl+X"},
    {57634, "Copy\tCtrl+C"}, {PASTE, "Paste\tCtrl+V"}, {32914, "Delete This Riff\tDel"}, {0, nullptr},
    {32947, "Rename\tF2"}, {REFRESH, "Refresh"}};

}  // namespace

std::vector<STYLE_TREE_MENU_ITEM> style_tree_menu(const STYLE_ITEM_PATH& path) {
    switch (path.level) {
        case STYLE_LEVEL_SONG: return SONG_MENU;
        case STYLE_LEVEL_BAND_STYLE: return BAND_STYLE_MENU;
        case STYLE_LEVEL_MUSICIAN: return MUSICIAN_MENU;
        // Grooves and transitions share one level, so the level alone can't choose the menu; the
        // path's flag does.
        case STYLE_LEVEL_VORBIN: return path.is_transition ? TRANSITION_MENU : GROOVE_MENU;
        case STYLE_LEVEL_RIFF: return RIFF_MENU;
        // An empty list makes show_style_tree_menu return before it creates a popup.
        default: return {};
    }
}

namespace {

// A single item has nothing beneath it to fold or unfold, so both commands need at least two.
bool has_nodes(CSongTreeView& view, const STYLE_ITEM_PATH&) { return view.item_count() > 1; }
bool always(CSongTreeView&, const STYLE_ITEM_PATH&) { return true; }
bool has_band_styles(CSongTreeView& view, const STYLE_ITEM_PATH&) {
    const CSong* song = view.get_song();
    return song && song->m_isr_song && song->m_isr_song->band_style_count() > 0;
}

void expand_or_collapse_all(CSongTreeView& view, bool expand) {
    view.expand_all(expand);
    // After folding everything the root is opened again, so that the top level of the tree stays
    // in sight.
    if (!expand) view.tree_ctrl()->Expand(view.tree_ctrl()->GetRootItem());
    if (view.tree_ctrl()->GetSelection().IsOk()) view.tree_ctrl()->EnsureVisible(view.tree_ctrl()->GetSelection());
    view.on_sel_changed();
}

void refresh(CSongTreeView& view, const STYLE_ITEM_PATH&) {
    // The id is read before the rebuild and looked up after it, which brings the selection back to
    // the same item in the new tree.
    const std::uint32_t id = view.selected_id();
    view.rebuild(false);
    view.select_item_by_id(id, false);
    view.on_sel_changed();
}

void rebuild_from_root(CSongTreeView& view, const STYLE_ITEM_PATH&) { view.rebuild(true); }

void remove_unused(CSongTreeView& view, const STYLE_ITEM_PATH& path) {
    // The selected band style may be one that goes.
    if (path.lpband_style) view.select_and_show(view.tree_ctrl()->GetRootItem());
    // The removal is the document's command. Without a document nothing is removed, though the
    // selection may already have moved to the root.
    if (CVorbelDoc* d = view.doc()) d->run_command(cmd::REMOVE_UNUSED_BAND_STYLES);
}

// The selection moves up out of what folds away.
void collapse_in_band_style(CSongTreeView& view, const STYLE_ITEM_PATH& path, bool musicians, bool grooves,
                            bool transitions) {
    // The four commands that come here are enabled by a test that always passes, so this check is
    // what makes them do nothing when no band style is in the path.
    if (!path.lpband_style) return;
    std::uint32_t select = 0;
    // Take a riff selected in groove 12 of musician 7: folding musicians selects 7, folding
    // grooves selects 12, and folding transitions leaves the riff selected.
    if (musicians && path.level > STYLE_LEVEL_MUSICIAN) select = path.lpmusician->id;
    if (path.level == STYLE_LEVEL_RIFF && ((grooves && !path.is_transition) || (transitions && path.is_transition)))
        select = path.lpvorbin_style->id;
    // The ids to go to are worked out before the folding. A select of zero means the selection is
    // not inside what folds, and it is then left alone.
    view.collapse_in_band_style(path.lpband_style->id, musicians, grooves, transitions);
    if (select) {
        view.select_item_by_id(select, false);
        view.on_sel_changed();
    }
}

// The first number is the command as menus and keys know it, the second its stcmd counterpart,
// with 0 where there is none. The four partial collapses have no first number and so appear in no
// menu table.
const STYLE_TREE_COMMAND VIEW_COMMANDS[] = {
    {EXPAND_ALL, stcmd::EXPAND_ALL, has_nodes, [](CSongTreeView& v, const STYLE_ITEM_PATH&) { expand_or_collapse_all(v, true); }},
    {COLLAPSE_ALL, stcmd::COLLAPSE_ALL, has_nodes,
     [](CSongTreeView& v, const STYLE_ITEM_PATH&) { expand_or_collapse_all(v, false); }},
    {REFRESH_SONG, 0, always, refresh},
    {REFRESH, 0, always, refresh},
    {REBUILD_KEY, 0, always, rebuild_from_root},
    {REMOVE_UNUSED, stcmd::REMOVE_UNUSED, has_band_styles, remove_unused},
    {0, stcmd::COLLAPSE_MUSICIANS, always,
     [](CSongTreeView& v, const STYLE_ITEM_PATH& p) { collapse_in_band_style(v, p, true, false, false); }},
    {0, stcmd::COLLAPSE_GROOVES, always,
     [](CSongTreeView& v, const STYLE_ITEM_PATH& p) { collapse_in_band_style(v, p, false, true, false); }},
    {0, stcmd::COLLAPSE_TRANSITIONS, always,
     [](CSongTreeView& v, const STYLE_ITEM_PATH& p) { collapse_in_band_style(v, p, false, false, true); }},
    {0, stcmd::COLLAPSE_GROOVES_AND_TRANSITIONS, always,
     [](CSongTreeView& v, const STYLE_ITEM_PATH& p) { collapse_in_band_style(v, p, false, true, true); }},
};

}  // namespace

std::span<const STYLE_TREE_COMMAND> style_tree_view_commands() { return VIEW_COMMANDS; }

bool style_tree_command_enabled(CSongTreeView& view, const STYLE_ITEM_PATH& path, int command) {
    // A command that is not found counts as disabled, which is how menu entries without an
    // implementation come to be grey.
    const STYLE_TREE_COMMAND* c = find_style_tree_command(command);
    return c && c->enabled(view, path);
}

bool style_tree_command_enabled(CSongTreeView& view, int command) {
    STYLE_ITEM_PATH path{};
    view.get_current_path(path);
    return style_tree_command_enabled(view, path, command);
}

void run_style_tree_command(CSongTreeView& view, int command) {
    const STYLE_TREE_COMMAND* c = find_style_tree_command(command);
    // Tested again at the moment of running, since the selection or the clipboard may have changed
    // after the menu was drawn.
    if (!c || !style_tree_command_enabled(view, command)) return;
    // Found again: asking the clipboard lets the toolkit's events run.
    STYLE_ITEM_PATH path{};
    view.get_current_path(path);
    c->run(view, path);
}

namespace {

// The toolkit's tree renames a node half a second after a click on it when it was already
// chosen, by a timer of its own that only a double click stops.
struct TreeRenameTimer : wxTreeCtrl {
    static void stop(wxTreeCtrl& tree) {
        // Naming the protected member through the derived struct satisfies the access check, while
        // the pointer's type belongs to the base that declares it. It can therefore be applied to
        // a plain wxTreeCtrl, with no cast.
        const auto timer = &TreeRenameTimer::m_renameTimer;
        if (wxTimer* pending = tree.*timer) pending->Stop();
    }
};

}  // namespace

void show_style_tree_menu(CSongTreeView& view, const STYLE_ITEM_PATH& path, const wxPoint* at) {
    // A menu asked for in that half second (a right press soon after the click) ends the
    // rename: it opened over the menu and took the keys typed there.
    if (wxTreeCtrl* tree = view.tree_ctrl()) TreeRenameTimer::stop(*tree);
    const std::vector<STYLE_TREE_MENU_ITEM> items = style_tree_menu(path);
    if (items.empty()) return;
    CPopupMenu menu;
    menu.create();
    // The copy buffer may supply its own wording for Paste. A null or empty text keeps the label
    // from the table.
    const char* paste_text = global_copy_buffer().get_paste_menu_text(1);
    const std::string paste = paste_text ? paste_text : "";
    for (const STYLE_TREE_MENU_ITEM& item : items) {
        if (!item.command) {
            menu.append_separator();
            continue;
        }
        menu.append(item.command == PASTE && !paste.empty() ? paste : item.text, item.command);
        // Greying goes by the path passed in, but a chosen command runs on the tree's current
        // selection, so callers should pass the selected item's path.
        menu.enable(item.command, style_tree_command_enabled(view, path, item.command));
    }
    const int chosen = at ? menu.track(at->x, at->y, false, 0, view.tree_ctrl())
                          : menu.track_at_cursor(false, POPUP_CENTER, view.tree_ctrl());
    // Menu ids are positive; zero or less is taken as a menu closed without a choice.
    if (chosen > 0) run_style_tree_command(view, chosen);
}
