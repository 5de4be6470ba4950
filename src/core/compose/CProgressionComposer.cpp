/*
 * Fills m_chords with a chord progression for a clock range, one measure item at a time. compose()
 * splits each item into stretches of constant meter and key, and compose_part() covers a stretch
 * with phrases: it draws a rhythm, marks chord positions in the shared grid m_cells and picks a
 * chord pattern. write_chords() then walks the grid, gives the pattern's chords to the marked
 * cells in order and moves m_clock along. The grid must be marked and choose_pattern() called
 * before each write, because the pattern choice also sets m_pattern_left, m_mono and
 * m_minor_tables. Items flagged to keep their chords copy the song's chords instead.
 */
#include "core/compose/CProgressionComposer.h"

#include "core/base/settings_values.h"
#include "core/model/CKeySigEventList.h"
#include "core/model/CProgressionEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/platform/platform_rand.h"

#include <algorithm>
#include <climits>

namespace {

// The draw runs from 0 to 99, so 0 percent never succeeds and 100 percent always does.
bool chance(int percent) { return plat::rand() % 100 < percent; }

bool same_chord(const PROGRESSION_PATTERN_CHORD& a, const PROGRESSION_PATTERN_CHORD& b) {
    return a.type == b.type && a.root == b.root && a.bass == b.bass;
}

// The first event of a map after the events on the clock of `in_force`; null for none.
const EVENT32* next_change(CEventList& map, const EVENT32* in_force) {
    if (!in_force || map.is_empty()) return nullptr;
    for (uint32_t i = map.index_of(in_force); i < map.count(); ++i) {
        const EVENT32& ev = map[i];
        if (ev.status == EV_END_OF_TRACK) return nullptr;
        if (ev.clocks != in_force->clocks) return &ev;
    }
    return nullptr;
}

// Chord types written by the colourings.
enum : uint8_t {
    // These numbers go into data2 of the chord events, which CMainComposer uses as an index into
    // chord_type_table, so they must agree with the order of that table.
    T_MAJOR = 0,
    T_MINOR = 1,
    T_6 = 25,
    T_69 = 29,
    T_ADD9 = 31,
    T_MAJ7 = 39,
    T_MAJ9 = 42,
    T_MAJ13 = 44,
    T_7 = 45,
    T_7S5 = 50,
    T_7B9 = 53,
    T_7S9 = 54,
    T_9 = 56,
    T_9SUS4 = 57,
    T_11 = 61,
    T_11B9 = 65,
    T_13 = 66,
    T_13SUS4 = 67,
    T_13B9 = 70,
    T_M7 = 72,
    T_M9 = 78,
    T_M11 = 80,
};

}  // namespace

CProgressionComposer::CProgressionComposer() { m_chords.free_events(); }

CProgressionComposer::~CProgressionComposer() = default;

// A whole note is 480 clocks here, so a 4/4 measure has 480 and a 7/8 measure 420 before the
// division into cells. An invalid meter gives 0, for which write_chords writes nothing.
int CProgressionComposer::cells_per_measure(int numerator, int denominator) {
    if (numerator <= 0 || denominator <= 0) return 0;
    return numerator * 480 / denominator / static_cast<int>(CELL_CLOCKS);
}

// Names the meters whose chords stay on their marks, without syncopation or swing. The answer
// depends on both numbers: 5/8 is listed but 5/4 is not, and 3/2 fails on its denominator.
bool CProgressionComposer::no_syncopation_meter(int numerator, int denominator) {
    if (denominator != 4 && denominator != 8) return false;
    switch (numerator) {
        case 6: case 7: case 11: case 12: return true;
        case 3: return true;
        case 5: return denominator == 8;
        default: return false;
    }
}

// Returns an index with a chance proportional to its weight. For {2, 0, 3} the draw is 0 to 4: 0
// and 1 give index 0, and 2 to 4 give index 2. A zero weight is passed over, but if all are zero
// the result is 0.
int CProgressionComposer::pick_weighted(std::initializer_list<uint8_t> weights) {
    int total = 0;
    for (uint8_t w : weights) total += w;
    if (total <= 0) return 0;
    int x = plat::rand() % total;
    int index = 0;
    for (uint8_t w : weights) {
        if (x < w) return index;
        x -= w;
        ++index;
    }
    return 0;
}

