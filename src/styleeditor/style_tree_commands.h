#pragma once
// The style tree's item commands. Each is carried out in one place whichever surface
// fires it: the tree's right-click menu (its tree id), the tool bar's drop-down menus
// (its tool id) or a key of the tree; so each surface shows the same enabled state.
#include "styles/style_records.h"

#include <span>

class CSongTreeView;

struct STYLE_TREE_COMMAND {
    int tree_command = 0;   // id in the tree's right-click menus; 0: none
    int tool_command = 0;   // id in the tool bar's drop-down menus; 0: none
    // Whether the command does something on the path's item now.
    bool (*enabled)(CSongTreeView&, const STYLE_ITEM_PATH&) = nullptr;
    void (*run)(CSongTreeView&, const STYLE_ITEM_PATH&) = nullptr;
};

// The command with the id in either of its menus; null for one not carried out here.
const STYLE_TREE_COMMAND* find_style_tree_command(int id);

// The groups of commands, each defined with its own code.
std::span<const STYLE_TREE_COMMAND> style_tree_view_commands();
std::span<const STYLE_TREE_COMMAND> style_tree_edit_commands();
