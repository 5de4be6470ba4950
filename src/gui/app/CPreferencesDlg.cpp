/*
 * Runs a dialog that shows one settings page at a time, chosen in a tree. Pages are registered
 * with add_page, then create builds the frame, the tree and the start page, and run adds the modal
 * loop. m_pages and m_tree_items share one index, which each tree item also carries, so a
 * selection leads back to its page. show_page swaps the visible page but leaves m_current_page to
 * its caller, which updates it only on success. Closing first validates the pages that have
 * windows and only then applies them.
 */
#include "gui/app/CPreferencesDlg.h"

#include "gui/app/CPrefsCaption.h"
#include "gui/app/CSAPrefsSubDlg.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CTemplateDialog.h"
#include "gui/controls/dialog_keys.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/controls/template_layout.h"
#include "gui/base/window_placement.h"

#include <wx/treectrl.h>

#include <algorithm>

namespace {

// The page index an item stands for.
class CPageItemData : public wxTreeItemData {
public:
    explicit CPageItemData(int index) : m_index(index) {}
    int m_index;
};

DIALOG_TEMPLATE frame_template() {
    DIALOG_TEMPLATE t{"Preferences", 490, 297, {}, {}};
    t.background = 0;
    t.items = {
        {CPreferencesDlg::TREE_ID, DLG_CUSTOM, "", {4, 5, 91, 241}},
        {ID_STATIC, DLG_GROUP_BOX, "", {4, 250, 91, 45}},
        {IDOK, DLG_DEFAULT_BUTTON, "Close", {10, 258, 73, 14}},
        help_button(HELP_FROM_CALLER, {10, 277, 73, 14}),   // the shown page's topic
        {CPreferencesDlg::CAPTION_ID, DLG_CUSTOM, "", {100, 5, 386, 12}},
    };
    return t;
}

// The page frame of the template: pages sit inside it, 2 pixels in from every edge.
// Room after the longest page name, so that its last letter does not touch the frame.
constexpr int TREE_TEXT_MARGIN = 4;

// In dialog units, like the template; create converts them to pixels and moves the frame right if
// the tree has to grow.
constexpr int PAGE_FRAME_X = 100, PAGE_FRAME_Y = 18, PAGE_FRAME_W = 388, PAGE_FRAME_H = 276;

}  // namespace

CPreferencesDlg::CPreferencesDlg(wxWindow* parent) : m_parent(parent) {}

// Deleting a page that has a window here as well would destroy it twice.
CPreferencesDlg::~CPreferencesDlg() {
    // Page windows go with this one as its children; pages never shown have no window.
    for (PREFS_PAGE_ENTRY& entry : m_pages)
        if (entry.page && !entry.page->is_created()) delete entry.page;
}

// On false nothing is stored, so the page still belongs to the caller.
bool CPreferencesDlg::add_page(CSAPrefsSubDlg* page, const std::string& caption, CSAPrefsSubDlg* parent) {
    if (m_created || !page) return false;
    m_pages.push_back({page, page->template_id(), parent, caption});
    return true;
}

// Gives null for an index out of range, so m_current_page can be passed while it is still -1.
CSAPrefsSubDlg* CPreferencesDlg::page(int index) const {
    return index >= 0 && index < page_count() ? m_pages[index].page : nullptr;
}

wxWindow* CPreferencesDlg::find_item(int id) const { return FindWindow(menu_id(id)); }