void CProgressionComposer::clear_grid() { std::fill(m_cells.begin(), m_cells.end(), uint8_t{0}); }

// Cells outside the grid are never marked: a meter wider than the grid loses them.
void CProgressionComposer::mark(int cell) {
    if (cell >= 0 && static_cast<size_t>(cell) < m_cells.size()) m_cells[cell] = 1;
}

bool CProgressionComposer::marked(int cell) const {
    return cell >= 0 && static_cast<size_t>(cell) < m_cells.size() && m_cells[cell] != 0;
}

int CProgressionComposer::compose() {
    if (m_max_measures < 1) m_max_measures = 1;
    if (m_max_cells < 1) m_max_cells = 1;
    m_cells.assign(static_cast<size_t>(m_max_measures) * static_cast<size_t>(m_max_cells), 0);
    // Emptied before the checks below, so a call that returns 0 leaves no chords from an earlier
    // one.
    m_chords.free_events();
    if (!m_styles || !m_time_sigs) return 0;
    // An unset or empty range composes nothing: an open end would run to the last clock.
    if (m_end == NO_CLOCK || m_from >= m_end) return 0;
    CMeasureItemEventList& items = m_styles->items();
    if (items.is_empty()) return 0;
    const uint32_t count = items.count();

    // The first item: the last at or before the range start, else the first after it.
    int64_t first = -1;
    for (uint32_t i = 0; i < count && items[i].status != EV_END_OF_TRACK; ++i) {
        if (items[i].status != EV_MEASURE_ITEM) continue;
        if (items[i].clocks <= m_from) first = i;
        else {
            if (first < 0) first = i;
            break;
        }
    }
    if (first < 0 || items[static_cast<uint32_t>(first)].clocks >= m_end) return 0;
    uint32_t stop = count - 1;  // the End Of Track
    for (uint32_t i = static_cast<uint32_t>(first); i < count; ++i) {
        if (items[i].status == EV_END_OF_TRACK || items[i].clocks >= m_end) {
            stop = i;
            break;
        }
    }

    // The first measure past the range, rounded up for a range that ends inside a measure: an end
    // at the start of measure 9 gives 9, one clock later gives 10. The surplus is trimmed at the
    // end.
    const int end_measure = m_time_sigs->measure_at(m_end) + (m_time_sigs->measure_start_at(m_end) != m_end ? 1 : 0);

    for (uint32_t i = static_cast<uint32_t>(first); i < stop; ++i) {
        const EVENT32 item = items[i];
        if (item.status != EV_MEASURE_ITEM) continue;
        const EVENT32 next = items[i + 1];
        const bool next_is_end = next.status == EV_END_OF_TRACK;
        if (item.flags & 0x01) {
            write_keep_item(item, next);
            continue;
        }
        const PROGRESSION_RECORD* record = m_styles->record_of(item);
        if (!record) continue;
        // The record's bytes are read in place as settings, so they must have the layout of
        // PROGRESSION_SETTINGS, and the pointer is good only as long as the record is.
        m_style = reinterpret_cast<const PROGRESSION_SETTINGS*>(record->data());

        int m = m_time_sigs->measure_at(item.clocks);
        int e = INT_MAX;
        if (!next_is_end)
            e = m_time_sigs->measure_at(next.clocks) + (m_time_sigs->measure_start_at(next.clocks) != next.clocks ? 1 : 0);
        e = std::min(e, end_measure);

        while (m < e) {
            m_clock = m_time_sigs->measure_to_clocks(m);
            int n = e - m;
            if (m_style->use_measure_key_and_time_sig) {
                m_time_sigs->ensure_start_time_sig();
                const EVENT32* ts = m_time_sigs->time_sig_at(m_clock);
                const EVENT32* ks = nullptr;
                if (m_key_sigs) {
                    m_key_sigs->ensure_start_key_sig();
                    ks = m_key_sigs->key_sig_at(m_clock);
                }
                // Finds the nearer of the next meter and key changes and ends the stretch there,
                // since one part uses a single meter and key. With m at 4, e at 12 and a change in
                // measure 8, n becomes 4.
                uint32_t change = NO_CLOCK;
                if (const EVENT32* c = next_change(*m_time_sigs, ts)) change = c->clocks;
                if (m_key_sigs)
                    if (const EVENT32* c = next_change(*m_key_sigs, ks)) change = std::min(change, uint32_t{c->clocks});
                if (change != NO_CLOCK && (e == INT_MAX || change < m_time_sigs->measure_to_clocks(e)))
                    n = m_time_sigs->measure_at(change) - m;
                m_ts_numerator = ts ? ts->data1 : 4;
                m_ts_denominator = ts ? ts->data2 : 4;
                m_key = ks ? static_cast<uint8_t>(ks->data1 % 12) : 0;
                m_mode = ks ? static_cast<uint8_t>(valid_key_mode(ks->data2)) : 0;
            } else {
                m_ts_numerator = m_style->ts_numerator;
                m_ts_denominator = m_style->ts_denominator;
                m_key = static_cast<uint8_t>(m_style->key % 12);
                m_mode = static_cast<uint8_t>(valid_key_mode(m_style->mode));
            }
            if (n > 0) {
                // The grid has room for m_max_measures measures, so a longer stretch is composed
                // in several parts.
                const int part = std::min(n, m_max_measures);
                compose_part(part);
                m += part;
            } else {
                // A change inside measure m itself makes n 0. Stepping on by one measure keeps the
                // loop from standing still.
                ++m;
            }
        }
    }

    // Composition works in whole measures and may start with an item before the range, so chords
    // outside it are cut here. The test for 0 keeps m_from - 1 from wrapping around.
    if (m_from > 0) m_chords.remove_range(0, m_from - 1, true);
    m_chords.remove_range(m_end, NO_CLOCK, true);
    return 1;
}

