#pragma once
// The commands that open, find and arrange the windows of the active song: a window of
// each kind is brought forward when the song has one and opened otherwise; the piano
// roll and event list windows are per track; Tile Tracks and Measures stacks the two
// windows in the main window's notebook.
class CMainFrame;
class CVorbelDoc;
class wxDocTemplate;
class wxMenu;
class wxView;

// While set, the next Tile Tracks and Measures does not ask for the height (and clears it).
extern int g_tile_without_asking;

// Selects the window's page and makes its view the active one (which takes the keyboard).
void bring_song_view_forward(wxView* view);
// The song's first window of the template's view class, or null.
wxView* find_song_view(CVorbelDoc* doc, wxDocTemplate* view_template);
// Brings that window forward, or opens one; the view, or null when none could be made.
wxView* open_song_view(CVorbelDoc* doc, wxDocTemplate* view_template);
// The window of the template that shows the current track's events, brought forward or opened.
void open_current_track_view(CVorbelDoc* doc, wxDocTemplate* view_template);
void tile_tracks_and_measures(CVorbelDoc* doc);
// The upper window in the centre pane and the lower one in the pane below it (among the
// tabs there, or in a new pane split off), `lower_height` pixels high where AUI allows.
// Every other window stays in its pane: a song opened beside another adds its windows.
void stack_song_windows(wxView* upper, wxView* lower, int lower_height);

void add_view_window_commands(CMainFrame& frame, wxMenu* window_menu);
