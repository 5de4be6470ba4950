#pragma once
// The main window's menu bar and its extra accelerators (the tempo keys), with the
// labels, mnemonics and keys of the program's menus.
class wxMenu;
class wxMenuBar;
class wxAcceleratorTable;

// Every menu but AUI's Window menu; file_menu receives the File menu (the recent files
// go in above Exit).
wxMenuBar* make_main_menu_bar(wxMenu*& file_menu);
wxAcceleratorTable make_main_accelerators();

// Ctrl+P is Print's in a measures window and the piano roll's everywhere else; the
// menu texts show the key where it applies.
void give_ctrl_p_to_print(wxMenuBar* bar, bool print);

// Pop-ups of the bar's menus that views also show on their own.
wxMenu* make_styles_menu();
wxMenu* make_progression_menu();
wxMenu* make_drum_fill_menu();

// The Tracks and Select menus alone, as the tracks window's context menu shows them too.
wxMenu* make_tracks_menu();
wxMenu* make_select_menu();
