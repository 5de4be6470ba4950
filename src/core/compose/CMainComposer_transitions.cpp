// Transitions: short riffs played in place of the groove before chord changes, riff
// changes and notes after a rest.
#include "core/compose/CMainComposer.h"

#include "core/model/CChordEventList.h"
#include "core/model/random_pool.h"

#include <algorithm>
#include <cstring>

namespace {

// Stored in the start field of a transition record to mean that nothing is planned for that kind.
constexpr uint32_t NONE = COMPOSER_NO_CLOCK;

}  // namespace

// The cursor can only answer for the list it was started on, which compose_transitions does for
// its groove; a search of another list goes to that list's own lookup.
EVENT32* CMainComposer::groove_at_or_after(CEventList& list, uint32_t clock) {
    return m_groove_cursor.list() == &list ? m_groove_cursor.first_at_or_after(clock) : list.find_first_at_or_after(clock);
}

// Returns null both when the lookup finds nothing and when the end-of-track event comes before a
// note on, so callers need only one test.
EVENT32* CMainComposer::first_note_on_at_or_after(CEventList& list, uint32_t clock) {
    for (EVENT32* e = groove_at_or_after(list, clock); e && e->status != EV_END_OF_TRACK; ++e)
        if (is_note_on_status(e->status)) return e;
    return nullptr;
}

// Tells by ctype alone whether a riff note gets its pitch later. Events with high bits set in cchn
// are ruled out first, since the transition loop treats those as bender zone events.
bool CMainComposer::is_wildcard_note(const EVENT32& e) {
    if (e.cchn & 0xF0) return false;
    const uint8_t t = e.ctype;
    return (t >= 0xB0 && t <= 0xB4) || (t >= 0xC0 && t <= 0xC3) || t == 0xF2;
}

// Writes a note with the placeholder pitch 255 and holds it with its index in work. The real pitch
// is filled in by resolve_wildcard_notes after the whole pass. With the held table full the note
// is dropped silently, whereas a groove note in that position ends the pass with an error.
void CMainComposer::append_wildcard_note(CEventList& work, const EVENT32& e) {
    MAIN_PLAY_STATE& ps = m_play_state;
    if (ps.held_count >= MAX_HELD_NOTES) return;
    EVENT32 ev{};
    ev.clocks = m_clock;
    ev.status = static_cast<uint8_t>(EV_NOTE_ON | (e.cchn & 0x0F));
    ev.data1 = 255;
    // Velocity is kept at 1 or more because a MIDI note on with velocity 0 means note off.
    ev.data2 = static_cast<uint8_t>(std::max(1, clamp_7bit(e.data2 + m_musician->level_offset_2)));
    ev.dur = std::max<uint16_t>(1, uint16_t{e.dur});
    ev.ctype = e.ctype;
    ev.cval = e.cval;
    ev.noff = e.noff;
    ev.flags = static_cast<uint8_t>(e.flags & EVF_NOFF_ABS);
    EVENT32* p = work.append(ev);
    if (!p) return;
    ps.last_note = 255;
    ps.held[ps.held_count++] = HELD_NOTE{255, m_clock, m_clock + ev.dur, static_cast<uint8_t>(e.cchn & 0x0F),
                                         work.index_of(p)};
}

// Draws twice: first a transition style from the musician's pool, then a riff from that style's
// pool. Null comes back when a draw yields 0xFFFF, when the drawn index lies outside its table, or
// when the riff has no events; fit_transition then gives up this target only.
RIFF* CMainComposer::pick_transition_riff(MUSICIAN_STYLE* musician) {
    const uint16_t g = pick_from_pool(musician->lptrans_pool(), musician->trans_pool_count());
    if (g == 0xFFFF) return nullptr;
    const uint16_t ti = musician->lptrans_pool()[g].index;
    if (ti >= musician->transition_count()) return nullptr;
    VORBIN_STYLE& t = musician->lptransitions()[ti];
    const uint16_t r = pick_from_pool(t.lpriff_pool(), t.riff_pool_count());
    if (r == 0xFFFF) return nullptr;
    const uint16_t ri = t.lpriff_pool()[r].index;
    if (ri >= t.riff_count() || !t.lpriffs()[ri].lpevent32()) return nullptr;
    return &t.lpriffs()[ri];
}

