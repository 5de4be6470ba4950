#pragma once
// Fills a tree control with a song's style store: the song node, then per band style its
// musicians, per musician its grooves and then its transitions, each with its riffs.
// Every node carries its record's id; `nodes` maps each id to its node in this tree.
#include <wx/treectrl.h>

#include <cstdint>
#include <unordered_map>

class CSong;

using STYLE_NODE_MAP = std::unordered_map<std::uint32_t, wxTreeItemId>;

// Empties the tree and the map first; returns the song node.
wxTreeItemId build_style_tree(wxTreeCtrl& tree, CSong& song, STYLE_NODE_MAP& nodes);
// The record id a node carries; 0 for none.
std::uint32_t style_node_id(const wxTreeCtrl& tree, const wxTreeItemId& item);
