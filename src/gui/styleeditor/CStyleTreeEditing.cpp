/*
 * Handles editing inside the style tree: renaming labels, command keys, dragging to move or copy,
 * Alt+click solo, and copy and paste. The constructor binds the handlers to the tree control and
 * the destructor unbinds them. Nodes are remembered by style id and looked up again when needed,
 * and level_of turns a node into its level, with 0 for anything the song does not know. A drag
 * lives in m_dragging, m_drag_id and m_drop_id, from on_begin_drag through on_motion to
 * on_left_up, Escape or a lost capture. Drops and pastes change the CSong first; their result then
 * decides about rebuilding the tree, error messages and hints to the document.
 */
#include "gui/styleeditor/CStyleTreeEditing.h"

#include "gui/base/mouse_capture.h"
#include "gui/base/CSongWindowView.h"
#include "gui/base/CResourceManager.h"
#include "gui/base/command_ids.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/document/document_hints.h"
#include "core/styleeditor/style_editor_rules.h"
#include "core/styleeditor/style_tree_edits.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/style_tree_menus.h"

#include <wx/dragimag.h>
#include <wx/utils.h>

namespace {

constexpr unsigned MOVE_CURSOR = 5738;
constexpr unsigned COPY_CURSOR = 5204;

// What the Insert and Delete keys run on a node of the level.
int insert_command(int level, bool transition, bool alt) {
    // 0 means the key has no command at this level, and on_key then hands it back to the tree. Alt
    // makes a difference on a musician alone (32869 instead of 32868), transition on a vorbin
    // alone.
    switch (level) {
        case STYLE_LEVEL_SONG: return 32944;
        case STYLE_LEVEL_BAND_STYLE: return 32777;
        case STYLE_LEVEL_MUSICIAN: return alt ? 32869 : 32868;
        case STYLE_LEVEL_VORBIN: return transition ? 33039 : 32821;
        default: return 0;
    }
}

}  // namespace

int style_tree_delete_command(int level, bool transition) {
    // The song node and unknown nodes give 0, so the Delete key has no command there.
    switch (level) {
        case STYLE_LEVEL_BAND_STYLE: return 32775;
        case STYLE_LEVEL_MUSICIAN: return 32865;
        case STYLE_LEVEL_VORBIN: return transition ? 33036 : 32818;
        case STYLE_LEVEL_RIFF: return 32914;
        default: return 0;
    }
}

CStyleTreeEditing::CStyleTreeEditing(CSongTreeView& view) : m_view(view), m_tree(view.tree_ctrl()) {
    m_move_cursor = g_resource_manager.get_cursor(MOVE_CURSOR);
    m_copy_cursor = g_resource_manager.get_cursor(COPY_CURSOR, wxCURSOR_HAND);
    // The control may be gone while this object lives, so the handlers fetch the pointer from
    // m_tree and test it.
    wxTreeCtrl* tree = m_tree.get();
    if (!tree) return;
    // Each Bind here needs its Unbind in the destructor with the same event, method and object, or
    // the tree would go on calling a destroyed object.
    tree->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CStyleTreeEditing::on_begin_label_edit, this);
    tree->Bind(wxEVT_TREE_END_LABEL_EDIT, &CStyleTreeEditing::on_end_label_edit, this);
    tree->Bind(wxEVT_TREE_KEY_DOWN, &CStyleTreeEditing::on_key, this);
    tree->Bind(wxEVT_TREE_BEGIN_DRAG, &CStyleTreeEditing::on_begin_drag, this);
    tree->Bind(wxEVT_MOTION, &CStyleTreeEditing::on_motion, this);
    tree->Bind(wxEVT_LEFT_UP, &CStyleTreeEditing::on_left_up, this);
    tree->Bind(wxEVT_LEFT_DOWN, &CStyleTreeEditing::on_left_down, this);
    // Raw key events serve the drag; outside a drag on_drag_key skips them, so the tree still sees
    // the key and can raise the tree key event that on_key handles. Releases are bound too, so
    // that the cursor changes back when Ctrl is let go with the mouse at rest.
    tree->Bind(wxEVT_KEY_DOWN, &CStyleTreeEditing::on_drag_key, this);
    tree->Bind(wxEVT_KEY_UP, &CStyleTreeEditing::on_drag_key, this);
    tree->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CStyleTreeEditing::on_capture_lost, this);
    tree->Bind(wxEVT_CONTEXT_MENU, &CStyleTreeEditing::on_context_menu, this);
}

