#pragma once
// F1 in an open menu. GTK gives the keys of an open menu to the menu alone (wx never
// sees them), so the menus' own key presses are watched: F1 calls on_f1 while the item
// the user highlighted is still known, then closes the menus. An item's letter or digit
// chooses it also in a menu opened with the mouse.
#include <functional>

class wxMenu;

// Watches the menu and its submenus. Does nothing when the toolkit functions are missing.
void watch_menu_help_key(wxMenu* menu, std::function<void()> on_f1);
