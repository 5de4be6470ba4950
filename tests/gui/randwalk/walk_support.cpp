/*
 * Gives the walk the eyes and hands it needs: it finds the songs' windows and the tree nodes in
 * view, decides which menu items may be picked, and says what a key press should visibly change. A
 * second group of objects works by lifetime: while one exists its event filter or dialog hook is
 * installed, and its destructor takes that out again. The filters only watch and pass each event
 * on, leaving what they saw in fields to be read afterwards. The rest is stateless between calls,
 * reading the live windows each time, so pointers and answers hold only while those windows do.
 */
#include "walk_support.h"

#include "gui/app/CMainApp.h"
#include "gui/base/command_ids.h"
#include "gui/compose/CSongProgressionStyleView.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/eventlist/CEventListEditView.h"
#include "gui/grid/CGridViewBase.h"
#include "gui/grid/CGridViewFast.h"
#include "gui/measures/CChordVoicingsView.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollView.h"
#include "gui/pianoroll/CPianoRollWnd.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/CWizardStyleView.h"
#include "gui/tracks/CTracksView.h"

#include <wx/aui/tabmdi.h>
#include <wx/combo.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textentry.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <set>

namespace random_walk {

// ---- the song's windows ------------------------------------------------------------

std::vector<CVorbelDoc*> open_songs() {
    std::vector<CVorbelDoc*> docs;
    wxGetApp().collect_open_documents(docs);
    return docs;
}

std::vector<wxView*> song_views() {
    std::vector<wxView*> views;
    for (CVorbelDoc* d : open_songs())
        for (wxView* v : d->GetViewsVector()) views.push_back(v);
    return views;
}

// Climbs from the window towards its top-level window, which is still tested itself before the
// climb ends. The first MDI child frame met decides the answer, null if no open song has a view in
// it; a null window also gives null.
wxView* view_of(const wxWindow* w) {
    for (; w; w = w->IsTopLevel() ? nullptr : w->GetParent())
        if (dynamic_cast<const wxAuiMDIChildFrame*>(w)) {
            for (wxView* v : song_views())
                if (v->GetFrame() == w) return v;
            return nullptr;
        }
    return nullptr;
}

std::string window_name(const wxView* v) {
    if (!v) return "main window";
    if (dynamic_cast<const CTracksView*>(v)) return "tracks";
    if (dynamic_cast<const CMeasuresView*>(v)) return "chord sheet";
    if (dynamic_cast<const CSongTreeView*>(v)) return "style editor";
    if (dynamic_cast<const CEventListEditView*>(v)) return "event list";
    if (dynamic_cast<const CPianoRollView*>(v)) return "piano roll";
    if (dynamic_cast<const CChordVoicingsView*>(v)) return "chord voicing editor";
    if (dynamic_cast<const CWizardStyleView*>(v)) return "Style Builder";
    if (dynamic_cast<const CSongProgressionStyleView*>(v)) return "progression style window";
    return class_of(v->GetFrame());
}

std::string where_keys_are() {
    return window_name(wxGetApp().get_active_view()) + ", keys on " + class_of(wxWindow::FindFocus());
}

// In screen coordinates: the client area is cut down by the client area of each ancestor up to the
// top-level one. A 300 pixel wide child in a 200 pixel wide scrolling parent thus gives at most
// 200, and one scrolled wholly out gives an empty rectangle.
wxRect shown_rect(const wxWindow* w) {
    wxRect r(w->ClientToScreen(wxPoint(0, 0)), w->GetClientSize());
    for (const wxWindow* p = w->GetParent(); p; p = p->IsTopLevel() ? nullptr : p->GetParent())
        r.Intersect(wxRect(p->ClientToScreen(wxPoint(0, 0)), p->GetClientSize()));
    return r;
}

std::string SPOT::text() const {
    return kind + " of the " + window_name(view) + " (" + class_of(place.window) + " at " + std::to_string(place.at.x) + "," +
           std::to_string(place.at.y) + ")";
}

std::string editable_kind(const wxWindow* w) {
    // wxTextEntry is not a wxWindow, so this is a cast across to a sibling base. A read-only entry
    // ends the search here with the empty string, the same answer as a window of no listed kind.
    if (const auto* entry = dynamic_cast<const wxTextEntry*>(w)) return entry->IsEditable() ? "field" : "";
    if (dynamic_cast<const CGridViewBase*>(w)) return "grid";
    if (dynamic_cast<const CMeasuresCanvas*>(w)) return "chord sheet";
    if (dynamic_cast<const CPianoRollEditArea*>(w)) return "piano roll";
    if (dynamic_cast<const wxTreeCtrl*>(w)) return "tree";
    if (dynamic_cast<const wxListBox*>(w)) return "list";
    return "";
}

std::vector<wxTreeItemId> shown_nodes(wxTreeCtrl* tree) {
    std::vector<wxTreeItemId> nodes;
    const wxRect client(wxPoint(0, 0), tree->GetClientSize());
    // A std::function because the lambda has to call itself. Nodes are added before their
    // children, so the result runs in the tree's order.
    std::function<void(const wxTreeItemId&)> visit = [&](const wxTreeItemId& item) {
        wxRect r;
        // A hidden root has no row to click and is left out. For the others the centre of the
        // label must lie in the client area, so a node cut off at the edge by more than half does
        // not count.
        if (!(tree->HasFlag(wxTR_HIDE_ROOT) && item == tree->GetRootItem()) && tree->GetBoundingRect(item, r, true) &&
            client.Contains(r.GetPosition() + wxPoint(r.width / 2, r.height / 2)))
            nodes.push_back(item);
        // Children of a collapsed node have no place on screen. The root is exempt, so that a
        // hidden one does not cut off the whole tree.
        if (item != tree->GetRootItem() && !tree->IsExpanded(item)) return;
        // Each level of the recursion needs a cookie of its own, or a child's enumeration would
        // upset its parent's.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie)) visit(c);
    };
    if (tree->GetRootItem().IsOk()) visit(tree->GetRootItem());
    return nodes;
}

// ---- the menus ------------------------------------------------------------------------

wxPoint menu_title_point(wxMenu* menu) {
    // The middle of the title, so x 10 and width 40 give 30; wxDefaultPosition tells the caller
    // that there is no title to click.
    const wxRect title = gui_test::menu_title_rect(menu);
    return title.IsEmpty() ? wxDefaultPosition : wxPoint(title.x + title.width / 2, title.y + title.height / 2);
}

bool walk_may_choose(const gui_test::SHOWN_ITEM& item) {
    static const std::set<int> never = {wxID_EXIT,
                                        menu_id(cmd::FILE_CLOSE),
                                        menu_id(cmd::CLOSE_ALL),
                                        menu_id(cmd::CLOSE_WINDOW),
                                        menu_id(cmd::PASTE_MIDI_INTO_NEW_SONG),
                                        menu_id(cmd::RECORD),
                                        menu_id(cmd::HELP_TUTORIALS),
                                        menu_id(cmd::HELP_TOPICS),
                                        menu_id(cmd::HELP_SEARCH),
                                        menu_id(cmd::HELP_INDEX),
                                        menu_id(cmd::HELP_KEYBOARD_SHORTCUTS)};
    // Finding "Close" at position 0 is a prefix test: "Close All" is refused whatever its id,
    // while a label with the word further on passes.
    return item.enabled && !item.submenu && !never.count(item.id) && item.label.rfind("Close", 0) != 0;
}

// ---- what the walk answers ----------------------------------------------------------------

Answers::Answers() { wxEvtHandler::AddFilter(this); }
// The filter chain holds a bare pointer to this object, which must be out of it before the object
// goes.
Answers::~Answers() { wxEvtHandler::RemoveFilter(this); }

int Answers::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    // Every path returns Event_Skip, so watching the menus does not change how they are handled.
    if (type != wxEVT_MENU_OPEN && type != wxEVT_MENU_CLOSE) return Event_Skip;
    wxMenu* menu = static_cast<wxMenuEvent&>(event).GetMenu();
    // Submenus send open and close events too; only a menu without a parent may move the state on.
    if (!menu || menu->GetParent()) return Event_Skip;
    // The state goes from WAITING to OPEN to CLOSED. An open event counts only in WAITING, and the
    // menu is remembered so that the closing of a different one is not taken for its end.
    if (type == wxEVT_MENU_OPEN && m_menu == WAITING) {
        m_menu = OPEN;
        m_own = menu;
    } else if (type == wxEVT_MENU_CLOSE && m_menu == OPEN && menu == m_own) {
        m_menu = CLOSED;
    }
    return Event_Skip;
}

