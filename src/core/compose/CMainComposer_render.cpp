// Rendering compiled riff notes into real notes over the chord in force.
#include "core/compose/CMainComposer.h"
#include "core/compose/voicing_fit.h"

#include "core/model/random_pool.h"
#include "core/platform/platform_rand.h"

#include <algorithm>
#include <cstdlib>

namespace {

// End marker for the step tables below. 256 lies outside the small signed steps they hold and does
// not fit in 8 bits, which is why the rows are int16_t. render_wildcard reads a row one step per
// note until it meets this value.
constexpr int16_t PATTERN_END = 256;

// Each row is a melodic figure counted in steps of the current note mask, not in semitones.
// Positive means along the current direction; render_wildcard negates it when the direction is
// down. Row 0 moves 1, 1, -1, 1, 1, -1, a net of 2 steps. The longest rows have 14 steps plus the
// marker, filling the width of 15.
const int16_t shaped_patterns[11][15] = {
    {1, 1, -1, 1, 1, -1, PATTERN_END},
    {1, 1, 1, -1, 1, 1, 1, -1, PATTERN_END},
    {1, 1, 1, 1, -1, 1, 1, 1, 1, -1, PATTERN_END},
    {1, -1, 1, 1, -1, 1, PATTERN_END},
    {1, 1, 1, -2, 1, 1, 1, -2, PATTERN_END},
    {1, 1, 1, -2, 1, 1, 1, 1, -2, 1, PATTERN_END},
    {1, 1, 1, -2, 1, 1, -2, 1, 1, 1, -2, 1, 1, -2, PATTERN_END},
    {1, 1, 1, -2, 1, -2, 1, 1, 1, 1, -2, 1, -2, 1, PATTERN_END},
    {1, 1, 1, 1, 1, -3, 1, 1, 1, 1, 1, -3, PATTERN_END},
    {1, 1, 1, 1, -3, 1, 1, 1, 1, -3, PATTERN_END},
    {2, -1, 2, -1, PATTERN_END},
};
// Straight runs of 5, 6 or 7 equal steps. Having no shape to spoil, they may turn round midway,
// which render_wildcard does not allow for the shaped rows.
const int16_t plain_patterns[3][8] = {
    {1, 1, 1, 1, 1, PATTERN_END},
    {1, 1, 1, 1, 1, 1, PATTERN_END},
    {1, 1, 1, 1, 1, 1, 1, PATTERN_END},
};

// cchn packs two things: the low nibble is the channel, and a non-zero high nibble marks a bender
// zone note.
bool is_zone_note(const EVENT32& e) { return (e.cchn & 0xF0) != 0; }
int channel_of(const EVENT32& e) { return e.cchn & 0x0F; }
// Gives the lowest note of pitch class pc that is at or above low. raise_to(2, 28) climbs 2, 14,
// 26, 38 and returns 38. The double modulo folds a negative pc into 0 to 11 first.
int raise_to(int pc, int low) {
    int n = ((pc % 12) + 12) % 12;
    while (n < low) n += 12;
    return n;
}
bool plat_percent(uint8_t p) { return plat::rand() % 100 < p; }

}  // namespace

// ---- dispatch ----

