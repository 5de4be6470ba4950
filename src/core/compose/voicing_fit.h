#pragma once
// Choosing the voicing of a chord for a musician: a voicing of the chord type's bank,
// moved by octaves into the musician's voicing range, preferring tops near the top of
// the range and near the previous voicing's top. The result goes into the play state.
#include "core/compose/main_play_state.h"
#include "core/model/chord_types.h"
#include "core/styles/style_records.h"

#include <cstdint>

inline constexpr int VOICING_SLASH_MIN_GAP = 2;
inline constexpr int VOICING_SLASH_MAX_GAP = 14;
inline constexpr int VOICING_OVERFLOW_PENALTY = 24;
inline constexpr int VOICING_MAX_CANDIDATES = 8;

struct VOICING_CANDIDATE {
    uint16_t voicing;
    uint8_t voices;
    int16_t base;
    uint16_t start;
    int8_t transpose;  // of the voices above a slash bass
};

// The fitter's working context; one per process (fitting runs on one thread only).
struct VOICING_FIT {
    CHORD_SPEC chord;
    MUSICIAN_STYLE* musician;
    const VOICING_BANK* bank;
    int low, high;
    int target;        // voices asked for, 3..20
    bool slash;
    int slash_interval;
    bool count_requested;
    // current placement
    int bottom, top, base, start, transpose, floor;
    // rating results
    VOICING_CANDIDATE good[VOICING_MAX_CANDIDATES];
    int good_count;
    VOICING_CANDIDATE near_miss;
    int near_distance;  // 255 none
    VOICING_CANDIDATE poor;
    int poor_distance;  // 255 none
};

VOICING_FIT& voicing_fit_context();

// Never fails: the default voicing is the last resort. requested 0 means any count.
void fit_voicing(MAIN_PLAY_STATE& ps, MUSICIAN_STYLE& musician, const RIFF& riff, const CHORD_SPEC& chord,
                 int requested);
void place_voicing(const VOICING& v, int bottom_offset, int top_offset);
int rate_voicing_placement(uint16_t voicing, uint8_t voices);
void apply_voicing_choice(MAIN_PLAY_STATE& ps, const VOICING* voicings, const VOICING_CANDIDATE& c);
void default_voicing(MAIN_PLAY_STATE& ps, const CHORD_SPEC& chord);
bool is_muddy_interval(int gap, int bottom);
int slash_gap_transpose(const VOICING& v);
