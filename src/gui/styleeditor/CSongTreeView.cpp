/*
 * Shows a song's style store as a tree beside an editing page, and keeps the two in step with the
 * document. A selection change resolves the node's id to its record, picks a page kind and
 * replaces the page; document hints lead to a rebuild or are passed to the current page. Two
 * guards order this: m_rebuilding mutes tree events that the code itself causes, and m_selecting
 * puts off a rebuild while a selection is being handled. Work that must wait is posted to the
 * frame and comes back through on_frame_message. OnClose drops the pages and the song pointer
 * before the document can free the records.
 */
#include "gui/styleeditor/CSongTreeView.h"

#include "gui/base/CHelpSystem.h"
#include "gui/base/engine_messages.h"
#include "gui/base/key_dispatch.h"
#include "gui/base/shell_services.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CBitmapPanel.h"
#include "gui/controls/window_messages.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/song/CSong.h"
#include "core/song/song_document_hooks.h"
#include "gui/styleeditor/CStyleEditorToolbar.h"
#include "gui/styleeditor/CStyleTreeEditing.h"
#include "gui/base/command_ids.h"
#include "gui/styleeditor/style_pages.h"
#include "gui/styleeditor/style_tree_build.h"
#include "gui/styleeditor/style_tree_menus.h"
#include "gui/styleeditor/style_tree_pictures.h"

#include <wx/app.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(CSongTreeView, CSongWindowView);

namespace {

// Serves as the splitter's minimum and as the floor for the restored width: a saved width of 10
// opens at 40.
constexpr int MIN_TREE_PANE = 40;

}  // namespace

CStyleEditorSplitter::CStyleEditorSplitter(wxWindow* parent)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE) {
    // An empty handler that does not call Skip() consumes the wheel event, so the base class never
    // acts on it.
    Bind(wxEVT_MOUSEWHEEL, [](wxMouseEvent&) {});
}

CSongTreeView::~CSongTreeView() {
    // CStyleTreeEditing was given a reference to this view. Left to member destruction it would
    // outlive m_nodes and m_pages, which are declared after it.
    m_editing.reset();
    // After a completed OnClose m_song is null, so a song that went with its document is not
    // written to here.
    if (m_song) m_song->m_style_editor_open = 0;
}

CVorbelDoc* CSongTreeView::doc() const { return dynamic_cast<CVorbelDoc*>(GetDocument()); }

CSong* CSongTreeView::get_song() const {
    CVorbelDoc* d = doc();
    return d ? &d->song() : nullptr;
}

wxWindow* CSongTreeView::keyboard_window() const { return m_tree; }

std::string CSongTreeView::frame_title() const {
    const std::string document_title = GetDocument() ? GetDocument()->GetUserReadableName().utf8_string() : "";
    STYLE_ITEM_PATH path{};
    const bool selected = get_current_path(path);
    return style_editor_title(document_title, g_settings_values.use_alternate_title_bar_format != 0,
                              selected ? &path : nullptr, m_pages);
}

