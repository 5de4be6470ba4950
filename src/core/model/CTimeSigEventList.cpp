/*
 * Keeps a sorted list of time signatures in which each one carries the number of the measure it
 * starts, and converts clocks to measure, beat and tick and back. Conversions find the signature
 * in effect and count whole measures from it, so they depend on update_measure_numbers having run
 * after a change. Most queries first call ensure_start_time_sig, which puts a signature at clock 0
 * unless the map is held. Positions are 0-based inside; text is 1-based for measure and beat.
 */
#include "core/model/CTimeSigEventList.h"

#include "core/base/settings_values.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Measure numbers are stored in 16 bits; later signatures saturate at the last one.
constexpr int64_t MAX_STORED_MEASURE = 0xFFFF;
// Digits are capped at each step, so a long run of them can't overflow and the result still fits
// an int.
constexpr int64_t MAX_TYPED_NUMBER = 1000000000;

uint32_t clamp_clock(int64_t v) {
    if (v < 0) return 0;
    if (v > 0xFFFFFFFFLL) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(v);
}

// Marks ensure_start_time_sig as running for the length of a scope, so a nested call returns at
// once instead of inserting again. The destructor clears the flag on every way out.
class Guard {
public:
    explicit Guard(int32_t& flag) : m_flag(flag) { m_flag = 1; }
    ~Guard() { m_flag = 0; }

private:
    int32_t& m_flag;
};

}  // namespace

// m_hold starts at 1, so no start signature is added until set_hold(false) is called.
CTimeSigEventList::CTimeSigEventList() : CEventList(true, EVENT_ALLOC_ARRAY), m_colons(g_settings_values.use_colons_for_msr_beat_tick) {
    m_plain_end_of_track = false;
}

bool CTimeSigEventList::is_valid_time_sig(int numerator, int denominator) {
    if (numerator < 1 || numerator > 255) return false;
    switch (denominator) {
        // Each of these divides 480 exactly, down to 15 clocks for 32, so beats and measures are
        // whole numbers of clocks.
        case 1: case 2: case 4: case 8: case 16: case 32: return true;
        default: return false;
    }
}

uint32_t CTimeSigEventList::measure_length(const EVENT32& ts) {
    // Only valid signatures stay in the map; the fallback keeps a stray one harmless.
    if (!is_valid_time_sig(ts.data1, ts.data2)) return 480;
    // 6/8 gives 6 * 480 / 8 = 360 clocks, with beats of 60.
    return ts.data1 * 480u / ts.data2;
}

uint32_t CTimeSigEventList::beat_length(const EVENT32& ts) {
    if (!is_valid_time_sig(ts.data1, ts.data2)) return 120;
    return 480u / ts.data2;
}

void CTimeSigEventList::fix_end_of_track() {
    // Compacts in place: kept trails i, so survivors keep their order and no event is overwritten
    // before it is read. The base class then sees the shortened list.
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_count; ++i) {
        const EVENT32& ev = m_events[i];
        if (ev.status == EV_TIME_SIG && !is_valid_time_sig(ev.data1, ev.data2)) continue;
        if (kept != i) m_events[kept] = ev;
        ++kept;
    }
    m_count = kept;
    CEventList::fix_end_of_track();
}

void CTimeSigEventList::ensure_start_time_sig() {
    if (m_hold || m_guard) return;
    Guard guard(m_guard);
    // An empty map gets 4/4 at clock 0; dur holds the beat length, 480 / 4 = 120.
    if (m_count == 0) {
        EVENT32 ev{};
        ev.status = EV_TIME_SIG;
        ev.data1 = 4;
        ev.data2 = 4;
        ev.dur = 120;
        insert(ev, false);
        update_measure_numbers();
    } else if (m_events[0].clocks != 0 || time_sig_measure(m_events[0]) != 0) {
        // The measure numbers count from the first signature: renumber when it moves.
        m_events[0].clocks = 0;
        update_measure_numbers();
    }
}

