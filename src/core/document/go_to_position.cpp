/*
 * Turns typed position text into a song clock. The text is first split into one to three numbers,
 * then measure, beat and tick are limited in that order, because the beat and tick limits come
 * from the time signature at the chosen measure. Malformed text gives no value, while an
 * out-of-range number moves to the nearest legal one.
 */
#include "core/document/go_to_position.h"

#include "core/song/CSong.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int64_t LARGEST_FIELD = 1000000000;

// Whole numbers between the separators, blanks around each allowed; nothing else.
std::optional<std::vector<int64_t>> position_fields(const std::string& text) {
    std::vector<int64_t> fields;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = std::min(text.find_first_of(".:", pos), text.size());
        std::size_t i = pos;
        while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
        bool negative = false;
        if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
        const std::size_t digits = i;
        int64_t value = 0;
        // Capping at each digit keeps the next multiplication inside int64_t, however many digits
        // are typed.
        for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i) value = std::min(value * 10 + (text[i] - '0'), LARGEST_FIELD);
        // An empty field ends here, so "1..2" and "1." are both refused.
        if (i == digits) return std::nullopt;
        while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i != end || fields.size() == 3) return std::nullopt;
        fields.push_back(negative ? -value : value);
        if (end == text.size()) return fields;
        pos = end + 1;
    }
}

}  // namespace

std::optional<uint32_t> go_to_clock(CSong& song, const std::string& text) {
    const std::optional<std::vector<int64_t>> fields = position_fields(text);
    if (!fields) return std::nullopt;
    CTimeSigEventList& time_sigs = song.m_time_sig_list;
    // A position may lie past the song's end (recording starts there); only a clock the
    // value edits cannot hold is out of range.
    int last = 0;
    time_sigs.clocks_to_mbt(static_cast<uint32_t>(INT32_MAX), last, nullptr, nullptr, false);
    // The last measure must itself start at a clock that fits, or even its first beat would be out
    // of range.
    if (last > 0 && time_sigs.mbt_to_clocks(last, 0, 0) > static_cast<uint32_t>(INT32_MAX)) --last;
    const int measure = static_cast<int>(std::clamp<int64_t>((*fields)[0] - 1, 0, last));
    const EVENT32* ts = time_sigs.time_sig_at(time_sigs.measure_to_clocks(measure));
    if (!ts) return 0;
    const int64_t beats = ts->data1 ? ts->data1 : 4;
    const int64_t ticks = std::max<int64_t>(CTimeSigEventList::beat_length(*ts), 1);
    // Beats are typed from 1 but ticks from 0: in 4/4, "2.9.5" becomes measure index 1, beat index
    // 3, tick 5.
    const int64_t beat = fields->size() > 1 ? std::clamp<int64_t>((*fields)[1] - 1, 0, beats - 1) : 0;
    const int64_t tick = fields->size() > 2 ? std::clamp<int64_t>((*fields)[2], 0, ticks - 1) : 0;
    return time_sigs.mbt_to_clocks(measure, static_cast<int>(beat), static_cast<int>(tick));
}
