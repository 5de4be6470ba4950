#pragma once
// The developer test menu of the measures window: Ctrl + right click on the sheet
// while "Allow Test Code" (section "Special") was on at start-up. It is built afresh
// each time and runs the chosen tool on the view's song; the items and their enable
// rules are document/developer_tools.h.
#include <functional>

class CMeasuresView;

// What the menu needs of the application; the shell fills these at start-up.
struct TEST_MENU_HOOKS {
    // "Settings.ini" written with the recent-file list; false when it failed (reported).
    std::function<bool()> save_settings;
    // "Settings.ini" read again and the playback settings handed to the engine.
    std::function<void()> reload_settings;
    // Shows the song's tracks window and tiles it over the measures window, `percent`
    // of the height for the tracks, without asking.
    std::function<void(int percent)> show_tracks_and_tile;
};
extern TEST_MENU_HOOKS g_test_menu_hooks;

// True when a right press with Ctrl held opens the test menu instead of the context menu.
bool test_menu_wanted(bool ctrl_down);
// Shows the menu at the mouse and runs the chosen item.
void run_test_menu(CMeasuresView& view);
// Runs one item as if chosen from the menu (a disabled item does nothing).
void run_test_menu_item(CMeasuresView& view, int number);
