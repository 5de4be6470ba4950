/*
 * Turns a song's style store into tree nodes and keeps an id-to-node map in step with them. A full
 * build clears the control and the map, then walks the store top down; a single insertion looks
 * its record up by id and adds one node. Either way the node carries just the record's id, never a
 * pointer, so code that starts from a node reads the id back and searches the song for the record
 * again.
 */
#include "gui/styleeditor/style_tree_build.h"

#include "core/styleeditor/style_editor_rules.h"
#include "core/song/CSong.h"

#include <string>

namespace {

// The tree control owns this object and deletes it together with its node.
class CStyleNodeData : public wxTreeItemData {
public:
    explicit CStyleNodeData(std::uint32_t id) : m_id(id) {}
    std::uint32_t m_id;
};

template <std::size_t N>
wxString label_of(const char (&field)[N]) {
    const std::string_view text = style_field_text(field);
    return wxString::FromUTF8(text.data(), text.size());
}

}  // namespace

// The cast yields null both for a node without data and for data of another class, so either gives
// 0, as an invalid item does.
std::uint32_t style_node_id(const wxTreeCtrl& tree, const wxTreeItemId& item) {
    auto* data = item.IsOk() ? dynamic_cast<CStyleNodeData*>(tree.GetItemData(item)) : nullptr;
    return data ? data->m_id : 0;
}

// Levels 1 to 5 give a look; any other level, including the initial 0, returns false with `label`
// and `image` untouched.
bool style_node_look(CSong& song, std::uint32_t id, wxString& label, int& image) {
    int level = 0, transition = 0;
    STYLE_ITEM_PATH p{};
    song.find_style_item_by_id(id, &level, &transition, nullptr, &p);
    switch (level) {
        case 1: label = wxString::FromUTF8(song.m_title), image = STYLE_PICTURE_SONG; return true;
        case 2: label = label_of(p.lpband_style->name), image = band_style_image_index(*p.lpband_style); return true;
        case 3:
            label = label_of(p.lpmusician->name);
            image = musician_image_index(style_field_text(p.lpmusician->style_patch));
            return true;
        case 4:
            label = label_of(p.lpvorbin_style->name);
            image = transition ? STYLE_PICTURE_TRANSITION : STYLE_PICTURE_GROOVE;
            return true;
        case 5: label = label_of(p.lpriff->name), image = STYLE_PICTURE_RIFF; return true;
        default: return false;
    }
}

// When the parent is invalid or the id names no record, the result is an invalid item and the map
// stays as it was.
wxTreeItemId insert_style_node(wxTreeCtrl& tree, const wxTreeItemId& parent, const wxTreeItemId& previous,
                               CSong& song, std::uint32_t id, STYLE_NODE_MAP& nodes) {
    wxString label;
    int image = 0;
    if (!parent.IsOk() || !style_node_look(song, id, label, image)) return {};
    const wxTreeItemId item = previous.IsOk()
                                  ? tree.InsertItem(parent, previous, label, image, image, new CStyleNodeData(id))
                                  : tree.InsertItem(parent, 0, label, image, image, new CStyleNodeData(id));
    nodes[id] = item;
    return item;
}

wxTreeItemId build_style_tree(wxTreeCtrl& tree, CSong& song, STYLE_NODE_MAP& nodes) {
    tree.DeleteAllItems();
    nodes.clear();
    auto add = [&](const wxTreeItemId& parent, const wxString& label, int image, std::uint32_t id) {
        const wxTreeItemId item = tree.AppendItem(parent, label, image, image, new CStyleNodeData(id));
        nodes[id] = item;
        return item;
    };
    // The placeholder goes into the song itself, so style_node_look, which reads m_title, later
    // gives the same label as the root.
    if (song.m_title.empty()) song.m_title = "Untitled";
    const wxTreeItemId root = tree.AddRoot(wxString::FromUTF8(song.m_title), STYLE_PICTURE_SONG, STYLE_PICTURE_SONG,
                                           new CStyleNodeData(song.m_song_id));
    nodes[song.m_song_id] = root;
    ISR_SONG* store = song.m_isr_song;
    if (!store) return root;
    for (BAND_STYLE& band : store->band_styles) {
        const wxTreeItemId b = add(root, label_of(band.name), band_style_image_index(band), band.id);
        for (MUSICIAN_STYLE& m : band.musicians) {
            const wxTreeItemId mi = add(b, label_of(m.name), musician_image_index(style_field_text(m.style_patch)), m.id);
            // The pass with kind 0 adds the grooves and the one with kind 1 the transitions, so a
            // musician's grooves all precede its transitions.
            for (int kind = 0; kind < 2; ++kind)
                for (VORBIN_STYLE& v : kind ? m.transitions : m.grooves) {
                    const wxTreeItemId vi =
                        add(mi, label_of(v.name), kind ? STYLE_PICTURE_TRANSITION : STYLE_PICTURE_GROOVE, v.id);
                    for (RIFF& r : v.riffs) add(vi, label_of(r.name), STYLE_PICTURE_RIFF, r.id);
                }
        }
    }
    return root;
}
