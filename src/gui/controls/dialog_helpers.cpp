/*
 * Lays out and paints what dialogs have in common, and does small window, menu and list jobs for
 * them. The tiling functions build on each other: tile_bitmap_background picks the client area,
 * tile_cached_bitmap borrows the bitmap from g_resource_manager and gives it back, tile_bitmap
 * draws. Finding the field that has the keys goes past wx to GTK, through functions looked up by
 * name. A null window or list makes the functions do nothing or return an empty result.
 */
#include "gui/controls/dialog_helpers.h"

#include "gui/base/CResourceManager.h"
#include "gui/base/toolkit_calls.h"
#include "gui/base/window_placement.h"
#include "core/base/file_lists.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/ui_resources.h"

#include <wx/anybutton.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>

void arrange_dialog_buttons(wxWindow* dialog, const std::vector<CShadedButton*>& buttons) {
    std::vector<CShadedButton*> row;
    for (CShadedButton* b : buttons)
        if (b) row.push_back(b);
    if (!dialog || row.empty()) return;
    const wxSize client = dialog->GetClientSize();
    // Read before the loop moves anything: the first button supplies the row's left edge, top and
    // height.
    const wxRect first = row.front()->GetRect();   // in the dialog's client coordinates
    const int n = static_cast<int>(row.size());
    const int margin = first.x;
    // A 300 wide client with the first of three buttons at 10 gives (300 - 20) / 3 = 93, so they
    // start at 10, 103 and 196 and the last is 104 wide, taking up the rounding and the right
    // margin.
    int width = (client.x - 2 * margin) / n;
    int x = first.x;
    for (int i = 0; i < n; ++i) {
        if (i == n - 1) width = client.x - x;   // the last one ends at the client's edge
        row[i]->SetSize(x, first.y, width, first.height);
        row[i]->Refresh();
        x += width;
    }
    // Side by side the flat faces would run into one band: each button keeps its edge.
    const SETTINGS_VALUES& s = g_settings_values;
    for (CShadedButton* b : row) b->set_flat(false, false);
    for (CShadedButton* b : row)
        b->set_shade(4, static_cast<std::uint8_t>(s.dlg_standard_buttons_granularity),
                     static_cast<std::uint8_t>(s.dlg_standard_buttons_highlight),
                     static_cast<std::uint8_t>(s.dlg_standard_buttons_coloring), s.dlg_standard_buttons_shade_color);
}

bool transparent_ctl_color(wxWindow* control, COLORREF text_colour) {
    // GTK draws these over their parent's background, so only the text colour is ours to set.
    const bool text_over_background = dynamic_cast<wxStaticText*>(control) || dynamic_cast<wxCheckBox*>(control) ||
                                      dynamic_cast<wxRadioButton*>(control) || dynamic_cast<wxStaticBox*>(control);
    if (!text_over_background) return false;
    // A colour set on a GTK check box or radio button is used in every state, so a
    // disabled one would look enabled; in the templates' black the theme's own text
    // colour stands in and keeps the greyed look.
    const bool keeps_state_look = dynamic_cast<wxCheckBox*>(control) || dynamic_cast<wxRadioButton*>(control);
    // Still true, as the background does show through; just the colour is left alone.
    if (keeps_state_look && text_colour == RGB(0, 0, 0)) return true;
    control->SetForegroundColour(wxColour(GetRValue(text_colour), GetGValue(text_colour), GetBValue(text_colour)));
    return true;
}

void tile_bitmap(wxDC& dc, const wxBitmap* bitmap, const wxRect& rect) {
    if (!bitmap || !bitmap->IsOk()) return;
    const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
    if (w <= 0 || h <= 0) return;
    wxMemoryDC source;
    source.SelectObjectAsSource(*bitmap);
    const int right = rect.x + rect.width, bottom = rect.y + rect.height;
    // The tiles at the right and bottom are cut to the rectangle: 64 wide tiles over 150 start at
    // 0, 64 and 128, and the last is 22 wide.
    for (int y = rect.y; y < bottom; y += h)
        for (int x = rect.x; x < right; x += w)
            dc.Blit(x, y, std::min(w, right - x), std::min(h, bottom - y), &source, 0, 0);
    source.SelectObject(wxNullBitmap);
}

void tile_cached_bitmap(wxDC& dc, unsigned bitmap_id, const wxRect& rect) {
    wxBitmap* bitmap = g_resource_manager.get_bitmap(bitmap_id);
    if (!bitmap) return;
    // tile_bitmap may return without drawing, but control comes back here, so the get is matched
    // by a release.
    tile_bitmap(dc, bitmap, rect);
    g_resource_manager.release_bitmap(bitmap);
}

void tile_bitmap_background(wxDC& dc, wxWindow* window, unsigned bitmap_id) {
    if (window) tile_cached_bitmap(dc, bitmap_id, wxRect(window->GetClientSize()));
}

bool ask_yes_no(const std::string& text, int default_button) {
    long style = wxYES_NO | wxICON_QUESTION;
    if (default_button == IDNO) style |= wxNO_DEFAULT;
    wxMessageDialog box(asking_window(nullptr), wxString::FromUTF8(text), APPLICATION_TITLE, style);
    return box.ShowModal() == wxID_YES;
}