void CSongTreeView::create_content(wxWindow* frame) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_toolbar = new CStyleEditorToolbar;
    // The editor also works without a tool bar: m_toolbar stays null and refresh_frame tests for
    // that.
    if (!m_toolbar->create(frame, this)) {
        m_toolbar->Destroy();
        m_toolbar = nullptr;
    } else {
        sizer->Add(m_toolbar, 0, wxEXPAND);
    }
    m_splitter = new CStyleEditorSplitter(frame);
    m_splitter->SetMinimumPaneSize(MIN_TREE_PANE);
    m_tree = new wxTreeCtrl(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxTR_EDIT_LABELS | wxBORDER_SUNKEN);
    m_tree->AssignImageList(make_style_tree_images());   // the tree may outlive the view
    // SplitVertically needs two windows, so a blank page fills the right side until show_page
    // replaces it for the first selection.
    m_page = make_style_page(STYLE_PAGE::BLANK, m_splitter, this);
    m_page->initial_update();
    m_splitter->SplitVertically(m_tree, m_page, std::max(MIN_TREE_PANE, g_settings_values.style_editor_splitter_width));
    sizer->Add(m_splitter, 1, wxEXPAND);
    frame->SetSizer(sizer);

    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &CSongTreeView::on_tree_selection, this);
    m_tree->Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& e) { on_tree_expansion(e, true); });
    m_tree->Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& e) { on_tree_expansion(e, false); });
    m_tree->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &CSongTreeView::on_right_click, this);
    m_editing = std::make_unique<CStyleTreeEditing>(*this);
    // The Edit menu's Copy, Cut and Paste act on the tree's selection; typed, only while
    // the tree owns the keys (after a press on a page they are the page's, which has no
    // use for them).
    for (const int command : {tree_cmd::COPY, tree_cmd::CUT, tree_cmd::PASTE}) {
        Bind(wxEVT_MENU, [this, command](wxCommandEvent&) {
            if (command_may_act_on(m_tree)) run_style_tree_command(*this, command);
        }, menu_id(command));
        Bind(wxEVT_UPDATE_UI, [this, command](wxUpdateUIEvent& e) {
            STYLE_ITEM_PATH path{};
            // The result can be ignored: get_current_path clears the path first, so without a
            // selection the enable test receives an empty one.
            get_current_path(path);
            e.Enable(style_tree_command_enabled(*this, path, command));
            if (command == tree_cmd::PASTE) e.SetText(global_copy_buffer().get_paste_menu_text(1));
        }, menu_id(command));
    }
    frame->Bind(EVT_ENGINE_MESSAGE, &CSongTreeView::on_frame_message, this);
    frame->Bind(wxEVT_CHAR_HOOK, &CSongTreeView::on_key, this);
    frame->Bind(wxEVT_HELP, [this](wxHelpEvent&) { g_help_system.show_topic(help_context(), GetFrame()); });

    m_song = get_song();
    if (CVorbelDoc* d = doc()) {
        m_song->m_style_editor_open = 1;
        const SETTINGS_VALUES& v = g_settings_values;
        d->restore_view_placement(this, v.style_editor_window_placement, v.style_editor_is_minimized != 0,
                                  v.style_editor_is_maximized != 0);
    }
    // Built after the window is up, and with the song node selected: the item the song
    // remembers has no node in this new tree.
    post_rebuild(true);
    // Until this is set, OnUpdate does not put off a refresh for a window in the background.
    m_initial_update_done = true;
}

// ---- building the tree -------------------------------------------------------------

void CSongTreeView::rebuild(bool select_root) {
    if (!m_tree || !m_song) return;
    // Mutes the selection and expansion events raised while nodes are deleted and created;
    // otherwise they would build pages for passing selections and overwrite the expanded flags in
    // the records.
    m_rebuilding = true;
    m_tree->Freeze();
    const wxTreeItemId root = build_style_tree(*m_tree, *m_song, m_nodes);
    m_tree->Expand(root);
    apply_expanded_flags();
    m_tree->Thaw();
    m_rebuilding = false;
    ++m_rebuild_count;
    // The guard is off again by now. The explicit on_sel_changed makes the page even if the
    // control sends no selection event. With select_root false no page is made here, so
    // rebuild_and_select and refresh_tree select a node and do it themselves.
    if (select_root) {
        select_and_show(root);
        on_sel_changed();
    }
}

void CSongTreeView::rebuild_and_select(std::uint32_t id) {
    rebuild(false);
    const wxTreeItemId item = find_item_by_id(id);
    // The record may have gone with the change; a second rebuild then ends on the song node.
    if (!item.IsOk()) {
        rebuild(true);
        return;
    }
    select_and_show(item);
    on_sel_changed();
}

void CSongTreeView::post_rebuild(bool select_root) {
    // The frame's handler calls rebuild() when the message arrives, so nodes in use by the current
    // call stack stay valid until then.
    if (wxWindow* frame = GetFrame()) post_window_message(frame, WM_STYLE_TREE_REBUILD, select_root ? 1 : 0, 0);
}

