/*
 * Builds the style tree's right-click menus and carries out what is picked from them. The path's
 * level chooses an item table, each entry is appended with its enabled state, and the id that the
 * tracked menu returns goes to the run function. The enabled test and the run function are
 * separate switches over the same ids, so a command needs a case in both: one to be selectable,
 * one to act. Nothing is kept between calls; the state comes from the view, its song and the copy
 * buffer.
 */
#include "styleeditor/style_tree_menus.h"

#include "ui/command_ids.h"
#include "controls/CPopupMenu.h"
#include "document/style_editor_rules.h"
#include "document/ui/CVorbelDoc.h"
#include "fileio/CCopyBuffer.h"
#include "song/CSong.h"
#include "styleeditor/CSongTreeView.h"

#include <string>

namespace {

using namespace tree_cmd;

// In these tables an entry with command 0 is a separator, and the text after the tab names the
// shortcut key. The order here is the order on screen.
const std::vector<STYLE_TREE_MENU_ITEM> SONG_MENU = {
    {32944, "New Band Style\tIns"}, {32943, "Load Band Style..."}, {REMOVE_UNUSED, "Remove Unused Band Styles From Song..."},
    {0, nullptr}, {32945, "Paste Band and Assign to Measure..."}, {PASTE, "Paste\tCtrl+V"}, {0, nullptr},
    {EXPAND_ALL, "Expand All Band Styles"}, {COLLAPSE_ALL, "Collapse All Band Styles"}, {32947, "Rename\tF2"},
    {REFRESH_SONG, "Refresh"}, {0, nullptr}, {33132, "Clear Mute and Solo for All Band Styles..."}};
// Some ids, such as 32947 and 33132, stand in several tables under the same or a different text,
// so the id alone does not tell which level the menu was opened on.
const std::vector<STYLE_TREE_MENU_ITEM> BAND_STYLE_MENU = {
    {32772, "Assign Band Style To Measure..."}, {32773, "Assign Musicians To Tracks"},
    {32774, "Clear Musician Track Assignments"}, {REMOVE_UNUSED, "Remove Unused Band Styles From Song..."},
    {0, nullptr}, {32779, "Save Band Style..."}, {32780, "Save Drum Style..."}, {0, nullptr},
    {33130, "Add Musicians in Style Builder..."}, {32777, "New Musician\tIns"}, {32776, "Load Musician..."},
    {0, nullptr}, {57635, "Cut\tCtrl+X"}, {57634, "Copy\tCtrl+C"}, {32778, "Paste Band and Assign to Measure..."},
    {PASTE, "Paste\tCtrl+V"}, {32775, "Delete This Band Style\tDel"}, {0, nullptr}, {32947, "Rename\tF2"},
    {REFRESH, "Refresh"}, {0, nullptr}, {33132, "Clear Mute and Solo for All Musicians..."}};
// The doubled ampersand in the last entry shows as one; a single one would mark a shortcut letter.
const std::vector<STYLE_TREE_MENU_ITEM> MUSICIAN_MENU = {
    {32863, "Assign Musician To Track"}, {32864, "Clear Track Assignment..."}, {0, nullptr},
    {32872, "Save Musician..."}, {32873, "Save Multiple Musicians..."}, {0, nullptr},
    {32868, "Load Grooves...\tIns"}, {32870, "New Groove"}, {32866, "Delete Grooves..."}, {0, nullptr},
    {32869, "Load Transitions...\tAlt+Ins"}, {32871, "New Transition"}, {32867, "Delete Transitions..."},
    {0, nullptr}, {57635, "Cut\tCtrl+X"}, {57634, "Copy\tCtrl+C"}, {PASTE, "Paste\tCtrl+V"},
    {32865, "Delete This Musician\tDel"}, {0, nullptr}, {32947, "Rename\tF2"}, {REFRESH, "Refresh"}, {0, nullptr},
    {33132, "Clear Mute and Solo for All Groove && Transitions..."}};
// Laid out like the transition table, but the save, new, load and delete entries have their own
// ids (New Riff is 32821 here and 33039 there), so a command tells the two kinds apart.
const std::vector<STYLE_TREE_MENU_ITEM> GROOVE_MENU = {
    {32822, "Save Groove..."}, {0, nullptr}, {32821, "New Riff\tIns"}, {32820, "Load Riff..."},
    {32819, "Delete Riffs..."}, {0, nullptr}, {57635, "Cut\tCtrl+X"}, {57634, "Copy\tCtrl+C"},
    {PASTE, "Paste\tCtrl+V"}, {32818, "Delete This Groove\tDel"}, {0, nullptr}, {32947, "Rename\tF2"},
    {REFRESH, "Refresh"}, {0, nullptr}, {33132, "Clear Mute and Solo for All Riffs..."}};
const std::vector<STYLE_TREE_MENU_ITEM> TRANSITION_MENU = {
    {33040, "Save Transition..."}, {0, nullptr}, {33039, "New Riff\tIns"}, {33038, "Load Riff..."},
    {33037, "Delete Riffs..."}, {0, nullptr}, {57635, "Cut\tCtrl+X"}, {57634, "Copy\tCtrl+C"},
    {PASTE, "Paste\tCtrl+V"}, {33036, "Delete This Transition\tDel"}, {0, nullptr}, {32947, "Rename\tF2"},
    {REFRESH, "Refresh"}, {0, nullptr}, {33132, "Clear Mute and Solo for All Riffs..."}};
// Riffs are the lowest level of the tree, so this is the one table without the mute and solo
// entry.
const std::vector<STYLE_TREE_MENU_ITEM> RIFF_MENU = {
    {32920, "Save Riff..."}, {0, nullptr}, {32917, "Import MIDI File..."}, {32918, "Paste MIDI File"},
    {32915, "Export Riff to MIDI File..."}, {32916, "Export Riff to Clipboard..."}, {0, nullptr},
    {32913, "Compile Riff..."}, {32919, "Quick Compile Riff"}, {0, nullptr}, {57635, "Cut\tCtrl+X"},
    {57634, "Copy\tCtrl+C"}, {PASTE, "Paste\tCtrl+V"}, {32914, "Delete This Riff\tDel"}, {0, nullptr},
    {32947, "Rename\tF2"}, {REFRESH, "Refresh"}};

}  // namespace

