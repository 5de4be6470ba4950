#pragma once
// What the tracks view's command handlers share: the row and track they act on, the
// undo item they record first, and binding a command with its enabling rule.
#include "gui/controls/tool_bar_menus.h"

#include <functional>

class CSongTrack;
class CTracksView;

// The grid's current row when it holds a track, else -1; its track or null.
int current_row(const CTracksView& view);
CSongTrack* current_track(const CTracksView& view);
// The current track exists and is not blank.
bool has_content(const CTracksView& view);
bool has_row(const CTracksView& view);
bool has_song(const CTracksView& view);

// An undo item of the song (UNDO_ALL_BAND_STYLES records the style store).
void record_undo(CTracksView& view, int type, const char* name);

// Runs `run` for the command while `enabled` says so.
void bind_command(CTracksView& view, int command, std::function<void(CTracksView&)> run,
                  std::function<bool(const CTracksView&)> enabled);

// True when the view (or its document) has a handler for the command and enables it.
bool view_answers(CTracksView* view, int command);

