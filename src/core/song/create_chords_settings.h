#pragma once
// The settings of the Create Chords From Track Data command, kept with the song
// between uses and carried in song files.
#include <cstdint>
#include <vector>

struct CREATE_CHORDS_SETTINGS {
    uint32_t from = 0;
    uint32_t thru = 0;  // inclusive
    std::vector<uint32_t> chord_track_ids;
    uint8_t root_method = 1;  // 0 lowest note, 1 guess, 2 from the bass track; above 2 shows as 1
    uint32_t bass_track_id = 0;
    uint8_t notes_required = 3;  // 2-12
    uint8_t score_sevenths = 1;
    uint8_t score_repeated = 0;
    uint8_t chord_low = 0;
    uint8_t chord_high = 127;
    uint8_t bass_low = 0;
    uint8_t bass_high = 127;

    void set_defaults() { *this = CREATE_CHORDS_SETTINGS{}; }
};
