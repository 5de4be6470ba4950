#pragma once
#include <cstdint>
// How a band style file is brought into a song: the load mode and its options, as the
// Load Style dialog hands them to the loader. Any nonzero flag counts as on.
enum LOAD_MODE : int32_t {
    LOAD_MODE_REPLACE = 0,       // the change in force at the position takes the new band style
    LOAD_MODE_REPLACE_ALL = 1,   // every change naming the band style in force takes it
    LOAD_MODE_SPLICE = 2,        // over the selected measures; the style before comes back after them
    LOAD_MODE_INSERT = 3,        // a new change at the position
};

struct LOAD_STYLE_OPTIONS {
    int32_t mode = LOAD_MODE_INSERT;
    int32_t enable_melody = 0;
    int32_t one_bass_track = 1;
    int32_t tempo_from_style = 1;
};

inline int32_t clamp_load_mode(int32_t mode) { return mode < 0 ? 0 : mode > 3 ? 3 : mode; }