// wxWidgets expects a window that captures the mouse to handle this event. Losing the capture
// cancels the drag: both ids are cleared and nothing is dropped.
void CStyleTreeEditing::on_capture_lost(wxMouseCaptureLostEvent&) {
    if (m_dragging) end_drag();
    m_drag_id = m_drop_id = 0;
}

void CStyleTreeEditing::on_context_menu(wxContextMenuEvent& event) {
    // The menu key (or Shift+F10); a right click comes as its own event.
    if (event.GetPosition() == wxDefaultPosition)
        open_menu_from_keyboard();
    else
        event.Skip();
}

CStyleTreeEditing::~CStyleTreeEditing() {
    // A running drag is ended while the handlers are still bound and the members alive, which
    // gives back the capture and the cursor.
    if (m_dragging) end_drag();
    // The tree may outlive the view: it must not call into this object afterwards.
    if (wxTreeCtrl* tree = m_tree.get()) {
        tree->Unbind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CStyleTreeEditing::on_begin_label_edit, this);
        tree->Unbind(wxEVT_TREE_END_LABEL_EDIT, &CStyleTreeEditing::on_end_label_edit, this);
        tree->Unbind(wxEVT_TREE_KEY_DOWN, &CStyleTreeEditing::on_key, this);
        tree->Unbind(wxEVT_TREE_BEGIN_DRAG, &CStyleTreeEditing::on_begin_drag, this);
        tree->Unbind(wxEVT_MOTION, &CStyleTreeEditing::on_motion, this);
        tree->Unbind(wxEVT_LEFT_UP, &CStyleTreeEditing::on_left_up, this);
        tree->Unbind(wxEVT_LEFT_DOWN, &CStyleTreeEditing::on_left_down, this);
        tree->Unbind(wxEVT_KEY_DOWN, &CStyleTreeEditing::on_drag_key, this);
        tree->Unbind(wxEVT_KEY_UP, &CStyleTreeEditing::on_drag_key, this);
        tree->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &CStyleTreeEditing::on_capture_lost, this);
        tree->Unbind(wxEVT_CONTEXT_MENU, &CStyleTreeEditing::on_context_menu, this);
    }
}

// Returns 0 for a missing tree, an invalid item, a missing song or an id the song does not hold.
// In these cases transition is not written, so callers must set it beforehand.
int CStyleTreeEditing::level_of(const wxTreeItemId& item, int* transition) const {
    wxTreeCtrl* tree = m_tree.get();
    return tree && item.IsOk() ? level_of_id(style_node_id(*tree, item), transition) : 0;
}

int CStyleTreeEditing::level_of_id(std::uint32_t id, int* transition) const {
    CSong* song = m_view.get_song();
    if (!song || !id) return 0;
    int level = 0, is_transition = 0;
    if (!song->find_style_item_by_id(id, &level, &is_transition)) return 0;
    if (transition) *transition = is_transition;
    return level;
}

// ---- renaming ----------------------------------------------------------------------

void CStyleTreeEditing::on_begin_label_edit(wxTreeEvent& event) {
    // A click on the chosen node opens its name's edit a moment later, by when the user
    // may have gone to another window: the edit would take the keys from there and bring
    // the style editor back in front.
    const auto* frame = dynamic_cast<const CSongChildFrame*>(m_view.GetFrame());
    // If the frame is of another class the cast gives null and activity is not tested.
    if (!level_of(event.GetItem()) || (frame && !frame->is_active())) {
        event.Veto();
        return;
    }
    // While this is set, can_edit refuses copy, cut and paste, and on_begin_drag starts no drag.
    m_editing_label = true;
    m_view.refresh_frame();
}