EVENT32* CTimeSigEventList::first_at_or_after(uint32_t clock) {
    ensure_start_time_sig();
    return find_first_at_or_after(clock);
}

EVENT32* CTimeSigEventList::insert_time_sig(const EVENT32& ev) {
    if (ev.status != EV_TIME_SIG || !is_valid_time_sig(ev.data1, ev.data2)) return nullptr;
    EVENT32 copy = ev;
    copy.dur = static_cast<uint16_t>(480 / copy.data2);
    EVENT32* stored = insert(copy, false);
    // The place is remembered as an index, since the calls below work on the array, and is checked
    // against m_count before it becomes a pointer again.
    const uint32_t index = stored ? index_of(stored) : 0;
    ensure_start_time_sig();
    update_measure_numbers();
    return (stored && index < m_count) ? m_events + index : nullptr;
}

EVENT32* CTimeSigEventList::append_time_sig(uint32_t clock, int numerator, int denominator) {
    if (!is_valid_time_sig(numerator, denominator)) return nullptr;
    EVENT32 ev{};
    ev.clocks = clock;
    ev.status = EV_TIME_SIG;
    ev.data1 = static_cast<uint8_t>(numerator);
    ev.data2 = static_cast<uint8_t>(denominator);
    ev.dur = static_cast<uint16_t>(480 / denominator);
    EVENT32* last = find_last_of_kind(EV_TIME_SIG, true);
    if (last && clock < last->clocks) return insert_time_sig(ev);  // appending out of order would unsort the map
    int64_t measure = 0;
    // Whole measures since the last signature: after 4/4 at 0 in measure 0, a signature at 960
    // gets 960 / 480 = measure 2. The first signature gets measure 0 whatever its clock.
    if (last) measure = time_sig_measure(*last) + (clock - last->clocks) / measure_length(*last);
    set_time_sig_measure(ev, static_cast<uint16_t>(std::min(measure, MAX_STORED_MEASURE)));
    return append(ev);
}

// Goes through the signatures in order, as each one is placed and numbered from the one before. A
// signature inside a measure moves down to that measure's start: after 4/4 at 0, one at 1000 is
// 1000 / 480 = 2 measures on, so it goes to 960 with number 2. The next is then measured from 960,
// not 1000.
void CTimeSigEventList::update_measure_numbers() {
    EVENT32* prev = nullptr;
    for (uint32_t i = 0; i < m_count; ++i) {
        EVENT32& ev = m_events[i];
        if (ev.status != EV_TIME_SIG) continue;
        if (!prev) {
            ev.clocks = 0;
            set_time_sig_measure(ev, 0);
        } else {
            ev.dur = static_cast<uint16_t>(beat_length(ev));
            const uint32_t length = measure_length(*prev);
            const int64_t prev_measure = time_sig_measure(*prev);
            // A signature at or before its predecessor's clock counts 0 measures and ends up on
            // that clock with the same number; the test also keeps the unsigned subtraction from
            // wrapping.
            const int64_t measures = ev.clocks > prev->clocks ? (ev.clocks - prev->clocks) / length : 0;
            ev.clocks = prev->clocks + static_cast<uint32_t>(measures * length);
            set_time_sig_measure(ev, static_cast<uint16_t>(std::min(prev_measure + measures, MAX_STORED_MEASURE)));
        }
        prev = &ev;
    }
    // Signatures may have moved down: keep the terminator on the last one.
    if (m_count >= 2 && m_events[m_count - 1].status == EV_END_OF_TRACK)
        m_events[m_count - 1].clocks = m_events[m_count - 2].clocks;
}

EVENT32* CTimeSigEventList::time_sig_at(uint32_t clock) {
    ensure_start_time_sig();
    return find_prev_of_kind(clock, EV_TIME_SIG);
}