// Tries to place a riff so that it ends at t and starts no earlier than b. Returns 0 with rec
// filled in, 1 when this target does not work but a later one might, and 2 when searching further
// is pointless. rec is written only on success.
int CMainComposer::fit_transition(CTransitionWork& rec, uint32_t t, uint32_t b, CEventList& list) {
    // Pulls a target slightly past a multiple of 15 back onto it: 486 becomes 480, while 487
    // stays.
    if (t % 15 < 7) t -= t % 15;
    // Callers try targets in rising order, so once one lies past the range or the next musician
    // change, the later ones do too. Ending by the musician change also means that the full
    // replanning there does not overwrite a record still being played.
    if (t > m_thru || t > m_next_musician_clock) return 2;
    if (t <= b) return 1;
    EVENT32* n = first_note_on_at_or_after(list, t);
    if (!n) return 2;
    // A transition has to lead into something, so the groove must have a note within m_bpm / 4
    // clocks after the target.
    if (n->clocks - t > static_cast<uint32_t>(m_bpm / 4)) return 1;
    RIFF* riff = pick_transition_riff(m_musician);
    if (!riff) return 1;
    const uint32_t len = riff->end > riff->start ? riff->end - riff->start : 0;
    if (len == 0) return 1;
    uint32_t align = riff->trans_alignment_clocks ? riff->trans_alignment_clocks : m_musician->trans_alignment_clocks;
    if (align == 0) align = 1;
    // f is how far the target falls short of the next alignment point, counted from the musician's
    // start. The riff's end is laid on that point and its last f clocks are cut off. With align
    // 480 and a target 1800 clocks in, 1800 % 480 is 360, so f is 120 and the riff would end at
    // 1920.
    uint32_t f = (t >= m_musician_clock ? t - m_musician_clock : 0) % align;
    if (f) f = align - f;
    if (f >= len) return 1;
    // The audible length is limited by what the riff has left after the cut, the room since b, and
    // the musician's maximum. With 840, 600 and 480 clocks, h is 480, and with f at 120 the source
    // begins 600 clocks before the riff's end.
    const uint32_t h = std::min({len - f, t - b, m_musician->trans_max_length});
    uint32_t src = riff->end - (h + f);
    EVENT32* events = riff->lpevent32();
    EVENT32* first;
    uint32_t span;
    // When the whole riff fits, it is used from its start, including any silence before its first
    // event. Otherwise the start moves to the event find_riff_entry returns, and src and span are
    // worked out again from that event.
    if (src == riff->start && events[0].clocks >= src) {
        first = events;
        span = riff->end - riff->start;
    } else {
        first = find_riff_entry(events, src);
        if (first->status == EV_END_OF_TRACK || first->clocks >= riff->end) return 1;
        src = first->clocks;
        span = riff->end - src;
    }
    // The entry may lie inside the part that is cut off, which leaves nothing to play; the test
    // also keeps the subtraction below from wrapping.
    if (f >= span) return 1;
    const uint32_t dur = span - f;
    // Fragments under 25 clocks are not used, and a length above t would put the start before
    // clock 0.
    if (dur < 25 || dur > t) return 1;
    rec = CTransitionWork{t - dur, t, src, riff, first};
    return 0;
}

// Takes the first planned record in the order note, riff, chord instead of comparing clocks. That
// works because the finders place a riff transition before the chord one, and a note transition
// before both.
void CMainComposer::update_next_transition_clock() {
    const CTransitionWork* w = m_transition_work;
    if (w[TRANSITION_NOTE].start != NONE)
        m_next_transition_clock = w[TRANSITION_NOTE].start;
    else if (w[TRANSITION_RIFF].start != NONE)
        m_next_transition_clock = w[TRANSITION_RIFF].start;
    else
        m_next_transition_clock = w[TRANSITION_CHORD].start;
}

