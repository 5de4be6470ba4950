// Pitches for the wildcard notes that transitions leave unresolved (note 255): each
// run of them is worked out backwards from the real note that follows it, so that
// the run leads into that note.
#include "core/compose/CMainComposer.h"

#include "core/model/CChordEventList.h"
#include "core/model/CKeySigEventList.h"
#include "core/song/CSong.h"
#include "core/model/random_pool.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int16_t E = 256;  // ends a row
using ROW = int16_t[32];

struct TABLE {
    const ROW* rows;
    int count;
};
template <int N>
constexpr TABLE table(const ROW (&rows)[N]) {
    return TABLE{rows, N};
}

// In all these tables a row is read backwards in time: its first entry leads from the note after
// the run to the last wildcard, the next entry to the wildcard before that. {-1, -1} from 60 in a
// C major scale gives 59, then 57, heard as 57, 59, 60.
const ROW linear1[] = {{1, E}, {-1, E}};
const ROW linear2[] = {{1, 1, E}, {-1, -1, E}};
const ROW linear3[] = {{1, 1, 1, E}, {-1, -1, -1, E}};
const ROW cascade1[] = {{-1, E}, {-2, E}, {99, E}, {1, E}, {2, E}, {101, E}};
const ROW cascade2[] = {{-1, 2, E}, {99, 101, E}, {99, 2, E}, {98, 1, E},
                        {1, -2, E},  {101, 99, E}, {101, -2, E}, {2, -1, E}};
const ROW cascade3[] = {{-1, 1, 1, E},    {-1, 2, 1, E},    {-1, 2, 101, E}, {99, 2, 101, E},  {-1, 102, -1, E},
                        {-1, 2, -1, E},   {-3, 2, -1, E},   {-3, 1, 1, E},   {-1, -1, 102, E}, {-1, -1, 3, E},
                        {99, -1, 102, E}, {-1, 101, 98, E}, {3, -1, -1, E},  {3, -2, 1, E},    {2, -1, 2, E},
                        {102, -1, 102, E}, {1, -1, -1, E},  {1, -2, 99, E},  {102, -1, -1, E}};
const ROW short_fallback[] = {{-1, E}, {-1, E}, {-2, E}, {99, E}};
const ROW chromatic1[] = {{2, E}, {101, E}};
const ROW chromatic2_plain[] = {{-1, -1, E}, {-1, 99, E}};
// Repeated rows act as weights, because choose_step_pattern draws a row index among equal scores.
// If all eight rows score the same, {-1, 1} comes up three times in eight and {99, 101} once.
const ROW chromatic2_cascade[] = {{-1, 1, E}, {-2, 1, E}, {-1, 1, E},  {-2, 1, E},
                                  {-1, 1, E}, {-2, 1, E}, {99, 101, E}, {101, 101, E}};
const ROW chromatic3_plain[] = {{-1, -1, -1, E}, {-1, -1, 99, E}, {99, 99, 99, E}};
const ROW chromatic3_cascade[] = {{2, 1, -1, E},   {1, 2, -1, E},    {-1, 1, 1, E},
                                  {2, 1, -1, E},   {1, 2, -1, E},    {-1, 1, 1, E},
                                  {99, 101, 101, E}, {99, 102, 99, E}, {101, 101, 101, E}};
const ROW five_one1[] = {{1, E}, {2, E}, {101, E}, {-1, E}};
const ROW five_one2[] = {{-1, -1, E}, {-1, 101, E}, {99, 99, E},  {1, 1, E},     {101, 101, E},
                         {1, -2, E},  {102, 101, E}, {101, -1, E}, {101, -101, E}};
