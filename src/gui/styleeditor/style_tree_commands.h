#pragma once
// The style tree's item commands. Each is carried out in one place whichever surface
// fires it: the tree's right-click menu (its tree id), the tool bar's drop-down menus
// (its tool id) or a key of the tree; so each surface shows the same enabled state.
#include "core/styles/style_records.h"

#include <span>
#include <string>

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
std::span<const STYLE_TREE_COMMAND> style_tree_file_commands();

// Adds a musician to the selected band style through the Select Musician Type dialog,
// starting at the names and types given (empty, -1: the dialog's defaults).
void style_tree_add_musician(CSongTreeView& view, const std::string& style_patch_name,
                             const std::string& voicing_table_name, int composer_type, int musician_type);
// Replaces the selected riff's events by the first track of a MIDI file (asked for) or
// of the clipboard's Standard MIDI File.
void style_tree_import_midi_into_riff(CSongTreeView& view, bool from_clipboard);
