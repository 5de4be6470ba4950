/*
 * Chooses the notes a chord is played with: it places the voicings of the musician's bank inside
 * the note range, rates them and writes one into the play state. fit_voicing fills the shared
 * g_fit, runs one of four searches (with or without a slash bass, with or without a requested
 * voice count) and gives the winner to apply_voicing_choice. Placing, rating and picking
 * communicate through g_fit, so fits must not overlap, and a placement has to be rated before the
 * next one overwrites it.
 */
#include "core/compose/voicing_fit.h"

#include "core/model/random_pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

VOICING_FIT g_fit{};

enum class Found { none, good, fallback };

// A nonzero byte keeps the voicing out of the searches; fit_voicing sets it for the length of one
// search to force a change.
bool excluded(const VOICING& v) { return v.voicing_byte0 != 0; }

VOICING_CANDIDATE current_candidate(uint16_t voicing, uint8_t voices) {
    VOICING_CANDIDATE c{};
    c.voicing = voicing;
    c.voices = voices;
    c.base = static_cast<int16_t>(g_fit.base);
    c.start = static_cast<uint16_t>(g_fit.start);
    c.transpose = static_cast<int8_t>(g_fit.transpose);
    return c;
}

// 255 stands for no miss yet. Old candidates stay in g_fit but can't be picked, as the count and
// the distances guard them.
void reset_results() {
    g_fit.good_count = 0;
    g_fit.near_distance = 255;
    g_fit.poor_distance = 255;
}

// Ends a search: one good candidate at random, else the nearest misses.
bool end_search(VOICING_CANDIDATE& out) {
    if (g_fit.good_count > 0) {
        out = g_fit.good[random_pool_next() % g_fit.good_count];
        return true;
    }
    // A near miss sits in the right register but jumps too far from the last top note. It beats a
    // poor one, which overshoots the range or lies too low, whatever the two distances are.
    if (g_fit.near_distance < 255) {
        out = g_fit.near_miss;
        return true;
    }
    if (g_fit.poor_distance < 255) {
        out = g_fit.poor;
        return true;
    }
    return false;
}

bool has_fallback() { return g_fit.near_distance < 255 || g_fit.poor_distance < 255; }

void place_plain(const VOICING& v, int a_index, int b_index) {
    g_fit.start = 0;
    g_fit.transpose = 0;
    place_voicing(v, v.notes[a_index], v.notes[b_index]);
}

// Lengths are tried in order of preference: exact, shorter, longer. count must not exceed
// MAX_VOICINGS, the size of cls.
bool search_voicings_for_count(const VOICING* vs, int count, VOICING_CANDIDATE& out) {
    const int t = g_fit.target;
    bool exact = false;
    uint8_t cls[MAX_VOICINGS] = {};  // 1 shorter, 2 longer
    for (int i = 0; i < count; ++i) {
        const VOICING& v = vs[i];
        if (excluded(v) || v.pattern_length < 2) continue;
        if (v.pattern_length == t) {
            exact = true;
            place_plain(v, 0, t - 1);
            rate_voicing_placement(static_cast<uint16_t>(i), static_cast<uint8_t>(t));
        } else {
            cls[i] = v.pattern_length < t ? 1 : 2;
        }
    }
    if (g_fit.good_count > 0) return end_search(out);
    // A miss of the right length wins over a possible good fit of another length.
    if (exact && has_fallback()) return end_search(out);
    for (int pass = 1; pass <= 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            if (cls[i] != pass) continue;
            // A longer voicing is cut after entry t - 1; a shorter one is read up to that entry
            // too, past its own pattern_length.
            place_plain(vs[i], 0, t - 1);
            rate_voicing_placement(static_cast<uint16_t>(i), static_cast<uint8_t>(t));
        }
        if (g_fit.good_count > 0) return end_search(out);
    }
    return end_search(out);
}