const ROW none_up_plain[] = {{1, 1, E}};
const ROW none_down_plain[] = {{-1, -1, E}};
// The count of ten is repeated as a literal in none_down_cascade, in the loop that fills it and in
// choose_step_pattern, so a row added here needs all three changed.
const ROW none_up_cascade[] = {
    {1, 1, 1, E},
    {1, 1, -1, 1, 1, -1, 1, 1, E},
    {1, 1, -1, 1, 1, 1, -1, 1, E},
    {1, 1, -1, 1, 1, 1, -1, E},
    {1, 1, -1, 1, 1, -2, 1, 1, -1, 1, 1, -2, E},
    {1, 1, 1, -1, 1, 1, 1, -1, E},
    {1, 1, 1, -1, -1, 1, 1, 1, -1, 1, 1, 1, 1, 1, 1, 1, E},
    {1, 1, 1, -1, -1, 1, 1, 1, -2, 1, 1, 1, 1, 1, 1, 1, E},
    {1, 1, 1, -1, -1, 1, 1, 1, -2, 1, 1, 1, -1, 1, 1, 1, E},
    {1, 1, -1, 1, 1, 1, -1, 1, 1, 1, -1, 1, 1, 1, 1, 1, E},
};
ROW none_down_cascade[10];
// Runs during static initialization and mirrors each upward row by changing the sign of its steps:
// {1, 1, -1} becomes {-1, -1, 1}. E is copied as it is, since -256 would not end a row.
const bool down_rows_built = [] {
    for (int r = 0; r < 10; ++r)
        for (int k = 0; k < 32; ++k)
            none_down_cascade[r][k] = none_up_cascade[r][k] == E ? E : static_cast<int16_t>(-none_up_cascade[r][k]);
    return true;
}();

// Tests the first step of a row against a wanted direction, where 0 accepts either. Codes 50 to 99
// count as downward and codes from 101 as upward, so 99 passes for -1 and 101 for 1.
bool accepts(int direction, int u) {
    if (direction < 0) return u < 0 || (u >= 50 && u <= 99);
    if (direction > 0) return (u >= 1 && u <= 49) || u >= 101;
    return true;
}

}  // namespace

void CMainComposer::load_cadence_weights() {
    m_transition_weights.clear();
    const MUSICIAN_STYLE& m = *m_musician;
    // The position in this array becomes the cadence number that later code branches on, so the
    // order must stay. Number 5 has no weight here: it stands for a run without a cadence figure.
    const uint8_t w[5] = {m.cadence_linear, m.cadence_cascade, m.cadence_five_of_one, m.cadence_tritonic,
                          m.cadence_chromatic};
    for (uint32_t i = 0; i < 5; ++i) m_transition_weights.add(i, w[i]);
}

// Builds the triad and seven-note masks of the chord at the clock of the real note that ends the
// run. The cadence code uses them beside m_chord, which belongs to the wildcard's own clock.
int CMainComposer::prepare_target_scales(uint32_t clock) {
    bool fit = fit_to_key, to_dominant = major_to_dominant, m6 = minor6_to_major6;
    if (m_band_style_list) {
        EVENT32* bs_ev = m_band_style_list->find_current(clock, EV_BAND_STYLE);
        if (BAND_STYLE* bs = (bs_ev && m_song) ? m_song->find_band_style(event_id(*bs_ev)) : nullptr) {
            fit = bs->flags & BAND_FIT_TO_KEY_SIG;
            to_dominant = bs->flags & BAND_MAJOR_TO_DOMINANT;
            m6 = bs->flags & BAND_MINOR6_TO_MAJOR6;
        }
    }
    uint8_t tonic = 12, mode = 0;
    if (m_key_sig_list) {
        if (EVENT32* k = m_key_sig_list->key_sig_at(clock)) {
            tonic = static_cast<uint8_t>(k->data1 % 12);
            mode = k->data2 < MODE_SCALE_ROWS ? k->data2 : 0;
        }
    }
    EVENT32* c = m_chord_list ? m_chord_list->chord_at(clock) : nullptr;
    if (!c) return fail(COMPOSER_ERR_NO_CHORDS, "No chords were found to use in the composition");
    const uint8_t type = c->data2 < NUMBER_OF_CHORD_TYPES_DEFINED ? c->data2 : 0;
    const CHORD_SPEC chord{type, static_cast<uint8_t>(c->data1 % 12), static_cast<uint8_t>(chord_bass(*c) % 12)};
    uint8_t scale[7];
    build_chord_scale(scale, chord, tonic, mode, fit, to_dominant, m6);
    m_target_root = chord.root;
    make_triad_mask(m_target_triad, scale, chord_type_table[type].chord_tone);
    make_heptatonic_mask(m_target_heptatonic, scale);
    return 1;
}