// Walks the chord changes after a, rolling the musician's percentage for each, until one gets a
// transition. a is also the earliest allowed start.
void CMainComposer::find_chord_transition(CEventList& list, uint32_t a) {
    CTransitionWork& rec = m_transition_work[TRANSITION_CHORD];
    rec.start = NONE;
    const uint8_t pct = m_musician->trans_into_chords_pct;
    if (pct == 0 || !m_chord_list) return;
    const uint32_t window = m_scale.clocks(m_bpm, 400);
    const uint32_t w4 = m_bpm / 4u;
    for (;;) {
        EVENT32* c = m_chord_list->find_next_of_kind(a + 1, EV_CHORD);
        if (!c) return;
        const uint32_t x = c->clocks;
        uint32_t target = x;
        if (x >= window) {
            // If a groove note starts shortly before the chord and sounds at least m_bpm / 4
            // beyond it, the transition should lead into that note. With m_bpm 480 and a chord at
            // 1920, a note at 1800 lasting 240 ends at 2040, which is just enough, so the target
            // becomes 1800 if the window reaches that far back.
            for (EVENT32* e = groove_at_or_after(list, x - window); e && e->status != EV_END_OF_TRACK && e->clocks < x;
                 ++e) {
                if (is_note_on_status(e->status) && e->clocks + e->dur >= x + w4) {
                    target = e->clocks;
                    break;
                }
            }
        }
        if (random_percent(pct)) {
            const int r = fit_transition(rec, target, a, list);
            if (r == 0) return;
            if (r == 2) {
                rec.start = NONE;
                return;
            }
        }
        // A passed-over chord becomes the new lower bound, so a transition into a later chord
        // cannot cover this change, and the search moves on.
        a = x;
    }
}

// Works like the chord search, but its targets are the riff events in the groove itself. It reads
// the chord record, so that one must be settled first.
void CMainComposer::find_riff_transition(CEventList& list, uint32_t a) {
    CTransitionWork& rec = m_transition_work[TRANSITION_RIFF];
    rec.start = NONE;
    const uint8_t pct = m_musician->trans_into_riff_pct;
    if (pct == 0) return;
    for (;;) {
        EVENT32* e = groove_at_or_after(list, a + 1);
        while (e && e->status != EV_END_OF_TRACK && status_kind(e->status) != EV_RIFF) ++e;
        if (!e || e->status == EV_END_OF_TRACK) return;
        const uint32_t x = e->clocks;
        const uint32_t chord_start = m_transition_work[TRANSITION_CHORD].start;
        // Ending at or before the chord transition's start keeps the two from overlapping. Later
        // riff events lie further on, so the search stops here.
        if (chord_start != NONE && x > chord_start) return;
        if (random_percent(pct)) {
            const int r = fit_transition(rec, x, a, list);
            if (r == 0) return;
            if (r == 2) {
                rec.start = NONE;
                return;
            }
        }
        a = x;
    }
}

// Looks for rests. b is the latest end of any note met so far, and a note starting after b has
// silence before it that a transition can fill. The scan begins at a, which may lie before b, so
// that notes sounding past b are counted as well.
void CMainComposer::find_note_transition(CEventList& list, uint32_t a, uint32_t b) {
    CTransitionWork& rec = m_transition_work[TRANSITION_NOTE];
    rec.start = NONE;
    const uint8_t pct = m_musician->trans_into_notes_pct;
    if (pct == 0) return;
    const uint32_t riff_start = m_transition_work[TRANSITION_RIFF].start;
    const uint32_t chord_start = m_transition_work[TRANSITION_CHORD].start;
    for (EVENT32* e = first_note_on_at_or_after(list, a); e && e->status != EV_END_OF_TRACK; ++e) {
        if (!is_note_on_status(e->status)) continue;
        const uint32_t end = e->clocks + e->dur;
        if (e->clocks > b) {
            // A target at or past the start of a riff or chord transition would overlap it, and
            // the notes that follow are later still.
            if ((riff_start != NONE && e->clocks >= riff_start) || (chord_start != NONE && e->clocks >= chord_start)) {
                rec.start = NONE;
                return;
            }
            if (random_percent(pct)) {
                const int r = fit_transition(rec, e->clocks, b, list);
                if (r == 0) return;
                if (r == 2) {
                    rec.start = NONE;
                    return;
                }
            }
        }
        // Uses the maximum because a long note can outlast shorter ones that start after it. Notes
        // whose rest was not filled count too, so the next rest begins after them.
        b = std::max(b, end);
    }
    rec.start = NONE;
}

