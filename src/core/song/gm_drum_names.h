#pragma once
// The General MIDI percussion names of notes 27-87.
#include <array>

// By note number; "" outside 27..87.
extern const std::array<const char*, 128> g_gm_drum_note_names;

// The name of a note, "" outside 27..87 (and for any number outside 0..127).
const char* gm_drum_note_name(int note);