// Offers the third scale tone below the next note if that note is the root or bass of its chord:
// from 60 in a C major scale, 59, 57, 55. The candidate must also lie in the groove range and in
// the wildcard's own scale. out stays 255 without a candidate; a return of 0 means that no chord
// was found.
int CMainComposer::five_of_one_note(int& out, int next_note, uint32_t next_clock) {
    EVENT32* c = m_chord_list ? m_chord_list->chord_at(next_clock) : nullptr;
    if (!c) return fail(COMPOSER_ERR_NO_CHORDS, "No chords were found to use in the composition");
    out = 255;
    const int pc = next_note % 12;
    if (pc == c->data1 % 12 || pc == chord_bass(*c) % 12) {
        const int cand = nth_mask_tone(-3, next_note, m_target_heptatonic, m_target_root);
        if (cand >= m_musician->groove_note_low && cand <= m_musician->groove_note_high &&
            is_in_mask(cand, m_chord.root, mask_of_scale_type(SCALE_HEPTATONIC)))
            out = cand;
    }
    return 1;
}

// Takes the nearest tones of the coming triad on both sides, 55 and 64 around 60 for C major, and
// drops those outside the range or the wildcard's own scale. A coin toss decides between two; 255
// means neither fits.
int CMainComposer::tritonic_note(int next_note) {
    const uint8_t* hept = mask_of_scale_type(SCALE_HEPTATONIC);
    const int below = nth_mask_tone(-1, next_note, m_target_triad, m_target_root);
    const int above = nth_mask_tone(1, next_note, m_target_triad, m_target_root);
    const bool below_ok = below >= m_musician->groove_note_low && is_in_mask(below, m_chord.root, hept);
    const bool above_ok = above <= m_musician->groove_note_high && is_in_mask(above, m_chord.root, hept);
    if (above_ok && (!below_ok || random_percent(50))) return above;
    if (below_ok) return below;
    return 255;
}

// Walks a row back from next without writing notes and rates it from 0 to 9. Zero rejects it, for
// instance when a note leaves the groove range or one move exceeds 10 semitones. Otherwise the
// score mainly tells how near the row ends to prev.
int CMainComposer::score_step_pattern(const int16_t* row, const uint8_t* mask, int next, NOTE_REF prev, int n,
                                      int cadence) {
    if (!row || row[0] == E) return 0;
    const int c = m_musician->trans_max_start_interval;
    const int low = m_musician->groove_note_low, high = m_musician->groove_note_high;
    const uint8_t bass = m_musician->composer_type == COMPOSER_BASS ? 1 : 0;
    int note = next;
    int steps = 0;
    bool leap = false, big = false, first_in = false;
    for (const int16_t* p = row; *p != E && steps < n && steps < 32; ++p) {
        int16_t st = *p;
        const uint8_t* m = mask;
        choose_transition_mask(st, m, static_cast<uint8_t>(m_scale_type), bass, 500);
        const int moved = nth_mask_tone(st, note, m, m_chord.root);
        if (moved < low || moved > high) return 0;
        const int diff = std::abs(moved - note);
        if (diff > 10)
            big = true;
        else if (diff > 6)
            leap = true;
        if (steps == 0 && cadence != 5) first_in = is_in_mask(moved, m_target_root, m_target_heptatonic);
        note = moved;
        ++steps;
    }
    int d = std::abs(note - prev.note);
    // A row shorter than the run is credited with the steps still to come, at the average size of
    // a scale step. With 5 notes, 3 steps and 7 scale tones that is 2 * 12 / 7 = 3 semitones, so a
    // distance of 8 counts as 5.
    if (steps < n) {
        if (m_scale_tone_count == 0) return 0;
        d = std::max(0, d - (n - steps) * 12 / m_scale_tone_count);
    }
    if (big) return 0;
    int score;
    // With c at 5, a distance up to 5 scores 8, 6 to 9 scores 6, and 10 or more scores 4. A move
    // of 7 to 10 semitones anywhere in the row lowers these to 4, 4 and 2.
    if (leap)
        score = d > c + 4 ? 2 : 4;
    else
        score = d <= c ? 8 : (d > c + 4 ? 4 : 6);
    return score + (first_in ? 1 : 0);
}

