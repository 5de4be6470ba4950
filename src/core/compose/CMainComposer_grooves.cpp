// The groove pass: the riff stream played over the song's chords, from one clock with
// work to the next.
#include "core/compose/CMainComposer.h"
#include "core/compose/voicing_fit.h"

#include "core/model/CChordEventList.h"
#include "core/model/random_pool.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A ctype of 0x40 or more is a note, lower values are controllers. A non-zero upper half of cchn
// makes the event part of a bender zone, so it is not played as a note of its own.
bool is_plain_note(const EVENT32& e) { return e.ctype >= 0x40 && (e.cchn & 0xF0) == 0; }
bool is_mark(const EVENT32& e) { return e.status == EV_RIFF || e.status == EV_LEADIN_START; }

// The search includes the given event itself and relies on the EV_END_OF_TRACK event to stop. It
// returns null when no plain note is left, which callers must check.
EVENT32* next_plain_note(EVENT32* from) {
    for (EVENT32* e = from; e->status != EV_END_OF_TRACK; ++e)
        if (!is_mark(*e) && is_plain_note(*e)) return e;
    return nullptr;
}

}  // namespace

// Used at the start of the pass and when the musician changes. The re-choices on a chord, key or
// riff change draw from m_scale_weights again but leave the step pattern as it is.
void CMainComposer::choose_scale_and_pattern(uint8_t cascade_percent) {
    fill_scale_type_weights();
    set_scale_type(static_cast<uint16_t>(m_scale_weights.choose()));
    pick_step_pattern(cascade_percent);
}