void CStyleTreeEditing::on_end_label_edit(wxTreeEvent& event) {
    // Cleared before anything else, so that each return below leaves it false.
    m_editing_label = false;
    const int level = level_of(event.GetItem());
    CVorbelDoc* doc = m_view.doc();
    CSong* song = m_view.get_song();
    if (event.IsEditCancelled() || !level || !song) {
        m_view.refresh_frame();
        return;
    }
    // The song node is the one level that insists on a document. For the others a null doc just
    // means no modified mark and no hint.
    if (level == STYLE_LEVEL_SONG && !doc) {
        show_error_code(ERR_UNABLE_TO_GET_DOCUMENT_PTR);
        event.Veto();
        return;
    }
    const std::string text = event.GetLabel().utf8_string();
    const std::string fitted = style_name_fitted(level, text);
    rename_style_item(*song, style_node_id(*m_tree, event.GetItem()), fitted);
    if (fitted != text) {
        // The label shows what the field kept.
        event.Veto();
        // The veto keeps the control from writing the typed text once this handler returns, which
        // would replace the fitted text set here.
        m_tree->SetItemText(event.GetItem(), wxString::FromUTF8(fitted));
    }
    if (doc) doc->set_modified(true);
    if (level == STYLE_LEVEL_BAND_STYLE || level == STYLE_LEVEL_MUSICIAN) {
        m_view.on_sel_changed();
        if (doc)
            doc->send_hint(level == STYLE_LEVEL_BAND_STYLE ? HINT_STYLE_MARKS_CHANGED : HINT_MUSICIAN_NAME_CHANGED,
                           &m_view);
    }
    m_view.refresh_frame();
}

// ---- keys ----------------------------------------------------------------------------

int CStyleTreeEditing::key_command(const wxKeyEvent& key) const {
    wxTreeCtrl* tree = m_tree.get();
    if (!tree || !tree->GetSelection().IsOk()) return 0;
    int transition = 0;
    const int level = level_of(tree->GetSelection(), &transition);
    const int code = key.GetKeyCode();
    // The menu keys are tested before the modifiers, since Shift+F10 would otherwise be lost to
    // the Shift test below.
    if (code == WXK_F10 && key.ShiftDown()) return tree_cmd::CONTEXT_MENU_KEY;
    if (code == WXK_MENU || code == WXK_WINDOWS_MENU) return tree_cmd::CONTEXT_MENU_KEY;
    // Alt is let through because it picks a variant: F12 expands all and Alt+F12 collapses all,
    // while Ctrl+F12 gives 0.
    if (key.ControlDown() || key.ShiftDown()) return 0;
    switch (code) {
        case WXK_INSERT:
        case WXK_NUMPAD_INSERT: return insert_command(level, transition != 0, key.AltDown());
        case WXK_DELETE:
        case WXK_NUMPAD_DELETE: return style_tree_delete_command(level, transition != 0);
        case WXK_F2: return tree_cmd::RENAME;
        case WXK_F5: return tree_cmd::REBUILD_KEY;
        case WXK_F12: return key.AltDown() ? tree_cmd::COLLAPSE_ALL : tree_cmd::EXPAND_ALL;
        default: return 0;
    }
}

void CStyleTreeEditing::on_key(wxTreeEvent& event) {
    const wxKeyEvent& key = event.GetKeyEvent();
    if (!m_tree || !m_tree->GetSelection().IsOk()) {
        event.Skip();
        return;
    }
    // A node the song does not know is reported, and the key goes no further.
    if (!level_of(m_tree->GetSelection())) {
        show_error_code(ERR_UNABLE_TO_GET_TREE_ITEM_DATA);
        return;
    }
    const int command = key_command(key);
    // Keys without a command, such as the arrows, go back to the tree for its normal navigation.
    if (!command) {
        event.Skip();
        return;
    }
    run_style_tree_command(m_view, command);
}