// Returns the address of the flag inside the record that the node stands for, or null when the
// node has no such flag. The pointer is good only as long as the record stays where it is, so use
// it at once and do not store it.
std::uint8_t* CSongTreeView::expanded_flag(const wxTreeItemId& item) const {
    if (!m_song || !item.IsOk()) return nullptr;
    int level = 0, transition = 0;
    STYLE_ITEM_PATH path{};
    m_song->find_style_item_by_id(style_node_id(*m_tree, item), &level, &transition, nullptr, &path);
    switch (level) {
        case STYLE_LEVEL_SONG: return path.lpstore ? &path.lpstore->expanded : nullptr;
        case STYLE_LEVEL_BAND_STYLE: return &path.lpband_style->expanded;
        case STYLE_LEVEL_MUSICIAN: return &path.lpmusician->expanded;
        case STYLE_LEVEL_VORBIN: return &path.lpvorbin_style->expanded;
        default: return nullptr;
    }
}

void CSongTreeView::apply_expanded_flags() {
    if (!m_song || !m_song->m_isr_song) return;
    // rebuild() calls this with the guard already on. Restoring the earlier value, rather than
    // setting false, keeps the guard up for the rest of that call.
    const bool was = m_rebuilding;
    m_rebuilding = true;   // the records already hold what the expansions say
    auto apply = [this](std::uint32_t id, std::uint8_t expanded) {
        const wxTreeItemId item = find_item_by_id(id);
        // Records without a node in this window, and nodes without children, are passed over;
        // their flags stay as they are.
        if (!item.IsOk() || !m_tree->ItemHasChildren(item)) return;
        if (expanded)
            m_tree->Expand(item);
        else
            m_tree->Collapse(item);
    };
    // Children first, so that collapsing a parent keeps its children's state.
    for (BAND_STYLE& band : m_song->m_isr_song->band_styles) {
        for (MUSICIAN_STYLE& m : band.musicians) {
            for (VORBIN_STYLE& v : m.grooves) apply(v.id, v.expanded);
            for (VORBIN_STYLE& v : m.transitions) apply(v.id, v.expanded);
            apply(m.id, m.expanded);
        }
        apply(band.id, band.expanded);
    }
    m_rebuilding = was;
}

void CSongTreeView::expand_all(bool expand) {
    if (!m_song || !m_song->m_isr_song) return;
    const auto flag = static_cast<std::uint8_t>(expand ? 1 : 0);
    ISR_SONG& store = *m_song->m_isr_song;
    // The records are changed first and the tree is then brought into line with them, so nodes
    // that this window does not show get the new state too.
    store.expanded = flag;
    for (BAND_STYLE& band : store.band_styles) {
        band.expanded = flag;
        for (MUSICIAN_STYLE& m : band.musicians) {
            m.expanded = flag;
            for (VORBIN_STYLE& v : m.grooves) v.expanded = flag;
            for (VORBIN_STYLE& v : m.transitions) v.expanded = flag;
        }
    }
    m_tree->Freeze();
    apply_expanded_flags();
    m_tree->Thaw();
}

void CSongTreeView::collapse_in_band_style(std::uint32_t band_style_id, bool musicians, bool grooves,
                                           bool transitions) {
    if (!m_song) return;
    BAND_STYLE* band = m_song->find_band_style(band_style_id);
    if (!band) return;
    // Collapsing musicians clears the flags of their grooves and transitions as well, so reopening
    // a musician shows its children closed. With only grooves set, m.expanded and the transitions
    // keep their state.
    for (MUSICIAN_STYLE& m : band->musicians) {
        if (musicians) m.expanded = 0;
        if (grooves || musicians)
            for (VORBIN_STYLE& v : m.grooves) v.expanded = 0;
        if (transitions || musicians)
            for (VORBIN_STYLE& v : m.transitions) v.expanded = 0;
    }
    m_tree->Freeze();
    // Goes over all band styles, but those whose flags already match their nodes look the same
    // afterwards.
    apply_expanded_flags();
    m_tree->Thaw();
}

// ---- selection ----------------------------------------------------------------------

wxTreeItemId CSongTreeView::find_item_by_id(std::uint32_t id) const {
    const auto found = m_nodes.find(id);
    return found == m_nodes.end() ? wxTreeItemId() : found->second;
}