bool search_voicings_any(const VOICING* vs, int count, bool chord_specific, VOICING_CANDIDATE& out) {
    if (chord_specific) {
        // The bank names one voicing per root pitch class. It is taken as placed, without a
        // rating, so neither the range nor the distance from the last top note can turn it down.
        const int idx = g_fit.bank->chord_specific[g_fit.chord.root % 12];
        if (idx < count && !excluded(vs[idx]) && vs[idx].pattern_length > 1) {
            place_plain(vs[idx], 0, vs[idx].pattern_length - 1);
            out = current_candidate(static_cast<uint16_t>(idx), vs[idx].pattern_length);
            return true;
        }
    }
    for (int i = 0; i < count; ++i) {
        const VOICING& v = vs[i];
        if (excluded(v) || v.pattern_length < 2) continue;
        place_plain(v, 0, v.pattern_length - 1);
        rate_voicing_placement(static_cast<uint16_t>(i), v.pattern_length);
    }
    if (end_search(out)) return true;
    if (chord_specific) {
        reset_results();
        return search_voicings_any(vs, count, false, out);
    }
    return false;
}

// The slash bass under a voicing that starts on a chord tone; false when that would
// leave too wide or muddy a gap.
bool try_slash_under_voicing(const VOICING& v, int top) {
    // The slash bass replaces the voicing's first note, so that note must be 0, 3, 4 or 7 above
    // the root, and the second must not double the bass.
    const int s = g_fit.slash_interval;
    const int n0 = v.notes[0];
    if (!(n0 == 0 || n0 == 3 || n0 == 4 || n0 == 7) || v.notes[1] == s) return false;
    int o = v.notes[1];
    int x = 0;
    while (o < s + VOICING_SLASH_MIN_GAP) {
        o += 12;
        x = 12;
    }
    const int gap = o - s;
    if (gap > VOICING_SLASH_MAX_GAP) return false;
    // The muddy test reads g_fit.bottom, so the placement comes first. A refusal after this leaves
    // the placement in g_fit, and the voicing has to be placed again before it is rated.
    place_voicing(v, s, top + x);
    if (is_muddy_interval(gap, g_fit.bottom)) return false;
    g_fit.start = 1;
    g_fit.transpose = x;
    return true;
}

void place_voicing_over_slash(const VOICING& v) {
    int& s = g_fit.slash_interval;
    int t = v.pattern_length;
    g_fit.start = 0;
    g_fit.transpose = 0;
    place_voicing(v, v.notes[0], v.notes[std::clamp(t - 1, 0, VOICING_NOTES - 1)]);
    // Distance from the slash note up to the first note, folded into 0 to 11: first note 4 and
    // slash 7 give -3, then 9.
    const int gap = ((v.notes[0] - s) % 12 + 12) % 12;
    // Voicings of up to three notes gain a voice for the bass, 3 becoming 4; longer ones keep
    // their count.
    t = v.pattern_length <= 3 ? v.pattern_length + 1 : v.pattern_length;
    int x = 0;
    if (gap < 6) {
        if (s > v.notes[0]) {
            if (g_fit.bottom >= g_fit.low + gap) {
                x = 12;
                if (g_fit.base >= 12) g_fit.base -= 12;
            }
        } else {
            s += 12;
        }
    } else if (s <= v.notes[0]) {
        s += 12;
    }
    // Skips notes too close above the bass. Voice j is later read from notes[start + j - 1], so
    // with start at most 21 - t the last of t voices reads entry 19.
    int start = 1;
    while (start < 21 - t && start < VOICING_NOTES && v.notes[start] + x < s + VOICING_SLASH_MIN_GAP) ++start;
    g_fit.start = std::min(start, VOICING_NOTES - 1);
    g_fit.transpose = x;
    g_fit.target = std::clamp(t, 1, MAX_VOICES);
}

void take_slash_voicing(const VOICING& v) {
    if (v.notes[0] == g_fit.slash_interval) {
        place_plain(v, 0, v.pattern_length - 1);
        g_fit.target = v.pattern_length;
    } else {
        place_voicing_over_slash(v);
    }
}