void CStyleTreeEditing::open_menu_from_keyboard() {
    wxTreeCtrl* tree = m_tree.get();
    if (!tree) return;
    const wxTreeItemId item = tree->GetSelection();
    if (!item.IsOk()) return;
    // The item is scrolled into view first, because GetBoundingRect fails for one that is not
    // visible.
    tree->EnsureVisible(item);
    tree->Update();
    wxRect r;
    // true asks for the label's rectangle and not the whole row's, so the menu opens near the
    // text.
    if (!tree->GetBoundingRect(item, r, true)) return;
    STYLE_ITEM_PATH path{};
    if (!m_view.get_current_path(path)) return;
    const wxPoint offset(g_settings_values.style_tree_context_menu_x_offset,
                         g_settings_values.style_tree_context_menu_y_offset);
    // The offsets count from the label's top left corner: a label at (40, 60) with offsets 10 and
    // 12 gives (50, 72) in the tree, which is then turned into screen coordinates.
    const wxPoint at = tree->ClientToScreen(r.GetTopLeft() + offset);
    show_style_tree_menu(m_view, path, &at);
}

// ---- dragging -------------------------------------------------------------------------

wxTreeItemId CStyleTreeEditing::drop_item() const {
    // Looked up afresh by id on each call; id 0, no target yet, gives an invalid item.
    return m_drop_id ? m_view.find_item_by_id(m_drop_id) : wxTreeItemId();
}

bool CStyleTreeEditing::is_drop_target(const wxTreeItemId& item) const {
    if (!m_drag_id || !item.IsOk()) return false;
    const int drag = level_of_id(m_drag_id);
    const int target = level_of(item);
    // Both levels must be known before they are compared, since 0 stands for an unknown node.
    return drag && target && style_drop_level_fits(drag, target);
}

void CStyleTreeEditing::set_drag_cursor(bool copy) {
    if (m_tree) m_tree->SetCursor(copy ? m_copy_cursor : m_move_cursor);
}

void CStyleTreeEditing::on_begin_drag(wxTreeEvent& event) {
    // Not allowed to the tree itself: the drag is carried out here.
    wxTreeCtrl* tree = m_tree.get();
    const wxTreeItemId item = event.GetItem();
    // The comparison turns away the song node and, because level_of gives 0 for them, unknown
    // nodes as well.
    if (!tree || m_dragging || m_editing_label || level_of(item) <= STYLE_LEVEL_SONG) return;
    m_dragging = true;
    m_drag_id = style_node_id(*tree, item);
    m_drop_id = 0;
    // A tree event carries no modifier keys, so the state of Ctrl is read from the keyboard.
    set_drag_cursor(wxGetKeyState(WXK_CONTROL));
    m_drag_image = std::make_unique<wxDragImage>(*tree, const_cast<wxTreeItemId&>(item));
    // If the image cannot be started the drag goes on without a picture, which is why later uses
    // of m_drag_image test it.
    if (!m_drag_image->BeginDrag(wxPoint(0, 0), tree)) m_drag_image.reset();
    if (m_drag_image) {
        m_drag_image->Move(event.GetPoint());
        m_drag_image->Show();
    }
    // With the capture, motion and the button's release reach the tree even outside its window.
    // end_drag gives it back.
    start_mouse_capture(tree);
}

void CStyleTreeEditing::on_motion(wxMouseEvent& event) {
    wxTreeCtrl* tree = m_tree.get();
    if (!m_dragging || !tree) {
        event.Skip();
        return;
    }
    set_drag_cursor(event.ControlDown());
    if (m_drag_image) m_drag_image->Move(event.GetPosition());
    int flags = 0;
    const wxTreeItemId over = tree->HitTest(event.GetPosition(), flags);
    // The target changes only when the pointer reaches another acceptable item. After passing over
    // acceptable A and then unacceptable B, A stays highlighted, and a release over B drops on A.
    if (over.IsOk() && over != drop_item() && is_drop_target(over)) {
        // The image is hidden while the highlights change, and Update paints them before it
        // returns; otherwise the image and the repainted rows could leave traces of each other.
        if (m_drag_image) m_drag_image->Hide();
        if (const wxTreeItemId before = drop_item(); before.IsOk()) tree->SetItemDropHighlight(before, false);
        tree->SetItemDropHighlight(over, true);
        m_drop_id = style_node_id(*tree, over);
        tree->Update();
        if (m_drag_image) m_drag_image->Show();
    }
}

