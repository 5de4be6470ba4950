#pragma once
// The drop-down menus of the song windows' tool bars: their items take the state the
// main window's menu items of the same commands have, and the chosen command runs
// through the main window as a menu choice does.
#include "gui/controls/CPopupMenu.h"

#include <functional>
#include <vector>

class CBitmapPushButton;
class wxWindow;

struct TOOL_MENU_ITEM {
    int command;   // 0: a separator
    const char* text;
};

// The state the main window's menus give a command: the active song's windows decide.
struct MENU_COMMAND_STATE {
    bool enabled = false;
    bool set_checked = false;
    bool checked = false;
};
MENU_COMMAND_STATE main_menu_state(int command, wxWindow* source);

// Shows the menu under the button's left edge (else as the CPopupMenu flags place
// it); the chosen command, or 0.
int run_tool_bar_menu(const std::vector<TOOL_MENU_ITEM>& items, wxWindow* button, wxWindow* owner,
                      int flags = POPUP_LEFT_EDGE);
// The same menu with the items in the states `state` gives, returning the choice (or
// 0) without running it.
int choose_tool_menu_item(const std::vector<TOOL_MENU_ITEM>& items, wxWindow* button, wxWindow* owner, int flags,
                          const std::function<MENU_COMMAND_STATE(int command)>& state);
// The commands of the items in order (0 a separator).
std::vector<int> tool_menu_commands(const std::vector<TOOL_MENU_ITEM>& items);
// A song window tool bar's separator (the bar's bitmap, 2 pixels wide) appended to its
// items; false when it could not be made.
bool add_tool_bar_separator(wxWindow* bar, int id, unsigned bitmap, std::vector<wxWindow*>& items);
// Places a tool bar's items left to right from x at y = 2: each button at its bitmap's
// size, each separator `gap` pixels after the button before it, 2 wide and as high as
// that button, the next button `step` pixels after that button's right edge.
void lay_out_tool_bar_items(const std::vector<wxWindow*>& items, int x, int height, int gap, int step);
// The button of the id among a tool bar's items, or null.
CBitmapPushButton* find_tool_button(const std::vector<wxWindow*>& items, int id);
