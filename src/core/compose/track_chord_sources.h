#pragma once
// Feeding the chords-from-track-data recognition from a song: the chord and bass notes
// of the chosen tracks within the chosen range, and the messages for its failures.
#include "core/song/create_chords_settings.h"

class CSong;
class CTrackChordRecognition;

// Sets the recognition's inputs from the settings and the song's tracks and maps.
void load_track_chord_sources(CSong& song, const CREATE_CHORDS_SETTINGS& settings,
                              CTrackChordRecognition& recognition);

// The message shown for a failed recognition's error code.
const char* create_chords_error_text(int error);