// Undoes the visible side of a drag and releases the mouse. It leaves m_drag_id and m_drop_id
// alone, as it needs the latter to clear the highlight; callers zero both afterwards.
void CStyleTreeEditing::end_drag() {
    wxTreeCtrl* tree = m_tree.get();
    if (m_drag_image) {
        m_drag_image->Hide();
        m_drag_image->EndDrag();
        m_drag_image.reset();
    }
    m_dragging = false;
    if (!tree) return;
    end_mouse_capture(tree);
    if (const wxTreeItemId drop = drop_item(); drop.IsOk()) tree->SetItemDropHighlight(drop, false);
    tree->SetCursor(wxNullCursor);
}

void CStyleTreeEditing::on_drag_key(wxKeyEvent& event) {
    const bool down = event.GetEventType() == wxEVT_KEY_DOWN;
    if (!m_dragging) {
        event.Skip();
        return;
    }
    if (event.GetKeyCode() == WXK_CONTROL) {
        // The key's own event decides: pressing Ctrl shows the copy cursor, releasing it the move
        // cursor.
        set_drag_cursor(down);
        return;
    }
    // Escape ends the drag and forgets both ids, so the later release of the button finds no drag
    // and changes nothing.
    if (down && event.GetKeyCode() == WXK_ESCAPE) {
        end_drag();
        m_drag_id = m_drop_id = 0;
        return;
    }
    event.Skip();
}

void CStyleTreeEditing::on_left_up(wxMouseEvent& event) {
    wxTreeCtrl* tree = m_tree.get();
    CSong* song = m_view.get_song();
    if (!m_dragging || !tree || !song) {
        event.Skip();
        return;
    }
    const bool copy = event.ControlDown();
    // The ids are copied because the members are cleared before the edit. The drag is over by
    // then, so an error box or a rebuilt tree does not meet a captured mouse or an old highlight.
    const std::uint32_t drag = m_drag_id, drop = m_drop_id;
    end_drag();
    m_drag_id = m_drop_id = 0;
    if (!drop) return;   // nothing acceptable was ever under the pointer
    const STYLE_EDIT_RESULT r = drop_style_item(*song, drag, drop, copy);
    CVorbelDoc* doc = m_view.doc();
    // Done ahead of the switch because two of its cases return; the mark depends on r.modified
    // alone, whatever the outcome.
    if (r.modified && doc) doc->set_modified(true);
    switch (r.outcome) {
        case STYLE_EDIT_OUTCOME::NOTHING: return;
        case STYLE_EDIT_OUTCOME::REFUSED: wxBell(); return;
        case STYLE_EDIT_OUTCOME::DONE: m_view.rebuild_and_select(r.id); break;
        case STYLE_EDIT_OUTCOME::FAILED:
            show_error_code(r.error);
            // The tree is rebuilt after a failure too, so that it shows the state the song was
            // left in. Hints still follow if the result asks for them.
            m_view.rebuild(true);
            break;
    }
    if (doc && r.items_hint) doc->send_hint(HINT_STYLE_CONTENT_CHANGED, &m_view);
    if (doc && r.display_hint) doc->send_hint(HINT_STYLE_MARKS_CHANGED, &m_view);
}

// ---- quick solo ------------------------------------------------------------------------