uint8_t CMainComposer::render_note(CEventList& out, EVENT32& e, uint32_t next_note_clock) {
    const MUSICIAN_STYLE* mus = m_musician;
    // The result is the pitch of the note, 0 when nothing is rendered, or 255 when a transition
    // placeholder takes its place.
    if (!mus || !m_riff) return 0;
    const uint8_t ct = mus->composer_type;
    if (ct == COMPOSER_DRUMS || ct == COMPOSER_DRUM_FILL) {
        if ((e.ctype >= 0x40 && e.ctype <= 0x4F) || e.ctype == 0xF0) return render_drum_note(out, e);
        return 0;
    }
    if (ct != COMPOSER_BASS && ct != COMPOSER_RHYTHM && ct != COMPOSER_MELODY) return 0;

    // A span in clocks that grows with the tempo: m_bpm of 120 gives 30. The bass test below
    // measures both the age of the chord and the age of the riff piece against it.
    const uint32_t quarter = m_bpm / 4u;
    // Bender zone notes are only measured: nothing may be written for them.
    if (is_zone_note(e)) {
        // These renderers test for a zone note themselves before they play. Other kinds are
        // answered here because play_tonic, which a wildcard may call, writes without that test.
        // Measuring can still refit the voicing or choose the chord base, so it is not free of
        // side effects.
        const uint8_t t = e.ctype;
        if (t >= 0x50 && t <= 0x5F) return render_voicing_arpeggio(out, e);
        if (t >= 0x60 && t <= 0x6F) return render_voicing_chording(out, e);
        if ((t >= 0x70 && t <= 0x7F) || (t >= 0x90 && t <= 0x9F)) return render_chord_based(out, e);
        if (t == 0xF2) return static_cast<uint8_t>(clamp_7bit(m_play_state.last_note + e.noff));
        return e.data1;
    }
    // Soon after a chord change the bass states the chord's bass note in place of the riff note,
    // unless the riff piece itself has just begun. With a span of 30, a chord at 1000, a piece
    // begun at 900 and the clock at 1020, the ages are 20 and 120, so the tonic plays. Had the
    // piece begun at 1000, the riff note would stand. Each subtraction follows a comparison that
    // stops the unsigned difference from wrapping.
    if (ct == COMPOSER_BASS && !(e.flags & EVF_NO_TONIC_OVERRIDE) && m_chord_clock <= m_clock &&
        m_clock - m_chord_clock <= quarter && m_clock >= riff_piece_start() && m_clock - riff_piece_start() > quarter &&
        !(e.ctype == 0x70 && e.cval == 0 && e.noff == 0))
        return play_tonic(out, e);

    // The wildcard mode below rewrites the caller's event and the riff's own flags to steer the
    // renderers. Both are put back before the final return, so any new exit added after the
    // rewrite must restore them too.
    const uint8_t saved_ctype = e.ctype;
    const uint8_t saved_flags1 = m_riff->flags1;
    if (!m_in_transitions && mus->all_wildcards) {
        if (ct == COMPOSER_RHYTHM) {
            // One automatic chord covers all riff notes that start while it lasts: a note at 100
            // lasting 60 blocks starts up to 159, and one at 160 brings the next chord. This
            // return comes before anything has been rewritten.
            if (e.clocks < m_auto_chord_until) return 0;
            e.ctype = 0xF1;
            // With the best fit bit cleared, the 0xF1 case in render_other_note plays the whole
            // fitted voicing from its lowest voice instead of just its upper part.
            m_riff->flags1 = static_cast<uint8_t>(m_riff->flags1 & ~RIFF_F1_BEST_FIT_VOICINGS);
            m_auto_chord_until = e.clocks + e.dur;
        } else {
            // 0xB0 reaches the default case of render_wildcard, which draws from the musician's
            // current scale.
            e.ctype = 0xB0;
        }
    }
    uint8_t pitch;
    const uint8_t t = e.ctype;
    if (t >= 0x40 && t <= 0x4F)
        pitch = render_drum_note(out, e);
    else if (t >= 0x50 && t <= 0x5F)
        pitch = render_voicing_arpeggio(out, e);
    else if (t >= 0x60 && t <= 0x6F)
        pitch = render_voicing_chording(out, e);
    else if ((t >= 0x70 && t <= 0x7F) || (t >= 0x90 && t <= 0x9F))
        pitch = render_chord_based(out, e);
    else if (t >= 0xC0 && t <= 0xCF)
        pitch = render_transition_placeholder(out, e);
    else if (t >= 0xD0 && t <= 0xDF) {
        // The 0xD0 group is played as a chord tone wildcard, since 0xB1 selects the chord tone
        // mask.
        e.ctype = 0xB1;
        pitch = render_wildcard(out, e, next_note_clock);
    } else if (t >= 0xB0 && t <= 0xBF)
        pitch = render_wildcard(out, e, next_note_clock);
    else
        pitch = render_other_note(out, e);
    e.ctype = saved_ctype;
    m_riff->flags1 = saved_flags1;
    return pitch;
}

// ---- drums ----

uint8_t CMainComposer::fixed_drum_note(uint8_t number, uint8_t general_midi) const {
    // A number with the top bit set is no fixed note and falls back to the General MIDI one
    // through drum_map. Values 0 to 127 are used as they are, without mapping.
    return (number & 0x80) ? drum_map(general_midi) : number;
}

uint8_t CMainComposer::render_drum_note(CEventList& out, EVENT32& e) {
    const MUSICIAN_STYLE& mus = *m_musician;
    const bool fill = mus.composer_type == COMPOSER_DRUM_FILL;
    uint8_t pitch;
    if (e.ctype == 0x40) {
        pitch = drum_map(e.cval);
        // 49, 52, 55 and 57 are the General MIDI crash 1, china, splash and crash 2. A fill drops
        // each of them by chance, and a dropped one returns 0 without playing.
        if (fill && (e.cval == 49 || e.cval == 52 || e.cval == 55 || e.cval == 57) &&
            !plat_percent(mus.drum_fill.keep_crashes_pct))
            return 0;
    } else if (e.ctype == 0x42) {
        pitch = fill ? choose_roll_note() : drum_map(e.cval);
    } else {
        pitch = e.data1;
    }
    // A non-zero forced note replaces whatever was chosen above, but for the drum composer and not
    // for fills.
    if (mus.composer_type == COMPOSER_DRUMS && mus.force_drum_note) pitch = drum_map(mus.force_drum_note);
    if (!is_zone_note(e)) play_note(out, channel_of(e), pitch, e.data2, e.dur);
    return pitch;
}

