#pragma once
// Moving and copying tracks to another row, as a drop in the tracks view does. With
// selected tracks the selection moves (or is copied) as a block in list order; without,
// the track of the `from` row. A moved track keeps its id; a copy lands on a blank track
// taken from the end of the list and gets a new id. The caller stops playback first and
// records the undo item.
class CSong;

inline constexpr int TRACK_MOVE_REFUSED = -1;       // beep: a target outside the list or no move
inline constexpr int TRACK_COPY_NO_BLANKS = -2;     // not enough blank tracks at the end

// Both give the new current row, or one of the codes above (then nothing changed); every
// track ends deselected.
int move_tracks(CSong& song, int from, int to);
int copy_tracks(CSong& song, int from, int to);

inline constexpr const char* NOT_ENOUGH_BLANK_TRACKS =
    "There are not enough consecutive blank tracks at the end of the tracks list to perform this operation.";
