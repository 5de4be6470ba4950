#pragma once
// The style tree's right-click menus, one per kind of item. The item commands of the
// menus that are not carried out yet stay greyed.
#include "core/styles/style_records.h"

#include <vector>

class CSongTreeView;
class wxPoint;

struct STYLE_TREE_MENU_ITEM {
    int command;   // 0: a separator
    const char* text;
};
// The menu of the path's level, empty for none.
std::vector<STYLE_TREE_MENU_ITEM> style_tree_menu(const STYLE_ITEM_PATH& path);
// Whether the tree carries the command out on the path's item now.
bool style_tree_command_enabled(CSongTreeView& view, const STYLE_ITEM_PATH& path, int command);
// The same on the tree's selection.
bool style_tree_command_enabled(CSongTreeView& view, int command);
void run_style_tree_command(CSongTreeView& view, int command);
// Shows the selected item's menu at the mouse (or the screen point) and runs the chosen command.
void show_style_tree_menu(CSongTreeView& view, const STYLE_ITEM_PATH& path, const wxPoint* at = nullptr);

namespace tree_cmd {
inline constexpr int EXPAND_ALL = 32942, COLLAPSE_ALL = 32941, REFRESH_SONG = 32946, REFRESH = 32883,
                     REMOVE_UNUSED = 32964, PASTE = 57637, COPY = 57634, CUT = 57635, RENAME = 32947,
                     CONTEXT_MENU_KEY = 32781, IMPORT_MIDI_INTO_RIFF = 32917, PASTE_MIDI_INTO_RIFF = 32918;
// F5: the tree rebuilt with the song node selected; a key of its own, in no menu.
inline constexpr int REBUILD_KEY = -1;
}