// Picks the next drum of a roll. Position 1 is the snare and 2 to 5 are the toms; 0 means the roll
// has not started. The kind of roll is drawn anew for each note while the position is shared, so
// one kind carries on from where another stopped. The hang percentages are the chance that a
// position is kept for the next note.
uint8_t CMainComposer::choose_roll_note() {
    const DRUM_FILL_COMPOSER_SETTINGS& d = m_musician->drum_fill;
    const uint8_t w[3] = {d.circular_rolls_weight, d.interlaced_rolls_weight, d.random_rolls_weight};
    const int kind = choose_weighted_index(w, 3);
    int pos;
    if (kind == 0) {
        if (m_roll_kind == 0) m_roll_kind = 1;
        pos = m_roll_kind;
        const uint8_t hang = pos == 1 ? d.snare_hang_pct : d.tom_hang_pct;
        if (!plat_percent(hang)) m_roll_kind = static_cast<uint8_t>(m_roll_kind >= 5 ? 1 : m_roll_kind + 1);
    } else if (kind == 1) {
        // Interlaced rolls alternate the snare with a tom that moves on each time. Without hangs
        // the positions run 1, 2, 1, 3, 1, 4, 1, 5, 1, 2. After 5 the tom returns to 2 and not 1,
        // because the snare already sounds between toms.
        if (m_roll_kind == 0) m_roll_kind = 1;
        if (m_roll_kind_2 == 0) m_roll_kind_2 = 1;
        pos = m_roll_kind_2;
        if (pos == 1) {
            if (!plat_percent(d.snare_hang_pct)) {
                m_roll_kind = static_cast<uint8_t>(m_roll_kind >= 5 ? 2 : m_roll_kind + 1);
                m_roll_kind_2 = m_roll_kind;
            }
        } else if (!plat_percent(d.tom_hang_pct)) {
            m_roll_kind_2 = 1;
        }
    } else {
        if (m_roll_kind == 0) m_roll_kind = static_cast<uint8_t>(plat::rand() % 5 + 1);
        pos = m_roll_kind;
        if (!plat_percent(d.random_roll_hang_pct)) m_roll_kind = static_cast<uint8_t>(plat::rand() % 5 + 1);
    }
    static const uint8_t tom_gm[4] = {50, 48, 47, 45};
    if (pos <= 1) return fixed_drum_note(d.snare_note, 40);
    return fixed_drum_note(d.tom_notes[pos - 2], tom_gm[pos - 2]);
}

uint8_t CMainComposer::choose_crash_note() {
    const DRUM_FILL_COMPOSER_SETTINGS& d = m_musician->drum_fill;
    // The weights, the notes and the General MIDI fallbacks share one order and must be changed
    // together. Masking the index with 3 keeps it inside the four entries.
    const uint8_t w[4] = {d.crash1_weight, d.crash2_weight, d.splash_weight, d.china_weight};
    const int i = choose_weighted_index(w, 4);
    const uint8_t notes[4] = {d.crash1_note, d.crash2_note, d.splash_note, d.china_note};
    static const uint8_t gm[4] = {49, 57, 55, 52};
    return fixed_drum_note(notes[i & 3], gm[i & 3]);
}

bool CMainComposer::has_crash_near(const CEventList& list, uint32_t clock, uint32_t window, const uint8_t notes[4]) {
    // Both ends saturate instead of wrapping: clock 50 with a window of 100 searches from 0. The
    // range includes both ends.
    const uint32_t from = clock > window ? clock - window : 0;
    const uint32_t to = clock > UINT32_MAX - window ? UINT32_MAX : clock + window;
    return has_crash_between(list, from, to, notes);
}

bool CMainComposer::has_crash_between(const CEventList& list, uint32_t from, uint32_t to, const uint8_t notes[4]) {
    // The list is in time order: only its events from `from` on are read, so a song's
    // fills each cost a search, not a walk from the song's start.
    const EVENT32* first = list.events();
    const EVENT32* last = first + list.count();
    // Leaving out a closing end of track event means the binary search does not depend on that
    // event's clock. The first test keeps an empty list from being read at index -1.
    if (first != last && last[-1].status == EV_END_OF_TRACK) --last;
    for (const EVENT32* e = std::partition_point(first, last, [from](const EVENT32& x) { return x.clocks < from; });
         e != last && e->clocks <= to; ++e) {
        if (!is_note_on_status(e->status)) continue;
        for (int k = 0; k < 4; ++k)
            if (e->data1 == notes[k]) return true;
    }
    return false;
}

// ---- voicing notes ----

