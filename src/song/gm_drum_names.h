#pragma once
// The General MIDI percussion names of notes 27-87.

// The name of a note, "" outside 27..87.
const char* gm_drum_note_name(int note);
