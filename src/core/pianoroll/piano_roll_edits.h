#pragma once
// The piano roll's edits without a window: the undo item before an edit, the
// keyboard nudges of durations, velocities and times, deleting, and the MIDI message
// an audition sends. The window refreshes its panes and announces the change after.
#include <cstdint>

class CPianoRollModel;
struct EVENT32;

// Records the state before an edit under `name`: the riff in riff mode, else the one
// track that owns the list. Nothing without a song, its undo manager or an owner.
void piano_roll_record_undo(CPianoRollModel& model, const char* name);

enum PIANO_ROLL_NUDGE : int { PR_NUDGE_DURATIONS, PR_NUDGE_VELOCITIES, PR_NUDGE_TIMES };

// The touched notes: the time selection (track mode), else the marked events, else
// every note. False when the list holds no event (nothing recorded, nothing changed).
bool piano_roll_nudge(CPianoRollModel& model, PIANO_ROLL_NUDGE kind, int delta);

// Removes the time selection's events (track mode) or the marked ones. False, with
// nothing recorded, when neither exists: the caller beeps.
bool piano_roll_delete(CPianoRollModel& model);

// Where an audition goes: the track's port and channel (with the song's transpose on
// notes), or in riff mode the audition port and channel. False when nothing sounds.
bool piano_roll_audition_message(const CPianoRollModel& model, std::uint8_t status, std::uint8_t data1,
                                 std::uint8_t data2, std::uint8_t& port, EVENT32& message);
// Riff mode: picks the musician's open channel (else port 0, channel 16) into the
// audition port and channel and sends its bank, patch and level there.
void piano_roll_prepare_riff_audition(CPianoRollModel& model);