// Grooves and transitions share one level and are told apart by the path's flag. A level without a
// table gives an empty list, which the caller takes as no menu.
std::vector<STYLE_TREE_MENU_ITEM> style_tree_menu(const STYLE_ITEM_PATH& path) {
    switch (path.level) {
        case STYLE_LEVEL_SONG: return SONG_MENU;
        case STYLE_LEVEL_BAND_STYLE: return BAND_STYLE_MENU;
        case STYLE_LEVEL_MUSICIAN: return MUSICIAN_MENU;
        case STYLE_LEVEL_VORBIN: return path.is_transition ? TRANSITION_MENU : GROOVE_MENU;
        case STYLE_LEVEL_RIFF: return RIFF_MENU;
        default: return {};
    }
}

// The answer depends on the view and the command alone; the path is not looked at.
bool style_tree_command_enabled(CSongTreeView& view, const STYLE_ITEM_PATH&, int command) {
    switch (command) {
        case EXPAND_ALL:
        // With a single item there is nothing below it to open or close.
        case COLLAPSE_ALL: return view.item_count() > 1;
        case REFRESH_SONG:
        case REFRESH: return true;
        case REMOVE_UNUSED: {
            const CSong* song = view.get_song();
            // The song and its style store are both checked before the count is read. The test is
            // for the presence of band styles, not for whether one of them is unused, so the
            // command can be enabled with nothing to remove.
            return song && song->m_isr_song && song->m_isr_song->band_style_count() > 0;
        }
        default: return false;   // the item commands come later
    }
}

void run_style_tree_command(CSongTreeView& view, int command) {
    switch (command) {
        case EXPAND_ALL:
        case COLLAPSE_ALL:
            view.expand_all(command == EXPAND_ALL);
            // Opens the root again after the collapse so that the band styles stay listed under
            // the song.
            if (command == COLLAPSE_ALL) view.tree_ctrl()->Expand(view.tree_ctrl()->GetRootItem());
            // EnsureVisible expands the parents of an item as well as scrolling to it, so a
            // selection deep in the tree reopens its own branch even after a collapse.
            if (view.tree_ctrl()->GetSelection().IsOk()) view.tree_ctrl()->EnsureVisible(view.tree_ctrl()->GetSelection());
            view.on_sel_changed();
            break;
        case REFRESH_SONG:
        case REFRESH: {
            // Remembers the record id rather than the tree item: a rebuild makes new nodes, and an
            // old wxTreeItemId would no longer be valid.
            const std::uint32_t id = view.selected_id();
            view.rebuild(false);
            view.select_item_by_id(id, false);
            view.on_sel_changed();
            break;
        }
        case REMOVE_UNUSED:
            if (CVorbelDoc* d = view.doc()) d->run_command(cmd::REMOVE_UNUSED_BAND_STYLES);
            break;
        default: break;
    }
}

void show_style_tree_menu(CSongTreeView& view, const STYLE_ITEM_PATH& path) {
    const std::vector<STYLE_TREE_MENU_ITEM> items = style_tree_menu(path);
    if (items.empty()) return;
    CPopupMenu menu;
    menu.create();
    const char* paste_text = global_copy_buffer().get_paste_menu_text(0);
    // The buffer may give no text; a null pointer becomes an empty string, and the table's own
    // text is then used for the paste entry.
    const std::string paste = paste_text ? paste_text : "";
    for (const STYLE_TREE_MENU_ITEM& item : items) {
        if (!item.command) {
            menu.append_separator();
            continue;
        }
        menu.append(item.command == PASTE && !paste.empty() ? paste : item.text, item.command);
        // Enabling goes by id, so the entry has to be appended first and an id may stand only once
        // in a table.
        menu.enable(item.command, style_tree_command_enabled(view, path, item.command));
    }
    const int chosen = menu.track_at_cursor(false, POPUP_CENTER, view.tree_ctrl());
    // A result of 0 or below means that nothing was picked.
    if (chosen > 0) run_style_tree_command(view, chosen);
}