// Plans the kinds whose bits are set: 1 chord, 2 riff, 4 note. The order of the calls matters,
// since the riff search reads the chord record and the note search reads both others.
void CMainComposer::schedule_transitions(uint32_t kinds, CEventList& list, uint32_t clock, uint32_t last_end,
                                         uint32_t floor) {
    const uint32_t w2 = m_bpm / 2u;
    const uint32_t w4 = m_bpm / 4u;
    uint32_t earliest = m_musician_clock + w4;
    // Leaves some groove between transitions. With m_bpm 480, a musician starting at 0 and a last
    // transition ending at 1920, 1920 + 240 exceeds 120, so the next may start from 2040.
    if (last_end + w2 > earliest) earliest = last_end + w4;
    if (kinds & 1) find_chord_transition(list, earliest);
    if (kinds & 2) find_riff_transition(list, earliest);
    if (kinds & 4) find_note_transition(list, clock, std::max(earliest, floor));
    update_next_transition_clock();
}

// Switches the channels from the groove's settings in q to those the riff has at its entry point,
// writing only the values that differ. Each value in force is recorded in the sent fields, which
// end_transition later compares with q.
void CMainComposer::begin_transition(CEventList& work, const CTransitionWork& rec, const CHANNEL_CONTEXT* q) {
    reset_play_state();
    reset_channels();
    m_riff = rec.riff;
    const RIFF& r = *rec.riff;
    m_channels[0].style_level_sent = q[0].style_level_offset;
    if (r.level_offset != q[0].riff_level_offset)
        work.append_event(m_clock, EV_RIFF_LEVEL_OFFSET, 0, 0, static_cast<uint16_t>(r.level_offset));
    m_channels[0].riff_level_sent = r.level_offset;
    // Held to 1 through 16 so that the loop and the snapshot stay inside snap, which has six bytes
    // for each of 16 channels.
    const int channels = std::min<int>(std::max<int>(r.channel_count, 1), 16);
    uint8_t snap[16 * 6];
    snapshot_controllers(snap, channels, r.lpevent32(), rec.first_event);
    EVENT32 ev{};
    for (int i = 0; i < 16; ++i) {
        CHANNEL_STATE& ch = m_channels[i];
        const CHANNEL_CONTEXT& c = q[i];
        ch.reverb_sent = c.reverb;
        ch.chorus_sent = c.chorus;
        // The riff does not use these channels, so nothing is written and the groove's values
        // stand as already sent.
        if (i >= channels) {
            ch.level_sent = c.track_level;
            ch.expression_sent = c.expression;
            ch.pan_sent = c.pan;
            ch.modulation_sent = c.modulation;
            ch.sustain_sent = c.sustain;
            ch.bend_sent = c.pitch_bend;
            continue;
        }
        // The bytes are level, expression, modulation and pan, then a two-byte pitch bend that is
        // copied out because it may not be aligned.
        const uint8_t* s = snap + i * 6;
        uint16_t bend;
        std::memcpy(&bend, s + 4, 2);
        if (s[0] != c.track_level) work.append_event(m_clock, static_cast<uint8_t>(EV_CUSTOM_CONTROLLER | i), 7, s[0], 0);
        ch.level_sent = s[0];
        if (s[1] != c.expression) {
            make_controller(ev, i, m_clock, 11, s[1]);
            work.append(ev);
        }
        ch.expression_sent = s[1];
        // 128 and up is no valid controller value; here it means the riff sets no pan, so the
        // groove's pan stays.
        if (s[3] >= 128) {
            ch.pan_sent = c.pan;
        } else {
            if (s[3] != c.pan) {
                make_controller(ev, i, m_clock, 10, s[3]);
                work.append(ev);
            }
            ch.pan_sent = s[3];
        }
        if (s[2] != c.modulation) {
            make_controller(ev, i, m_clock, 1, s[2]);
            work.append(ev);
        }
        ch.modulation_sent = s[2];
        ch.sustain_sent = c.sustain;
        // Lifts a held sustain pedal so it does not smear the transition's notes; recording 0
        // makes end_transition press it again if the groove still wants it.
        if (c.sustain != 0) {
            make_controller(ev, i, m_clock, 64, 0);
            work.append(ev);
            ch.sustain_sent = 0;
        }
        if (bend != c.pitch_bend) {
            make_pitch_bend(ev, i, m_clock, bend);
            work.append(ev);
        }
        ch.bend_sent = bend;
    }
}