void CMainComposer::fit_for_voicing_note(const EVENT32& e, int requested) {
    MAIN_PLAY_STATE& ps = m_play_state;
    const int k = requested;
    // With best fit the voicing follows the number of voices the note asks for, so a change from 3
    // to 4 refits it. Without best fit, the request is ignored and one voicing serves until a
    // revoice is asked for. Callers must come here before they read voice_count or the voices.
    if (m_riff->flags1 & RIFF_F1_BEST_FIT_VOICINGS) {
        if (ps.revoice || !ps.has_voicing || ps.voice_count != k) fit_voicing(ps, *m_musician, *m_riff, m_chord, k);
    } else if (ps.revoice || !ps.has_voicing) {
        fit_voicing(ps, *m_musician, *m_riff, m_chord, 0);
    }
    (void)e;
    ps.revoice = 0;
}

int CMainComposer::voicing_pitch(int voice, const EVENT32& e) const {
    const MAIN_PLAY_STATE& ps = m_play_state;
    // A voice outside the fitted set lands on the nearest one, and an empty voicing reads entry 0.
    // The arpeggio relies on this when its index falls to -1.
    voice = std::clamp(voice, 0, std::max(0, ps.voice_count - 1));
    int p = ps.voices[voice] + ps.voicing_base;
    // Scale steps are counted from the chord root, so they must be applied before the musician's
    // transpose is added.
    if (e.noff != 0) p = scale_step_offset(p, e);
    return clamp_7bit(p + m_musician->transpose);
}

uint8_t CMainComposer::render_voicing_arpeggio(CEventList& out, EVENT32& e) {
    // For voicing notes octoff is the number of voices the riff was written for and cval is the
    // voice index, unlike chord based notes, where octoff is added to the pitch. If the fitted
    // voicing has fewer voices, surplus indexes alternate between its top two: with 3 voices for
    // 5, indexes 0 to 4 play 0, 1, 2, 1, 2.
    const int k = std::max<int>(1, e.octoff);
    fit_for_voicing_note(e, k);
    const int n = m_play_state.voice_count;
    const int i = e.cval;
    int v;
    if (n == k)
        v = i;
    else if (n < k)
        v = i < n ? i : n - 1 - (i % 2);
    else {
        // With more voices than needed, the riff uses the top ones except for the notes anchored
        // at the bottom. For 6 voices and 4 wanted, 0x50 plays 0, 3, 4, 5 while 0x52 plays 0, 1,
        // 2, 3.
        const bool from_bottom = e.ctype == 0x52 || (e.ctype == 0x51 && i < k / 4) || (e.ctype == 0x50 && i == 0);
        v = from_bottom ? i : n - k + i;
    }
    const int pitch = voicing_pitch(v, e);
    if (!is_zone_note(e)) play_note(out, channel_of(e), pitch, e.data2, e.dur);
    return static_cast<uint8_t>(pitch);
}

uint8_t CMainComposer::render_voicing_chording(CEventList& out, EVENT32& e) {
    const int k = std::max<int>(1, e.octoff);
    fit_for_voicing_note(e, k);
    const int n = m_play_state.voice_count;
    const int i = e.cval;
    const int ch = channel_of(e);
    auto play = [&](int v) {
        const int p = voicing_pitch(v, e);
        if (!is_zone_note(e)) play_note(out, ch, p, e.data2, e.dur);
        return static_cast<uint8_t>(p);
    };
    if (n == k) return play(i);
    if (n < k) {
        // These notes belong to one chord, so surplus ones are silenced (-1) instead of doubling a
        // voice. With 3 voices for 5 notes, 0x60 keeps notes 0, 3 and 4, 0x62 keeps 0, 1 and 2,
        // and the default keeps 2, 3 and 4.
        int v = -1;
        switch (e.ctype) {
        case 0x60: v = i == 0 ? 0 : (k - n >= i ? -1 : n - k + i); break;
        case 0x61: {
            const int h = n / 2;
            v = i < h ? i : (k - (n - h) >= i ? -1 : n - k + i);
            break;
        }
        case 0x62: v = i >= n ? -1 : i; break;
        default: v = i < k - n ? -1 : i - (k - n); break;
        }
        // A silenced note still reports a pitch, that of the lowest voice.
        if (v < 0) return static_cast<uint8_t>(voicing_pitch(0, e));
        return play(v);
    }
    // Must come before the branch below, whose loop calls play_note without testing for a zone
    // note.
    if (is_zone_note(e)) return static_cast<uint8_t>(voicing_pitch(i, e));
    // The last note of the chord also sounds the voices the riff has no notes for. With 6 voices
    // and 4 notes, notes 0 to 2 play voices 0 to 2, and note 3 plays voice 5 and then 3 and 4.
    if (i == k - 1) {
        const uint8_t top = play(n - 1);
        // The extra voices sound without the note offset.
        EVENT32 plain = e;
        plain.noff = 0;
        for (int v = i; v <= n - 2; ++v)
            play_note(out, ch, voicing_pitch(v, plain), e.data2, e.dur);
        return top;
    }
    return play(i);
}

// ---- chord based ----

