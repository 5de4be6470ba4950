#pragma once
// Menus and cursors by resource id, as the dialogs and controls ask for them. A menu
// resource is a function, registered by the code that owns the menu, that builds the
// popup menu (the first submenu of the original resource). Cursors come from the bitmap
// cache's cursor loader (picture and hot spot table in the program's bitmap folder).
#include <functional>
#include <memory>

#include <wx/cursor.h>

class wxMenu;

using MenuResource = std::function<std::unique_ptr<wxMenu>()>;
// Returns the previous builder of the id (tests restore it); an empty one removes it.
MenuResource register_menu_resource(int menu_id, MenuResource build);
// A new menu of the id; null when no such menu is registered.
std::unique_ptr<wxMenu> load_menu_resource(int menu_id);

// An invalid cursor when the picture is missing.
wxCursor load_cursor_resource(unsigned cursor_id);