void CProgressionComposer::write_keep_item(const EVENT32& item, const EVENT32& next) {
    if (!m_song_chords || m_song_chords->is_empty()) return;
    const bool next_is_end = next.status == EV_END_OF_TRACK;
    // Without this check, a next item at clock 0 would make the unsigned next.clocks - 1 wrap to
    // the last clock.
    if (!next_is_end && next.clocks <= item.clocks) return;
    const uint32_t thru = next_is_end ? NO_CLOCK - 1 : next.clocks - 1;
    m_chords.paste(m_song_chords->events(), item.clocks, thru, item.clocks, 1, true);
}

// Covers n measures from m_clock with phrases, drawing a new rhythm for each round. A rhythm that
// needs more measures than are left passes on to the next faster one. The wish for the first chord
// and the kind of ending are drawn once and hold for the whole part.
void CProgressionComposer::compose_part(int n) {
    if (!m_style) return;
    const PROGRESSION_SETTINGS& s = *m_style;
    const SETTINGS_VALUES& cfg = g_settings_values;
    const int c = cells_per_measure(m_ts_numerator, m_ts_denominator);
    m_cells_per_measure = c;
    m_start_on_tonic = chance(s.start_on_tonic_pct);
    m_ending = pick_weighted({s.end_on_tonic_weight, s.end_on_fifth_weight, s.end_on_other_weight});

    bool first = true;
    // One phrase: the pattern's chords over `measures` measures; returns the measures.
    auto phrase = [&](const PROGRESSION_PATTERN_CHORD* p, int measures) {
        // Limiting the phrase to what is left keeps the part inside its measures and n from going
        // below 0.
        measures = std::max(0, std::min(measures, n));
        write_chords(measures, c, p);
        n -= measures;
    };
    while (n > 0) {
        const int before = n;
        clear_grid();
        const int r = pick_weighted({s.slow_weight, s.medium_slow_weight, s.medium_weight, s.medium_fast_weight,
                                     s.fast_weight});
        bool done = false;
        // A rhythm that hands over to the next faster one leaves no marks behind: the
        // next rhythm's pattern holds no chord for them.
        if (r <= 0) {
            mark(0), mark(2 * c), mark(4 * c), mark(6 * c);
            if (n >= cfg.progression_slow_min_msrs) {
                // Five or six measures reach the marks at 0, 2c and 4c, which a pattern of three
                // chords fills. The mark at 6c lies past the phrase.
                if (n == 5 || n == 6) {
                    phrase(choose_pattern(3, first, true), n);
                } else {
                    phrase(choose_pattern(4, first, n <= 8), std::min(n, m_max_measures));
                }
                done = true;
            } else {
                clear_grid();
            }
        }
        if (!done && r <= 1) {
            if (n >= cfg.progression_medium_slow_min_msrs) {
                mark(0), mark(2 * c);
                const PROGRESSION_PATTERN_CHORD* p = choose_pattern(3, first, n < 5);
                // Chords go to marks in time order. If the first two are the same, a mark at c
                // repeats the chord in measure 2 and leaves the change for measure 3. If they
                // differ, the third chord waits until the fourth measure.
                if (same_chord(p[0], p[1]))
                    mark(chance(cfg.progression_medium_slow_use_alternate_pattern_pct) ? c : 3 * c);
                else
                    mark(3 * c);
                phrase(p, 4);
                done = true;
            }
        }
        if (!done && r <= 2) {
            // Syncopation moves the chords of the second and fourth measures one cell early: with
            // 8 cells per measure the marks are 0, 7, 16 and 23 instead of 0, 8, 16 and 24.
            const bool syncopated = chance(s.syncopated_chords_pct) && !no_syncopation_meter(m_ts_numerator, m_ts_denominator);
            mark(0), mark(syncopated ? c - 1 : c), mark(2 * c), mark(syncopated ? 3 * c - 1 : 3 * c);
            if (n >= cfg.progression_medium_min_msrs) {
                if (n == 3)
                    phrase(choose_pattern(3, first, true), 3);
                else
                    phrase(choose_pattern(4, first, n < 5), 4);
                done = true;
            } else {
                clear_grid();
            }
        }
        if (!done && r <= 3) {
            for (int round = 0; round < 2; ++round) {
                if (n >= cfg.progression_medium_fast_min_msrs) {
                    const PROGRESSION_PATTERN_CHORD* p = choose_pattern(3, first, n < 3);
                    mark(0);
                    if (chance(cfg.progression_medium_fast_use_busier_pattern_pct)) {
                        // With 8 cells per measure the busier form has its chords at cells 0, 12
                        // and 14, so the first one lasts a measure and a half.
                        mark(c + c / 2), mark(c + 3 * c / 4);
                    } else {
                        mark(c);
                        if (same_chord(p[0], p[1]))
                            mark(chance(cfg.progression_medium_fast_use_alternate_pattern_pct) ? c / 2 : c + c / 2);
                        else
                            mark(c + c / 2);
                    }
                    phrase(p, 2);
                    // Set inside the loop because the second round already follows a written
                    // phrase and must not apply the opening rule again.
                    first = false;
                }
                clear_grid();
            }
            // A single measure left over goes on to the fast rhythm, which has a form for it. Any
            // other remainder ends the round, and the check at the bottom of the loop catches one
            // that wrote nothing.
            if (n != 1) done = true;
        }
        if (!done) {
            for (int round = 0; round < 2; ++round) {
                if (n > 1) {
                    const PROGRESSION_PATTERN_CHORD* p = choose_pattern(4, first, n < 3);
                    mark(0), mark(c / 2), mark(c), mark(c + c / 2);
                    phrase(p, 2);
                    first = false;
                }
                clear_grid();
            }
            if (n == 1) {
                clear_grid();
                mark(0);
                // The last single measure gets a second chord at its middle, at three quarters or
                // not at all, with equal chances.
                switch (plat::rand() % 3) {
                    case 0: mark(c / 2); break;
                    case 1: mark(3 * c / 4); break;
                    default: break;
                }
                phrase(choose_pattern(4, first, true), 1);
            }
        }
        first = false;
        if (n == before) {
            // Settings that no rhythm can serve (minimum lengths above the remainder):
            // one chord on the next measure keeps the part moving.
            clear_grid();
            mark(0);
            phrase(choose_pattern(4, first, n == 1), 1);
        }
    }
}

