#pragma once
// The style editor (View > Style Editor, Ctrl+3): a song window whose tool bar row
// sits over a splitter with the song's style store as a tree on the left and the page
// of the selected item on the right. The tree holds no style data: each node carries
// the id of its record, resolved again whenever it is used. Each window keeps its own
// map from ids to its nodes (the node fields of the records belong to no window).
#include "gui/base/CSongWindowView.h"
#include "core/styleeditor/style_editor_rules.h"
#include "gui/styleeditor/style_tree_build.h"

#include <wx/splitter.h>
#include <wx/treectrl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

class CEngineMessageEvent;
class CSong;
class CStylePage;
class CStyleEditorToolbar;
class CStyleTreeEditing;
class CVorbelDoc;

inline constexpr std::uint32_t WM_STYLE_TREE_REBUILD = 1300;     // wparam: select the song node after
inline constexpr std::uint32_t WM_STYLE_TREE_SELECT_ID = 1301;   // wparam: id, lparam: keep
inline constexpr std::uint32_t STYLE_TREE_SELECT_LATER = 1302;   // lparam: posted again with 0
inline constexpr std::uint32_t WM_STYLE_TREE_REFRESH = 1303;     // rebuilt, the selection kept

// The splitter of the style editor: the wheel never scrolls through it.
class CStyleEditorSplitter : public wxSplitterWindow {
public:
    CStyleEditorSplitter(wxWindow* parent);
};

class CSongTreeView : public CSongWindowView {
public:
    CSongTreeView() = default;
    ~CSongTreeView() override;

    std::string frame_title() const override;
    wxWindow* keyboard_window() const override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool delete_window) override;
    void OnActivateView(bool activate, wxView* activated, wxView* deactivated) override;
    // A new name or modified mark changes the title only: the page being edited stays.
    void OnChangeFilename() override;

    CVorbelDoc* doc() const;
    CSong* get_song() const;
    wxTreeCtrl* tree_ctrl() const { return m_tree; }
    CStyleEditorSplitter* splitter() const { return m_splitter; }
    CStyleEditorToolbar* toolbar() const { return m_toolbar; }
    CStylePage* page() const { return m_page; }
    // Renaming, dragging, the clipboard and the keys of the tree.
    CStyleTreeEditing* editing() const { return m_editing.get(); }
    STYLE_TREE_PAGES& pages() { return m_pages; }
    bool refresh_pending() const { return m_refresh_pending; }
    int rebuild_count() const { return m_rebuild_count; }

    // Every node again from the store (the song node selected with select_root).
    void rebuild(bool select_root);
    void post_rebuild(bool select_root);
    // After a change: the node of the id selected, else the song node.
    void rebuild_and_select(std::uint32_t id);
    // This window's node of the id; not ok when it has none.
    wxTreeItemId find_item_by_id(std::uint32_t id) const;
    void select_and_show(const wxTreeItemId& item);
    // With keep, nothing when the selection is the musician of the id or lies below it.
    void select_item_by_id(std::uint32_t id, bool keep);
    // The node of a record a command has just appended under `parent`, without a
    // rebuild: last among its siblings, a groove after the last groove (before the
    // transitions). The new node is selected. Not ok when the record is gone.
    wxTreeItemId add_tree_node(const wxTreeItemId& parent, std::uint32_t id);
    // Removes a node with its children (its record is gone) and selects its next
    // sibling, else the previous one, else its parent.
    void delete_node(const wxTreeItemId& item);
    // From `first`, the last of its following siblings before the first transition
    // node (with stop_at_transition), else the last sibling.
    wxTreeItemId last_groove_item(const wxTreeItemId& first, bool stop_at_transition) const;
    // The path of the selected node's record; false for none or a vanished record.
    bool get_current_path(STYLE_ITEM_PATH& path) const;
    std::uint32_t selected_id() const;
    int item_count() const;
    // The page of the selected node made anew (after a tab click or a change of pages).
    void on_sel_changed();
    void refresh_frame();
    void update_title();
    // Expands or collapses the song, band style, musician, groove and transition nodes,
    // keeping the flags in the records.
    void expand_all(bool expand);
    void apply_expanded_flags();
    // Collapses the nodes of one band style: musicians (with their children), or the
    // grooves and/or transitions of its musicians.
    void collapse_in_band_style(std::uint32_t band_style_id, bool musicians, bool grooves, bool transitions);
    // A header bar's mouse event on a tab (the frame's message).
    void on_header_bar_click(int mouse_event, int region);
    int help_context() const;

    // Set by Load Grooves and Load Transitions: the weights page shown next opens its
    // load dialog and clears it.
    int m_add_on_open = 0;

protected:
    void create_content(wxWindow* frame) override;

private:
    void on_tree_selection(wxTreeEvent& event);
    void on_tree_expansion(wxTreeEvent& event, bool expanded);
    void on_right_click(wxTreeEvent& event);
    void on_frame_message(CEngineMessageEvent& event);
    void show_page(STYLE_PAGE page);
    // Every node again, the selected record's selected again (else the song node, later).
    void refresh_tree();
    void on_key(wxKeyEvent& event);
    std::uint8_t* expanded_flag(const wxTreeItemId& item) const;
    void save_state();

    CStyleEditorSplitter* m_splitter = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    CStylePage* m_page = nullptr;
    CStyleEditorToolbar* m_toolbar = nullptr;
    std::unique_ptr<CStyleTreeEditing> m_editing;
    STYLE_NODE_MAP m_nodes;
    STYLE_TREE_PAGES m_pages;
    CSong* m_song = nullptr;
    bool m_refresh_pending = false;
    bool m_initial_update_done = false;
    bool m_rebuilding = false;
    int m_selecting = 0;   // selection changes under way
    int m_rebuild_count = 0;

    wxDECLARE_DYNAMIC_CLASS(CSongTreeView);
};
