#pragma once
// What a new event list or piano roll window shows: the opener fills these just before
// it creates the window, and the new view takes them once when it is created.
class CEventList;

struct TRACK_VIEW_OPENING {
    CEventList* event_list = nullptr;
    int port = 0;
    int channel = 0;
    int bank = 0;
    bool drum_track = false;
    int layout_mode = 0;   // 0: the song-track columns
    int start_mode = 0;    // 0: start at the song position
};

extern TRACK_VIEW_OPENING g_track_view_opening;