// Draws a pattern of k chords, where any k but 4 counts as 3. It also stores the family, the table
// kind and the chord count in members that write_chords and choose_chord_type read, so the next
// write must use the pattern chosen last.
const PROGRESSION_PATTERN_CHORD* CProgressionComposer::choose_pattern(int k, bool first, bool last) {
    k = k == 4 ? 4 : 3;
    m_mono = false;
    m_minor_tables = false;
    const PROGRESSION_SETTINGS* s = m_style;
    // The index drawn is used directly as the family number, so the weights must stay in the order
    // of the PATTERN_FAMILY values.
    const int family = s ? pick_weighted({s->mono_diatonic_weight, s->mono_multi_weight, s->diatonic_weight,
                                          s->multi_weight})
                         : PATTERN_FAMILY_DIATONIC;
    m_mono = family == PATTERN_FAMILY_MONO_DIATONIC || family == PATTERN_FAMILY_MONO_MULTI;
    m_minor_tables = m_mode == 1 || m_mode == 2 || m_mode == 5 || m_mode == 6;
    const PROGRESSION_PATTERN_CHORD* table = progression_pattern_table(family, m_minor_tables, k);
    // The minor tables are written around tonic 9 with the fifth at 4, the others around 0 and 7.
    // write_chords makes up for the difference when it transposes.
    const uint8_t tonic = m_minor_tables ? 9 : 0;
    const uint8_t fifth = m_minor_tables ? 4 : 7;

    std::vector<const PROGRESSION_PATTERN_CHORD*> candidates;
    for (const PROGRESSION_PATTERN_CHORD* p = table; p->type != PATTERN_END_TYPE; p += k) {
        bool ok = true;
        if (first) ok = m_start_on_tonic ? p[0].root == tonic : p[0].root != tonic;
        if (ok && last) {
            const uint8_t root = p[k - 1].root;
            if (m_ending == 0) ok = root == tonic;
            else if (m_ending == 1) ok = root == fifth;
            else ok = root != tonic && root != fifth;
        }
        if (ok) candidates.push_back(p);
    }
    m_pattern_left = k;
    // If no pattern meets the wishes for the first and last chord, the table's first pattern is
    // used regardless of them.
    if (candidates.empty()) return table;
    return candidates[static_cast<size_t>(plat::rand()) % candidates.size()];
}

