#pragma once
// The drop-down menus of the song windows' tool bars: their items take the state the
// main window's menu items of the same commands have, and the chosen command runs
// through the main window as a menu choice does.
#include <vector>

class wxWindow;

struct TOOL_MENU_ITEM {
    int command;   // 0: a separator
    const char* text;
};

// Shows the menu under the button's left edge; the chosen command, or 0.
int run_tool_bar_menu(const std::vector<TOOL_MENU_ITEM>& items, wxWindow* button, wxWindow* owner);