// Selecting a valid item raises the selection event, so on_sel_changed may run inside this call
// unless m_rebuilding is set. An item that is not ok clears the selection and updates the tool bar
// and title, but leaves the current page in place.
void CSongTreeView::select_and_show(const wxTreeItemId& item) {
    if (!m_tree) return;
    if (!item.IsOk()) {
        m_tree->Unselect();
        m_tree->UnselectAll();
        refresh_frame();
        return;
    }
    m_tree->SelectItem(item);
    // The selection change showed a page, and what that sent may have changed the tree:
    // the node shown is the one selected now.
    const wxTreeItemId selected = m_tree->GetSelection();
    if (selected.IsOk()) m_tree->EnsureVisible(selected);
}

void CSongTreeView::select_item_by_id(std::uint32_t id, bool keep) {
    // An id without a node in this window leaves the selection alone.
    const wxTreeItemId target = find_item_by_id(id);
    if (!target.IsOk()) return;
    // The climb starts at the selection itself. With a groove selected and its musician's id
    // given, the second step meets the target and the page being edited survives.
    if (keep) {
        // Nothing when the selection is that node or lies below it.
        for (wxTreeItemId at = m_tree->GetSelection(); at.IsOk(); at = m_tree->GetItemParent(at))
            if (at == target) return;
    }
    select_and_show(target);
}

// Tells transitions by their picture. For children G1, G2, T1 and a start at G1 the result is G2,
// as the walk stops at T1. The start node itself is not tested, so the caller must pass a groove
// if it wants one back.
wxTreeItemId CSongTreeView::last_groove_item(const wxTreeItemId& first, bool stop_at_transition) const {
    wxTreeItemId last = first;
    for (wxTreeItemId at = m_tree->GetNextSibling(first); at.IsOk(); at = m_tree->GetNextSibling(at)) {
        if (stop_at_transition && m_tree->GetItemImage(at) == STYLE_PICTURE_TRANSITION) break;
        last = at;
    }
    return last;
}

wxTreeItemId CSongTreeView::add_tree_node(const wxTreeItemId& parent, std::uint32_t id) {
    if (!m_tree || !m_song || !parent.IsOk()) return {};
    int level = 0, transition = 0;
    STYLE_ITEM_PATH path{};
    if (!m_song->find_style_item_by_id(id, &level, &transition, nullptr, &path)) return {};
    // By default the new node follows the parent's last child; only grooves need another place.
    wxTreeItemId previous = m_tree->GetLastChild(parent);
    if (level == STYLE_LEVEL_VORBIN && !transition) {
        // A groove goes first under a musician with no other groove, else after the last one.
        if (!path.lpmusician || style_node_id(*m_tree, parent) != path.lpmusician->id) {
            post_rebuild(true);
            return {};
        }
        wxTreeItemIdValue cookie;
        const wxTreeItemId first = m_tree->GetFirstChild(parent, cookie);
        // The store already contains the new groove, so a count of 1 means it is the only one and
        // it goes ahead of any transitions. With a count of 2 or more the first child is an older
        // groove, from which last_groove_item can start.
        previous = path.lpmusician->groove_count() < 2 || !first.IsOk() ? wxTreeItemId() : last_groove_item(first, true);
    }
    const wxTreeItemId item = insert_style_node(*m_tree, parent, previous, *m_song, id, m_nodes);
    if (item.IsOk()) select_and_show(item);
    return item;
}

void CSongTreeView::delete_node(const wxTreeItemId& item) {
    if (!m_tree || !item.IsOk()) return;
    // The successor is chosen while the item still has neighbours; after Delete its id could no
    // longer be asked for them.
    wxTreeItemId next = m_tree->GetNextSibling(item);
    if (!next.IsOk()) next = m_tree->GetPrevSibling(item);
    if (!next.IsOk()) next = m_tree->GetItemParent(item);
    // The map must not keep ids of nodes that are gone.
    std::vector<wxTreeItemId> stack{item};
    // Walks the whole subtree with an explicit stack. The ids are read from the nodes, so this has
    // to come before Delete.
    while (!stack.empty()) {
        const wxTreeItemId at = stack.back();
        stack.pop_back();
        m_nodes.erase(style_node_id(*m_tree, at));
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = m_tree->GetFirstChild(at, cookie); c.IsOk(); c = m_tree->GetNextChild(at, cookie))
            stack.push_back(c);
    }
    // One page for the new selection, whatever the control selects on the way.
    m_rebuilding = true;
    m_tree->Delete(item);
    select_and_show(next);
    m_rebuilding = false;
    // The guard muted the selection event, so the page is made here, once.
    on_sel_changed();
}