// Brings the output back to the groove's settings. q is fed during the transition too, so these
// are the values the groove has reached by now, including changes made by events that were passed
// over.
void CMainComposer::end_transition(CEventList& work, const CHANNEL_CONTEXT* q) {
    if (m_channels[0].style_level_sent != q[0].style_level_offset)
        work.append_event(m_clock, EV_STYLE_LEVEL_OFFSET, 0, 0, static_cast<uint16_t>(q[0].style_level_offset));
    if (m_channels[0].riff_level_sent != q[0].riff_level_offset)
        work.append_event(m_clock, EV_RIFF_LEVEL_OFFSET, 0, 0, static_cast<uint16_t>(q[0].riff_level_offset));
    EVENT32 ev{};
    for (int i = 0; i < 16; ++i) {
        const CHANNEL_STATE& ch = m_channels[i];
        const CHANNEL_CONTEXT& c = q[i];
        if (ch.level_sent != c.track_level)
            work.append_event(m_clock, static_cast<uint8_t>(EV_CUSTOM_CONTROLLER | i), 7, c.track_level, 0);
        auto restore = [&](uint8_t sent, uint8_t want, uint8_t number) {
            // A wanted value of 128 or more stands for no setting and cannot be sent as a
            // controller.
            if (sent == want || want >= 128) return;
            make_controller(ev, i, m_clock, number, want);
            work.append(ev);
        };
        restore(ch.expression_sent, c.expression, 11);
        restore(ch.pan_sent, c.pan, 10);
        restore(ch.modulation_sent, c.modulation, 1);
        restore(ch.sustain_sent, c.sustain, 64);
        if (ch.bend_sent != c.pitch_bend) {
            make_pitch_bend(ev, i, m_clock, c.pitch_bend);
            work.append(ev);
        }
    }
}

// The next clock on which the transition pass has anything to do: the next groove
// event, song change, transition start or end, or event of the transition playing.
uint32_t CMainComposer::next_transition_pass_clock(const CEventList& list, uint32_t pos, int active,
                                                   const EVENT32* cursor) const {
    uint32_t next = next_lookup_clock();
    if (pos < list.count() && list[pos].status != EV_END_OF_TRACK) next = std::min(next, uint32_t{list[pos].clocks});
    if (active >= 0) {
        const CTransitionWork& w = m_transition_work[active];
        next = std::min(next, w.end);
        if (cursor && cursor->status != EV_END_OF_TRACK) next = std::min(next, cursor->clocks + w.start - w.source_start);
    } else {
        for (const CTransitionWork& w : m_transition_work) next = std::min(next, w.start);
    }
    // Moves on by at least one clock, even if something due at the current clock is still waiting,
    // so the main loop always advances.
    return std::clamp(next, m_clock + 1, m_thru + 1);
}

