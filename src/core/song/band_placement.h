#pragma once
// Records of placing a band style on the song and assigning its musicians to tracks.
#include <cstdint>

struct BAND_STYLE;

// What the "Assignment Options" dialog edits; any nonzero flag counts as on.
struct LOAD_BAND_STYLE_OPTIONS {
    uint32_t measure;                // 0-based measure the band style goes on
    uint32_t use_tempo_from_style;   // the section gets the band style's tempo
    uint32_t one_bass_track;         // every bass part goes to the song's one bass track
    uint32_t enable_melody_player;   // off: main melody musicians are set to Erase
    uint32_t keep_track_references;  // a musician keeps its track while that track is free
};
static_assert(sizeof(LOAD_BAND_STYLE_OPTIONS) == 20);

// One assignment run's view of the musician being placed.
struct ASSIGNMENT_CONTEXT {
    BAND_STYLE* band_style = nullptr;
    // Per track index, the track's mode in the band style being replaced (1 = Keep); may be null.
    uint8_t* track_modes = nullptr;
    uint16_t musician_index = 0;
    bool keep_track_references = false;
    // Set by the track search when the user chose to keep the original bass player:
    // the new musician then stays on Erase instead of taking Compose.
    int forced_track_mode = -1;
};