// Returns 0 when a step fails and 1 otherwise. Each turn of the loop handles one clock in a fixed
// order: expired notes, song lookups, riff marks, chord change, expression and bend steps, due
// riff events, then queued notes. The order matters because revoice can suspend the groove, and
// the riff notes due on the same clock must already see that.
int CMainComposer::compose_grooves(CEventList& out) {
    build_realign_marks(m_from, m_thru + 1);
    if (!build_riff_stream()) return 0;
    if (m_riff_stream.count() == 0) return 1;  // no musician: nothing to compose
    size_output_like(out, m_riff_stream.count());
    reset_play_state();
    reset_channels();
    m_step_pattern = nullptr;
    // While set, the last note of a chain that is being left out. It and cursor point straight
    // into m_riff_stream, so that list must not be reallocated or reordered while the pass runs.
    EVENT32* skip_to = nullptr;
    EVENT32* cursor = m_riff_stream.events();

    m_clock = m_from;
    if (!start_lookups()) return 0;
    // Used as a number of clocks, the same threshold rings_past works with: 30 when m_bpm is 120.
    m_quarter_window = m_bpm / 4;
    choose_scale_and_pattern(m_musician->trans_cascade_pct);
    m_play_state.last_note = random_start_note(m_musician);
    int rechoose = 0;
    // Set by a lead-in mark, which already selects the riff and prepares the channels. The riff
    // mark that follows then only moves the riff's origin, so nothing is reset in the middle of
    // the phrase.
    int leadin_pending = 0;
    MAIN_PLAY_STATE& ps = m_play_state;

    while (m_clock <= m_thru) {
        // Expired notes must go first, or they would take up places in the held list and be
        // considered when the pass looks for sounding notes.
        trim_held_notes();
        if (!advance_lookups()) return 0;
        const bool musician_changed = (m_changes & CHANGED_MUSICIAN) != 0;
        // The scale and pattern are chosen afresh here, which is why the later scale choice is
        // skipped on a clock where the musician changes.
        if (musician_changed) {
            choose_scale_and_pattern(m_musician->trans_cascade_pct);
            rechoose = 0;
        }
        // riff marks
        while (cursor->status != EV_END_OF_TRACK && cursor->clocks <= m_clock && is_mark(*cursor)) {
            const bool leadin = cursor->status == EV_LEADIN_START;
            // The mark is passed on without its riff id; the id is read from the stream's own
            // event below.
            out.append_event(m_clock, cursor->status, 0, 0, 0);
            // A lead-in does not move the origin, so reentry_clock counts its boundaries from the
            // riff proper and not from the pickup before it.
            if (!leadin) ps.riff_origin_song = m_clock;
            if (leadin || !leadin_pending) {
                if (!set_current_riff(event_id(*cursor))) return 0;
                start_riff_channels(out);
                // The chord base belongs to the old riff's context, and the revoice flag asks for
                // a new voicing until add_rhythm_voicing has fitted one.
                ps.slash_offset = NO_CHORD_BASE;
                ps.revoice = 1;
                rechoose = 1;
            }
            leadin_pending = leadin ? 1 : 0;
            ++cursor;
        }
        if (m_changes & CHANGED_KEY) rechoose = 1;
        int do_revoice = 0;
        int fresh = 0;
        if (m_changes & CHANGED_CHORD) {
            rechoose = 1;
            ps.slash_offset = NO_CHORD_BASE;
            ps.revoice = 1;
            // Strummed notes still waiting were chosen for the old chord and must not sound over
            // the new one.
            ps.pending_count = 0;
            // Notes with enough length left are re-voiced onto the new chord. Otherwise they are
            // cut, and the musician's percentage decides whether a new chord is struck in their
            // place.
            if (any_held_ringing(m_clock)) {
                do_revoice = 1;
            } else {
                release_held_notes(out, m_clock);
                // An ending plays its riffs once: no chord strikes it again.
                if (!plays_ending(m_musician) && random_percent(m_musician->chord_change_notes_pct)) {
                    EVENT32* n = next_plain_note(cursor);
                    // A fresh chord is struck only if the riff leaves room for it. With a window
                    // of 30 at clock 1000, a riff note at 1020 prevents it, while one at 1030 or
                    // none at all allows it.
                    if (!n || n->clocks >= m_clock + static_cast<uint32_t>(m_quarter_window)) {
                        do_revoice = 1;
                        fresh = 1;
                    }
                }
            }
        }
        if (rechoose && !musician_changed) set_scale_type(static_cast<uint16_t>(m_scale_weights.choose()));
        rechoose = 0;
        if (do_revoice) revoice(out, fresh, 0);

        run_expression_sweep(out);
        // bender zone steps
        for (int c = 0; c < m_channel_count && c < 16; ++c) {
            CHANNEL_STATE& ch = m_channels[c];
            if (m_clock < ch.zone_next_clock) continue;
            // While added notes have channel 0, the groove's bend is only remembered. Sending it
            // would detune the added notes; it goes out when the groove resumes.
            if (ps.suspended_until && c == 0) {
                ch.bend_saved = ch.zone_next_bend;
            } else {
                EVENT32 ev{};
                make_pitch_bend(ev, c, m_clock, ch.zone_next_bend);
                out.append(ev);
                ch.bend_sent = ch.zone_next_bend;
            }
            step_bender_zone(ch);
        }
        // riff events due
        int resumed = 0;
        while (cursor->status != EV_END_OF_TRACK && cursor->clocks <= m_clock && !is_mark(*cursor)) {
            EVENT32* ev = cursor++;
            // Zone events and controllers are handled before the suspension test, so the channel
            // state keeps following the riff even while its notes are left out.
            if (ev->cchn & 0xF0) {
                take_bender_zone_event(out, *ev);
                continue;
            }
            if (ev->ctype < 0x40) {
                apply_riff_controller(out, *ev);
                continue;
            }
            if (ps.suspended_until) {
                // Riff notes that fall inside the suspension are dropped, not postponed.
                if (m_clock < ps.suspended_until) continue;
                const bool overlap_ok = (m_riff->flags2 & RIFF_F2_GROOVE_OVERLAPS_ADDED) ||
                                        (m_riff->flags1 & RIFF_F1_RINGING_NOTES);
                // A bass part, or a riff without one of the two overlap flags, must earn its
                // return: the groove takes over only if it brings enough long notes to replace the
                // held ones.
                if (m_musician->composer_type == COMPOSER_BASS || !overlap_ok) {
                    const uint32_t window = m_clock + m_scale.clocks(m_bpm, 500);
                    const uint32_t long_note = m_scale.clocks(m_bpm, 700);
                    int count = 0;
                    for (EVENT32* e = ev; e->status != EV_END_OF_TRACK && e->clocks <= window; ++e)
                        if (!is_mark(*e) && is_plain_note(*e) && e->dur >= long_note) ++count;
                    const int h = ps.held_count;
                    // Up to three held notes must be matched in number, and more than three need
                    // three. So two held notes wait for two long riff notes, five wait for three,
                    // and with none held the groove returns at once.
                    if ((h <= 3 && count < h) || (h > 3 && count < 3)) continue;
                    release_held_notes(out, m_clock);
                }
                CHANNEL_STATE& c0 = m_channels[0];
                // Expression and bend go back to what the groove expects before its first note is
                // rendered, otherwise that note would start with the added notes' settings.
                if (ps.expression_held && c0.expression_sent != c0.expression_saved) {
                    EVENT32 e{};
                    make_controller(e, 0, m_clock, 11, c0.expression_saved);
                    out.append(e);
                    c0.expression_sent = c0.expression_saved;
                }
                if (c0.bend_sent != c0.bend_saved) {
                    EVENT32 e{};
                    make_pitch_bend(e, 0, m_clock, c0.bend_saved);
                    out.append(e);
                    c0.bend_sent = c0.bend_saved;
                }
                ps.suspended_until = 0;
                // An unfinished expression sweep belongs to the added notes and would go on
                // altering the groove if it were left running.
                ps.next_sweep_clock = COMPOSER_NO_CLOCK;
                resumed = 1;
            }
            if (skip_to) {
                // With a chain A, B, C and skip_to at C, A is left unrendered when the chain is
                // found, B and C are passed over here, and the next note plays. If A is the whole
                // chain, the event after it lies beyond skip_to and is played.
                if (ev < skip_to) continue;
                if (ev == skip_to) {
                    skip_to = nullptr;
                    continue;
                }
                skip_to = nullptr;
            }
            const uint32_t old_next_chord = m_next_chord_clock;
            // A true result means the note is close enough to the coming chord to be played on
            // that chord already, so the chord is taken ahead of its clock.
            if (groove_blocked_by_chord_change(ev, skip_to)) {
                take_next_chord();
                ps.slash_offset = NO_CHORD_BASE;
                ps.revoice = 1;
                ps.pending_count = 0;
                if (any_held_ringing(old_next_chord)) {
                    revoice(out, 0, resumed);
                    continue;
                }
                release_held_notes(out, m_clock);
                set_scale_type(static_cast<uint16_t>(m_scale_weights.choose()));
            }
            // skip_to may have just been set by the call above; the current note then belongs to
            // the chain and is left out too.
            if (!skip_to) {
                EVENT32* n = next_plain_note(ev + 1);
                render_note(out, *ev, n ? n->clocks : COMPOSER_NO_CLOCK);
            }
        }
        // Emitting comes last so that notes queued by revoice on this same clock can still start
        // on it.
        emit_pending_notes(out);
        if (m_clock == 0xFFFFFFFFu) break;
        m_clock = next_groove_clock(cursor);
    }
    return 1;
}

