#pragma once
// The Window menu's commands over the windows of songs: closing every window of the
// active song but its tracks windows, and closing every other song.
class CMainFrame;
class wxMenu;

void add_song_window_commands(CMainFrame& frame, wxMenu* window_menu);