void CMainComposer::choose_chord_base() {
    MAIN_PLAY_STATE& ps = m_play_state;
    const MUSICIAN_STYLE& mus = *m_musician;
    const RIFF& r = *m_riff;
    // slash_offset also tells whether a base has been chosen: render_chord_based calls this method
    // while it holds NO_CHORD_BASE. Writing 0 therefore marks the work as done, even for a chord
    // without a slash.
    ps.slash_offset = 0;
    const int root = m_chord.root;
    const int low = mus.groove_note_low;
    if (mus.composer_type == COMPOSER_RHYTHM) {
        // Moves the root by octaves into the 12 notes from lim up. With lim 52 and root 0 the base
        // is 60. An octave drop is allowed from lim + 7 upward, so 60 permits it.
        const int lim = r.lower_limit_transpose + r.ref_root;
        int base = root;
        while (base < lim) base += 12;
        while (base > lim + 11) base -= 12;
        ps.base_note = static_cast<int16_t>(base);
        ps.lower_octave_ok = base > lim + 6;
    } else {
        const int b = r.lowest_note;
        // Here the riff's lowest note is fitted, not the root. With low 28, lowest note 40 and
        // root 2, o goes from 42 to 30 and the base is -10: a transposition to add to riff notes,
        // which may be negative.
        int o = b + root;
        while (o < low) o += 12;
        while (o > low + 11) o -= 12;
        const int base = o - b;
        ps.base_note = static_cast<int16_t>(base);
        // Dropping an octave requires that the lowest wrapped note stays at or above low after
        // losing 12, and that the lowest riff note sits in the upper part of its octave.
        ps.lower_octave_ok = !(base + r.lowest_wrap_note < low + 12 || o < low + 7);
    }
    if (m_chord.bass != m_chord.root) {
        if (mus.composer_type == COMPOSER_BASS) {
            ps.bass_note = static_cast<uint8_t>(std::min(127, raise_to(m_chord.bass, low)));
        } else {
            // The bass lies c semitones above the root. If the riff may not move up that far, the
            // same pitch class below is used: root 0 and bass 7 give 7, or -5 when the limit is 5.
            const int c = ((m_chord.bass - m_chord.root) % 12 + 12) % 12;
            ps.slash_offset = static_cast<int16_t>(r.max_slash_transpose_up < c ? c - 12 : c);
        }
    }
}

// Moves p by noff semitones if the offset is absolute, else by that many notes of the heptatonic
// scale on the chord root. Running off the MIDI range returns its end, 0 or 127.
int CMainComposer::scale_step_offset(int p, const EVENT32& e) const {
    if (e.flags & EVF_NOFF_ABS) return p + e.noff;
    const int n = std::abs(static_cast<int>(e.noff));
    if (n == 0) return p;
    const int dir = e.noff > 0 ? 1 : -1;
    const uint8_t* hept = mask_of_scale_type(SCALE_HEPTATONIC);
    const uint8_t* f = m_chord_tone_flags;
    int count = 0;
    int q = p;
    for (int guard = 0; guard < 128 && count < n; ++guard) {
        q += dir;
        if (q < 0 || q > 127) return std::clamp(q, 0, 127);
        const int pc = ((q - m_chord.root) % 12 + 12) % 12;
        if (!hept[pc]) continue;
        // Some scale notes are passed over without being counted: in a major chord the fourth if
        // flag 6 is set, else the major seventh; in a minor chord without flag 5, both sixths. One
        // step up from 71 - 2 = 69 over root 0 without flag 6 thus skips 71 and can reach 72.
        if (m_chord_class == CHORD_CLASS_MAJOR && pc == (f[6] ? 5 : 11)) continue;
        if (m_chord_class == CHORD_CLASS_MINOR && !f[5] && (pc == 8 || pc == 9)) continue;
        ++count;
    }
    return q;
}