const int16_t* CMainComposer::choose_step_pattern(int n, const uint8_t* mask, int next, NOTE_REF prev, int cadence,
                                                  int direction, int& score) {
    (void)down_rows_built;
    auto by_length = [](int k, TABLE one, TABLE two, TABLE more) { return k <= 1 ? one : (k == 2 ? two : more); };
    const bool shaped = m_step_pattern_is_shaped != 0;
    TABLE t;
    switch (cadence) {
    case 0: t = by_length(n, table(linear1), table(linear2), table(linear3)); break;
    case 2:
    case 3:
        if (n < 2) {
            score = 0;
            return short_fallback[0];
        }
        t = n - 2 <= 1 ? table(five_one1) : table(five_one2);
        break;
    case 4:
        if (n < 3) {
            score = 0;
            return short_fallback[0];
        }
        if (n - 2 == 1)
            t = table(chromatic1);
        else if (n - 2 == 2)
            t = shaped ? table(chromatic2_cascade) : table(chromatic2_plain);
        else
            t = shaped ? table(chromatic3_cascade) : table(chromatic3_plain);
        break;
    case 5:
        // The table follows m_play_state.direction, not the direction argument, so flipping that
        // member before a second call brings in the opposite rows. A value of 1 steps upward going
        // back in time, which sounds as a line falling to the target.
        if (m_play_state.direction)
            t = shaped ? table(none_up_cascade) : table(none_up_plain);
        else
            t = shaped ? TABLE{none_down_cascade, 10} : table(none_down_plain);
        break;
    default: t = by_length(n, table(cascade1), table(cascade2), table(cascade3)); break;
    }
    int buckets[10][50];
    int sizes[10] = {};
    for (int r = 0; r < t.count; ++r) {
        if (!accepts(direction, t.rows[r][0])) continue;
        const int s = std::min(9, score_step_pattern(t.rows[r], mask, next, prev, n, cadence));
        if (sizes[s] < 50) buckets[s][sizes[s]++] = r;
    }
    // The best score wins and equal rows are drawn at random. If no row scores above 0, a rejected
    // row or the table's first row is still returned, so the caller gets a usable pointer.
    for (int s = 9; s >= 1; --s) {
        if (sizes[s]) {
            score = s;
            return t.rows[buckets[s][random_pool_next() % sizes[s]]];
        }
    }
    score = 0;
    if (sizes[0]) return t.rows[buckets[0][random_pool_next() % sizes[0]]];
    return t.rows[0];
}