std::uint32_t CSongTreeView::selected_id() const {
    return m_tree ? style_node_id(*m_tree, m_tree->GetSelection()) : 0;
}

// Looks the record up afresh on each call, so the pointers in path hold only until the store next
// changes. On false, callers treat the path as no selection.
bool CSongTreeView::get_current_path(STYLE_ITEM_PATH& path) const {
    path = STYLE_ITEM_PATH{};
    if (!m_tree || !m_song || !m_tree->GetSelection().IsOk()) return false;
    int level = 0, transition = 0;
    return m_song->find_style_item_by_id(selected_id(), &level, &transition, nullptr, &path) && level != 0;
}

int CSongTreeView::item_count() const { return m_tree ? static_cast<int>(m_tree->GetCount()) : 0; }

void CSongTreeView::on_tree_selection(wxTreeEvent&) {
    // Code that sets m_rebuilding calls on_sel_changed itself when it has settled on a node.
    if (!m_rebuilding) on_sel_changed();
}

void CSongTreeView::on_sel_changed() {
    if (!m_tree || !m_splitter || !m_tree->GetSelection().IsOk()) {
        refresh_frame();
        return;
    }
    // A change of the song that the new page's set-up sends rebuilds the tree after it.
    ++m_selecting;
    // The destructor lowers the count however the function is left. It is a count and not a flag
    // because a selection may lead to another one before the first has finished.
    struct DONE {
        int& depth;
        ~DONE() { --depth; }
    } done{m_selecting};
    // Kept in the song, so the last selected id is known outside this window.
    if (m_song) m_song->m_style_editor_selection = selected_id();
    STYLE_ITEM_PATH path{};
    const bool found = get_current_path(path);
    // The Control key counts only when a record was found; without one the blank page is shown
    // whatever is chosen here.
    const STYLE_PAGE page = choose_style_page(path, found && wxGetKeyState(WXK_CONTROL), m_pages);
    show_page(found ? page : STYLE_PAGE::BLANK);
    refresh_frame();
}

// The old page may be the one whose handler asked for this: it goes at the next idle time.
void CSongTreeView::show_page(STYLE_PAGE page) {
    // The new page is made before the old one is touched, so a failure leaves the old page
    // working.
    CStylePage* next = make_style_page(page, m_splitter, this);
    if (!next) {
        info_box(page_failure_text(page));
        return;
    }
    CStylePage* old = m_page;
    // Called before the replacement because the old page lives on, hidden, until the deferred
    // Destroy.
    if (old) old->retire();
    // The keys stay on the page: a tab pressed, a change that makes the page anew (on
    // the same control again, when the new page has it). A dialog that the page ran and
    // that is not yet gone may hold the focus: the window's own owner of the keys counts.
    wxWindow* had_keys = wxWindow::FindFocus();
    if (auto* frame = dynamic_cast<CSongChildFrame*>(GetFrame()); frame && !frame->IsDescendant(had_keys))
        had_keys = frame->focus_target();
    const bool page_had_keys = old && old->IsDescendant(had_keys);
    // Only positive ids are remembered: ids that wxWidgets hands out itself are negative and would
    // not name the same control on the new page.
    const wxWindowID keys_id = page_had_keys && had_keys->GetId() > 0 ? had_keys->GetId() : wxID_NONE;
    m_splitter->Freeze();
    if (old) {
        // ReplaceWindow swaps the pane and keeps the sash where it is, but does not destroy the
        // old window; that is left to the deferred call below.
        m_splitter->ReplaceWindow(old, next);
        old->Hide();
        // Gone with the frame when that closes first.
        wxWeakRef<wxWindow> later(old);
        wxTheApp->CallAfter([later] {
            if (later) later->Destroy();
        });
    }
    // Set before initial_update, so that anything the set-up calls back finds the new page through
    // page().
    m_page = next;
    next->initial_update();
    m_splitter->UpdateSize();
    m_splitter->Thaw();
    // Focus that was in the tree or elsewhere stays there, so moving through the tree with the
    // arrow keys is not interrupted.
    if (!page_had_keys) return;
    wxWindow* same = keys_id != wxID_NONE ? next->FindWindow(keys_id) : nullptr;
    (same && same->IsShownOnScreen() && same->IsEnabled() ? same : page_key_window(next))->SetFocus();
}

