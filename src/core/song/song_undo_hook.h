#pragma once
// Lets a song operation record an undo item of the whole song before it changes it.
// The document fills the hook at start-up; without it (temporary songs, tests that do
// not set it) nothing is recorded.
class CSong;
class CUndoManager;

inline constexpr int UNDO_SET_PROGRESSION_TO_KEEP = 19;

extern void (*g_song_add_undo_item)(CUndoManager* manager, CSong* song, int type, const char* name);
