#pragma once
// The snap values the piano roll's snap button and the measures view offer (menu
// resource 598), and what a choice of them does to a snap setting.
#include <span>

struct SNAP_MENU_ITEM {
    int command;        // 0: a separator
    const char* text;
    int clocks;         // 0 for "&No Snap" and "Other..."
};

inline constexpr int SNAP_NONE_COMMAND = 32888;
inline constexpr int SNAP_OTHER_COMMAND = 32900;
inline constexpr int SNAP_CLOCKS_MAX = 9999;
inline constexpr int SNAP_CLOCKS_HELP_ID = 546;

// The menu in order, separators included.
std::span<const SNAP_MENU_ITEM> snap_menu_items();

// The item the menu checks for a setting: "&No Snap" when off, the note value of the
// clocks, else "Other...".
int snap_checked_command(bool snap_on, int snap_clocks);
// A chosen note value or "&No Snap" applied to the setting ("&No Snap" keeps the
// clocks); false for "Other..." and any other command, which change nothing here.
bool apply_snap_command(int command, int& snap_on, int& snap_clocks);
// A number typed under "Other...": 0 turns snap off.
void apply_other_snap_clocks(int clocks, int& snap_on, int& snap_clocks);
