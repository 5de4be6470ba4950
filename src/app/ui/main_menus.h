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
// The Tracks and Select menus alone, as the tracks window's context menu shows them too.
wxMenu* make_tracks_menu();
wxMenu* make_select_menu();