void show_context_menu(int menu_id, wxWindow* owner, const std::vector<int>& checked_ids,
                       const std::vector<int>& greyed_ids, const std::vector<int>& rename_ids,
                       const std::vector<std::string>& rename_texts) {
    std::unique_ptr<wxMenu> menu = load_menu_resource(menu_id);
    if (!menu || !owner) return;
    // Ids and texts pair up by position, and a surplus in the longer list is ignored. Here and
    // below, an id that the menu lacks is skipped, since wx asserts on changing an item it can't
    // find.
    for (std::size_t i = 0; i < rename_ids.size() && i < rename_texts.size(); ++i)
        if (menu->FindItem(rename_ids[i])) menu->SetLabel(rename_ids[i], wxString::FromUTF8(rename_texts[i]));
    for (int id : checked_ids)
        if (wxMenuItem* item = menu->FindItem(id); item && item->IsCheckable()) item->Check(true);
    for (int id : greyed_ids)
        if (menu->FindItem(id)) menu->Enable(id, false);
    // PopupMenu wants client coordinates and returns once the menu has closed, so the unique_ptr
    // may free it afterwards.
    owner->PopupMenu(menu.get(), owner->ScreenToClient(wxGetMousePosition()));
}

void update_menu_command_ui(wxEvtHandler* owner, wxMenu* menu) {
    if (menu) menu->UpdateUI(owner);
}

void fill_combo_with_files(const std::string& wildcard_path, wxItemContainer* combo, bool titles, bool clear) {
    if (!combo) return;
    if (clear) combo->Clear();
    for (const std::string& name : find_wildcard_entries(wildcard_path, titles)) combo->Append(wxString::FromUTF8(name));
}

bool has_visible_style(const wxWindow* window) { return window && window->IsShown(); }

wxWindow* get_ancestor(wxWindow* window, int steps) {
    if (steps <= 0) return nullptr;
    for (int i = 0; i < steps && window; ++i) window = window->GetParent();
    return window;
}

namespace {

// The pointers start out null, so complete has to be checked before either is called.
struct FOCUS_CALLS : TOOLKIT_CALLS {
    void* (*window_get_focus)(void*) = nullptr;
    int (*is_ancestor)(void*, void*) = nullptr;
    FOCUS_CALLS() {
        find(window_get_focus, "gtk_window_get_focus");
        find(is_ancestor, "gtk_widget_is_ancestor");
    }
};

// The innermost of the window's descendants whose widget is the focus widget or holds it
// (a combo box's entry).
wxWindow* holder_of(wxWindow* window, void* focus, const FOCUS_CALLS& gtk) {
    for (wxWindow* child : window->GetChildren()) {
        // A nested top-level window has a focus widget of its own.
        if (child->IsTopLevel()) continue;
        void* widget = child->GetHandle();
        // gtk_widget_is_ancestor doesn't count a widget as its own ancestor, hence the separate
        // comparison. The null test covers a child without a widget.
        if (widget != focus && !(widget && gtk.is_ancestor(focus, widget))) continue;
        // The focus widget sits in one branch of the tree, so the first matching child is followed
        // down and its siblings need no look. When nothing deeper matches, the child itself is the
        // answer.
        wxWindow* inner = holder_of(child, focus, gtk);
        return inner ? inner : child;
    }
    return nullptr;
}

}  // namespace

wxWindow* field_with_the_keys(wxWindow* top) {
    // Static, so the GTK functions are looked up on the first call and kept.
    static const FOCUS_CALLS gtk;
    if (!top || !gtk.complete) return nullptr;
    void* focus = gtk.window_get_focus(top->GetHandle());
    return focus ? holder_of(top, focus, gtk) : nullptr;
}

void client_to_screen_rect(const wxWindow* window, wxRect& rect) {
    if (window) rect.SetPosition(window->ClientToScreen(rect.GetPosition()));
}

void screen_to_client_rect(const wxWindow* window, wxRect& rect) {
    if (window) rect.SetPosition(window->ScreenToClient(rect.GetPosition()));
}

void center_window_with_size(wxWindow* window, int width, int height) {
    if (!window) return;
    const int index = wxDisplay::GetFromWindow(window);
    // wxDisplay needs a valid index, so a window that lies on no display uses the first one.
    const wxRect desk = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    window->SetSize((desk.x + desk.width) / 2 - width / 2, (desk.y + desk.height) / 2 - height / 2, width, height);
    window->Refresh();
}

void clear_list_selection(wxListCtrl* list) {
    if (!list) return;
    // State 0 under the selected mask clears that one bit and leaves the focused row focused.
    for (long row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
}

void select_list_row(wxListCtrl* list, long row, bool ensure_visible) {
    if (!list) return;
    // Comes before the range check, so a row of -1 leaves nothing selected. In a list with
    // multiple selection the earlier rows would otherwise stay selected.
    clear_list_selection(list);
    if (row < 0 || row >= list->GetItemCount()) return;
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (ensure_visible) list->EnsureVisible(row);
}