int Answers::Enter(wxDialog* dialog) {
    // These three kinds of dialog use up the pass before Closer::Enter runs, so it finds pass_next
    // false for them. Other dialogs leave the flag as it was.
    if (pass_next && (dynamic_cast<wxMessageDialog*>(dialog) || dynamic_cast<wxFileDialog*>(dialog) ||
                      dynamic_cast<wxDirDialog*>(dialog)))
        pass_next = false;
    return Closer::Enter(dialog);
}

namespace {

// Whether a combo control's drop-down list is up: it holds the pointer as a menu does,
// but no menu of the toolkit's.
bool drop_down_up(const wxWindow* w) {
    if (const auto* combo = dynamic_cast<const wxComboCtrl*>(w); combo && combo->IsPopupShown()) return true;
    for (const wxWindow* child : w->GetChildren())
        if (drop_down_up(child)) return true;
    return false;
}

}  // namespace

void Answers::Notify() {
    // While the walk's own menu is up nothing is dismissed, neither by Escape nor by Closer, or
    // the menu could vanish before an item is chosen.
    if (m_menu == OPEN) return;
    for (const wxWindow* top : wxTopLevelWindows)
        if (drop_down_up(top)) {
            // One Escape a call, and Closer waits for a later call, when no drop-down is found any
            // more.
            wxUIActionSimulator().Char(WXK_ESCAPE);
            return;
        }
    Closer::Notify();
}

