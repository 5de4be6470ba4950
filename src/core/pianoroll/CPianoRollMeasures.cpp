/*
 * Keeps a table of measures, each with its time signature and end clock, and converts between
 * clocks and measure, beat and tick. Either reset or rebuild fills the table, and the lookups add
 * a 4/4 entry if it is still empty. Past the last entry, positions are extrapolated as if its
 * measure repeated without end.
 */
#include "core/pianoroll/CPianoRollMeasures.h"

#include "core/model/CTimeSigEventList.h"
#include "core/model/event32.h"
#include "core/song/CSong.h"

#include <algorithm>
#include <cstdio>

namespace {

// Anything outside 1..32 counts as 4, which also keeps the divisions by the denominator away from
// zero.
int sane_denominator(int denominator) { return denominator >= 1 && denominator <= 32 ? denominator : 4; }

}  // namespace

std::uint32_t CPianoRollMeasures::measure_length(int numerator, int denominator) {
    // PPQ * 4 is a whole note, so 3/4 and 6/8 both give 3 * PPQ.
    return std::uint32_t(std::max(numerator, 0)) * (PPQ * 4 / std::uint32_t(sane_denominator(denominator)));
}

void CPianoRollMeasures::reset(int numerator, int denominator) {
    m_entries.clear();
    add(numerator, denominator, std::max<std::uint32_t>(measure_length(numerator, denominator), 1));
}

void CPianoRollMeasures::add(int numerator, int denominator, std::uint32_t end) {
    PIANO_ROLL_MEASURE m;
    m.numerator = std::uint8_t(numerator > 0 ? numerator : 4);
    m.denominator = std::uint8_t(sane_denominator(denominator));
    m.end = end;
    m_entries.push_back(m);
}

void CPianoRollMeasures::ensure_entry() {
    if (m_entries.empty()) add(4, 4, 480);
}

void CPianoRollMeasures::rebuild(CSong& song, int padding) {
    clear();
    CTimeSigEventList& map = song.m_time_sig_list;
    const int last = map.measure_at(song.get_end_clocks(true)) + std::max(padding, 0);
    std::uint32_t start = 0;
    for (int i = 0; i <= last; ++i) {
        const std::uint32_t next = map.measure_to_clocks(i + 1);
        const EVENT32* ts = map.time_sig_at(start);
        const int n = ts ? ts->data1 : 4;
        const int d = ts ? ts->data2 : 4;
        add(n, d, start + measure_length(n, d));
        if (next <= start) break;   // a map that stops advancing ends the table
        start = next;
    }
    ensure_entry();
}

std::uint32_t CPianoRollMeasures::last_length() {
    ensure_entry();
    const PIANO_ROLL_MEASURE& last = m_entries.back();
    // At least 1, because measure_at divides by it.
    return std::max<std::uint32_t>(measure_length(last.numerator, last.denominator), 1);
}

int CPianoRollMeasures::measure_at(std::uint32_t clock) {
    ensure_entry();
    if (clock < m_entries.front().end) return 0;
    const std::uint32_t last_end = m_entries.back().end;
    // With two entries, a clock exactly one last_length past the table's end gives index 3.
    if (clock >= last_end) return int(m_entries.size() + (clock - last_end) / last_length());
    // Ends are exclusive: a clock equal to an end belongs to the next measure. The search relies
    // on the ends being in ascending order.
    const auto it = std::upper_bound(m_entries.begin(), m_entries.end(), clock,
                                     [](std::uint32_t c, const PIANO_ROLL_MEASURE& m) { return c < m.end; });
    return int(it - m_entries.begin());
}

std::uint32_t CPianoRollMeasures::measure_start(int index) {
    ensure_entry();
    if (index <= 0) return 0;
    if (std::size_t(index) <= m_entries.size()) return m_entries[std::size_t(index) - 1].end;
    // Computed in 64 bits and then limited, so a far index gives the highest clock instead of
    // wrapping to a small one.
    const std::uint64_t clock = std::uint64_t(index - m_entries.size()) * last_length() + m_entries.back().end;
    return std::uint32_t(std::min<std::uint64_t>(clock, 0xFFFFFFFFu));
}

const PIANO_ROLL_MEASURE& CPianoRollMeasures::entry(int index) {
    ensure_entry();
    if (index < 0) index = 0;
    // The reference points into the table, so it holds only until the next reset or rebuild.
    return m_entries[std::min(std::size_t(index), m_entries.size() - 1)];
}

const PIANO_ROLL_MEASURE& CPianoRollMeasures::entry_at(std::uint32_t clock) {
    ensure_entry();
    const auto it = std::upper_bound(m_entries.begin(), m_entries.end(), clock,
                                     [](std::uint32_t c, const PIANO_ROLL_MEASURE& m) { return c < m.end; });
    return it == m_entries.end() ? m_entries.back() : *it;
}

void CPianoRollMeasures::clocks_to_mbt(std::uint32_t clock, int& measure, int& beat, int& tick) {
    measure = measure_at(clock);
    const std::uint32_t beat_length = PPQ * 4 / entry(measure).denominator;
    const std::uint32_t offset = clock - measure_start(measure);
    beat = int(offset / beat_length);
    tick = int(offset % beat_length);
}

std::string CPianoRollMeasures::format_mbt(int measure, int beat, int tick, bool colons) {
    char text[48];
    // Measure and beat count from 0 inside but are shown from 1: 0, 0, 5 gives "1.1.005".
    std::snprintf(text, sizeof text, colons ? "%i:%i:%03i" : "%i.%i.%03i", measure + 1, beat + 1, tick);
    return text;
}