// Divides the distance from the signature in effect by the measure length, then the remainder by
// the beat length. With 3/4 at 960 as measure 2, clock 1500 is 540 in: one measure of 360 leaves
// 180, which is beat 1 and tick 60, so the result is 3, 1, 60. Without a signature all three are 0
// before one_based is applied. Ticks stay 0-based in both modes.
void CTimeSigEventList::clocks_to_mbt(uint32_t clock, int& measure, int* beat, int* tick, bool one_based) {
    const EVENT32* ts = time_sig_at(clock);
    int m = 0, b = 0, t = 0;
    if (ts) {
        const uint32_t offset = clock - ts->clocks;
        const uint32_t length = measure_length(*ts);
        m = static_cast<int>(time_sig_measure(*ts) + offset / length);
        const uint32_t rest = offset % length;
        const uint32_t bl = beat_length(*ts);
        b = static_cast<int>(rest / bl);
        t = static_cast<int>(rest % bl);
    }
    if (one_based) {
        ++m;
        ++b;
    }
    measure = m;
    if (beat) *beat = b;
    if (tick) *tick = t;
}

int CTimeSigEventList::measure_at(uint32_t clock) {
    int measure = 0;
    clocks_to_mbt(clock, measure, nullptr, nullptr, false);
    return measure;
}

// Finds the last signature whose number is not above the measure and counts on from it. With 3/4
// at 960 as measure 2, measure 3 starts at 960 + 1 * 360 = 1320. Negative measures count as 0.
uint32_t CTimeSigEventList::measure_to_clocks(int measure) {
    ensure_start_time_sig();
    if (m_count == 0) return 0;
    if (measure < 0) measure = 0;
    const EVENT32* found = nullptr;
    for (uint32_t i = 0; i < m_count && m_events[i].status != EV_END_OF_TRACK; ++i) {
        const EVENT32& ev = m_events[i];
        if (ev.status != EV_TIME_SIG) continue;
        if (measure < time_sig_measure(ev)) {
            // A measure before the first signature is counted back from that signature, and the
            // clamp stops the result at 0.
            if (!found) found = &ev;
            break;
        }
        found = &ev;
    }
    if (!found) return 0;
    return clamp_clock(int64_t(found->clocks) +
                       (int64_t(measure) - time_sig_measure(*found)) * int64_t(measure_length(*found)));
}

// Rounds down to the start of the measure by going to the measure number and back.
uint32_t CTimeSigEventList::measure_start_at(uint32_t clock) { return measure_to_clocks(measure_at(clock)); }

void CTimeSigEventList::measure_bounds(uint32_t clock, uint32_t& start, uint32_t& next_start) {
    const int measure = measure_at(clock);
    start = measure_to_clocks(measure);
    next_start = measure_to_clocks(measure + 1);
}

bool CTimeSigEventList::is_in_measure_of(uint32_t clock, uint32_t reference) {
    const EVENT32* ts = time_sig_at(reference);
    if (!ts) return false;
    const uint32_t length = measure_length(*ts);
    const uint32_t start = measure_start_at(reference);
    // The sum is made in 64 bits so that a measure near the top of the clock range doesn't wrap to
    // a small end.
    return clock >= start && uint64_t(clock) < uint64_t(start) + length;
}

// beat and tick are not limited to the measure: in 4/4 beat 5 adds 600 clocks and so reaches into
// the next one. The beat length is that of the signature at the measure's start.
uint32_t CTimeSigEventList::mbt_to_clocks(int measure, int beat, int tick) {
    const uint32_t start = measure_to_clocks(measure);
    const EVENT32* ts = time_sig_at(start);
    if (!ts) return 0;
    return clamp_clock(int64_t(start) + int64_t(beat) * beat_length(*ts) + tick);
}

std::string CTimeSigEventList::clocks_to_text(uint32_t clock) {
    int m = 0, b = 0, t = 0;
    // Asks for 0-based values because format_mbt adds the 1 itself.
    clocks_to_mbt(clock, m, &b, &t, false);
    return format_mbt(m, b, t);
}