// The next clock on which the groove pass has anything to do: the next riff event or
// mark, song change, expression step, bender zone step or strummed note. Nothing the
// pass keeps changes on the clocks in between (held notes are trimmed when next read).
uint32_t CMainComposer::next_groove_clock(const EVENT32* cursor) const {
    const MAIN_PLAY_STATE& ps = m_play_state;
    uint32_t next = std::min(next_lookup_clock(), ps.next_sweep_clock);
    if (cursor->status != EV_END_OF_TRACK) next = std::min(next, uint32_t{cursor->clocks});
    for (int c = 0; c < m_channel_count && c < 16; ++c) next = std::min(next, m_channels[c].zone_next_clock);
    for (int i = 0; i < ps.pending_count; ++i) next = std::min(next, ps.pending[i].start);
    // The lower bound keeps the pass moving when something is overdue, the upper bound ends it. At
    // clock 100 a step due at 98 gives 101; with m_thru 500 and nothing left to do the result is
    // 501.
    return std::clamp(next, m_clock + 1, m_thru + 1);
}

// ps.expression is kept one step ahead: it is the value due at next_sweep_clock. When several
// steps are overdue the loop runs through them and sends just the latest. A sweep from 100 to 103
// over 30 clocks from clock 0 sends 101 at 10, 102 at 20 and 103 at 30.
void CMainComposer::run_expression_sweep(CEventList& out) {
    MAIN_PLAY_STATE& ps = m_play_state;
    while (m_clock >= ps.next_sweep_clock) {
        if (ps.expression == m_riff->end_expression) {
            ps.next_sweep_clock = COMPOSER_NO_CLOCK;
            EVENT32 ev{};
            make_controller(ev, 0, m_clock, 11, ps.expression);
            out.append(ev);
            m_channels[0].expression_sent = ps.expression;
            break;
        }
        const uint8_t v = ps.expression;
        step_expression();
        if (m_clock < ps.next_sweep_clock) {
            EVENT32 ev{};
            make_controller(ev, 0, m_clock, 11, v);
            out.append(ev);
            m_channels[0].expression_sent = v;
            break;
        }
    }
}

// Has three outcomes. True: play the note on the coming chord. False with skip_to set: leave out
// the chain up to that note. False with skip_to untouched: play the note on the current chord.
bool CMainComposer::groove_blocked_by_chord_change(EVENT32* note, EVENT32*& skip_to) {
    const uint32_t nc = m_next_chord_clock;
    if (nc == COMPOSER_NO_CLOCK || nc < note->clocks) return false;
    if (nc - note->clocks > m_scale.clocks(m_bpm, 500)) return false;
    const uint32_t chain_gap = m_scale.clocks(m_bpm, 140);
    // The chain starts at the note itself and runs on through notes close behind each other.
    EVENT32* first_after = next_plain_note(note + 1);
    // The last note of the stream has nothing to chain to and stays on the current chord.
    if (!first_after) return false;
    EVENT32* cand = note;
    // cand moves to the last note of the chain, and each gap is measured from the previous note.
    // The chain may therefore run far beyond one chain_gap, even past the chord change.
    for (EVENT32* e = first_after; e && e->clocks - cand->clocks <= chain_gap; e = next_plain_note(e + 1)) cand = e;
    if (cand->clocks < nc) {
        // A chain that stops short of the change must end close to it. The allowed distance is
        // larger when its last note rings well into the new chord: with m_bpm 120 and a chord at
        // 480, a note at 470 must last at least 40 clocks to count.
        const bool rings = cand->clocks + cand->dur >= nc + m_bpm / 4u;
        const uint32_t within = m_scale.clocks(m_bpm, rings ? 400 : 140);
        if (nc - cand->clocks > within) return false;
    }
    // If held notes will still ring at the change they are due to be re-voiced there, so the chain
    // just before it gives way. If not, the chain itself may introduce the chord.
    if (!any_held_ringing(nc)) return true;
    skip_to = cand;
    return false;
}

// ---- re-voicing and added notes ----

void CMainComposer::revoice(CEventList& out, int fresh, int resumed) {
    // Ends the sounding notes and replaces them with notes of the current chord, chosen by
    // composer type. fresh means that nothing was ringing, so the riff's own velocity and duration
    // are used instead of those of the held notes.
    const RIFF& r = *m_riff;
    if (r.flags1 & RIFF_F1_NO_REVOICING) {
        release_held_notes(out, m_clock);
        return;
    }
    int count = 0;
    int velocity = r.added_velocity;
    uint32_t duration = r.added_duration;
    if (!fresh && (r.flags1 & RIFF_F1_RINGING_NOTES)) {
        uint16_t longest = 0;
        // Must be read before release_held_notes, which shortens the notes and empties the held
        // list.
        held_note_stats(out, m_clock, count, velocity, longest);
        duration = longest;
        // A re-struck chord is slightly softer than the one it continues: 96 becomes 90.
        if (!resumed) velocity -= velocity / 16;
    }
    // Added notes must not ring on into the next band style.
    if (m_next_band_style_clock != COMPOSER_NO_CLOCK && m_next_band_style_clock > m_clock)
        duration = std::min<uint32_t>(duration, m_next_band_style_clock - m_clock);
    release_held_notes(out, m_clock);
    switch (m_musician->composer_type) {
    case COMPOSER_BASS: add_bass_note(out, velocity, duration); break;
    case COMPOSER_RHYTHM: add_rhythm_voicing(out, count, velocity, duration); break;
    case COMPOSER_MELODY: add_melody_note(out, velocity, duration); break;
    default: break;
    }
}