// A second call returns true without building anything again, so run may follow an earlier create.
bool CPreferencesDlg::create() {
    if (m_created) return true;
    if (!Create(m_parent, wxID_ANY, wxString::FromUTF8(m_title), wxDefaultPosition, wxDefaultSize,
                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX))
        return false;
    m_created = true;
    const DIALOG_TEMPLATE t = frame_template();
    SetClientSize(ConvertDialogToPixels(wxSize(t.width, t.height)));
    // These factories set m_tree and m_caption while the template is built, so neither may be used
    // before build_template_items has run.
    std::map<int, CTemplateDialog::ItemFactory> factories;
    factories[TREE_ID] = [this](wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) {
        m_tree = new wxTreeCtrl(parent, item.id, pos, size,
                                wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN);
        return m_tree;
    };
    factories[CAPTION_ID] = [this](wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) {
        m_caption = new CPrefsCaption(parent, item.id, pos, size);
        return m_caption;
    };
    build_template_items(this, t, factories);
    for (int id : {int(IDOK), int(HELP_ID)}) shade_in_place(dynamic_cast<CShadedButton*>(find_item(id)));
    m_page_rect = wxRect(ConvertDialogToPixels(wxPoint(PAGE_FRAME_X, PAGE_FRAME_Y)),
                         ConvertDialogToPixels(wxSize(PAGE_FRAME_W, PAGE_FRAME_H)))
                      .Deflate(2);

    m_caption->set_text_color(RGB(255, 255, 255));
    m_caption->set_font("Verdana", 14, 700);
    m_caption->set_constant_text(m_constant_text);

    const wxTreeItemId root = m_tree->AddRoot("");
    // One null slot per page up front keeps the indexes aligned with m_pages even if an item
    // cannot be added.
    m_tree_items.assign(m_pages.size(), nullptr);
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        wxTreeItemId under = root;
        // Only earlier pages are searched, since only they have items by now. With page 0 as the
        // parent of page 2, item 2 goes under item 0; a parent not found leaves the item at the
        // top level.
        for (std::size_t p = 0; p < i; ++p)
            if (m_pages[i].parent && m_pages[p].page == m_pages[i].parent && m_tree_items[p])
                under = wxTreeItemId(m_tree_items[p]);
        const wxTreeItemId item =
            m_tree->AppendItem(under, wxString::FromUTF8(m_pages[i].caption), -1, -1, new CPageItemData(int(i)));
        if (item.IsOk()) m_tree_items[i] = item.GetID();
    }
    // Everything is opened before measuring, because items inside a closed branch have no visible
    // rectangle and would be left out of the width.
    for (void* handle : m_tree_items)
        if (handle && m_tree->ItemHasChildren(wxTreeItemId(handle))) m_tree->Expand(wxTreeItemId(handle));
    // The template's tree is too narrow for the longest page names at GTK's fonts: it
    // grows to them and the page frame moves along.
    m_tree->InvalidateBestSize();
    m_tree->GetBestSize();   // lays the items out
    int needed = 0;
    for (void* handle : m_tree_items) {
        wxRect r;
        if (handle && m_tree->GetBoundingRect(wxTreeItemId(handle), r, true)) needed = std::max(needed, r.GetRight() + 1);
    }
    // The difference between full and client width accounts for the border. If the longest text
    // ends at 130 and the tree is 120 wide with a client width of 116, needed is 130 + 4 + 4 =
    // 138, and the tree grows by 18.
    needed += TREE_TEXT_MARGIN + m_tree->GetSize().x - m_tree->GetClientSize().x;
    if (const int extra = needed - m_tree->GetSize().x; extra > 0) {
        widen_template_item(this, m_tree, extra);
        // Must happen before the first show_page below, which places the page at this rectangle.
        m_page_rect.x += extra;
    }

    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &CPreferencesDlg::on_tree_selection, this);
    Bind(wxEVT_CHAR_HOOK, &CPreferencesDlg::on_char_hook, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (e.GetId() == menu_id(IDOK)) on_ok();
        else if (e.GetId() == menu_id(HELP_ID)) on_help();
        else e.Skip();
    });
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { on_help(); });   // F1: the shown page's topic
    // A close that cannot be refused is left to wx; an ordinary one counts as Cancel, so the pages
    // hear of it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (!e.CanVeto()) e.Skip();
        else on_cancel();
    });

    // An index out of range falls back to the first page. With no pages at all show_page fails and
    // m_current_page stays -1.
    if (m_start_page < 0 || m_start_page >= page_count()) m_start_page = 0;
    if (show_page(m_start_page)) m_current_page = m_start_page;
    place_over_owner(this, GetParent());
    return true;
}

int CPreferencesDlg::run() {
    if (!create()) return IDCANCEL;
    return ShowModal();
}

