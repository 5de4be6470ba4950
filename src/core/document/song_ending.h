#pragma once
// The song's ending: an ending band style on the song's last band style change, with no
// chord written after its measure. It belongs to the end of the song: chords written past
// it take it along to the measure of the last chord, so that the band before it plays the
// measures between and the ending closes the song. The drum fill leading into it goes
// along, and so do the punch and loop ranges that ended with it. An ending with chords
// after it (placed in the middle of a song on purpose) stays where it is.
#include <cstdint>

class CSong;

struct SONG_ENDING {
    bool found = false;
    std::uint32_t clock = 0;         // its band style change
    std::uint32_t measure_end = 0;   // the start of the measure after it
};

SONG_ENDING find_song_ending(CSong& song);

// Whether chords written up to `last_clock` take the ending along.
inline bool takes_ending_along(const SONG_ENDING& ending, std::uint32_t last_clock) {
    return ending.found && last_clock >= ending.measure_end;
}

// After chords were written: moves the ending found before the edit to the measure of the
// song's last chord, when that lies past it. True when it moved.
bool follow_song_end(CSong& song, const SONG_ENDING& before);