// Finds the clock at which the groove may return: the suspension length from now, rounded up to
// the riff's re-entry boundary if it has one.
uint32_t CMainComposer::reentry_clock() const {
    const RIFF& r = *m_riff;
    uint32_t result = m_clock + r.groove_suspension;
    const uint32_t b = r.groove_reentry_boundary;
    if (b == 0) return result;
    // Boundaries count from the song clock at which the riff piece started.
    const uint32_t base = riff_piece_start();
    const uint32_t length = r.end > r.start ? r.end - r.start : 0;
    uint32_t d;
    // A result before the start of the piece is counted back from it by whole riff lengths. With a
    // length of 384, a clock 100 before the start is position 284.
    if (result >= base)
        d = result - base;
    else
        d = length ? length - (base - result) % length : 0;
    const bool odd = (r.flags2 & RIFF_F2_ODD_BOUNDARY) != 0;
    // With "Enter on odd boundary" the groove always comes back on an odd boundary.
    if (d % b) {
        // With a boundary of 96 from clock 0, a result of 250 moves to 288, the third boundary. If
        // the odd flag is set, 150 would round to 192, the second, and so moves on to 288 as well.
        result += b - d % b;
        if (odd && (d / b) % 2 == 1) result += b;
    } else if (odd && (d / b) % 2 == 0) {
        result += b;
    }
    return result;
}

// Moves the expression one unit towards its target and works out when that value is due, by its
// share of the sweep. From 40 to 100 over 240 clocks, the value 41 is due 4 clocks after the
// start. The 64-bit product keeps long sweeps from overflowing.
void CMainComposer::step_expression() {
    MAIN_PLAY_STATE& ps = m_play_state;
    const bool up = ps.sweep_to >= ps.sweep_from;
    if (ps.expression != ps.sweep_to) ps.expression = static_cast<uint8_t>(ps.expression + (up ? 1 : -1));
    const uint32_t span = up ? ps.sweep_to - ps.sweep_from : ps.sweep_from - ps.sweep_to;
    const uint32_t done = up ? ps.expression - ps.sweep_from : ps.sweep_from - ps.expression;
    ps.next_sweep_clock = span ? ps.sweep_start + static_cast<uint32_t>(uint64_t(done) * ps.sweep_length / span)
                               : ps.sweep_start;
}

// Suspends the groove and prepares channel 0 for added notes. It must run before the notes are
// added, and only once it is known that they are wanted, since riff notes are dropped from here
// on.
void CMainComposer::start_added_notes(CEventList& out) {
    MAIN_PLAY_STATE& ps = m_play_state;
    const RIFF& r = *m_riff;
    CHANNEL_STATE& c0 = m_channels[0];
    const uint32_t prev = ps.suspended_until;
    ps.suspended_until = reentry_clock();
    // Zero stands for a groove that is not suspended, so a re-entry at clock 0 has to be stored as
    // 1.
    if (ps.suspended_until == 0) ps.suspended_until = 1;
    EVENT32 ev{};
    if (r.expression_sweep && r.start_expression != r.end_expression) {
        // Values are saved only when the groove was playing until now. During a running suspension
        // the sent values are those of earlier added notes, and saving them would lose the
        // groove's own.
        if (prev == 0) c0.expression_saved = c0.expression_sent;
        make_controller(ev, 0, m_clock, 11, r.start_expression);
        out.append(ev);
        c0.expression_sent = r.start_expression;
        ps.expression_held = 1;
        ps.sweep_start = m_clock;
        ps.sweep_length = r.expression_sweep;
        ps.sweep_from = r.start_expression;
        ps.sweep_to = r.end_expression;
        ps.expression = r.start_expression;
        // Moves on to the second value straight away, as the first has just been sent.
        step_expression();
    } else if (prev == 0) {
        if (r.flags1 & RIFF_F1_BYPASS_EXPRESSION) {
            ps.expression_held = 1;
            c0.expression_saved = c0.expression_sent;
            if (c0.expression_sent != 127) {
                make_controller(ev, 0, m_clock, 11, 127);
                out.append(ev);
                c0.expression_sent = 127;
            }
        } else {
            // Expression is then left to the riff: apply_riff_controller sends its changes on even
            // during the suspension.
            ps.expression_held = 0;
        }
    }
    if (prev == 0) {
        c0.bend_saved = c0.bend_sent;
        // 8192 is the centre of the pitch bend range, so added notes sound at their written pitch.
        if (c0.bend_sent != 8192) {
            make_pitch_bend(ev, 0, m_clock, 8192);
            out.append(ev);
            c0.bend_sent = 8192;
        }
    }
}

void CMainComposer::add_bass_note(CEventList& out, int velocity, uint32_t duration) {
    if (m_play_state.held_count >= MAX_HELD_NOTES || m_riff->revoice_max_notes == 0) return;
    start_added_notes(out);
    // The bass pitch class is raised by octaves to the musician's lowest note: class 4 with a low
    // limit of 28 gives 28. The transposition comes afterwards and may take the note out of that
    // range.
    int note = m_chord.bass % 12;
    while (note < m_musician->groove_note_low) note += 12;
    note += m_musician->transpose;
    const int part = velocity / 16;
    // Varies the velocity downwards by less than a sixteenth: 96 loses 0 to 5. Below 16 part is 0
    // and must not be used as a divisor.
    if (part > 0 && part < velocity) velocity -= random_pool_next() % part;
    play_added_note(out, note, velocity, duration);
}