// Pulls marks on even cells one cell forward in time, to the odd cell before, by chance and only
// if the even cell before that is free. A mark at cell 4 goes to 3 when cell 2 is empty. The first
// cell of a measure is skipped, so downbeats stay.
void CProgressionComposer::syncopate_cells(uint8_t* grid, int measures, int c) {
    if (!grid || c <= 0) return;
    const size_t size = m_cells.size();
    for (int m = 0; m < measures; ++m) {
        for (int j = 2; j < c; j += 2) {
            const size_t k = static_cast<size_t>(m) * c + j;
            if (k >= size || !grid[k]) continue;
            if (chance(m_style ? m_style->syncopated_chords_pct : 0) &&
                !no_syncopation_meter(m_ts_numerator, m_ts_denominator) && !grid[k - 2]) {
                grid[k] = 0;
                grid[k - 1] = 1;
            }
        }
    }
}

void CProgressionComposer::write_chords(int measures, int c, const PROGRESSION_PATTERN_CHORD* pattern) {
    measures = std::min(measures, m_max_measures);
    if (measures <= 0 || c <= 0) return;
    syncopate_cells(m_cells.data(), measures, c);
    const bool swing = m_style && m_style->swing && !no_syncopation_meter(m_ts_numerator, m_ts_denominator);
    int left = m_pattern_left;
    for (int m = 0; m < measures; ++m) {
        for (int j = 0; j < c; ++j) {
            const int cell = m * c + j;
            // A marked cell past the pattern's last chord writes nothing.
            if (marked(cell) && left > 0 && pattern && pattern->type != PATTERN_END_TYPE) {
                const PROGRESSION_PATTERN_CHORD& entry = *pattern++;
                --left;
                // Patterns are transposed to the key, and minor ones by 3 more so that their tonic
                // 9 lands on it: in key 2, root 9 becomes 11, then 14 % 12 = 2.
                uint8_t root = static_cast<uint8_t>((entry.root + m_key) % 12);
                uint8_t bass = static_cast<uint8_t>((entry.bass + m_key) % 12);
                if (m_minor_tables) {
                    root = static_cast<uint8_t>((root + 3) % 12);
                    bass = static_cast<uint8_t>((bass + 3) % 12);
                }
                EVENT32 ev{};
                // Swing delays chords on odd cells by 20 clocks; m_clock itself stays on the even
                // grid.
                ev.clocks = m_clock + ((swing && (j & 1)) ? 20u : 0u);
                ev.status = EV_CHORD;
                ev.data1 = root;
                // The untransposed entry is passed, so the root and bass tests in
                // choose_chord_type are relative to the table's tonic and hold in any key.
                ev.data2 = choose_chord_type(entry, m_mode);
                set_chord_bass(ev, bass);
                m_chords.append(ev);
            }
            // The clock advances for unmarked cells too, so it stands at the end of the phrase
            // when the next one starts.
            m_clock += CELL_CLOCKS;
        }
    }
    m_pattern_left = left;
}

