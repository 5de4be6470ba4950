#pragma once
// The piano roll tool bar's edit commands over the edited list as a whole, without a
// window: which ones act, their number prompts with the last values of the run, the
// undo item before the change, and the change itself. The chosen events are the
// marked ones (EVF_SELECTED), or every event when none is marked.
#include <cstdint>
#include <functional>
#include <string>

class CEventList;
class CPianoRollModel;

// The last choices of the run (not saved), offered again by every piano roll.
extern int g_piano_roll_tool;          // the tool a new piano roll starts with
extern int g_note_duration_value;      // Set Note Durations
extern int g_time_shift_value;         // Time Shift
extern int g_velocity_adjust_value;    // Adjust Velocities
extern int g_midi_channel_value;       // Set MIDI Channel, 1..16
extern int g_transpose_value;          // Transpose

enum PIANO_ROLL_EDIT_COMMAND : int {
    PR_CMD_ADJUST_VELOCITIES = 32876,
    PR_CMD_COMPILE = 32877,
    PR_CMD_QUICK_COMPILE = 32878,
    PR_CMD_SET_MIDI_CHANNEL = 32879,
    PR_CMD_SET_NOTE_DURATIONS = 32880,
    PR_CMD_TIME_SHIFT = 32881,
    PR_CMD_TRANSPOSE = 32882
};

// A command's prompt and its rules; null for an id that is not one of the seven.
struct PIANO_ROLL_EDIT_SPEC {
    int command;
    const char* title;        // null: no prompt (the compile commands)
    const char* prompt;
    int min, max, help_id;
    int* last_value;
    const char* undo_name;
    bool needs_riff;          // acts only on a riff's piano roll
    bool needs_events;        // an empty list: nothing at all, not even the prompt
    bool repaints_lane;       // the controller lane shows what changed too
};
const PIANO_ROLL_EDIT_SPEC* piano_roll_edit_spec(int command);

// Whether running the command can do anything on this piano roll.
bool piano_roll_edit_command_acts(const CPianoRollModel& model, int command);

// The effects on the chosen events; each returns how many events changed.
// Every chosen note-on gets the duration (1..65535).
int piano_roll_set_note_durations(CEventList& list, int duration);
// Every chosen event moves by the amount (0 at the earliest), then a stable sort by clock.
int piano_roll_time_shift(CEventList& list, int amount);
// Every chosen note-on's velocity moves by the amount within 0..127 (0 is allowed).
int piano_roll_adjust_velocities(CEventList& list, int amount);
// Every chosen event whose status carries a channel gets channel (1..16) - 1.
int piano_roll_set_midi_channel(CEventList& list, int channel);
// Every chosen note-on's note moves by the amount within 0..127.
int piano_roll_transpose(CEventList& list, int amount);

// Asks for a number in min..max starting from value; false on Cancel.
using PIANO_ROLL_ASK = std::function<bool(const std::string& title, const std::string& prompt, int min, int max,
                                          int help_id, int& value)>;

enum PIANO_ROLL_EDIT_RESULT : int {
    PR_EDIT_NOTHING,          // not run, or cancelled
    PR_EDIT_CHANGED,          // the events changed: repaint and announce (code 1)
    PR_EDIT_COMPILE,          // undo recorded: the window compiles now
    PR_EDIT_QUICK_COMPILE
};
// Runs one of the seven commands: checks it acts, asks (storing the answer as the last
// value), records the undo item, changes the chosen events.
PIANO_ROLL_EDIT_RESULT piano_roll_run_edit_command(CPianoRollModel& model, int command, const PIANO_ROLL_ASK& ask);