void CMainComposer::add_melody_note(CEventList& out, int velocity, uint32_t duration) {
    if (m_play_state.held_count >= MAX_HELD_NOTES || m_riff->revoice_max_notes == 0) return;
    start_added_notes(out);
    int low = m_musician->groove_note_low;
    if (low < 12) low += 12;
    // Widens a narrow range to at least an octave where the note range allows, so that the chord's
    // tones can be found in it: 60 to 65 becomes 60 to 72.
    const int high = std::min(127, std::max<int>(m_musician->groove_note_high, low + 12));
    uint8_t notes[128];
    int count = 0;
    // The mask is indexed by distance from the chord root, not by pitch class. With root 9, note
    // 64 looks up entry 7.
    for (int n = low; n <= high; ++n)
        if (m_chord_tone_mask[((n - m_chord.root) % 12 + 12) % 12]) notes[count++] = static_cast<uint8_t>(n);
    if (count == 0) return;
    const int note = notes[random_pool_next() % count];
    const int part = velocity / 16;
    if (part > 0 && part < velocity) velocity -= random_pool_next() % part;
    if (velocity < 1 || velocity > 127) velocity = 127;
    play_added_note(out, note, velocity, duration);
}

void CMainComposer::add_rhythm_voicing(CEventList& out, int count, int velocity, uint32_t duration) {
    MAIN_PLAY_STATE& ps = m_play_state;
    const RIFF& r = *m_riff;
    const int max = r.revoice_max_notes;
    if (max == 0 || duration == 0) return;
    const bool full = (r.flags1 & RIFF_F1_FULL_VOICING) || ps.force_full_voicing;
    // A best-fit riff asks for as many voices as the previous voicing had, other riffs for their
    // maximum. The full voicing option overrides both and passes 0.
    int fit_count = max;
    if (full)
        fit_count = 0;
    else if ((r.flags1 & RIFF_F1_BEST_FIT_VOICINGS) && ps.has_voicing && ps.voice_count)
        fit_count = ps.voice_count;
    fit_voicing(ps, *m_musician, r, m_chord, fit_count);
    ps.revoice = 0;
    const int n = ps.voice_count;
    int g = n;
    // A chord that continues ringing notes does not grow: at most as many voices are struck as
    // were still sounding.
    if ((r.flags1 & RIFF_F1_RINGING_NOTES) && count < n) g = count;
    if (!full) g = std::min(g, max);
    if (g <= 0 || n <= 0) return;
    // Selects g neighbouring voices. They are the last ones unless the riff seats the top voice,
    // which slides the group down until its top is no higher than the last note played. With six
    // voices and g 3, top can go from 5 down to 2.
    int top = n - 1;
    if (r.flags2 & RIFF_F2_SEAT_TOP_VOICE)
        while (top >= g && ps.voices[top] + ps.voicing_base > ps.last_note) --top;
    const int first = top < g ? 0 : top - g + 1;
    const int last = top < g ? g - 1 : top;
    start_added_notes(out);
    // A very short re-voicing has no room to strum: its voices start together.
    const uint32_t spread = std::min<uint32_t>(duration / 8, m_bpm / 64u + m_bpm / 128u + 1);
    auto roll = [&]() -> uint32_t { return spread ? random_pool_next() % spread : 0; };
    uint32_t t = roll();
    const int played = last - first + 1;
    const int B = velocity / 16 + 1;
    const int C = velocity / 32 + 1;
    for (int j = first; j <= last && ps.pending_count < MAX_PENDING_NOTES; ++j) {
        const int note = clamp_7bit(ps.voices[j] + ps.voicing_base + m_musician->transpose);
        const int m = j - first;
        int D;
        // D is what each voice loses. At velocity 96, B is 7 and C is 4: the first voice loses 7
        // to 10, the second 0 to 3, the third 7 to 13 and the fourth 14 to 20. With one or two
        // voices the last loses 4 to 10 and the other 0 to 3.
        if (played > 2) {
            if (m == 0)
                D = B + random_pool_next() % C;
            else if (m == 1)
                D = random_pool_next() % C;
            else
                D = random_pool_next() % B + (m - 1) * B;
        } else {
            D = (j == last) ? C + random_pool_next() % B : random_pool_next() % C;
        }
        int vel = velocity - D;
        if (vel < 1 || vel > 127) vel = 127;
        // A start is at most a quarter of the duration late and an end at most a quarter early, so
        // even a wide strum over many voices leaves each note a positive length.
        const uint32_t start = m_clock + std::min<uint32_t>(t, duration / 4);
        const uint32_t end = m_clock + std::max<uint32_t>(duration - roll(), duration - duration / 4);
        queue_pending_note(0, note, vel, start, end);
        // With a strum spacing the delays add up from voice to voice, with an extra clock about
        // one time in four. Without it each voice gets its own small random delay.
        if (r.added_strum_spacing)
            t += r.added_strum_spacing + (random_pool_next() % 4 == 0 ? 1 : 0);
        else
            t = roll();
    }
}

// ---- notes ----