void CSongTreeView::on_tree_expansion(wxTreeEvent& event, bool expanded) {
    // Expansions made by the code come from the flags, so only the user's own are written back.
    if (m_rebuilding) return;
    if (std::uint8_t* flag = expanded_flag(event.GetItem())) *flag = expanded ? 1 : 0;
}

void CSongTreeView::on_header_bar_click(int mouse_event, int region) {
    if (mouse_event != PANEL_LEFT_DOWN && mouse_event != PANEL_RIGHT_DOWN) return;
    STYLE_ITEM_PATH path{};
    // store_chosen_page records the tab in m_pages, from which on_sel_changed then chooses; when
    // it returns false the page is not made again.
    if (!get_current_path(path) || !store_chosen_page(path, region, m_pages)) return;
    on_sel_changed();
}

int CSongTreeView::help_context() const {
    STYLE_ITEM_PATH path{};
    return style_editor_help_context(get_current_path(path) ? &path : nullptr);
}

// ---- frame ---------------------------------------------------------------------------

void CSongTreeView::refresh_frame() {
    if (m_toolbar) m_toolbar->update_buttons();
    update_title();
}

void CSongTreeView::update_title() {
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(GetFrame())) {
        const wxString title = wxString::FromUTF8(frame_title());
        // An unchanged title is not set again, since refresh_frame runs on many hints.
        if (frame->GetTitle() != title) frame->SetTitle(title);
    }
}

void CSongTreeView::on_frame_message(CEngineMessageEvent& event) {
    switch (event.message()) {
        case WM_HEADER_BAR_CLICK:
            on_header_bar_click(static_cast<int>(event.wparam()), static_cast<int>(event.lparam()));
            break;
        case WM_STYLE_TREE_REBUILD: rebuild(event.wparam() != 0); break;
        // The late half of OnUpdate's refresh, run once the selection that held it up has
        // returned.
        case WM_STYLE_TREE_REFRESH: refresh_tree(); break;
        case WM_STYLE_TREE_SELECT_ID:
            // After the poster's current work.
            if (event.lparam() == STYLE_TREE_SELECT_LATER)
                post_window_message(GetFrame(), WM_STYLE_TREE_SELECT_ID, event.wparam(), 0);
            else
                select_item_by_id(static_cast<std::uint32_t>(event.wparam()), event.lparam() != 0);
            break;
        // Skip() passes engine messages that are not for the tree on to other handlers.
        default: event.Skip(); break;
    }
}

void CSongTreeView::on_key(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers()) {
        g_help_system.show_topic(help_context(), GetFrame());
        return;
    }
    // A char hook that does not skip swallows the key, so everything but plain F1 must go on to
    // the focused control.
    event.Skip();
}

void CSongTreeView::on_right_click(wxTreeEvent& event) {
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk()) return;
    // The menu acts on the selection, so the clicked node is selected first. The path is looked up
    // after that, because showing the new page may have changed the store.
    if (m_tree->GetSelection() != item) select_and_show(item);
    STYLE_ITEM_PATH path{};
    if (!get_current_path(path)) return;
    show_style_tree_menu(*this, path);
}

// ---- document ------------------------------------------------------------------------