// Replaces plain major and minor chords by richer types of a colour drawn anew for each chord. A
// type that the pattern already spells out is returned unchanged.
uint8_t CProgressionComposer::choose_chord_type(const PROGRESSION_PATTERN_CHORD& e, int mode) {
    const PROGRESSION_SETTINGS* s = m_style;
    const int colour = s ? pick_weighted({s->pop_weight, s->breezy_weight, s->blues_weight, s->jazz_weight}) : 0;
    const bool major = e.type == T_MAJOR, minor = e.type == T_MINOR;
    if (!major && !minor) return e.type;
    const bool slash = e.bass != e.root;
    switch (colour) {
        case 0:  // pop
            if (m_mono) return e.type;
            if (minor) return chance(50) ? T_MINOR : T_M7;
            return T_MAJOR;
        case 1:  // breezy
            if (major) {
                if (m_mono) {
                    if (e.root != 0) return chance(50) ? T_ADD9 : T_6;
                    switch (plat::rand() % 5) {
                        case 0: case 1: return T_ADD9;
                        case 2: case 3: return T_6;
                        default: return T_69;
                    }
                }
                if (slash) return T_MAJOR;
                switch (plat::rand() % 6) {
                    case 0: case 1: return T_6;
                    case 2: case 3: return T_ADD9;
                    case 4: return T_69;
                    // On root 7 a major ninth chord would bring in pitch class 6, since its
                    // seventh lies at 7 + 11 = 18, so mode 0 gets a sixth chord there.
                    default: return (e.root == 7 && mode == 0) ? T_6 : T_MAJ9;
                }
            }
            if (slash) return T_MINOR;
            return chance(50) ? T_M9 : T_M7;
        case 2:  // blues
            if (major) {
                if (m_mono && e.bass == 0) return T_MAJOR;
                if (!slash) {
                    const int x = plat::rand() % 10;
                    return x == 0 ? T_9 : x == 1 ? T_13 : T_7;
                }
                if (e.bass != 0) return T_MAJOR;
                if (e.root == 7) return T_M7;
                const bool a = chance(50);
                if (a && e.root == 8) return T_6;
                const bool b = chance(50);
                if (b && e.root == 3) return T_MAJ7;
                return T_MAJOR;
            }
            if (slash) return T_MINOR;
            return plat::rand() % 4 == 0 ? T_M9 : T_M7;
        default:  // jazz
            if (major) {
                if (!slash && e.root == 7) {
                    // Of the 20 draws, 1, 2 and 3 give one type each, 4 and 5 share one, and the
                    // next four types have three draws each. The default takes 0, 18 and 19.
                    switch (plat::rand() % 20) {
                        case 1: return T_9SUS4;
                        case 2: return T_11B9;
                        case 3: return T_13SUS4;
                        case 4: case 5: return T_13B9;
                        case 6: case 7: case 8: return T_7S5;
                        case 9: case 10: case 11: return T_7S9;
                        case 12: case 13: case 14: return T_7B9;
                        case 15: case 16: case 17: return T_13;
                        default: return T_7;
                    }
                }
                if (!slash) {
                    switch (plat::rand() % 8) {
                        case 0: return T_MAJ9;
                        case 1: return T_69;
                        case 2: return T_MAJ13;
                        case 3: return T_ADD9;
                        case 4: return T_11;
                        default: return T_MAJ7;
                    }
                }
                // A slash chord gains its seventh only if the root lies five semitones above the
                // bass, as with root 5 over bass 0 or root 0 over bass 7.
                return e.root == (e.bass + 5) % 12 ? T_MAJ7 : T_MAJOR;
            }
            if (slash) return T_MINOR;
            // Draws 1 and 2 give the ninth and eleventh; the other six of eight give the plain
            // minor seventh.
            switch (plat::rand() % 8) {
                case 1: return T_M9;
                case 2: return T_M11;
                default: return T_M7;
            }
    }
}