void CMainComposer::play_note(CEventList& out, int channel, int note, int velocity, uint32_t duration) {
    MAIN_PLAY_STATE& ps = m_play_state;
    // A note that cannot be tracked is not written either, because a later chord change could not
    // cut it.
    if (ps.held_count >= MAX_HELD_NOTES) return;
    velocity = clamp_7bit(velocity + m_musician->level_offset_2);
    if (velocity < 1) velocity = 1;  // a zero velocity would be read as a note-off
    const uint8_t key = static_cast<uint8_t>(clamp_7bit(note));
    const uint16_t dur = static_cast<uint16_t>(std::clamp<uint32_t>(duration, 1, 0xFFFF));
    EVENT32* p = out.append_made(m_clock, static_cast<uint8_t>(EV_NOTE_ON | (channel & 0x0F)), key,
                                 static_cast<uint8_t>(velocity), dur);
    if (!p) return;
    ps.last_note = key;
    // The note is remembered by its index, since a pointer into the output would not survive the
    // list growing.
    ps.held[ps.held_count++] = HELD_NOTE{key, m_clock, m_clock + dur, static_cast<uint8_t>(channel & 0x0F), out.index_of(p)};
}

// Unlike play_note this adds no level offset: revoice may pass a velocity read back from a written
// note, which can already contain it.
void CMainComposer::play_added_note(CEventList& out, int note, int velocity, uint32_t duration) {
    MAIN_PLAY_STATE& ps = m_play_state;
    if (ps.held_count >= MAX_HELD_NOTES) return;
    const uint8_t key = static_cast<uint8_t>(clamp_7bit(note));
    const uint16_t dur = static_cast<uint16_t>(std::clamp<uint32_t>(duration, 1, 0xFFFF));
    EVENT32* p = out.append_made(m_clock, EV_NOTE_ON, key, static_cast<uint8_t>(std::clamp(velocity, 1, 127)), dur);
    if (!p) return;
    ps.last_note = key;
    ps.held[ps.held_count++] = HELD_NOTE{key, m_clock, m_clock + dur, 0, out.index_of(p)};
}

void CMainComposer::queue_pending_note(int channel, int note, int velocity, uint32_t start, uint32_t end) {
    MAIN_PLAY_STATE& ps = m_play_state;
    // Notes beyond the queue's capacity or without a positive length are dropped silently.
    if (ps.pending_count >= MAX_PENDING_NOTES || end <= start) return;
    ps.pending[ps.pending_count++] = PENDING_NOTE{static_cast<uint8_t>(clamp_7bit(note)),
                                                  static_cast<uint8_t>(std::clamp(velocity, 1, 127)), start, end,
                                                  static_cast<uint8_t>(channel & 0x0F)};
}

void CMainComposer::emit_pending_notes(CEventList& out) {
    MAIN_PLAY_STATE& ps = m_play_state;
    for (int i = 0; i < ps.pending_count;) {
        PENDING_NOTE& p = ps.pending[i];
        if (p.start > m_clock) {
            ++i;
            continue;
        }
        if (ps.held_count >= MAX_HELD_NOTES) {
            // With no room in the held list the rest of the queue is given up; kept entries would
            // stay overdue and sound late.
            ps.pending_count = 0;
            return;
        }
        // The planned end is kept even if the note starts late, with at least one clock of length.
        const uint32_t end = std::max(p.end, m_clock + 1);
        const uint16_t dur = static_cast<uint16_t>(std::min<uint32_t>(end - m_clock, 0xFFFF));
        if (EVENT32* e = out.append_made(m_clock, static_cast<uint8_t>(EV_NOTE_ON | p.channel), p.note, p.velocity, dur)) {
            ps.last_note = p.note;
            ps.held[ps.held_count++] = HELD_NOTE{p.note, m_clock, m_clock + dur, p.channel, out.index_of(e)};
        }
        // The last entry fills the gap, so i stays where it is to examine that entry next.
        p = ps.pending[--ps.pending_count];
    }
}

void CMainComposer::trim_held_notes() {
    MAIN_PLAY_STATE& ps = m_play_state;
    for (int i = 0; i < ps.held_count;) {
        // Removal swaps in the last entry, so the held list has no particular order.
        if (ps.held[i].end <= m_clock)
            ps.held[i] = ps.held[--ps.held_count];
        else
            ++i;
    }
}

void CMainComposer::release_held_notes(CEventList& out, uint32_t clock) {
    MAIN_PLAY_STATE& ps = m_play_state;
    for (int i = 0; i < ps.held_count; ++i) {
        const HELD_NOTE& h = ps.held[i];
        if (h.index >= out.count()) continue;
        EVENT32& e = out[h.index];
        // Shortens the written note so that it ends at the given clock: one from 100 lasting 50,
        // released at 120, gets 20. A note that starts on that very clock is left alone, as it
        // would shrink to length zero.
        if (e.clocks < clock && clock < e.clocks + e.dur) e.dur = static_cast<uint16_t>(clock - e.clocks);
    }
    ps.held_count = 0;
    // Queued notes belong to the same chord and go too. New ones must therefore be queued after
    // this call.
    ps.pending_count = 0;
}

void CMainComposer::held_note_stats(CEventList& out, uint32_t clock, int& count, int& velocity,
                                    uint16_t& longest) const {
    const MAIN_PLAY_STATE& ps = m_play_state;
    count = 0;
    velocity = 0;
    longest = 0;
    for (int i = 0; i < ps.held_count; ++i) {
        const HELD_NOTE& h = ps.held[i];
        // Notes about to end are left out, so they neither raise the number of voices nor the
        // velocity of the chord that follows.
        if (!rings_past(h.end, clock)) continue;
        ++count;
        if (h.index < out.count()) velocity = std::max<int>(velocity, out[h.index].data2);
        // The length still to sound, not the whole length, limited to what the 16-bit duration of
        // an event can hold.
        longest = static_cast<uint16_t>(std::max<uint32_t>(longest, std::min<uint32_t>(h.end - clock, 0xFFFF)));
    }
}