std::string CTimeSigEventList::format_mbt(int measure, int beat, int tick) const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, m_colons ? "%i:%i:%03i" : "%i.%i.%03i", measure + 1, beat + 1, tick);
    return buffer;
}

// Reads 1-based measure and beat and a 0-based tick, and carries excess upwards. In 4/4, "2:5:130"
// starts as measure 1, beat 4, tick 130; 130 ticks are one beat of 120 and 10 over, giving beat 5,
// which carries into measure 2, beat 1, tick 10. Text without a leading number leaves all three at
// 0.
void CTimeSigEventList::parse_mbt(const std::string& text, int& measure, int& beat, int& tick) {
    measure = beat = tick = 0;
    // Up to three numbers separated by ':' or '.'; a field without digits ends the list.
    int64_t numbers[3];
    int found = 0;
    std::size_t pos = 0;
    while (found < 3) {
        const std::size_t end = text.find_first_of(":.", pos);
        const std::string field = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        std::size_t i = 0;
        while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
        bool negative = false;
        if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
        if (i >= field.size() || field[i] < '0' || field[i] > '9') break;
        int64_t v = 0;
        for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) v = std::min(v * 10 + (field[i] - '0'), MAX_TYPED_NUMBER);
        numbers[found++] = negative ? -v : v;
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    if (found == 0) return;
    int64_t m = std::max<int64_t>(numbers[0] - 1, 0);
    // The measure is needed first, since its signature sets how many ticks and beats make a carry.
    const EVENT32* ts = time_sig_at(measure_to_clocks(static_cast<int>(m)));
    if (!ts) return;
    const int64_t numerator = ts->data1 ? ts->data1 : 4;
    measure = static_cast<int>(m);
    if (found < 2) return;
    // A beat or tick of 0 or less means the first beat / tick 0: never a clock before the measure.
    int64_t b = std::max<int64_t>(numbers[1] - 1, 0);
    int64_t t = 0;
    if (found >= 3) {
        t = std::max<int64_t>(numbers[2], 0);
        const int64_t bl = std::max<int64_t>(measure_length(*ts) / numerator, 1);
        b += t / bl;
        t %= bl;
    }
    // The carry uses the signature of the measure first named.
    m += b / numerator;
    b %= numerator;
    measure = static_cast<int>(std::min<int64_t>(m, 0x7FFFFFFF));
    beat = static_cast<int>(b);
    tick = static_cast<int>(t);
}

uint32_t CTimeSigEventList::text_to_clocks(const std::string& text) {
    int m = 0, b = 0, t = 0;
    parse_mbt(text, m, b, t);
    return mbt_to_clocks(m, b, t);
}

// Marks unwanted signatures with the selection flag and removes them together at the end, so the
// array doesn't shift during the scan. The earlier selection must be cleared first or it would be
// removed too. Renumbering comes first as well, because it can move two signatures onto the same
// clock.
void CTimeSigEventList::strip_redundant() {
    ensure_start_time_sig();
    update_measure_numbers();
    clear_selection();
    if (m_count < 2) return;
    m_events[0].clocks = 0;
    set_time_sig_measure(m_events[0], 0);
    for (uint32_t i = 0; i + 1 < m_count; ++i) {
        EVENT32& cur = m_events[i];
        EVENT32& next = m_events[i + 1];
        if (g_settings_values.event_lists_strip_multiple_time_sigs_on_same_clocks && next.status == EV_TIME_SIG && next.clocks == cur.clocks)
            next.flags |= EVF_SELECTED;
        // A signature already marked for sharing a clock is not compared again, and the first one
        // has no predecessor.
        if (g_settings_values.event_lists_strip_duplicate_time_sigs && i > 0 && !(cur.flags & EVF_SELECTED)) {
            const EVENT32& prev = m_events[i - 1];
            if (cur.data1 == prev.data1 && cur.data2 == prev.data2) cur.flags |= EVF_SELECTED;
        }
    }
    remove_selected();
}