SaveNames::SaveNames(unsigned seed) {
    const char* root = std::getenv("VORBEL_HOME");
    // Seed 7 without VORBEL_HOME gives "/tmp/walk 7.cmp". The name is fixed for the run, so each
    // save request gets the same file.
    const std::string file = std::string(root ? root : "/tmp") + "/walk " + std::to_string(seed) + ".cmp";
    // The hook outlives this constructor and so captures the name by value. Requests that are not
    // saves return false with no path filled in. The hook that was there before is kept for the
    // destructor.
    m_files = set_file_dialog_hook([file](const FILE_DIALOG_REQUEST& r, std::string& path) {
        if (!r.save) return false;
        path = file;
        return true;
    });
    m_folders = set_folder_browser_hook([](const std::string&, void*, const std::string&, std::string&) { return false; });
}

SaveNames::~SaveNames() {
    set_file_dialog_hook(m_files);
    set_folder_browser_hook(m_folders);
}

KeysSeen::KeysSeen() { wxEvtHandler::AddFilter(this); }
KeysSeen::~KeysSeen() { wxEvtHandler::RemoveFilter(this); }

int KeysSeen::FilterEvent(wxEvent& event) {
    // Only the first key press is kept; went_to must be emptied before another can be recorded.
    // The filter runs ahead of the handlers, so a key that a handler consumes is seen as well.
    if (event.GetEventType() == wxEVT_KEY_DOWN && went_to.empty())
        went_to = class_of(dynamic_cast<wxWindow*>(event.GetEventObject()));
    return Event_Skip;
}

MotionSeen::MotionSeen(wxPoint at) : m_at(at) { wxEvtHandler::AddFilter(this); }
MotionSeen::~MotionSeen() { wxEvtHandler::RemoveFilter(this); }

int MotionSeen::FilterEvent(wxEvent& event) {
    auto* to = dynamic_cast<wxWindow*>(event.GetEventObject());
    // The type is tested first because the cast holds only for mouse events. The position is
    // relative to the window: (20,5) in one whose client area starts at (100,50) matches an m_at
    // of (120,55). Motion at other points on the way leaves came alone.
    if (event.GetEventType() == wxEVT_MOTION && to && to->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition()) == m_at)
        came = true;
    return Event_Skip;
}