void CStyleTreeEditing::on_left_down(wxMouseEvent& event) {
    wxTreeCtrl* tree = m_tree.get();
    CSong* song = m_view.get_song();
    // All four conditions are needed for a quick solo; a click that misses one stays an ordinary
    // click for the tree.
    if (!event.AltDown() || !g_settings_values.style_editor_allow_groove_and_riff_quick_solo || !tree || !song) {
        event.Skip();
        return;
    }
    int flags = 0;
    const wxTreeItemId item = tree->HitTest(event.GetPosition(), flags);
    // The flag covers a node's icon and label, so a click on the expand button or beside the text
    // is left to the tree.
    if (!item.IsOk() || !(flags & wxTREE_HITTEST_ONITEM)) {
        event.Skip();
        return;
    }
    // The selection must come first, since get_current_path reads the selected item. The event is
    // not skipped from here on, so the tree does not handle the click itself.
    m_view.select_and_show(item);
    STYLE_ITEM_PATH path{};
    if (!m_view.get_current_path(path)) return;
    if (path.level == STYLE_LEVEL_VORBIN) {
        if (path.is_transition)
            CSong::solo_transition(path.lpmusician, path.lpvorbin_style);
        else
            CSong::solo_groove(path.lpmusician, path.lpvorbin_style);
    } else if (path.level == STYLE_LEVEL_RIFF) {
        if (path.is_transition)
            CSong::solo_transition_riff(path.lpmusician, path.lpvorbin_style, path.lpriff);
        else
            CSong::solo_groove_riff(path.lpmusician, path.lpvorbin_style, path.lpriff);
    } else {
        // On other levels Alt+click just selects the node; nothing is soloed or composed.
        return;
    }
    m_view.on_sel_changed();
    // Composed once this click's work is done.
    if (CVorbelDoc* doc = m_view.doc()) {
        // The call runs later from the event loop, when the window may have been closed. doc is a
        // plain pointer, so the weak reference to the frame decides whether it is still used.
        wxWeakRef<wxWindow> frame(m_view.GetFrame());
        tree->CallAfter([doc, frame] {
            if (frame) doc->run_command(cmd::COMPOSE_ALL_TRACKS_TEST);
        });
    }
}

// ---- clipboard ---------------------------------------------------------------------------

bool CStyleTreeEditing::can_edit(int what) const {
    // what 2 asks about pasting, which depends on the level and on what the copy buffer holds.
    // Other values ask about copying or cutting, which need a node below the song.
    if (m_editing_label || !m_tree) return false;
    const int level = level_of(m_tree->GetSelection());
    if (what == 2) return style_paste_fits(level, global_copy_buffer().m_content_type);
    return level > STYLE_LEVEL_SONG;
}

void CStyleTreeEditing::copy_selected_item() {
    CSong* song = m_view.get_song();
    if (!song) return;
    int error = 0;
    copy_style_item(*song, global_copy_buffer(), m_view.selected_id(), &error);
    if (error) show_error_code(error);
    // The copy may have changed what the buffer holds, and with it the answer of can_edit(2), so
    // the frame is refreshed.
    m_view.refresh_frame();
}

void CStyleTreeEditing::paste_into_selected_item() {
    CSong* song = m_view.get_song();
    if (!song || !song->m_isr_song || !m_tree) return;
    const STYLE_EDIT_RESULT r = paste_style_item(*song, global_copy_buffer(), m_view.selected_id());
    CVorbelDoc* doc = m_view.doc();
    switch (r.outcome) {
        case STYLE_EDIT_OUTCOME::NOTHING:
        // Neither outcome touches the tree or sends a hint, and a refusal makes no sound here,
        // unlike a refused drop.
        case STYLE_EDIT_OUTCOME::REFUSED: return;
        case STYLE_EDIT_OUTCOME::DONE: m_view.rebuild_and_select(r.id); break;
        case STYLE_EDIT_OUTCOME::FAILED:
            // This failure left the song unmodified and its message is in g_error_text, so the
            // tree stays as it is. Other failures show their code and rebuild the tree.
            if (r.error == ERR_USE_ERROR_STRING && !r.modified) {
                warning_box(g_error_text);   // the undo item could not be recorded
                return;
            }
            show_error_code(r.error);
            m_view.rebuild(true);
            break;
    }
    if (doc && r.items_hint) doc->send_hint(HINT_STYLE_CONTENT_CHANGED, &m_view);
}