// Relies on m_current_page still naming the old page, so callers set it afterwards. An index out
// of range returns false, but by then the caption is empty and the old page hidden.
bool CPreferencesDlg::show_page(int index) {
    m_caption->SetLabel("");
    if (m_current_page >= 0 && m_current_page < page_count()) {
        CSAPrefsSubDlg* current = m_pages[m_current_page].page;
        if (!current) return false;
        if (current->is_created()) current->Hide();
    }
    CSAPrefsSubDlg* shown = page(index);
    if (!shown) return false;
    m_caption->SetLabel(wxString::FromUTF8(m_pages[index].caption));
    // A page is built on its first showing only; later showings reuse the window and the unsaved
    // edits in it.
    if (!shown->is_created()) shown->create_page(this, m_page_rect);
    if (shown->is_created()) {
        shown->SetSize(m_page_rect);
        shown->Show();
        shown->SetFocus();
    }
    // SelectItem raises the same event as a click; m_selecting makes on_tree_selection ignore it,
    // so the page is not switched a second time.
    if (void* handle = m_tree_items[index]) {
        m_selecting = true;
        m_tree->SelectItem(wxTreeItemId(handle));
        m_selecting = false;
    }
    return true;
}

// Handles the user's own selections only; choosing the page already shown does nothing.
void CPreferencesDlg::on_tree_selection(wxTreeEvent& event) {
    if (m_selecting) return;
    const auto* data = dynamic_cast<CPageItemData*>(m_tree->GetItemData(event.GetItem()));
    if (!data || data->m_index == m_current_page) return;
    // The switch waits until the tree has finished with its own selection.
    const int index = data->m_index;
    CallAfter([this, index] {
        if (show_page(index)) m_current_page = index;
    });
}

// Validates all pages before any is applied, so a failure stores nothing. If pages 0 and 2 were
// made and 2 fails, page 2 is shown, the dialog stays open and page 0 remains unsaved. Pages
// without a window are skipped, as they hold no edits.
void CPreferencesDlg::on_ok() {
    for (int i = 0; i < page_count(); ++i) {
        CSAPrefsSubDlg* p = m_pages[i].page;
        if (!p || !p->is_created() || p->validate()) continue;
        if (show_page(i)) m_current_page = i;
        return;
    }
    for (PREFS_PAGE_ENTRY& entry : m_pages)
        if (entry.page && entry.page->is_created()) entry.page->on_ok();
    end_dialog(IDOK);
}

void CPreferencesDlg::on_cancel() {
    for (PREFS_PAGE_ENTRY& entry : m_pages)
        if (entry.page && entry.page->is_created()) entry.page->on_cancel();
    end_dialog(IDCANCEL);
}

// Does nothing while no page is current or the page has no window.
void CPreferencesDlg::on_help() {
    if (CSAPrefsSubDlg* p = page(m_current_page); p && p->is_created()) p->show_help();
}

// EndModal is valid only inside a modal loop; after create without run the window is just hidden,
// with the code still set.
void CPreferencesDlg::end_dialog(int code) {
    SetReturnCode(code);
    if (IsModal()) EndModal(code);
    else Hide();
}

// Climbs the parents, so a control nested deep in a page counts too; a null window, when nothing
// has the focus, gives false.
bool CPreferencesDlg::inside_page(const wxWindow* window) const {
    for (; window && window != this; window = window->GetParent())
        if (dynamic_cast<const CSAPrefsSubDlg*>(window)) return true;
    return false;
}

// Sees keys before the focused control does. Keys with a modifier, Shift included, go on
// untouched, so Shift+Enter does not press Close.
void CPreferencesDlg::on_char_hook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    wxWindow* focus = FindFocus();
    if (event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    if (key == WXK_ESCAPE) {
        if (inside_page(focus)) on_cancel();   // a page closes the dialog as Cancel; the tree keeps it open
        // Returning without Skip keeps wx's own Escape handling from closing the dialog when the
        // focus is in the tree.
        return;
    }
    // Enter is consumed only if the helper handled it; every other key must be skipped on, or
    // typing would stop working.
    if (!handle_dialog_enter(event, focus, [this] { press_push_button(find_item(IDOK)); })) event.Skip();
}

REGISTER_DIALOG_TEMPLATE(frame_template())
