#pragma once
// Opening the menu bar's Measures or Tracks menu while another window of the song is
// active first opens or brings forward that song's measures or tracks window, so that
// the menu's commands reach a window that answers them.
class CMainFrame;

void bind_menu_open_windows(CMainFrame& frame);