// Sets the pitch of one wildcard. i counts from 1 at the wildcard nearest the real note, and next
// is the note already settled after this one. Special ctypes come first, then the cadence figure,
// then the approach to a third; the step pattern handles the rest. cadence is shared by the whole
// run, so a change here also holds for the earlier wildcards.
int CMainComposer::choose_wildcard_note(EVENT32& e, NOTE_REF next, NOTE_REF prev, int n, int i, int& cadence) {
    MAIN_PLAY_STATE& ps = m_play_state;
    const MUSICIAN_STYLE& mus = *m_musician;
    const int low = mus.groove_note_low, high = mus.groove_note_high;
    if (prev.note < 0) prev = NOTE_REF{0, random_start_note(&mus)};
    auto set = [&](int note) {
        e.data1 = static_cast<uint8_t>(clamp_7bit(note));
        return 1;
    };
    const uint8_t t = e.ctype;
    if (t == 0xB1 || t == 0xC1) {
        m_transition_step_pattern = nullptr;
        return set(step_in_mask_within_range(1, next.note, m_chord_tone_mask, m_chord.root, low, high, ps.direction));
    }
    if (t == 0xF2) {
        m_transition_step_pattern = nullptr;
        cadence = 5;
        const int note = clamp_7bit(next.note + e.noff);
        // Outside the groove range the offset in noff is given up: the event becomes 0xB0 and
        // continues on the ordinary path, without a cadence figure.
        if (note >= low && note <= high) return set(note);
        e.ctype = 0xB0;
    }
    if (i == 1) {
        if (cadence == 2) {
            int note = 255;
            if (!five_of_one_note(note, next.note, next.clock)) return 0;
            if (note <= 127) return set(note);
            m_transition_step_pattern = nullptr;
            cadence = 5;
        } else if (cadence == 3) {
            const int note = tritonic_note(next.note);
            if (note < 127) return set(note);
            m_transition_step_pattern = nullptr;
            cadence = 5;
        } else if (cadence == 4 && (next.note < low + 2 || n < 2)) {
            // The chromatic figure needs two notes and two semitones of room below the target, or
            // it is dropped before its first note.
            m_transition_step_pattern = nullptr;
            cadence = 5;
        }
    }
    // next moves back with each settled note, so a target of 60 gives 59 at i = 1 and 58 at i = 2,
    // heard as 58, 59, 60.
    if (cadence == 4 && i <= 2) return set(next.note - 1);
    const uint32_t gap = next.clock > e.clocks ? next.clock - e.clocks : 0;
    const uint32_t ms = clocks_to_ms(gap, m_bpm, PPQ);
    // A next note four semitones above the chord root, its major third, may be approached from the
    // semitone below if the gap is under half a second: 64 over root C gives 63. The step pattern
    // does not advance.
    if (((next.note - m_chord.root) % 12 + 12) % 12 == 4 && random_percent(mus.trans_third_roll_up_pct) && ms < 500 &&
        next.note >= low + 1)
        return set(next.note - 1);

    const uint8_t* mask = m_scale_mask ? m_scale_mask : m_chord_tone_mask;
    if (!m_transition_step_pattern || *m_transition_step_pattern == E) {
        // Tells a finished row from one not yet chosen. After a finished row the cadence drops to
        // 5, but only once the direction has been drawn under the old value.
        const bool used_up = m_transition_step_pattern != nullptr;
        int direction;
        if (i == 1 || cadence != 5) {
            direction = random_percent(mus.trans_approach_below_pct) ? -1 : (random_percent(50) ? 1 : 0);
            ps.direction = direction >= 0 ? 1 : 0;
            m_step_pattern_is_shaped = cadence == 1 ? 1 : (random_percent(mus.trans_cascade_pct) ? 1 : 0);
        } else {
            if (random_percent(mus.trans_change_direction_pct)) ps.direction = ps.direction ? 0 : 1;
            if (random_percent(mus.trans_cascade_pct)) {
                m_step_pattern_is_shaped = 1;
                direction = 0;
            } else {
                m_step_pattern_is_shaped = 0;
                direction = ps.direction ? 1 : -1;
            }
        }
        if (used_up) cadence = 5;
        int score = 0;
        const int16_t* row = choose_step_pattern(n - i + 1, mask, next.note, prev, cadence, direction, score);
        // Below 8 the row leaps or ends too far from prev, so the other play direction gets one
        // try. It must score strictly higher to be kept; otherwise the direction is flipped back
        // to match the first row.
        if (score < 8) {
            ps.direction = ps.direction ? 0 : 1;
            int score2 = 0;
            const int16_t* row2 = choose_step_pattern(n - i + 1, mask, next.note, prev, cadence, direction, score2);
            if (score < score2)
                row = row2;
            else
                ps.direction = ps.direction ? 0 : 1;
        }
        m_transition_step_pattern = row;
    }
    int16_t step = *m_transition_step_pattern;
    if (step != E) ++m_transition_step_pattern;
    else step = 0;
    choose_transition_mask(step, mask, static_cast<uint8_t>(m_scale_type),
                           mus.composer_type == COMPOSER_BASS ? 1 : 0, ms);
    int note = step_in_mask_within_range(step, next.note, mask, m_chord.root, low, high, ps.direction);
    // On the earliest note of a run over a minor chord, a sixth (8 or 9 semitones above the root)
    // is moved one step further away from next.
    if (i == n && m_chord_class == CHORD_CLASS_MINOR) {
        const int pc = ((note - m_chord.root) % 12 + 12) % 12;
        if (pc == 8 || pc == 9)
            note = step_in_mask_within_range(next.note < note ? 1 : -1, note, mask, m_chord.root, low, high,
                                             ps.direction);
    }
    // After 59 and 58, a third note of 60 would repeat the target. It moves one mask tone up
    // instead, or to 57 if that passes the top of the range.
    if (cadence == 4 && i == 3 && note == next.note + 2) {
        note = nth_mask_tone(1, note, mask, m_chord.root);
        if (note > high) note = next.note - 1;
    }
    return set(note);
}

