#pragma once
// The piano roll's small panes without a window: the Keys pane's notes, drum legend
// and selection by pitch, the Scale's click and time selection columns, the Splitter's
// strip and drop, and the texts of the Status pane's read-outs.
#include <cstdint>
#include <string>

class CPianoRollModel;

// ---- Keys ----
// A note under the pointer outside 0..127 (rows below note 0, an audition drag above
// or below the pane) is taken as the nearest end before it is sounded or selected.
int piano_roll_clamp_note(int note);
// The note of the row at y, clamped.
int piano_roll_key_note_at(const CPianoRollModel& model, int y);
// The right-click cycle 0 -> 1 -> 2 -> 0 of the drum mode; mode 1 (the device's names)
// is skipped when there is no device table.
int piano_roll_next_drum_mode(int mode, bool has_device_table);
// A drum legend row: the drum name, " (", the note name and ")". Mode 1 with a device
// table takes the device's name, else the General MIDI one ("" outside 27..87).
std::string piano_roll_drum_legend_text(const CPianoRollModel& model, int note);
// Finds the drum names of the device that plays the edited events: the riff
// musician's style patch (first channel it may play on), or the owning track's port,
// channel, bank and patch. Empty when none.
void piano_roll_update_key_name_device(CPianoRollModel& model);
// Marks every note-on of that pitch. In a song track a time selection is cleared
// first (with its marks, the views told through `sender`); without `add` the list's
// marks are cleared first. False when there is no list.
bool piano_roll_select_pitch(CPianoRollModel& model, int note, bool add, void* sender);

// ---- Scale ----
// A click at x: sets the song position to the clock there (snapped unless `exact`),
// and with `extend` moves the nearer end of the time selection there (or selects from
// the song position). False, with nothing changed, outside a song track.
bool piano_roll_scale_click(CPianoRollModel& model, int x, bool exact, bool extend, void* sender);
// The columns left <= x < right that show the song's time selection; false without one
// (or in a riff).
bool piano_roll_scale_selection_columns(const CPianoRollModel& model, int& left, int& right);

// ---- Splitter ----
// The window rows the splitter's drag may reach in a client `client_height` high:
// at most 128 pixels above the lowest place, not into the tool bar and the scale.
struct PIANO_ROLL_STRIP {
    int top = 0, bottom = 0;
};
PIANO_ROLL_STRIP piano_roll_splitter_strip(const CPianoRollModel& model, int client_height);
// A drop `dy` pixels below the splitter's top: the lane grows by -dy within 0..128,
// and a lane that still shows becomes the stored height (hiding it keeps the old one).
void piano_roll_splitter_drop(CPianoRollModel& model, int dy);

// ---- Status read-outs ----
// The controller lane's value at (x, y): baseline - y, the pitch wheel as v * 128 - 8192.
std::string piano_roll_lane_value_text(CPianoRollModel& model, int x, int y, int lane_kind, int baseline);
// The note area's position and note; `x_offset` is a move drag's grab offset.
std::string piano_roll_note_position_text(CPianoRollModel& model, int x, int y, int x_offset, bool names);
// The Keys pane's note.
std::string piano_roll_key_text(const CPianoRollModel& model, int y, bool names);
