#pragma once
// The records the Copy and Paste dialogs fill for copying, cutting, deleting and
// pasting song data; the view commands keep one of each between uses.
#include "core/model/CEventList.h"

#include <cstdint>

#pragma pack(push, 1)
struct SONG_COPY_SETTINGS {
    int32_t from;
    int32_t thru;         // inclusive; negative = to the end of the song
    int32_t track_scope;  // TrackScope: 0 selected ... 7 the selected events of the given track
    int32_t track_index;
    int32_t copy_all_track_properties;
    int32_t copy_only_track_mix;
    int32_t include_band_styles;
    int32_t include_chords;
    int32_t include_comments;
    int32_t include_key_sigs;
    int32_t include_measure_line_breaks;
    int32_t include_measures_per_line;
    int32_t include_controller_context;
    int32_t include_part_names;
    int32_t include_progression_styles;
    int32_t include_tempo;
    int32_t include_time_sigs;
    int32_t include_track_events;
    int32_t include_drum_fills;
    int32_t early_grab_clocks;
    int32_t use_event_filter;
    EVENT_FILTER event_filter;
    int32_t keep_times;
    int32_t adjust_punch;
    int32_t adjust_loop;
    int32_t is_set;
};

struct SONG_PASTE_SETTINGS {
    int32_t paste_time;
    int32_t repetitions;
    int32_t destination;     // 0 mirror, 1 sequential (packed), 2 single track
    int32_t starting_track;  // negative: a default is chosen
    int32_t paste_mode;      // 0 overwrite, 1 and 2 slide, 3 merge
    int32_t paste_track_properties;
    int32_t paste_track_events;
    int32_t paste_controller_context;
    int32_t paste_band_styles;
    int32_t paste_band_styles_linked;
    int32_t paste_chords;
    int32_t paste_comments;
    int32_t paste_key_sigs;
    int32_t paste_measure_line_breaks;
    int32_t paste_measures_per_line;
    int32_t paste_part_names;
    int32_t paste_tempo;
    int32_t paste_time_sigs;
    int32_t paste_progression_styles;
    int32_t paste_drum_fills;
    int32_t is_set;
};
#pragma pack(pop)
static_assert(sizeof(SONG_COPY_SETTINGS) == 20 * 4 + 4 + 131 + 16);
static_assert(sizeof(SONG_PASTE_SETTINGS) == 21 * 4);

enum : int32_t { PASTE_MIRROR = 0, PASTE_SEQUENTIAL = 1, PASTE_SINGLE_TRACK = 2 };
enum : int32_t { PASTE_OVERWRITE = 0, PASTE_SLIDE = 1, PASTE_SLIDE_TRACKS = 2, PASTE_MERGE = 3 };
