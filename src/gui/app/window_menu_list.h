#pragma once
// The Window menu ends with the list of open song windows by their titles, the active
// one checked, as the framework's MDI Window menu lists them; choosing one brings it
// forward with the keyboard.
class CMainFrame;
class wxMenu;

void add_window_menu_list(CMainFrame& frame, wxMenu* window_menu);