// run holds list indices in time order, so run[n - i] goes from the last wildcard back to the
// first. prev stays fixed, while next is replaced by each settled note.
int CMainComposer::resolve_wildcard_run(CEventList& list, const uint32_t* run, int n, NOTE_REF next, NOTE_REF prev) {
    m_transition_step_pattern = nullptr;
    m_play_state.direction = 1;
    int cadence = 5;
    for (int i = 1; i <= n; ++i) {
        EVENT32& e = list[run[n - i]];
        m_clock = e.clocks;
        if (i == 1) {
            if (!start_lookups()) return 0;
            fill_scale_type_weights();
            set_scale_type(static_cast<uint16_t>(m_scale_weights.choose()));
            pick_step_pattern(m_musician->trans_cascade_pct);
            if (!prepare_target_scales(next.clock)) return 0;
            m_play_state.direction = random_percent(50) ? 1 : 0;
            // Cleared again after pick_step_pattern, so that choose_wildcard_note picks the first
            // row itself, measured from the real target.
            m_transition_step_pattern = nullptr;
            cadence = 5;
            // The type of the last wildcard alone decides whether the run gets a cadence figure.
            // With all weights at 0, cadence stays 5.
            if (e.ctype == 0xB0 || e.ctype == 0xC0) {
                load_cadence_weights();
                if (m_transition_weights.total()) cadence = static_cast<int>(m_transition_weights.choose());
            }
        } else {
            // Cleared before the rewind, so the bits tested below report just the changes met on
            // the way back to this wildcard.
            m_changes = 0;
            if (!rewind_lookups(m_clock)) return 0;
            if (m_changes & CHANGED_CHORD) {
                m_play_state.slash_offset = NO_CHORD_BASE;
                m_play_state.revoice = 1;
                m_play_state.pending_count = 0;
            }
            if (m_changes & (CHANGED_CHORD | CHANGED_KEY)) set_scale_type(m_scale_type);
        }
        if (!choose_wildcard_note(e, next, prev, n, i, cadence)) return 0;
        next = NOTE_REF{e.clocks, e.data1};
    }
    return 1;
}

int CMainComposer::resolve_wildcard_notes(CEventList& list) {
    std::vector<uint32_t> run;
    NOTE_REF prev{0, -1};
    const uint32_t end = m_thru + 1;
    for (uint32_t i = 0; i < list.count(); ++i) {
        const EVENT32& e = list[i];
        if (e.status == EV_END_OF_TRACK) {
            // The track ends with a run still open, so note 60 at the end clock takes the place of
            // the real note.
            if (!run.empty() && !resolve_wildcard_run(list, run.data(), static_cast<int>(run.size()), {e.clocks, 60}, prev))
                return 0;
            return 1;
        }
        if (e.clocks < m_from) continue;
        // A run still open at the end of the range is followed past it until a real note turns up;
        // wildcards met on the way join the run.
        if (e.clocks >= end && run.empty()) return 1;
        if (!is_note_on_status(e.status)) continue;
        if (e.data1 == 255) {
            run.push_back(i);
            continue;
        }
        if (!run.empty()) {
            if (!resolve_wildcard_run(list, run.data(), static_cast<int>(run.size()), {e.clocks, e.data1}, prev))
                return 0;
            run.clear();
        }
        prev = NOTE_REF{e.clocks, e.data1};
    }
    if (!run.empty()) {
        const uint32_t clock = list.count() ? list[list.count() - 1].clocks : 0;
        return resolve_wildcard_run(list, run.data(), static_cast<int>(run.size()), {clock, 60}, prev);
    }
    return 1;
}