uint8_t CMainComposer::render_chord_based(CEventList& out, EVENT32& e) {
    MAIN_PLAY_STATE& ps = m_play_state;
    if (ps.slash_offset == NO_CHORD_BASE) choose_chord_base();
    const MUSICIAN_STYLE& mus = *m_musician;
    const RIFF& r = *m_riff;
    const uint8_t* S = m_chord_scale;
    const uint8_t* F = m_chord_tone_flags;
    const int B = ps.base_note;
    const int o = e.octoff;
    const bool slash_chord = m_chord.bass != m_chord.root;
    const bool bass = mus.composer_type == COMPOSER_BASS;
    const bool is_rhythm = mus.composer_type == COMPOSER_RHYTHM;
    bool slash_flag = false;
    int d = 0;
    auto tonic = [&]() {
        int p = o + B;
        if (slash_chord && (e.flags & EVF_PLAY_SLASH) && e.noff == 0) p += ps.slash_offset;
        return p;
    };
    switch (e.ctype) {
    case 0x70:
    case 0x71: {
        d = (e.ctype == 0x70 ? S[e.cval % 7] : e.cval) + o + B;
        // Slash notes keep the riff's octave: below this limit they take the bass note itself,
        // from it upward the one an octave higher.
        const int limit = B + r.lowest_octave_note + 12;
        if (slash_chord) {
            if (e.flags & EVF_PLAY_SLASH) {
                if (bass)
                    d = d < limit ? ps.bass_note : ps.bass_note + 12;
                else
                    d = (d < limit ? 0 : 12) + o + B + ps.slash_offset;
            } else if (bass && d == B + r.lowest_octave_note) {
                d = ps.bass_note;
                // Keeps the octave wrap further down from moving the bass note, which was already
                // placed in range.
                slash_flag = true;
            }
        }
        break;
    }
    // S holds semitones above the root for the seven degrees and F tells which of them the chord
    // carries. A third of 4 semitones marks a major chord and gives 9 here, otherwise 10. The
    // cases below try a preferred degree and fall back to one that needs no flag.
    case 0x72: d = o + B + 10 - (S[2] == 4 ? 1 : 0); break;
    case 0x73: d = o + B + (S[2] == 4 ? S[1] : 3); break;
    case 0x90: d = F[6] ? S[6] - 12 + o + B : tonic(); break;
    case 0x91: d = F[6] ? S[6] - 12 + o + B : (F[5] ? S[5] - 12 + o + B : tonic()); break;
    case 0x92: d = (F[3] ? S[3] : S[2]) + o + B; break;
    case 0x93: d = (F[3] ? S[3] : F[1] ? S[1] : S[2]) + o + B; break;
    case 0x94: d = (F[1] ? S[1] : S[2]) + o + B; break;
    case 0x95: d = (F[1] ? S[1] : F[3] ? S[3] : S[2]) + o + B; break;
    case 0x96: d = (F[5] ? S[5] : S[4]) + o + B; break;
    default: d = o + B; break;
    }
    if (e.noff != 0) d = scale_step_offset(d, e);
    d += mus.transpose;
    if ((r.flags3 & RIFF_F3_BLUES) && m_chord_class == CHORD_CLASS_MAJOR && F[6]) d += 4;
    if ((e.flags & EVF_WRAP) && ps.lower_octave_ok && !slash_flag) d -= 12;
    // A note is left below the range if another octave would pass the top: with a range of 40 to
    // 50, 39 stays, as 51 is too high.
    if (!is_rhythm) {
        // The base was fitted on the riff's lowest note over its own chord; a chord that
        // lowers that degree (a minor third, a flat sixth) must not take it out of range.
        const int low = mus.groove_note_low + mus.transpose, high = mus.groove_note_high + mus.transpose;
        while (d < low && d + 12 <= high) d += 12;
    }
    const int pitch = clamp_7bit(d);
    if (!is_zone_note(e)) play_note(out, channel_of(e), pitch, e.data2, e.dur);
    return static_cast<uint8_t>(pitch);
}

uint8_t CMainComposer::play_tonic(CEventList& out, EVENT32& e) {
    const MUSICIAN_STYLE& mus = *m_musician;
    const int pitch = clamp_7bit(raise_to(m_chord.bass, mus.groove_note_low) + mus.transpose);
    // With the held table full, the pitch is still reported but nothing is started and
    // suspended_until keeps its value.
    if (m_play_state.held_count >= MAX_HELD_NOTES) return static_cast<uint8_t>(pitch);
    start_added_notes(out);
    play_note(out, channel_of(e), pitch, e.data2, e.dur);
    m_play_state.suspended_until = m_clock + e.dur;
    return static_cast<uint8_t>(pitch);
}

// ---- wildcards ----

void CMainComposer::pick_step_pattern(uint8_t percent) {
    // Row counts 11 and 3 must match the tables. The pointer left in m_step_pattern is moved along
    // by render_wildcard.
    if (percent && random_pool_next() % 100 < percent) {
        m_step_pattern_is_shaped = 1;
        m_step_pattern = shaped_patterns[random_pool_next() % 11];
    } else {
        m_step_pattern_is_shaped = 0;
        m_step_pattern = plain_patterns[random_pool_next() % 3];
    }
}

int CMainComposer::fit_wildcard_length(int pitch, uint32_t ms, uint8_t& direction) {
    const MUSICIAN_STYLE& mus = *m_musician;
    const uint8_t* mask;
    // The longer a note lasts, the closer it must fit the harmony: above 1000 ms a chord tone,
    // above 300 ms a heptatonic note, and up to 300 ms the pitch is kept.
    if (ms > 1000)
        mask = m_chord_tone_mask;
    else if (ms > 300)
        mask = mask_of_scale_type(SCALE_HEPTATONIC);
    else
        return pitch;
    if (is_in_mask(pitch, m_chord.root, mask)) return pitch;
    const int16_t step = direction ? 1 : -1;
    return step_in_mask_within_range(step, pitch, mask, m_chord.root, mus.groove_note_low, mus.groove_note_high,
                                     direction);
}

