#pragma once
// The song-side steps of the Create Chords From Track Data command that need no
// window: the working settings it opens its dialog with, and putting the recognized
// chords into the song. The document adds the dialog, the undo item and the hints.
#include "core/song/create_chords_settings.h"

#include <cstdint>

class CSong;
class CChordEventList;

// A working copy of the song's settings with the range taken from the time selection
// (else the whole song) and the tracks from the selected tracks, when any.
CREATE_CHORDS_SETTINGS prepare_create_chords_settings(CSong& song);

// The whole song's last clock for the range: the last event's, or the last clock a
// track's note still sounds, when that is later.
uint32_t create_chords_last_clock(CSong& song);

// Replaces the song's chords from `from` to `thru` with `chords` and sets the Keep flag
// of the progression style item in force at `from` and of every item up to `thru`, so
// that the progression composer leaves them. True when a Keep flag was set.
bool paste_created_chords(CSong& song, const CChordEventList& chords, uint32_t from, uint32_t thru);
