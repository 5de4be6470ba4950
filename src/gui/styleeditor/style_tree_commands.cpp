/*
 * Finds a command by id, going through the four groups in order and matching either of its menu
 * ids.
 */
#include "gui/styleeditor/style_tree_commands.h"

#include "gui/styleeditor/style_builder_commands.h"

#include <array>

const STYLE_TREE_COMMAND* find_style_tree_command(int id) {
    // Zero marks a menu the command is absent from, so searching for it would match an unrelated
    // entry.
    if (!id) return nullptr;
    static const std::array GROUPS = {
        style_tree_view_commands(),
        style_tree_edit_commands(),
        style_tree_file_commands(),
        style_tree_builder_commands(),
    };
    for (const std::span<const STYLE_TREE_COMMAND> group : GROUPS)
        for (const STYLE_TREE_COMMAND& c : group)
            if (c.tree_command == id || c.tool_command == id) return &c;
    return nullptr;
}
