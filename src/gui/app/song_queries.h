#pragma once
// What the shell asks of a song, so that the frame and the application object need
// not include the song's headers.
#include <string>

class CSong;

// The name of the band style in effect at the song position; empty when none.
std::string song_band_style_name_at_position(CSong* song);
// True when every track of the song is blank (the untouched start-up song).
bool song_tracks_all_blank(CSong* song);
// True when the song's clock source is MIDI Time Code.
bool song_clock_is_time_code(const CSong* song);