void type_ahead(const std::vector<std::pair<char, bool>>& keys) {
    // The X functions are looked up once among the libraries already loaded, so nothing has to be
    // linked for them; a missing one gives null.
    static const auto display_of = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gdk_x11_get_default_xdisplay"));
    static const auto fake_key =
        reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(RTLD_DEFAULT, "XTestFakeKeyEvent"));
    static const auto code_of = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(RTLD_DEFAULT, "XKeysymToKeycode"));
    static const auto flush = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "XFlush"));
    // All four functions must be found before the display is asked for; otherwise, as on a display
    // that is not X11, no key is sent.
    void* display = display_of && fake_key && code_of && flush ? display_of() : nullptr;
    if (!display) return;
    constexpr unsigned long CONTROL_L = 0xffe3;   // X keysyms; a lower case letter is its ASCII code
    const unsigned control = code_of(display, CONTROL_L);
    for (const auto& [letter, ctrl] : keys) {
        const unsigned key = code_of(display, static_cast<unsigned char>(letter));
        // Control is held for its own letter only: 'c' with the flag set sends Control down, c
        // down, c up, Control up. Shift is not pressed, so letters are to be given in lower case.
        if (ctrl) fake_key(display, control, 1, 0);
        fake_key(display, key, 1, 0);
        fake_key(display, key, 0, 0);
        if (ctrl) fake_key(display, control, 0, 0);
    }
    // Sends the buffered requests off without waiting for the server to handle them, so the keys
    // may still be on their way when this returns.
    flush(display);
}

// ---- what shows that a key came ------------------------------------------------------------

KEY_SHOWS keys_that_show(wxWindow* w) {
    // Left empty, this tells the caller that no key can be relied on to show here. Otherwise state
    // is read before and after a key, and keys lists the likeliest to change it first. The readers
    // capture bare pointers and must not be called once the window is gone.
    KEY_SHOWS shows;
    using KEY = std::pair<int, std::string>;
    const KEY left{WXK_LEFT, "Left"}, right{WXK_RIGHT, "Right"}, up{WXK_UP, "Up"}, down{WXK_DOWN, "Down"};
    if (auto* entry = dynamic_cast<wxTextEntry*>(w)) {
        if (entry->GetLastPosition() == 0) return shows;
        shows.state = [entry] { return entry->GetInsertionPoint(); };
        // At the start of the text Left would change nothing, so Right goes first; anywhere else
        // Left has room.
        shows.keys = entry->GetInsertionPoint() > 0 ? std::vector<KEY>{left, right} : std::vector<KEY>{right, left};
    } else if (auto* grid = dynamic_cast<CGridViewBase*>(w)) {
        const auto* fast = dynamic_cast<const CGridViewFast*>(grid);
        const int rows = fast ? fast->row_count() : grid->row_object_count();
        if (rows < 2) return shows;
        shows.state = [grid] { return long(grid->current_row()); };
        // With 5 rows, row 4 is the last and gets Up first, rows 0 to 3 get Down. A single row was
        // turned away above, as no key could leave it.
        shows.keys = grid->current_row() + 1 < rows ? std::vector<KEY>{down, up} : std::vector<KEY>{up, down};
    } else if (auto* canvas = dynamic_cast<CMeasuresCanvas*>(w)) {
        shows.state = [canvas] { return long(canvas->navigator().cursor()); };
        shows.keys = canvas->navigator().cursor() > 0 ? std::vector<KEY>{left, right} : std::vector<KEY>{right, left};
    } else if (dynamic_cast<CPianoRollEditArea*>(w)) {
        CPianoRollWnd* roll = nullptr;
        // The tool is kept in the enclosing piano roll window's model, so the parents are climbed
        // until that window is found.
        for (wxWindow* p = w; p && !roll; p = p->GetParent()) roll = dynamic_cast<CPianoRollWnd*>(p);
        if (!roll) return shows;
        shows.state = [roll] { return long(roll->model().m_tool); };
        // The letter depends on the tool in use, and there is no second key to fall back on.
        shows.keys = {roll->model().m_tool == PR_TOOL_EDIT ? KEY{'e', "e"} : KEY{'s', "s"}};
    } else if (auto* tree = dynamic_cast<wxTreeCtrl*>(w)) {
        if (shown_nodes(tree).size() < 2) return shows;
        // The node's identifier serves only as a number to compare, not to reach the node.
        shows.state = [tree] { return long(reinterpret_cast<std::intptr_t>(tree->GetSelection().GetID())); };
        shows.keys = {down, up};
    } else if (auto* list = dynamic_cast<wxListBox*>(w)) {
        if (list->GetCount() < 2) return shows;
        shows.state = [list] { return long(list->GetSelection()); };
        // No selection is -1 and takes the same branch as the first entry: Down first.
        shows.keys = list->GetSelection() > 0 ? std::vector<KEY>{up, down} : std::vector<KEY>{down, up};
    }
    return shows;
}

}  // namespace random_walk
