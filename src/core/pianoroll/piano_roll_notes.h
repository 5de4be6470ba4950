#pragma once
// The geometry of the piano roll's note area: note rectangles, the note under a
// point, the grab zone of a note, the grid lines and the notes a paint draws, and the
// colours of notes by their compiled type. The Edit Area paints from these.
#include "core/base/win_types.h"

#include <cstdint>
#include <functional>
#include <vector>

class CPianoRollModel;
struct EVENT32;

// Notes are searched from this many clocks before the left edge (16 quarters).
inline constexpr std::uint32_t PR_HIT_LOOKBACK = 1920;
// ... and painted from this many (128 quarters).
inline constexpr std::uint32_t PR_PAINT_LOOKBACK = 15360;

enum PIANO_ROLL_ZONE : int { PR_ZONE_NONE = 0, PR_ZONE_PITCH = 1, PR_ZONE_MOVE = 2, PR_ZONE_DURATION = 3 };

// Empty for no event or one that is not a note-on. The left edge is 0 for a note
// starting left of the area unless `unclamped`.
RECT piano_roll_note_rect(const CPianoRollModel& model, const EVENT32* ev, bool unclamped);
// The note-on under the point, or null.
EVENT32* piano_roll_hit_test(const CPianoRollModel& model, POINT point);
int piano_roll_grab_zone(int x, const RECT& note);
std::uint32_t piano_roll_paint_start_clock(std::uint32_t clock);

// The vertical lines of a paint `width` pixels wide.
struct PIANO_ROLL_GRID {
    std::vector<int> measure_xs;
    std::vector<int> beat_xs;
};
PIANO_ROLL_GRID piano_roll_grid_lines(CPianoRollModel& model, int width);

// One note as a paint draws it: its cell (right and bottom inclusive) and colour.
struct PIANO_ROLL_NOTE_CELL {
    const EVENT32* event = nullptr;
    int left = 0, top = 0, right = 0, bottom = 0;
    COLORREF colour = 0;
    bool hatched = false;
    bool selected = false;
};
void piano_roll_visible_notes(const CPianoRollModel& model, int width, int height,
                              const std::function<void(const PIANO_ROLL_NOTE_CELL&)>& draw);

// The colour of a note of a compiled type (and whether it is hatched); false for a
// type of no range, which takes its track's colour.
bool piano_roll_compiled_type_color(const EVENT32& ev, COLORREF& colour, bool& hatched);
// A note's colour by its track: style or MIDI, drum or instrument; red without one.
COLORREF piano_roll_track_color(const CPianoRollModel& model);
// The base colour darkened for shade index `shade` of a range of `shades`.
COLORREF piano_roll_shade(COLORREF base, int shade, int shades);