bool CMainComposer::any_held_ringing(uint32_t clock) const {
    for (int i = 0; i < m_play_state.held_count; ++i)
        if (rings_past(m_play_state.held[i].end, clock)) return true;
    return false;
}

uint32_t CMainComposer::latest_held_end() const {
    // Stays 0 when no note is held.
    uint32_t end = 0;
    for (int i = 0; i < m_play_state.held_count; ++i) end = std::max(end, m_play_state.held[i].end);
    return end;
}

// ---- channels, controllers and bender zones ----

void CMainComposer::start_riff_channels(CEventList& out) {
    // Brings the channels to the state a riff starts from. Only values that differ from the last
    // ones sent are written, so the *_sent fields must be updated with every event or later
    // changes would be lost.
    const MUSICIAN_STYLE& mus = *m_musician;
    const RIFF& r = *m_riff;
    EVENT32 ev{};
    for (int c = 0; c < m_channel_count && c < 16; ++c) {
        CHANNEL_STATE& ch = m_channels[c];
        if (c == 0) {
            if (mus.style_level_offset != ch.style_level_sent) {
                out.append_event(m_clock, EV_STYLE_LEVEL_OFFSET, 0, 0, static_cast<uint16_t>(mus.style_level_offset));
                ch.style_level_sent = mus.style_level_offset;
            }
            if (r.level_offset != ch.riff_level_sent) {
                out.append_event(m_clock, EV_RIFF_LEVEL_OFFSET, 0, 0, static_cast<uint16_t>(r.level_offset));
                ch.riff_level_sent = r.level_offset;
            }
        }
        if (ch.level_sent != 127) {
            out.append_event(m_clock, static_cast<uint8_t>(EV_CUSTOM_CONTROLLER | c), 7, 127, 0);
            ch.level_sent = 127;
        }
        if (c == 0 && m_play_state.suspended_until && m_play_state.expression_held) {
            // The added notes are using the expression, so the reset is stored and sent when the
            // groove returns.
            ch.expression_saved = 127;
        } else if (ch.expression_sent != 127) {
            make_controller(ev, c, m_clock, 11, 127);
            out.append(ev);
            ch.expression_sent = 127;
        }
        const uint8_t numbers[3] = {10, 91, 93};
        const uint8_t wanted[3] = {mus.pan, mus.reverb, mus.chorus};
        uint8_t* sent[3] = {&ch.pan_sent, &ch.reverb_sent, &ch.chorus_sent};
        for (int k = 0; k < 3; ++k) {
            if (same_7bit_value(wanted[k], *sent[k])) continue;
            // A set high bit means the musician has no value of its own and the track's mix
            // applies. It is remembered as 128, which lies outside the 0 to 127 range of real
            // values.
            if (wanted[k] & 0x80) {
                out.append_event(m_clock, EV_RETURN_TO_TRACK_MIX, numbers[k], 0, 0);
                *sent[k] = 128;
            } else {
                make_controller(ev, c, m_clock, numbers[k], wanted[k]);
                out.append(ev);
                *sent[k] = wanted[k];
            }
        }
        if (ch.modulation_sent != 0) {
            make_controller(ev, c, m_clock, 1, 0);
            out.append(ev);
            ch.modulation_sent = 0;
        }
        if (ch.bend_sent != 8192) {
            make_pitch_bend(ev, c, m_clock, 8192);
            out.append(ev);
            ch.bend_sent = 8192;
        }
    }
}

void CMainComposer::apply_riff_controller(CEventList& out, EVENT32& e) {
    const int c = e.cchn & 0x0F;
    CHANNEL_STATE& ch = m_channels[c];
    // Only channel 0 is shared with added notes, so changes on the other channels go out even
    // during a suspension.
    const bool held_back = m_play_state.suspended_until != 0 && c == 0;
    EVENT32 ev{};
    auto bend = [&](uint16_t v) {
        if (held_back) {
            ch.bend_saved = v;
            return;
        }
        make_pitch_bend(ev, c, m_clock, v);
        out.append(ev);
        ch.bend_sent = v;
    };
    auto controller = [&](uint8_t number, uint8_t value) {
        make_controller(ev, c, m_clock, number, value);
        out.append(ev);
    };
    switch (e.ctype) {
    case 1: bend(bend_from_curve(ch, e)); break;
    // The 14-bit bend is stored as two 7-bit halves, low in octoff and high in noff: 0 and 64 give
    // 8192, the centre.
    case 2: bend(static_cast<uint16_t>((e.octoff & 0x7F) + (static_cast<uint8_t>(e.noff) & 0x7F) * 128)); break;
    case 3:
        out.append_event(m_clock, static_cast<uint8_t>(EV_CUSTOM_CONTROLLER | c), 7, e.data2, 0);
        ch.level_sent = e.data2;
        break;
    case 4:
        if (held_back && m_play_state.expression_held) {
            ch.expression_saved = e.data2;
        } else {
            controller(11, e.data2);
            ch.expression_sent = e.data2;
        }
        break;
    case 5:
        controller(10, e.data2);
        ch.pan_sent = e.data2;
        break;
    case 6:
        controller(1, e.data2);
        ch.modulation_sent = e.data2;
        break;
    case 7:
        // Sends nothing: it asks for a new voicing that differs from the current one when the next
        // chord is fitted.
        m_play_state.revoice = 1;
        m_play_state.avoid_current = 1;
        break;
    case 8: controller(e.data1, e.data2); break;
    default: break;
    }
}

