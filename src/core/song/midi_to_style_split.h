#pragma once
// Cutting one MIDI To Style range into several riffs, and the checks of the range
// dialogs, kept apart from the dialogs that only collect their inputs.
#include "core/song/CMidiToStyleRanges.h"

#include <cstdint>
#include <string>

class CTimeSigEventList;

// The Split Range choices; they last for the run of the program.
struct SPLIT_RANGE_CHOICES {
    int split_evenly = 0;
    int riff_count = 2;       // 2-999
    int split_by_measure = 1;
    int measures = 2;         // 1-999
    int drop_short_last = 1;
    int all_tracks = 0;
};

inline constexpr int SPLIT_MIN_RIFFS = 2;
inline constexpr int SPLIT_MAX_RIFFS = 999;
inline constexpr int SPLIT_MIN_MEASURES = 1;
inline constexpr int SPLIT_MAX_MEASURES = 999;

inline constexpr const char* RANGE_ORDER_TEXT =
    "The 'To time' must be greater than the 'From time'. Please change the values and try again.";

// The refusal of an even split whose pieces would be empty.
std::string split_too_short_text(int riff_count);

// Replaces range `index` of `ranges` by the first piece of (from, thru) and appends the
// others. Split evenly: riff_count pieces of (thru - from) / riff_count clocks, the
// remainder left out; refused (false, nothing changed) when that length would be 0.
// Split by measure: pieces of `measures` whole measures of the time signatures from the
// measure holding `from`; the first always whole, a short last one kept only without
// drop_short_last. Neither choice: nothing changes (true).
bool split_midi_to_style_range(CMidiToStyleRanges& ranges, int index, CTimeSigEventList& time_sigs, uint32_t from,
                               uint32_t thru, const SPLIT_RANGE_CHOICES& choices);
