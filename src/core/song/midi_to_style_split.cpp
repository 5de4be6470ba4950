/*
 * Cuts one range of a list into consecutive pieces, either a set number of equal ones or runs of
 * whole measures. The first piece overwrites the chosen entry and the others go in through
 * ranges.add.
 */
#include "core/song/midi_to_style_split.h"

#include "core/model/CTimeSigEventList.h"

#include <algorithm>

std::string split_too_short_text(int riff_count) {
    return "The range is too short to split into " + std::to_string(riff_count) +
           " riffs. Please choose fewer riffs or a longer range.";
}

bool split_midi_to_style_range(CMidiToStyleRanges& ranges, int index, CTimeSigEventList& time_sigs, uint32_t from,
                               uint32_t thru, const SPLIT_RANGE_CHOICES& choices) {
    if (index < 0 || index >= ranges.count()) return false;
    const auto at = static_cast<std::size_t>(index);
    if (choices.split_evenly) {
        const uint32_t count = static_cast<uint32_t>(std::clamp(choices.riff_count, SPLIT_MIN_RIFFS, SPLIT_MAX_RIFFS));
        // Testing the order first keeps the unsigned subtraction from wrapping. From 0 to 1000 in
        // 3 riffs gives 333 clocks each, so the last piece ends at 999.
        const uint32_t length = thru > from ? (thru - from) / count : 0;
        if (length == 0) return false;
        ranges.m_from[at] = from;
        ranges.m_thru[at] = from + length;
        for (uint32_t k = 1; k < count; ++k) ranges.add(from + k * length, from + (k + 1) * length);
        return true;
    }
    if (!choices.split_by_measure) return true;
    const int step = std::clamp(choices.measures, SPLIT_MIN_MEASURES, SPLIT_MAX_MEASURES);
    bool first = true;
    for (int m = time_sigs.measure_at(from);; m += step) {
        const uint32_t s = time_sigs.measure_to_clocks(m);
        const uint32_t e = time_sigs.measure_to_clocks(m + step);
        if (first) {
            first = false;
            ranges.m_from[at] = s;
            ranges.m_thru[at] = e;
        } else if (thru < e) {
            // With pieces of 3840 clocks from 0, a thru of 9000 leaves 7680 to 9000 as the short
            // piece. When thru falls on a piece boundary, s equals thru and nothing is added.
            if (!choices.drop_short_last && s < thru) ranges.add(s, thru);
            break;
        } else {
            ranges.add(s, e);
        }
        if (e <= s) break;   // a time signature list that gives no length
    }
    return true;
}
