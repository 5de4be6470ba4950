#pragma once
// The direct handling of the style tree: renaming a node in place, the keys the tree
// acts on, dragging nodes to move or (with Control) copy them, the program clipboard's
// Copy, Cut and Paste, Alt+click quick solo and the node's menu from the keyboard.
// What the store does is in document/style_tree_edits; here are the window's parts.
#include <wx/cursor.h>
#include <wx/dragimag.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <cstdint>
#include <memory>

class CSongTreeView;

// What the Delete key (and Cut after its copy) runs on a node of the level.
int style_tree_delete_command(int level, bool transition);

class CStyleTreeEditing {
public:
    explicit CStyleTreeEditing(CSongTreeView& view);
    ~CStyleTreeEditing();
    CStyleTreeEditing(const CStyleTreeEditing&) = delete;
    CStyleTreeEditing& operator=(const CStyleTreeEditing&) = delete;

    bool editing_label() const { return m_editing_label; }
    bool dragging() const { return m_dragging; }
    // The node highlighted as the drop's place; not ok for none.
    wxTreeItemId drop_item() const;
    // Whether the node being dragged may land on the item.
    bool is_drop_target(const wxTreeItemId& item) const;
    // 0 Copy, 1 Cut, 2 Paste: whether it applies to the selection now.
    bool can_edit(int what) const;
    void copy_selected_item();
    void paste_into_selected_item();
    // The selected node's menu at its label (the pointer stays where it is).
    void open_menu_from_keyboard();
    // The command a key runs on the selected node; 0 for none.
    int key_command(const wxKeyEvent& key) const;

private:
    void on_begin_label_edit(wxTreeEvent& event);
    void on_end_label_edit(wxTreeEvent& event);
    void on_key(wxTreeEvent& event);
    void on_begin_drag(wxTreeEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_left_down(wxMouseEvent& event);
    void on_drag_key(wxKeyEvent& event);
    void on_capture_lost(wxMouseCaptureLostEvent& event);
    void on_context_menu(wxContextMenuEvent& event);
    void set_drag_cursor(bool copy);
    // Ends the drag image, the capture and the highlight.
    void end_drag();
    int level_of(const wxTreeItemId& item, int* transition = nullptr) const;
    int level_of_id(std::uint32_t id, int* transition = nullptr) const;

    CSongTreeView& m_view;
    wxWeakRef<wxTreeCtrl> m_tree;
    bool m_editing_label = false;
    bool m_dragging = false;
    // By the records' ids: what the drag passes over (an undo typed meanwhile) may rebuild
    // the tree, and its nodes with it.
    std::uint32_t m_drag_id = 0;
    std::uint32_t m_drop_id = 0;
    std::unique_ptr<wxDragImage> m_drag_image;
    wxCursor m_move_cursor;
    wxCursor m_copy_cursor;
};