bool search_slash_voicings_for_count(const VOICING* vs, int count, VOICING_CANDIDATE& out) {
    const int t = g_fit.target;
    const int s = g_fit.slash_interval;
    uint8_t cls[MAX_VOICINGS] = {};  // 1 shorter, 2 longer
    auto rate = [&](int i) { rate_voicing_placement(static_cast<uint16_t>(i), static_cast<uint8_t>(t)); };
    // Puts the slash bass beneath the voicing, which is raised by octaves until the gap is wide
    // enough. The bass takes one of the t voices, so the t - 1 notes left end at entry t - 2.
    auto gap_place = [&](const VOICING& v, int top_index, int i) {
        const int x = slash_gap_transpose(v);
        g_fit.start = 0;
        g_fit.transpose = x;
        place_voicing(v, s, v.notes[top_index] + x);
        g_fit.start = 0;
        g_fit.transpose = x;
        rate(i);
    };
    for (int i = 0; i < count; ++i) {
        const VOICING& v = vs[i];
        if (excluded(v) || v.pattern_length < 2) continue;
        const int len = v.pattern_length;
        if (len > t) {
            cls[i] = 2;
        } else if (len == t) {
            // The voicing already begins on the slash note. apply_voicing_choice writes the bass
            // itself, so start 1 keeps it from being written twice.
            if (v.notes[0] == s) {
                place_voicing(v, s, v.notes[t - 1]);
                g_fit.start = 1;
                g_fit.transpose = 0;
                rate(i);
            } else if (try_slash_under_voicing(v, v.notes[t - 1])) {
                rate(i);
            } else {
                // Refused voicings of the exact length wait with the longer ones, where gap_place
                // gives up their top note to make room for the bass.
                cls[i] = 2;
            }
        } else if (len == t - 1 && v.notes[0] != s) {
            gap_place(v, len - 1, i);
        } else {
            cls[i] = 1;
        }
    }
    // Later passes run only while nothing good has turned up; misses carry over from pass to pass
    // and compete by distance at the end.
    if (g_fit.good_count == 0) {
        for (int i = 0; i < count; ++i) {
            if (cls[i] != 1) continue;
            const VOICING& v = vs[i];
            if (v.notes[0] == s) {
                place_voicing(v, s, v.notes[t - 1]);
                g_fit.start = 1;
                g_fit.transpose = 0;
                rate(i);
            } else if (try_slash_under_voicing(v, v.notes[t - 1])) {
                rate(i);
            } else {
                gap_place(v, t - 2, i);
            }
        }
    }
    if (g_fit.good_count == 0) {
        for (int i = 0; i < count; ++i) {
            if (cls[i] != 2) continue;
            const VOICING& v = vs[i];
            if (v.notes[0] == s) {
                place_voicing(v, s, v.notes[t - 1]);
                g_fit.start = 1;
                g_fit.transpose = 0;
                rate(i);
            } else {
                gap_place(v, t - 2, i);
            }
        }
    }
    return end_search(out);
}

bool search_slash_voicings_any(const VOICING* vs, int count, bool chord_specific, VOICING_CANDIDATE& out) {
    const int s0 = g_fit.slash_interval;
    if (chord_specific) {
        const int idx = g_fit.bank->chord_specific[g_fit.chord.root % 12];
        if (idx < count && !excluded(vs[idx]) && vs[idx].pattern_length > 1) {
            take_slash_voicing(vs[idx]);
            out = current_candidate(static_cast<uint16_t>(idx), static_cast<uint8_t>(g_fit.target));
            return true;
        }
    }
    // Voicings that begin on the slash note are rated first; the rest are set aside and tried only
    // if none of those was good.
    bool aside[MAX_VOICINGS] = {};
    for (int i = 0; i < count; ++i) {
        const VOICING& v = vs[i];
        if (excluded(v) || v.pattern_length < 2) continue;
        if (v.notes[0] == s0) {
            place_plain(v, 0, v.pattern_length - 1);
            rate_voicing_placement(static_cast<uint16_t>(i), v.pattern_length);
        } else {
            aside[i] = true;
        }
    }
    if (g_fit.good_count == 0) {
        for (int i = 0; i < count; ++i) {
            if (!aside[i]) continue;
            place_voicing_over_slash(vs[i]);
            rate_voicing_placement(static_cast<uint16_t>(i), static_cast<uint8_t>(g_fit.target));
        }
    }
    if (end_search(out)) return true;
    if (chord_specific) {
        reset_results();
        return search_slash_voicings_any(vs, count, false, out);
    }
    return false;
}

}  // namespace

// The placing and rating functions read this context, so chord, range, musician and slash interval
// must be set before they are called.
VOICING_FIT& voicing_fit_context() { return g_fit; }

// A gap of up to 2 is muddy below note 60, 3 or 4 below 47, and 8 below 42. So 4 is muddy over
// bottom 46 but not over 47, and 5 never is.
bool is_muddy_interval(int gap, int bottom) {
    bool muddy = gap > 2 ? (gap <= 4 && bottom < 47) : bottom < 60;
    if (gap == 8 && bottom < 42) muddy = true;
    return muddy;
}