uint8_t CMainComposer::render_wildcard(CEventList& out, EVENT32& e, uint32_t next) {
    MAIN_PLAY_STATE& ps = m_play_state;
    const MUSICIAN_STYLE& mus = *m_musician;
    const int low = mus.groove_note_low;
    const int high = mus.groove_note_high;
    const uint8_t* mask;
    switch (e.ctype) {
    case 0xB1: mask = m_chord_tone_mask; break;
    case 0xB2: mask = mask_of_scale_type(SCALE_PENTATONIC); break;
    case 0xB3: mask = mask_of_scale_type(SCALE_HEPTATONIC); break;
    case 0xB4: {
        // The second draw overrides the first, giving no move in 25% of cases and 37.5% for each
        // direction. The step pattern is left where it was.
        int16_t steps = (random_pool_next() % 100 < 50) ? 1 : -1;
        if (random_pool_next() % 100 < 25) steps = 0;
        const int pitch = clamp_7bit(step_in_mask_within_range(steps, ps.last_note, mask_of_scale_type(SCALE_ROOT_FIFTH),
                                                               m_chord.root, low, high, ps.direction));
        if (!is_zone_note(e)) play_note(out, channel_of(e), pitch, e.data2, e.dur);
        return static_cast<uint8_t>(pitch);
    }
    default:
        if (random_percent(mus.scale_change_pct)) set_scale_type(static_cast<uint16_t>(m_scale_weights.choose()));
        mask = m_scale_mask ? m_scale_mask : m_chord_tone_mask;
        break;
    }
    // Taken before the pattern is read, so a tonic does not use up one of its steps.
    if (random_percent(mus.wildcard_tonic_pct)) return play_tonic(out, e);
    // The marker must be caught before the read below, which would otherwise use 256 as a step and
    // move past the row. A shaped pattern keeps its direction until it ends; a plain one may turn
    // at any note.
    if (!m_step_pattern || *m_step_pattern == PATTERN_END) {
        pick_step_pattern(mus.trans_cascade_pct);
        if (random_percent(mus.trans_change_direction_pct)) ps.direction = ps.direction ? 0 : 1;
    } else if (!m_step_pattern_is_shaped && random_percent(mus.trans_change_direction_pct)) {
        ps.direction = ps.direction ? 0 : 1;
    }
    int16_t step = *m_step_pattern++;
    if (!ps.direction) step = static_cast<int16_t>(-step);
    const int start = random_percent(mus.random_jump_pct) ? random_start_note(&mus) : ps.last_note;
    int pitch = clamp_7bit(step_in_mask_within_range(step, start, mask, m_chord.root, low, high, ps.direction));
    const uint32_t gap = next > e.clocks ? next - e.clocks : 0;
    // Without a following note the length counts as the longest possible, so the pitch is fitted
    // to a chord tone.
    const uint32_t ms = next == COMPOSER_NO_CLOCK ? 0xFFFFFFFFu : clocks_to_ms(gap, m_bpm, PPQ);
    pitch = clamp_7bit(fit_wildcard_length(pitch, ms, ps.direction));
    if (!is_zone_note(e)) play_note(out, channel_of(e), pitch, e.data2, e.dur);
    return static_cast<uint8_t>(pitch);
}

uint8_t CMainComposer::render_transition_placeholder(CEventList& out, EVENT32& e) {
    MAIN_PLAY_STATE& ps = m_play_state;
    // Checked before appending, so that no placeholder is written without a held entry to track
    // it. Its pitch of 255 lies outside the MIDI range and cannot be mistaken for a real note.
    if (ps.held_count >= MAX_HELD_NOTES) return 255;
    const int velocity = clamp_7bit(e.data2 + m_musician->level_offset_2);
    EVENT32 ev{};
    ev.clocks = m_clock;
    ev.status = static_cast<uint8_t>(EV_NOTE_ON | channel_of(e));
    ev.data1 = 255;
    // In MIDI a note on with velocity 0 means note off, hence the minimum of 1.
    ev.data2 = static_cast<uint8_t>(std::max(1, velocity));
    ev.dur = e.dur;
    ev.ctype = e.ctype;
    ev.cval = e.cval;
    if (EVENT32* p = out.append(ev)) {
        HELD_NOTE& h = ps.held[ps.held_count++];
        h = HELD_NOTE{255, m_clock, m_clock + e.dur, static_cast<uint8_t>(channel_of(e)), out.index_of(p)};
    }
    return 255;
}

// ---- other notes ----

int CMainComposer::random_offset(int mode, int n) {
    // The caller subtracts the result, so a negative one makes the note louder. With n of 2, mode
    // 0 gives -2 or -3, mode 1 gives 0 or 1, and mode 3 gives -6 or -7.
    if (n <= 0) n = 1;
    const int r = random_pool_next() % n;
    if (mode == 0) return -2 - r;
    if (mode == 1) return r;
    return -(mode * n) - r;
}

