#pragma once
// What the song needs of its document and views. The song sits below the document in
// the library order, so the document fills these hooks at start-up; with a hook unset
// the song behaves as a temporary song without views.
#include "core/platform/platform_post.h"

class CVorbelDoc;
class CUndoManager;

// Document update hint numbers the song sends.
enum SongHint : int {
    HINT_TRACK_EVENTS_CHANGED = 2,
    HINT_TRACKS_DELETED = 3,  // object: std::vector<CEventList*>* of the removed lists
    HINT_TRACKS_CHANGED = 4,
    HINT_SONG_CHANGED = 8,
    HINT_CURRENT_CLOCKS = 9,
    HINT_TRACK_SOLO_CHANGED = 10,
    HINT_TIME_SELECTION_CHANGED = 17,
    HINT_CHORDS_CHANGED = 18,
    HINT_PROGRESSION_STYLES_CHANGED = 20,
    HINT_BAND_STYLES_CHANGED = 23,
    HINT_LOOP_CHANGED = 27,
    HINT_PUNCH_CHANGED = 28,
};

struct SONG_DOCUMENT_HOOKS {
    void (*update_all_views)(CVorbelDoc* doc, void* sender, int hint, void* object) = nullptr;
    void (*set_modified)(CVorbelDoc* doc, bool modified) = nullptr;
    bool (*is_modified)(CVorbelDoc* doc) = nullptr;
    // The window of the document's tracks view, 0 when it has none.
    plat::WindowHandle (*tracks_view_window)(CVorbelDoc* doc) = nullptr;
    // The current row of the tracks view, -1 when there is none.
    int (*current_track_index)(CVorbelDoc* doc) = nullptr;
    void (*clear_undo)(CUndoManager* manager) = nullptr;
    void (*delete_undo_manager)(CUndoManager* manager) = nullptr;
};

extern SONG_DOCUMENT_HOOKS g_song_document_hooks;