int slash_gap_transpose(const VOICING& v) {
    const int s = g_fit.slash_interval;
    if (v.notes[0] >= s + VOICING_SLASH_MIN_GAP) return 0;
    if (v.notes[0] + 12 >= s + VOICING_SLASH_MIN_GAP) return 12;
    return 24;
}

// a and b are the lowest and highest offsets from the root. The voicing climbs by octaves until
// its bottom reaches the floor, then for as long as its top stays within high. Root 2, offsets 0
// and 12, floor 40 and high 76 give bottom 50 and top 62, then 62 and 74. A voicing too wide for
// the range ends with its top above high, which the rating turns into a poor candidate at best.
void place_voicing(const VOICING& v, int a, int b) {
    g_fit.floor = std::max<int>(g_fit.low, v.voicing_byte4);
    g_fit.base = g_fit.chord.root;
    g_fit.bottom = g_fit.chord.root + a;
    while (g_fit.bottom < g_fit.floor) {
        g_fit.bottom += 12;
        g_fit.base += 12;
    }
    g_fit.top = g_fit.base + b;
    while (g_fit.top + 12 <= g_fit.high) {
        g_fit.top += 12;
        g_fit.bottom += 12;
        g_fit.base += 12;
    }
}

// Returns 1 for a good placement, even when the list is full. With high 80, voicing_drift_absolute
// 10, voicing_drift_relative 5 and last top 72, a top of 76 is good, 79 is a near miss of 7 and 66
// a poor one of 14. Misses are no longer recorded once a good candidate exists.
int rate_voicing_placement(uint16_t voicing, uint8_t voices) {
    const MUSICIAN_STYLE& m = *g_fit.musician;
    if (g_fit.top > g_fit.high) {
        if (g_fit.good_count > 0) return 0;
        const int d = g_fit.top + VOICING_OVERFLOW_PENALTY - g_fit.high;
        if (d < g_fit.poor_distance) {
            g_fit.poor_distance = d;
            g_fit.poor = current_candidate(voicing, voices);
        }
        return 0;
    }
    const int h = g_fit.high - g_fit.top;
    if (h <= m.voicing_drift_absolute) {
        const int d = std::abs(g_fit.top - static_cast<int>(m.last_voicing_top));
        if (d > m.voicing_drift_relative) {
            if (g_fit.good_count > 0) return 0;
            if (d < g_fit.near_distance) {
                g_fit.near_distance = d;
                g_fit.near_miss = current_candidate(voicing, voices);
            }
            return 0;
        }
        if (g_fit.good_count >= VOICING_MAX_CANDIDATES) return 1;
        g_fit.good[g_fit.good_count++] = current_candidate(voicing, voices);
        return 1;
    }
    if (g_fit.good_count > 0) return 0;
    if (h < g_fit.poor_distance) {
        g_fit.poor_distance = h;
        g_fit.poor = current_candidate(voicing, voices);
    }
    return 0;
}

void apply_voicing_choice(MAIN_PLAY_STATE& ps, const VOICING* voicings, const VOICING_CANDIDATE& c) {
    const VOICING& v = voicings[c.voicing];
    ps.voicing_index = c.voicing;
    int n = std::clamp<int>(c.voices, 1, MAX_VOICES);
    ps.voicing_base = static_cast<uint8_t>(std::clamp<int>(c.base, 0, 127));
    // With a requested count this keeps the voicing's own length, not the number of voices asked
    // for.
    ps.natural_voice_count = g_fit.count_requested ? v.pattern_length : static_cast<uint8_t>(n);
    std::memset(ps.voices, 0, sizeof(ps.voices));
    if (!g_fit.slash) {
        n = std::min(n, VOICING_NOTES - c.start);
        for (int j = 0; j < n; ++j) ps.voices[j] = v.notes[c.start + j];
    } else {
        // One voice more fits here, since voices[0] comes from the slash interval and not from
        // notes. Slash 7, start 1 and transpose 12 turn notes 0, 4, 7 into voices 7, 16, 19.
        n = std::min(n, VOICING_NOTES - c.start + 1);
        ps.voices[0] = static_cast<uint8_t>(g_fit.slash_interval);
        for (int j = 1; j < n; ++j) ps.voices[j] = static_cast<uint8_t>(v.notes[c.start + j - 1] + c.transpose);
    }
    ps.voice_count = static_cast<uint8_t>(n);
    ps.has_voicing = 1;
    // The placed top note, which is what the next rating compares against.
    const int top = ps.voices[n - 1] + ps.voicing_base;
    // Capped because a fallback can lie above the range; the next rating then measures from the
    // range's upper limit.
    g_fit.musician->last_voicing_top = static_cast<uint8_t>(std::min(top, g_fit.high));
}

