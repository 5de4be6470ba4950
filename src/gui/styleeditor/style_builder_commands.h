#pragma once
// The style editor's ways into the Style Builder. Each offers first to close a Style
// Builder the song has open, and once it has gone starts again.
#include "gui/styleeditor/style_tree_commands.h"

#include <cstdint>
#include <span>

class CSongTreeView;

// Adds musicians to the band style of the id: the band style located in the song (its
// punch and loop ranges set), then the Style Builder starts at its musicians.
void edit_in_style_builder(CSongTreeView& view, uint32_t band_style_id);
// The Style Builder starts at Create New Band Style.
void create_with_style_builder(CSongTreeView& view);
// The commands of the tree's and the tool bar's menus that do these.
std::span<const STYLE_TREE_COMMAND> style_tree_builder_commands();
