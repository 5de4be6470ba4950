/*
 * Holds one wxMenu and shows it, handing the picked command back to the caller. Adding items goes
 * through existing(), which throws while there is no menu, whereas check, enable and track quietly
 * do nothing without one. Commands are turned into wx ids by menu_id on the way in and back by
 * command_id on the way out. Both positioning variants only work out a screen point and end in
 * track.
 */
#include "gui/controls/CPopupMenu.h"

#include "gui/base/command_ids.h"
#include "gui/controls/CResourceException.h"
#include "gui/controls/ui_resources.h"

#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/window.h>

CPopupMenu::CPopupMenu() = default;

CPopupMenu::CPopupMenu(int menu_id) : m_menu(load_menu_resource(menu_id)) {
    if (!m_menu) throw CResourceException("Unable to load menu " + std::to_string(menu_id) + ".");
}

CPopupMenu::~CPopupMenu() = default;

void CPopupMenu::create() { m_menu = std::make_unique<wxMenu>(); }

wxMenu& CPopupMenu::existing() {
    if (!m_menu) throw CResourceException("The popup menu was not created.");
    return *m_menu;
}

void CPopupMenu::append(const std::string& text, int command) {
    if (!existing().Append(menu_id(command), wxString::FromUTF8(text)))
        throw CResourceException("Unable to add a menu item.");
}

void CPopupMenu::append_separator() {
    if (!existing().AppendSeparator()) throw CResourceException("Unable to add a menu separator.");
}

void CPopupMenu::check(int command, bool on) {
    if (!m_menu) return;
    size_t pos = 0;
    // FindChildItem looks at this menu's own items, not at submenus, so pos is a valid place to
    // insert the replacement.
    wxMenuItem* item = m_menu->FindChildItem(menu_id(command), &pos);
    if (!item) return;
    if (!item->IsCheckable()) {
        // A GTK menu item cannot become a check item: it is made again as one.
        const wxString label = item->GetItemLabel();
        const bool enabled = item->IsEnabled();
        // Destroy deletes the item, so its label and enabled state have to be read before this.
        m_menu->Destroy(item);
        item = m_menu->InsertCheckItem(pos, menu_id(command), label);
        item->Enable(enabled);
    }
    item->Check(on);
}

void CPopupMenu::enable(int command, bool on) {
    if (m_menu && m_menu->FindItem(menu_id(command))) m_menu->Enable(menu_id(command), on);
}

int CPopupMenu::track(int x, int y, bool, int, wxWindow* owner) {
    if (!m_menu || !owner) return -1;
    // The popup call takes coordinates relative to the owner, hence the conversion from the screen
    // point.
    const int chosen = owner->GetPopupMenuSelectionFromUser(*m_menu, owner->ScreenToClient(wxPoint(x, y)));
    return chosen == wxID_NONE ? -1 : command_id(chosen);
}

int CPopupMenu::track_at_cursor(bool left_button, int flags, wxWindow* owner) {
    const wxPoint at = wxGetMousePosition();
    return track(at.x, at.y, left_button, flags, owner);
}

int CPopupMenu::track_at_window(bool left_button, int flags, wxWindow* window, wxWindow* owner) {
    if (!window) return -1;
    const wxRect r = window->GetScreenRect();
    // For a window at x 100 that is 80 wide, flags 0 give x 180, just past its right edge, and
    // flag 2 gives 100.
    const int x = (flags & (POPUP_CENTER | POPUP_LEFT_EDGE)) ? r.x : r.x + r.width;
    const int y = (flags & POPUP_TOP_EDGE) ? r.y : r.y + r.height;
    return track(x, y, left_button, flags, owner);
}