// Turns a pitch into a bend relative to the centre, where 8192 units are an octave, and limits it
// to 14 bits. For centre note 60 (40960) and note 62 (42325) the difference of 1365 gives 9557.
uint16_t CMainComposer::bend_value(int32_t v, int32_t centre) {
    const int32_t d = v - centre;
    if (d <= -8192) return 0;
    if (d >= 8191) return 16383;
    return static_cast<uint16_t>(8192 + d);
}

uint16_t CMainComposer::bend_from_curve(const CHANNEL_STATE& ch, const EVENT32& e) const {
    // The event's dur is a position within the zone, with 60000 at its upper edge. In a zone
    // spanning 1365, 30000 lies 682 above zone_low. The product needs 64 bits.
    return bend_value(static_cast<int32_t>(int64_t(e.dur) * ch.zone_span / 60000) + ch.zone_low, ch.zone_centre);
}

// A zone arrives as three events told apart by the upper half of cchn: 1 to 4 its kind, 5 its
// start note, 6 its end note. The end note starts the zone, so it must come last. The pointers
// refer to the riff stream and stay in use while the zone runs.
void CMainComposer::take_bender_zone_event(CEventList& out, EVENT32& e) {
    CHANNEL_STATE& ch = m_channels[e.cchn & 0x0F];
    const int zt = e.cchn >> 4;
    if (zt >= 1 && zt <= 4)
        ch.zone_kind_event = &e;
    else if (zt == 5)
        ch.zone_start_note = &e;
    else if (zt == 6) {
        ch.zone_end_note = &e;
        if (ch.zone_kind_event && ch.zone_start_note) {
            (void)out;
            start_bender_zone(ch);
        }
    }
}

void CMainComposer::start_bender_zone(CHANNEL_STATE& ch) {
    CEventList scratch(true, EVENT_ALLOC_HEAP);  // zone notes are measured, never written
    const int kind_pitch = render_note(scratch, *ch.zone_kind_event, COMPOSER_NO_CLOCK);
    const int start_pitch = render_note(scratch, *ch.zone_start_note, COMPOSER_NO_CLOCK);
    const int end_pitch = render_note(scratch, *ch.zone_end_note, COMPOSER_NO_CLOCK);
    ch.zone_centre = kind_pitch * 8192 / 12;
    // In zone notes dur is not a length but a signed fine offset in bend units, added to the
    // pitch.
    const int32_t s = start_pitch * 8192 / 12 + static_cast<int16_t>(ch.zone_start_note->dur);
    const int32_t e = end_pitch * 8192 / 12 + static_cast<int16_t>(ch.zone_end_note->dur);
    ch.zone_low = std::min(s, e);
    ch.zone_span = std::abs(s - e);
    ch.zone_steps = 0;
    ch.zone_step = 0;
    // Leaves the zone idle unless steps are set up below. Kind 4 stops here, but its range is
    // ready for bend_from_curve.
    ch.zone_next_clock = COMPOSER_NO_CLOCK;
    const int kind = ch.zone_kind_event->cchn >> 4;
    if (kind == 4) return;
    // One step is a semitone, 8192 / 12 or about 682 units, rounded to the nearest: a span of 1023
    // gives 2 steps, 1022 gives 1. Under half a semitone there is nothing to step through.
    int steps = ch.zone_span / 682;
    if (ch.zone_span % 682 > 340) ++steps;
    if (steps <= 0) return;
    ch.zone_steps = static_cast<uint16_t>(steps);
    // Step 1 is prepared right here, so step_bender_zone continues with 2.
    ch.zone_step = 2;
    ch.zone_next_clock = ch.zone_kind_event->dur / steps + m_clock;
    // Kind 2 climbs from the bottom of the range, the other stepped kinds descend from the top.
    ch.zone_next_bend = bend_value(kind == 2 ? ch.zone_low + 682 : ch.zone_low + ch.zone_span - 682, ch.zone_centre);
}

// Prepares the bend that follows the one just taken, or makes the zone idle when its steps are
// used up.
void CMainComposer::step_bender_zone(CHANNEL_STATE& ch) {
    if (ch.zone_step >= ch.zone_steps || !ch.zone_kind_event) {
        ch.zone_next_clock = COMPOSER_NO_CLOCK;
        return;
    }
    const EVENT32& k = *ch.zone_kind_event;
    const int step = ch.zone_step;
    // Steps count from the zone's own (song-time) start.
    ch.zone_next_clock = k.clocks + static_cast<uint32_t>(uint64_t(step) * k.dur / ch.zone_steps);
    const int kind = k.cchn >> 4;
    ch.zone_next_bend = bend_value(kind == 2 ? ch.zone_low + 682 * step : ch.zone_low + ch.zone_span - 682 * step,
                                   ch.zone_centre);
    ch.zone_step = static_cast<uint16_t>(ch.zone_step + 1);
}

// Only note-ons with a value above 127 are removed, so playable notes from 0 to 127 are kept.
void CMainComposer::drop_transition_placeholders(CEventList& out) {
    // Placeholders (note 255) that no transition replaced must not reach the track.
    out.clear_marks_and_remove([](const EVENT32& e) { return is_note_on_status(e.status) && e.data1 > 127; });
}

int CMainComposer::compose_articulations(CEventList& list, int bends, int expression) {
    // The bender composer works on its own copy of the settings, so they must be copied before
    // each run. Its error code and text are handed on, so the caller finds them on this composer.
    copy_settings(m_bender, *this);
    if (m_bender.compose(list, bends != 0, expression != 0)) return 1;
    return fail(m_bender.error_code(), m_bender.error_text());
}
