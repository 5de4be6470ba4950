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
// The label and picture of the node of a record; false when the id names none.
bool style_node_look(CSong& song, std::uint32_t id, wxString& label, int& image);
// A node for the record `id` under `parent`, after `previous` (not ok: first), entered in the map.
wxTreeItemId insert_style_node(wxTreeCtrl& tree, const wxTreeItemId& parent, const wxTreeItemId& previous,
                               CSong& song, std::uint32_t id, STYLE_NODE_MAP& nodes);
// The record id a node carries; 0 for none.
std::uint32_t style_node_id(const wxTreeCtrl& tree, const wxTreeItemId& item);