// Roots and fifths with no third, so it commits to neither major nor minor. The base lies between
// 36 and 47; the sixth offset is copied but falls outside voice_count.
void default_voicing(MAIN_PLAY_STATE& ps, const CHORD_SPEC& chord) {
    static const uint8_t offsets[6] = {0, 7, 12, 19, 24, 31};
    std::memset(ps.voices, 0, sizeof(ps.voices));
    std::memcpy(ps.voices, offsets, sizeof(offsets));
    ps.voice_count = 5;
    ps.natural_voice_count = 5;
    ps.voicing_base = static_cast<uint8_t>(chord.root % 12 + 36);
    ps.has_voicing = 1;
}

void fit_voicing(MAIN_PLAY_STATE& ps, MUSICIAN_STYLE& musician, const RIFF& riff, const CHORD_SPEC& chord,
                 int requested) {
    const VOICING_BANK* banks = musician.lpvoicing_banks;
    const VOICING_BANK* bank = banks ? &banks[chord.type % NUMBER_OF_CHORD_TYPES_DEFINED] : nullptr;
    if (!bank || bank->voicing_count() == 0) {
        default_voicing(ps, chord);
        return;
    }
    // Exclusion marks live in the bank; the store owns it, the fitter only flags it.
    VOICING* vs = const_cast<VOICING*>(bank->lpvoicings());
    const int count = bank->voicing_count();
    int excluded_index = -1;
    // A one-time request for a different voicing. Clearing the flag means the retry below marks
    // nothing, so it can't recurse a second time.
    if (ps.avoid_current) {
        if (ps.voicing_index < count && ps.has_voicing && !excluded(vs[ps.voicing_index])) {
            excluded_index = ps.voicing_index;
            vs[excluded_index].voicing_byte0 = 1;
        }
        ps.avoid_current = 0;
    }
    g_fit.chord = chord;
    g_fit.musician = &musician;
    g_fit.bank = bank;
    g_fit.low = musician.voicing_note_low;
    g_fit.high = musician.voicing_note_high;
    reset_results();
    g_fit.slash = chord.bass != chord.root && (riff.flags3 & RIFF_F3_SLASH_BASS) != 0;
    // % keeps the sign in C++, hence the added 12: root 9 with bass 4 gives -5, then 7.
    g_fit.slash_interval = ((chord.bass - chord.root) % 12 + 12) % 12;
    g_fit.count_requested = requested > 0;
    VOICING_CANDIDATE c{};
    bool found;
    const bool chord_specific = (riff.flags3 & RIFF_F3_CHORD_SPECIFIC_VOICINGS) != 0;
    if (requested > 0) {
        // Requests for 1 or 2 voices are raised to 3, which also keeps the index t - 2 from going
        // negative.
        g_fit.target = std::clamp(requested, 3, MAX_VOICES);
        found = g_fit.slash ? search_slash_voicings_for_count(vs, count, c) : search_voicings_for_count(vs, count, c);
    } else {
        // Without a count each voicing brings its own, and place_voicing_over_slash sets target as
        // it goes. Chord-specific voicings are used on this path alone.
        g_fit.target = 0;
        found = g_fit.slash ? search_slash_voicings_any(vs, count, chord_specific, c)
                            : search_voicings_any(vs, count, chord_specific, c);
    }
    // Unmarked before the outcome is used, so that the retry may pick the current voicing again
    // when no other fits. Resetting to 0 restores the old value, as a voicing already excluded is
    // not marked above.
    if (excluded_index >= 0) vs[excluded_index].voicing_byte0 = 0;
    if (found) {
        apply_voicing_choice(ps, vs, c);
    } else if (excluded_index >= 0) {
        fit_voicing(ps, musician, riff, chord, requested);
    } else {
        default_voicing(ps, chord);
    }
}