// Builds the result in m_transition_output and replaces list only at the end, so a failure before
// that leaves the groove as it was. An empty list or a missing musician list counts as success
// with nothing to do.
int CMainComposer::compose_transitions(CEventList& list) {
    CEventList& work = m_transition_output;
    work.free_events();
    if (list.count() == 0 || !m_musician_list) return 1;
    // The pass searches the groove at clocks near each other; it does not change it.
    m_groove_cursor.start(list);
    // Stops the cursor on whichever return path is taken.
    struct CursorStop {
        CEventCursor& cursor;
        ~CursorStop() { cursor.stop(); }
    } cursor_stop{m_groove_cursor};
    size_output_like(work, list.count());
    m_clock = m_from;
    uint32_t last_end = m_from;
    m_next_transition_clock = NONE;
    for (CTransitionWork& w : m_transition_work) w = CTransitionWork{NONE, NONE, 0, nullptr, nullptr};
    m_play_state.held_count = 0;
    m_play_state.pending_count = 0;

    CHANNEL_CONTEXT q[16];
    init_channel_contexts(q, CONTEXT_ALL_CHANNELS);
    chase_channel_contexts(q, list.events(), m_from, CONTEXT_ALL_CHANNELS);
    auto too_many = [&]() {
        return fail(COMPOSER_ERR_TOO_MANY_NOTES,
                    "The maximum number of simultaneous notes allowed was exceeded while composing transitions.");
    };
    // Copies a groove note and enters it as held. False means the held table is full; an append
    // that fails is not reported, the note is simply not entered.
    auto copy_note = [&](const EVENT32& e) -> bool {
        if (m_play_state.held_count >= MAX_HELD_NOTES) return false;
        EVENT32* p = work.append(e);
        if (p)
            m_play_state.held[m_play_state.held_count++] =
                HELD_NOTE{e.data1, e.clocks, e.clocks + e.dur, static_cast<uint8_t>(e.status & 0x0F), work.index_of(p)};
        return true;
    };
    uint32_t pos = 0;
    // Events before the range are copied unchanged, and their notes are entered as held because
    // they may still sound at m_from.
    for (; pos < list.count() && list[pos].status != EV_END_OF_TRACK && list[pos].clocks < m_from; ++pos) {
        if (is_note_on_status(list[pos].status)) {
            if (!copy_note(list[pos])) return too_many();
        } else {
            work.append(list[pos]);
        }
    }
    // chase_channel_contexts has already covered everything before m_from, so feeding resumes
    // here.
    uint32_t chased = pos;

    if (!start_lookups()) return 0;
    fill_scale_type_weights();
    set_scale_type(static_cast<uint16_t>(m_scale_weights.choose()));
    pick_step_pattern(m_musician->trans_cascade_pct);
    // Passing the latest held end keeps a first note transition from starting while earlier notes
    // still sound.
    schedule_transitions(7, list, m_clock, last_end, latest_held_end());

    int active = -1;
    EVENT32* cursor = nullptr;
    uint32_t w5 = m_bpm / 5u;  // worked out again only when the tempo changes
    while (m_clock <= m_thru) {
        trim_held_notes();
        uint32_t kinds = 0;
        // Ending comes before anything else at this clock, so the groove's settings are back
        // before its next notes are copied and another transition can start at once.
        if (active >= 0 && m_clock >= m_transition_work[active].end) {
            end_transition(work, q);
            m_transition_work[active].start = NONE;
            // Only the plans that may be outdated are redone. A note transition ends before any
            // planned riff or chord one, so those stand; after a riff transition the chord plan
            // still stands.
            kinds = active == TRANSITION_CHORD ? 7u : (active == TRANSITION_RIFF ? 6u : 4u);
            active = -1;
            last_end = m_clock;
        }
        if (!advance_lookups()) return 0;
        if (m_changes & CHANGED_TEMPO) w5 = m_bpm / 5u;
        // Planned riffs were drawn from the previous musician's pools, so all three kinds are
        // planned afresh.
        if (m_changes & CHANGED_MUSICIAN) {
            kinds = 7;
            fill_scale_type_weights();
            set_scale_type(static_cast<uint16_t>(m_scale_weights.choose()));
            pick_step_pattern(m_musician->trans_cascade_pct);
        } else if (m_changes & (CHANGED_KEY | CHANGED_CHORD)) {
            if (m_changes & CHANGED_CHORD) {
                m_play_state.slash_offset = NO_CHORD_BASE;
                m_play_state.revoice = 1;
                m_play_state.pending_count = 0;
            }
            set_scale_type(m_scale_type);
        }
        if (kinds) schedule_transitions(kinds, list, m_clock, last_end, m_clock);
        if (active < 0) {
            // Starts at most one transition per pass; if several are due, chord wins over riff and
            // riff over note.
            for (int k = TRANSITION_CHORD; k <= TRANSITION_NOTE; ++k) {
                const CTransitionWork& w = m_transition_work[k];
                if (w.start == NONE || m_clock < w.start) continue;
                if (m_musician->trans_hold_pct == 0) release_held_notes(work, m_clock);
                begin_transition(work, w, q);
                active = k;
                cursor = w.first_event;
                break;
            }
        }
        // The groove, passed over while a transition plays.
        for (; pos < list.count() && list[pos].status != EV_END_OF_TRACK && list[pos].clocks <= m_clock; ++pos) {
            // pos still advances, so the groove under a transition is dropped and not played late.
            // Its controller changes are not lost, because the contexts are fed separately.
            if (active >= 0) continue;
            const EVENT32& e = list[pos];
            if (!is_note_on_status(e.status)) {
                work.append(e);
            } else if (e.clocks + w5 < m_next_transition_clock) {
                // Notes starting within m_bpm / 5 clocks before the next transition are left out.
                // With m_bpm 480 and a transition at 1920, a note at 1823 is copied and one at
                // 1824 is not.
                if (!copy_note(e)) return too_many();
            }
        }
        if (active >= 0) {
            const CTransitionWork& w = m_transition_work[active];
            for (; cursor && cursor->status != EV_END_OF_TRACK; ++cursor) {
                // Shifts riff time to song time: with start 1440 and source_start 360, an event at
                // 600 plays at 1680.
                const uint32_t played = cursor->clocks + w.start - w.source_start;
                if (played > m_clock) break;
                if (cursor->cchn & 0xF0) {
                    take_bender_zone_event(work, *cursor);
                    continue;
                }
                EVENT32 e = *cursor;
                e.clocks = played;
                if (e.ctype < 0x40) {
                    apply_riff_controller(work, e);
                    continue;
                }
                if (!is_note_on_status(e.status)) continue;
                // Cuts a note at the transition's end: one played at 1800 for 240 clocks with the
                // end at 1920 keeps 120.
                if (played + e.dur > w.end) e.dur = static_cast<uint16_t>(w.end > played ? w.end - played : 0);
                if (e.dur == 0) continue;
                if (is_wildcard_note(e)) {
                    append_wildcard_note(work, e);
                    continue;
                }
                uint32_t limit = w.end;
                // The limit given to render_note is the played clock of the riff's next note, or
                // the transition's end if that comes first. It equals this note's own clock when
                // the next note starts together with it.
                for (const EVENT32* n = cursor + 1; n->status != EV_END_OF_TRACK; ++n) {
                    if (is_note_on_status(n->status)) {
                        limit = std::min(w.end, n->clocks + w.start - w.source_start);
                        break;
                    }
                }
                render_note(work, e, limit);
            }
        }
        // Adding 1 to the largest clock would wrap to 0 and the loop would start over.
        if (m_clock == 0xFFFFFFFFu) break;
        m_clock = next_transition_pass_clock(list, pos, active, cursor);
        // The contexts follow the groove up to the new clock, all clocks passed over at once.
        if (chased < list.count()) chased += feed_channel_contexts(q, list.events() + chased, m_clock, CONTEXT_ALL_CHANNELS);
    }
    // The range can end inside a transition, and the groove's settings still have to be restored.
    if (active >= 0) end_transition(work, q);
    // Runs once all notes are in work, as wildcard pitches are left open until then.
    if (!resolve_wildcard_notes(work)) return 0;
    // Placeholders outside the range got no pitch; they must not reach the track.
    drop_transition_placeholders(work);
    m_output_clean = &list == &m_output;
    // Swapping avoids a copy but requires that list owns its events and uses the same allocator as
    // work. Otherwise the events are assigned, or list is emptied when nothing was produced.
    if (list.alloc_type() == work.alloc_type() && list.owns_events()) {
        list.swap_events(work);
    } else if (work.count()) {
        list.assign(work.events());  // blocks of different allocators are never exchanged
    } else {
        list.free_events();
    }
    work.free_events();
    return 1;
}
