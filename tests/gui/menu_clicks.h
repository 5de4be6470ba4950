#pragma once
// The menu bar and its menus used with the display's mouse, as a user does: a click on a
// menu's title, the pointer resting on a submenu's title, a click on an item.
#include <wx/eventfilter.h>
#include <wx/gdicmn.h>

#include <string>
#include <vector>

class wxMenu;
class wxMenuItem;
class wxString;

namespace gui_test {

// The underlined letter (or digit) of a menu text, lower case; 0 when it has none.
int mnemonic_of(const wxString& text);

// Where the display shows the bar's title of the menu (a menu of the main window's bar),
// or an item of a menu that is up, on the screen; empty while it is not shown.
wxRect menu_title_rect(const wxMenu* menu);
wxRect menu_item_rect(const wxMenuItem* item);
// Whether the menu (a submenu too) is up on the screen.
bool menu_shown(const wxMenu* menu);

// A real click on the title of the bar's menu. With no menu up it opens the menu, with no
// item highlighted; with the menu up it closes it. True once a menu is up, or once none
// is, as the click should leave it.
bool click_menu_title(const wxMenu* menu);
// The pointer moved onto an item of a menu that is up, and, with `click`, a click there:
// it chooses the item. On a submenu's title without a click, true once the submenu shows.
bool point_at_menu_item(const wxMenuItem* item, bool click);

// An item of the toolkit's own popup menu that is up (a text field's menu), its label
// without the mnemonic's underline.
struct POPUP_ITEM {
    std::string label;
    bool enabled = false;
    wxRect at;   // on the screen
};
std::vector<POPUP_ITEM> popup_items();
// A real click on the item of that label in the popup that is up; false when none is.
bool click_popup_item(const std::string& label);

// The commands chosen from menus while it lives (by a click, a letter or Enter), in
// order. With `hold` they go no further: the menu's item was chosen, nothing runs.
class MenuCommands : public wxEventFilter {
public:
    explicit MenuCommands(bool hold = false);
    ~MenuCommands() override;
    MenuCommands(const MenuCommands&) = delete;
    MenuCommands& operator=(const MenuCommands&) = delete;
    int FilterEvent(wxEvent& event) override;
    std::vector<int> fired;

private:
    bool m_hold;
};

}  // namespace gui_test