void CSongTreeView::OnUpdate(wxView*, wxObject* hint_object) {
    const int hint = CHintObject::number_of(hint_object);
    // These hints can change the set of nodes. The page gets no on_document_update for them, as
    // refresh_tree makes it anew.
    if (hint == HINT_SONG_CHANGED || hint == HINT_NONE || hint == HINT_BAND_STYLES_CHANGED) {
        refresh_frame();
        // A window in the background is rebuilt once, when it is activated again.
        wxAuiMDIParentFrame* main = shell_services().main_frame();
        if (m_initial_update_done && main && main->GetActiveChild() &&
            g_settings_values.style_editor_refresh_only_when_necessary && main->GetActiveChild() != GetFrame()) {
            m_refresh_pending = true;
            return;
        }
        // This refresh covers any that was put off earlier, so a later activation need not repeat
        // it.
        m_refresh_pending = false;
        if (m_selecting) {
            // The nodes of the tree are in use up the stack: rebuilt once they are not.
            if (wxWindow* frame = GetFrame()) post_window_message(frame, WM_STYLE_TREE_REFRESH, 0, 0);
            return;
        }
        refresh_tree();
        return;
    }
    // What the tool bar offers depends on the placements and the tracks too.
    if (hint == HINT_STYLE_CONTENT_CHANGED || hint == HINT_DEVICES_CHANGED || hint == HINT_BAND_STYLE_EVENTS_CHANGED ||
        hint == HINT_TRACKS_CHANGED)
        refresh_frame();
    if (m_page) m_page->on_document_update(hint);
}

void CSongTreeView::refresh_tree() {
    // Both values are read before the rebuild, which destroys the node they come from. The id
    // outlives it and finds the new node of the same record.
    const std::uint32_t kept = selected_id();
    const bool had_selection = m_tree && m_tree->GetSelection().IsOk();
    rebuild(false);
    const wxTreeItemId again = find_item_by_id(kept);
    if (had_selection && again.IsOk()) {
        select_and_show(again);
        on_sel_changed();
    } else {
        // Nothing was selected or the record has gone; the song node is chosen by a posted
        // rebuild.
        post_rebuild(true);
    }
}

void CSongTreeView::OnActivateView(bool activate, wxView* activated, wxView* deactivated) {
    CSongWindowView::OnActivateView(activate, activated, deactivated);
    if (activate && m_refresh_pending) {
        // Cleared before OnUpdate, which sets it again if this window still does not count as the
        // active one.
        m_refresh_pending = false;
        CHintObject hint(HINT_BAND_STYLES_CHANGED);
        OnUpdate(nullptr, &hint);
    }
}

void CSongTreeView::OnChangeFilename() {
    update_title();
    shell_services().update_title();
}

void CSongTreeView::save_state() {
    // Without a split there is no sash to measure, so the stored width stays. OnClose must
    // therefore call this before Unsplit.
    if (m_splitter && m_splitter->IsSplit())
        g_settings_values.style_editor_splitter_width =
            std::max(m_splitter->GetSashPosition(), m_splitter->GetMinimumPaneSize());
}

bool CSongTreeView::OnClose(bool delete_window) {
    // The placement is read while the frame is still there, and is stored even if the close is
    // refused below.
    if (CVorbelDoc* d = doc(); d && GetFrame()) {
        bool iconic = false, maximized = false;
        d->get_view_placement(this, g_settings_values.style_editor_window_placement, iconic, maximized);
        g_settings_values.style_editor_is_minimized = iconic ? 1 : 0;
        g_settings_values.style_editor_is_maximized = maximized ? 1 : 0;
    }
    save_state();
    // A refused close returns before anything is taken down, so the editor stays usable.
    if (!CSongWindowView::OnClose(delete_window)) return false;
    // The frame goes later, the song with the document now: the pages go now, and with
    // them the events still queued for them, which would write into the freed records.
    if (m_splitter) {
        // Unsplitting first makes the splitter let go of the page before it is destroyed.
        if (m_page && m_splitter->IsSplit()) m_splitter->Unsplit(m_page);
        // Collected first because Destroy removes a window from the child list being walked. The
        // list also includes replaced pages still waiting for their deferred Destroy, whose weak
        // references then turn null.
        std::vector<wxWindow*> pages;
        for (wxWindow* child : m_splitter->GetChildren())
            if (dynamic_cast<CStylePage*>(child)) pages.push_back(child);
        for (wxWindow* page : pages) page->Destroy();
        m_page = nullptr;
    }
    if (m_song) m_song->m_style_editor_open = 0;
    // Messages still queued for the frame meet a null song: rebuild() returns at once and
    // get_current_path reports no selection.
    m_song = nullptr;
    return true;
}