void CMainComposer::power_chord(uint8_t out[3], const CHORD_SPEC& chord, int fifth, int low) {
    // The chord's bass stays the lowest of the three notes, with the root and fifth spread above
    // it. Root 0, bass 7, fifth 7 and low 36 give 43, 55, 60. Without a slash, a fifth other than
    // 7 is moved up an octave, away from the bass.
    const int b = raise_to(chord.bass, low);
    int n[3];
    if (chord.bass == chord.root) {
        if (fifth == 7) {
            n[0] = b; n[1] = b + 7; n[2] = b + 12;
        } else {
            n[0] = b; n[1] = b + 12; n[2] = b + 12 + fifth;
        }
    } else if (chord.bass < chord.root) {
        const int d = chord.root - chord.bass;  // bass below the root
        const int root = b + d;
        if (d < 7) {
            n[0] = b; n[1] = root + fifth; n[2] = root + 12;
        } else {
            n[0] = b; n[1] = root; n[2] = root + fifth;
        }
    } else {
        const int d = chord.bass - chord.root;  // bass above the root
        const int root = b - d;
        if (d >= 6) {
            n[0] = b; n[1] = root + fifth + 12; n[2] = root + 24;
        } else {
            n[0] = b; n[1] = root + 12; n[2] = root + fifth + 12;
        }
    }
    for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(clamp_7bit(n[i]));
}

uint8_t CMainComposer::render_other_note(CEventList& out, EVENT32& e) {
    MAIN_PLAY_STATE& ps = m_play_state;
    const MUSICIAN_STYLE& mus = *m_musician;
    const RIFF& r = *m_riff;
    const int ch = channel_of(e);
    auto play = [&](int p) {
        p = clamp_7bit(p);
        if (!is_zone_note(e)) play_note(out, ch, p, e.data2, e.dur);
        return static_cast<uint8_t>(p);
    };
    switch (e.ctype) {
    case 0xF1: {
        const bool strum = random_percent(mus.strum_chords_pct);
        const bool best_fit = (r.flags1 & RIFF_F1_BEST_FIT_VOICINGS) != 0;
        fit_for_voicing_note(e, best_fit ? r.revoice_max_notes : 0);
        const int n = ps.voice_count;
        int lowest = 0;
        // Best fit keeps the top revoice_max_notes voices: 5 voices with a maximum of 3 start at
        // voice 2. A maximum of 0 leaves just the top voice.
        if (best_fit) lowest = r.revoice_max_notes ? std::max(0, n - r.revoice_max_notes) : n - 1;
        lowest = std::clamp(lowest, 0, std::max(0, n - 1));
        if (is_zone_note(e)) return static_cast<uint8_t>(voicing_pitch(lowest, e));
        // The velocity spread is the high nibble of added_velocity, so 48 gives 3; values below 16
        // use 2.
        const int s = r.added_velocity > 15 ? r.added_velocity / 16 : 2;
        uint8_t notes[MAX_VOICES];
        int count = 0;
        if (random_percent(mus.power_chords_pct)) {
            power_chord(notes, m_chord, m_chord_scale[4], mus.voicing_note_low);
            count = 3;
        } else {
            for (int v = lowest; v < n; ++v) {
                EVENT32 plain = e;
                plain.noff = 0;
                notes[count++] = static_cast<uint8_t>(voicing_pitch(v, plain));
            }
        }
        const uint32_t end = m_clock + e.dur;
        uint32_t start = m_clock;
        uint8_t last = 0;
        const int top = count - 1;
        for (int i = 0; i < count; ++i) {
            last = notes[i];
            if (strum) {
                int vel = e.data2;
                // Lower notes get larger modes and so more velocity. For four notes at velocity 80
                // and a spread of 2, the first gets 86 or 87 and the top one 82 or 83. A note
                // whose start would reach the chord's end is not queued.
                const int off = random_offset(top - i, s);
                if (off < vel) vel -= off;
                if (start < end) queue_pending_note(ch, notes[i], clamp_7bit(vel), start, end);
                const uint32_t spacing = std::max<uint32_t>(1, mus.strum_spacing);
                start += spacing + random_pool_next() % (mus.strum_spacing / 5 + 1);
            } else {
                int vel = e.data2;
                const int off = random_pool_next() % s;
                if (off < vel) vel -= off;
                queue_pending_note(ch, notes[i], vel, m_clock + (random_pool_next() & 1), end);
            }
        }
        return last;
    }
    case 0xF2: return play(ps.last_note + e.noff);
    case 0xF3: {
        // The step function takes the direction by reference; a copy keeps this note from altering
        // the direction of later wildcards.
        uint8_t scratch = ps.direction;
        return play(step_in_mask_within_range(e.noff, ps.last_note, mask_of_scale_type(SCALE_HEPTATONIC),
                                              m_chord.root, mus.groove_note_low, mus.groove_note_high, scratch));
    }
    default: return play(e.data1);
    }
}
