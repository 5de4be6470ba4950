/*
 * Turns a timeline of musician styles into a single stream of placed riff events and drives the
 * stages of a composing run. compose() resets the shared state, runs grooves, transitions and
 * articulations in that order and then finishes the output. For the stream, build_riff_stream()
 * splits the range by musician, build_section_stream() splits further at realign marks and chord
 * changes, position_riff() aligns riff clocks with song clocks, and emit_riff_piece() appends the
 * result. Pieces must be emitted in time order, because a lead-in cuts off the tail of what was
 * written before it.
 */
#include "core/compose/CMainComposer.h"

#include "core/model/CChordEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/model/exceptions.h"
#include "core/model/random_pool.h"
#include "core/song/CSong.h"
#include "core/styles/riff_stats.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The lookup returns untyped items of several levels; only one found at level 3 may be cast to a
// musician.
MUSICIAN_STYLE* find_musician(CSong* song, uint32_t id) {
    if (!song) return nullptr;
    int level = 0;
    void* item = song->find_style_item_by_id(id, &level, nullptr);
    return (item && level == 3) ? static_cast<MUSICIAN_STYLE*>(item) : nullptr;
}

}  // namespace

CMainComposer::CMainComposer() {
    m_drum_note_map = nullptr;
    // Maps every note to itself; compose() uses it when no drum map is set.
    for (int i = 0; i < 128; ++i) m_identity_note_map[i] = static_cast<uint8_t>(i);
    m_play_state_ptr = &m_play_state;
    init_default_riff();
    reset_channels();
    m_riff_stream.set_growth(4096, 1u << 24);
    m_realign_marks.set_growth(128, 1u << 24);
}


CMainComposer::~CMainComposer() = default;

// ---- play state ----

void CMainComposer::reset_play_state() {
    std::memset(&m_play_state, 0, sizeof(m_play_state));
    m_play_state.next_sweep_clock = COMPOSER_NO_CLOCK;
    m_play_state.slash_offset = NO_CHORD_BASE;
    m_play_state.revoice = 1;
    m_play_state.direction = (random_pool_next() % 100 < 50) ? 1 : 0;
}

void CMainComposer::reset_channels() {
    for (int c = 0; c < 16; ++c) {
        CHANNEL_STATE& ch = m_channels[c];
        ch = CHANNEL_STATE{};
        ch.channel = static_cast<uint8_t>(c);
        ch.level_sent = 127;
        ch.expression_sent = 127;
        // 128 lies outside the 0 to 127 a MIDI controller can carry, so it cannot pass for a value
        // really sent. 8192 is the centre of the pitch bend range.
        ch.pan_sent = ch.reverb_sent = ch.chorus_sent = 128;
        ch.bend_sent = 8192;
        ch.expression_saved = 127;
        ch.bend_saved = 8192;
        ch.zone_next_clock = COMPOSER_NO_CLOCK;
    }
}

// The high limit is excluded: 40 and 52 give notes 40 to 51. Without a usable range the note falls
// between 48 and 71.
uint8_t CMainComposer::random_start_note(const MUSICIAN_STYLE* musician) {
    const uint16_t r = random_pool_next();
    if (musician && musician->groove_note_low < musician->groove_note_high)
        return static_cast<uint8_t>(musician->groove_note_low + r % (musician->groove_note_high - musician->groove_note_low));
    return static_cast<uint8_t>(48 + r % 24);
}

// Writes 6 bytes per channel: four single values, then a 16-bit bend at offset 4, copied with
// memcpy because the byte buffer promises no alignment. Later events overwrite earlier ones, so
// what remains is the state just before `last`, which is itself excluded.
void CMainComposer::snapshot_controllers(uint8_t* out, int channel_count, const EVENT32* first,
                                         const EVENT32* last) const {
    for (int c = 0; c < channel_count; ++c) {
        uint8_t* rec = out + c * 6;
        rec[0] = 127;
        rec[1] = 127;
        rec[2] = 0;
        rec[3] = 128;
        const uint16_t centre = 8192;
        std::memcpy(rec + 4, &centre, 2);
    }
    for (const EVENT32* e = first; e && e < last && e->status != EV_END_OF_TRACK; ++e) {
        const int c = e->cchn & 0x0F;
        if (c >= channel_count) continue;
        uint8_t* rec = out + c * 6;
        switch (e->ctype) {
        case 2: {
            // Joins two 7-bit halves: low 0 and high 64 give 64 * 128 = 8192, the centre.
            const uint16_t bend = static_cast<uint16_t>((e->octoff & 0x7F) + (static_cast<uint8_t>(e->noff) & 0x7F) * 128);
            std::memcpy(rec + 4, &bend, 2);
            break;
        }
        case 3: rec[0] = e->data2; break;
        case 4: rec[1] = e->data2; break;
        case 5: rec[3] = e->data2; break;
        case 6: rec[2] = e->data2; break;
        default: break;
        }
    }
}

// ---- riff stream ----

int CMainComposer::build_riff_stream() {
    reset_play_state();
    reset_channels();
    m_riff_stream.free_events();
    // Start of the latest piece, passed by reference through all sections, so a lead-in at a
    // musician change can reach back into the previous musician's last piece but not beyond its
    // start.
    uint32_t last_start = m_from;
    EVENT32* ev = m_musician_list ? m_musician_list->find_current(m_from, EV_MUSICIAN_STYLE) : nullptr;
    // No musician style in force counts as success with an empty stream.
    if (!ev) return 1;
    uint32_t start = std::max(m_from, uint32_t{ev->clocks});
    while (ev && start <= m_thru) {
        EVENT32* next = find_event(ev + 1, EV_MUSICIAN_STYLE, 16, 128);
        // Section ends are exclusive: the clock after m_thru, or the next musician's clock if that
        // comes within the range.
        uint32_t end = m_thru + 1;
        if (next && next->clocks <= m_thru) end = next->clocks;
        MUSICIAN_STYLE* musician = find_musician(m_song, event_id(*ev));
        if (!musician) return fail(COMPOSER_ERR_MUSICIAN_NOT_FOUND, "Musician style not found");
        if (end > start && !build_section_stream(start, end, musician, last_start)) return 0;
        ev = next;
        start = end;
    }
    return 1;
}

int CMainComposer::build_section_stream(uint32_t a, uint32_t b, MUSICIAN_STYLE* musician, uint32_t& last_start) {
    if (!check_musician_riffs(*musician))
        return fail_f(COMPOSER_ERR_RIFF_STATISTICS,
                      "The following error occured when compiling the riff statistics for the '%s' musician "
                      "style\n\nError: %s",
                      musician->name, g_riff_check_text);
    // Keeps the largest channel count of the musicians met so far, at most 16; finish_clean() uses
    // it to decide whether to filter channels.
    m_channel_count = std::max<uint16_t>(m_channel_count, std::min<uint16_t>(musician->max_riff_channels, 16));
    MAIN_PLAY_STATE state{};
    if (plays_ending(musician)) {
        // An ending is played once and whole from where its band style comes in: no mark
        // or chord change restarts it, and after it the musician is silent.
        position_riff(a, state, musician, last_start, 1, nullptr);
        state.piece_end = std::min(state.piece_end, b);
        if (state.piece_end > a) {
            emit_riff_piece(a, b, state);
            last_start = a;
        }
        return 1;
    }
    int first = 1;
    // The search starts after a, since a piece begins there anyway and needs no cut.
    EVENT32* mark = m_realign_marks.find_next(a + 1, EV_RIFF);
    while (a < b) {
        position_riff(a, state, musician, last_start, first, nullptr);
        first = 0;
        // An empty riff would never move on: it fills the rest of the section instead.
        if (state.piece_end <= a) state.piece_end = b;
        state.piece_end = std::min(state.piece_end, b);
        // A mark shortens the piece that reaches it, and the next round picks a new riff from
        // there: a piece from 0 to 1920 with a mark at 960 stops at 960.
        if (mark && state.piece_end >= mark->clocks) {
            state.piece_end = mark->clocks;
            mark = find_event(mark + 1, EV_RIFF, 16, 128);
        }
        // The musician's option ends the piece at the next chord so that a new riff is picked
        // there, whereas the riff's own flag restarts the same riff.
        if (musician->options & MUSICIAN_ALIGN_TO_CHORD_CHANGES) {
            EVENT32* c = m_chord_list ? m_chord_list->find_next_of_kind(a + 1, EV_CHORD) : nullptr;
            if (c) state.piece_end = std::min(state.piece_end, uint32_t{c->clocks});
        } else if (state.riff && (state.riff->flags1 & RIFF_F1_ALIGN_TO_CHORD_CHANGES)) {
            // Remembers where the piece would have ended, because each chord change shortens
            // piece_end. For a riff of 1920 clocks from 0 with chords at 480 and 960, the loop
            // writes 0 to 480 and 480 to 960, and the call after it writes 960 to 1920.
            const uint32_t end = state.piece_end;
            for (;;) {
                EVENT32* c = m_chord_list ? m_chord_list->find_next_of_kind(a + 1, EV_CHORD) : nullptr;
                if (!c || c->clocks >= end) break;
                state.piece_end = c->clocks;
                emit_riff_piece(a, b, state);
                last_start = a;
                a = c->clocks;
                position_riff(a, state, musician, last_start, 0, state.riff);
                if (state.piece_end <= a) state.piece_end = end;
                state.piece_end = std::min(state.piece_end, end);
            }
        }
        emit_riff_piece(a, b, state);
        last_start = a;
        a = state.piece_end;
    }
    return 1;
}

bool CMainComposer::plays_ending(const MUSICIAN_STYLE* musician) const {
    const BAND_STYLE* band = m_song ? m_song->find_band_style_of_musician(musician) : nullptr;
    return band && (band->flags & BAND_IS_ENDING);
}

void CMainComposer::pick_groove_riff(MAIN_PLAY_STATE& state, MUSICIAN_STYLE* musician) {
    // Set first so that every early return leaves a riff to play. An empty pool, an index out of
    // range or a riff without events all end with this default, and position_riff() needs events
    // to read.
    state.riff = &m_default_riff;
    const uint16_t g = pick_from_pool(musician->lpgroove_pool(), musician->groove_pool_count());
    if (g == 0xFFFF) return;
    const uint16_t gi = musician->lpgroove_pool()[g].index;
    if (gi >= musician->groove_count()) return;
    VORBIN_STYLE& groove = musician->lpgrooves()[gi];
    const uint16_t r = pick_from_pool(groove.lpriff_pool(), groove.riff_pool_count());
    if (r == 0xFFFF) return;
    const uint16_t ri = groove.lpriff_pool()[r].index;
    if (ri >= groove.riff_count() || !groove.lpriffs()[ri].lpevent32()) return;
    state.riff = &groove.lpriffs()[ri];
}

// Looks for the first event at or after e with ctype 0x40 or more and a zero high nibble in cchn.
// If the latest event with a nibble of 1 to 4 shares its clock, that one is returned so that it is
// not left out. With no match the end-of-track event comes back, never null.
EVENT32* CMainComposer::find_riff_entry(EVENT32* events, uint32_t e) {
    EVENT32* zone = nullptr;
    EVENT32* ev = events;
    for (; ev->status != EV_END_OF_TRACK; ++ev) {
        const int zt = ev->cchn >> 4;
        if (zt >= 1 && zt <= 4) zone = ev;
        if (ev->ctype >= 0x40 && zt == 0 && ev->clocks >= e) {
            if (zone && zone->clocks == ev->clocks) return zone;
            return ev;
        }
    }
    return ev;
}

// Chooses a riff unless one is given, then sets a pair of matching clocks, one in the riff and one
// in the song, from which every later position is computed. The pair lies before a when a lead-in
// is played.
void CMainComposer::position_riff(uint32_t a, MAIN_PLAY_STATE& state, MUSICIAN_STYLE* musician,
                                  uint32_t last_start, int first, RIFF* riff) {
    if (riff)
        state.riff = riff;
    else
        pick_groove_riff(state, musician);
    RIFF& r = *state.riff;
    EVENT32* events = r.lpevent32();
    const uint32_t count = r.event_count();
    // The song clocks a lead-in may use, back to the start of the previous piece. It stays 0 when
    // there is no earlier piece, or when the riff plays its lead-in only once and this is not the
    // first piece.
    uint32_t room = 0;
    if (!((!first && (r.flags3 & RIFF_F3_LEADIN_ONCE)) || last_start >= a)) room = a - last_start;
    // The whole lead-in fits: with a at 1920 and a lead-in of 240, playing starts at 1680.
    if (room >= r.leadin_length) {
        state.riff_origin_song = a - r.leadin_length;
        state.riff_origin_riff = r.leadin_start;
        state.cur_event = ::find_first_at_or_after(r.leadin_start, events, count);
    } else {
        const uint32_t e = r.start >= room ? r.start - room : 0;
        if (events[0].clocks >= e) {
            state.riff_origin_song = a - room;
            state.riff_origin_riff = e;
            state.cur_event = events;
        } else {
            // Only part of the lead-in fits, so it begins at a suitable event and not at an
            // arbitrary clock. With a riff start of 480 and room for 200, the search begins at
            // 280; an event at 360 then plays 120 clocks before a. An event at or after the riff
            // start means no lead-in.
            EVENT32* g = find_riff_entry(events, e);
            if (g->clocks >= r.start) {
                state.riff_origin_song = a;
                state.riff_origin_riff = r.start;
            } else {
                state.riff_origin_song = a - (r.start - g->clocks);
                state.riff_origin_riff = g->clocks;
            }
            state.cur_event = g;
        }
    }
    // Carries the riff's end over to song time: riff clock 360 at song clock 1800 puts an end of
    // 2400 at 3840.
    state.piece_end = r.end - state.riff_origin_riff + state.riff_origin_song;
}

// Drops the stream's events from a clock on. The stream is written in time order, so
// they are its tail: cut off in place rather than by rebuilding the whole list.
void CMainComposer::truncate_riff_stream(uint32_t from) {
    CCompEventList& s = m_riff_stream;
    EVENT32* first = s.find_first_at_or_after(from);
    if (!first) return;
    const uint32_t keep = s.index_of(first);
    if (keep == 0) {
        s.free_events();
        return;
    }
    // The same array is handed back with fewer events but its full capacity. The end-of-track
    // event was part of the dropped tail, so it has to be restored afterwards.
    EVENT32* events = s.events();
    const uint32_t capacity = s.capacity();
    s.detach_events();
    s.set_events(events, keep, capacity);
    s.fix_end_of_track();
}

void CMainComposer::emit_riff_piece(uint32_t a, uint32_t b, MAIN_PLAY_STATE& state) {
    const RIFF& r = *state.riff;
    int pending;
    // The lead-in replaces whatever the previous piece had written from that clock on. The riff
    // marker for a then waits until the first event at or after a, or until the end if there is
    // none, to keep the stream in time order.
    if (state.riff_origin_song < a) {
        truncate_riff_stream(state.riff_origin_song);
        m_riff_stream.append_leadin_start(state.riff_origin_song, r.id);
        pending = 1;
    } else {
        m_riff_stream.append_riff(a, r.id);
        pending = 0;
    }
    for (EVENT32* ev = state.cur_event; ev && ev->status != EV_END_OF_TRACK; ++ev) {
        if (ev->clocks < state.riff_origin_riff) continue;
        const uint32_t song = ev->clocks - state.riff_origin_riff + state.riff_origin_song;
        if (song >= state.piece_end) break;
        uint16_t dur = ev->dur;
        // Notes are cut at the section end, not the piece end, so they may ring into the next
        // piece: a note at 1900 lasting 200 with b at 2000 keeps 100.
        if (is_note_on_status(ev->status) && song + dur > b) dur = static_cast<uint16_t>(b > song ? b - song : 0);
        uint8_t flags = ev->flags;
        // Lead-in events carry the flag and later ones lose it, whatever the stored riff says.
        if (song < a) {
            flags |= EVF_NON_GROOVE;
        } else {
            if (pending) {
                m_riff_stream.append_riff(a, r.id);
                pending = 0;
            }
            flags &= static_cast<uint8_t>(~EVF_NON_GROOVE);
        }
        m_riff_stream.append_placed(*ev, song, dur, flags);
    }
    if (pending) m_riff_stream.append_riff(a, r.id);
}

// ---- realign marks ----

void CMainComposer::build_realign_marks(uint32_t a, uint32_t b) {
    // Merges musician changes, the optional time signatures and chords, and the measure grid into
    // one ordered list strictly between a and b. Each round takes the earliest clock and moves
    // every source past it, so a chord and a time signature both at 960 give one mark.
    m_realign_marks.free_events();
    EVENT32* mus = m_musician_list ? m_musician_list->find_next_of_kind(a + 1, EV_MUSICIAN_STYLE) : nullptr;
    EVENT32* ts = nullptr;
    if (m_realign_on_time_sigs && m_time_sig_list) {
        m_time_sig_list->ensure_start_time_sig();
        ts = m_time_sig_list->find_next_of_kind(a + 1, EV_TIME_SIG);
    }
    EVENT32* ch = (m_realign_on_chords && m_chord_list) ? m_chord_list->find_next_of_kind(a + 1, EV_CHORD) : nullptr;
    uint32_t realign = next_realign_clock(a);
    for (;;) {
        uint32_t m = realign;
        if (mus) m = std::min(m, uint32_t{mus->clocks});
        if (ts) m = std::min(m, uint32_t{ts->clocks});
        if (ch) m = std::min(m, uint32_t{ch->clocks});
        if (m >= b) break;
        m_realign_marks.append_riff(m, 0);
        while (mus && mus->clocks <= m) mus = find_event(mus + 1, EV_MUSICIAN_STYLE, 16, 128);
        while (ts && ts->clocks <= m) ts = find_event(ts + 1, EV_TIME_SIG, 16, 128);
        while (ch && ch->clocks <= m) ch = find_event(ch + 1, EV_CHORD, 16, 128);
        // A measure of length 0 would return the same clock for ever; the grid is then switched
        // off.
        if (realign <= m) {
            const uint32_t next = next_realign_clock(realign);
            realign = next > realign ? next : COMPOSER_NO_CLOCK;
        }
    }
}

uint32_t CMainComposer::next_realign_clock(uint32_t a) {
    if (m_realign_measures == 0 || !m_time_sig_list) return COMPOSER_NO_CLOCK;
    m_time_sig_list->ensure_start_time_sig();
    EVENT32* ts = m_time_sig_list->time_sig_at(a);
    if (!ts || ts->status != EV_TIME_SIG) return COMPOSER_NO_CLOCK;
    // Three over four gives 3 * 480 / 4 = 360 clocks. A zero denominator gives length 0 instead of
    // a division by zero.
    auto measure_of = [](const EVENT32& t) -> uint64_t { return t.data2 ? uint64_t(t.data1) * 480 / t.data2 : 0; };
    uint64_t measure = measure_of(*ts);
    EVENT32* next = find_event(ts + 1, EV_TIME_SIG, 16, 128);
    uint64_t sum = a;
    uint32_t left = m_realign_measures;
    while (left > 0) {
        if (!next) {
            sum += uint64_t(left) * measure;
            break;
        }
        sum += measure;
        --left;
        // When time signatures set marks of their own, counting stops at the change. Otherwise the
        // remaining measures take the new length: two measures from 0, with 4/4 turning into 3/4
        // at 480, end at 480 + 360 = 840.
        if (sum >= next->clocks) {
            if (m_realign_on_time_sigs) break;
            measure = measure_of(*next);
            next = find_event(next + 1, EV_TIME_SIG, 16, 128);
        }
    }
    // The 64-bit sum cannot wrap to an early clock; anything too large means no further mark.
    return sum >= COMPOSER_NO_CLOCK ? COMPOSER_NO_CLOCK : static_cast<uint32_t>(sum);
}

// ---- compose flow ----

int CMainComposer::compose(int compose_riffs, int compose_transitions_too) {
    try {
        // An unset or inverted range would run the clock loop over the whole clock space.
        if (!prepare()) return 0;
        m_realign_on_chords = m_isr_song->realign_on_chords;
        m_realign_on_time_sigs = m_isr_song->realign_on_time_sigs;
        m_realign_measures = m_isr_song->realign_measures;
        m_roll_kind = 0;
        m_roll_kind_2 = 0;
        m_in_transitions = 0;
        m_output_clean = false;
        m_auto_chord_until = 0;
        m_channel_count = 0;
        clear_error();
        if (m_song) {
            // The pools have to exist before grooves are composed, because pick_groove_riff()
            // draws from them.
            m_song->build_style_pools();
            m_song->expand_voicing_tables();
        }
        if (!m_drum_note_map) m_drum_note_map = m_identity_note_map;
        m_output.free_events();
        if (compose_riffs) {
            if (!compose_grooves(m_output)) return 0;
            if (compose_transitions_too) {
                m_in_transitions = 1;
                const int ok = compose_transitions(m_output);
                // Cleared before the result is tested so that a failed stage does not leave it
                // set. After an exception, the next run resets it at its start.
                m_in_transitions = 0;
                if (!ok) return 0;
            }
            if (!compose_articulations(m_output, 1, 1)) return 0;
            // The articulations add neither placeholders (a note only ever goes down to
            // a note below it or over to a real neighbour) nor marks.
            if (m_output_clean) finish_clean(m_output);
            else finish(m_output);
        } else if (compose_transitions_too) {
            m_in_transitions = 1;
            const int ok = compose_transitions(m_output);
            m_in_transitions = 0;
            if (!ok) return 0;
        }
        return 1;
    } catch (const std::bad_alloc&) {  // CMemoryException included
        // Running out of memory has a result of its own, apart from 0 for failure and 1 for
        // success; other exceptions pass through to the caller.
        return COMPOSER_EXCEPTION_RESULT;
    }
}

int CMainComposer::finish(CEventList& list) {
    // Must come first, since finish_clean() judges emptiness and the highest channel by what is
    // left in the list.
    drop_transition_placeholders(list);
    return finish_clean(list);
}

int CMainComposer::finish_clean(CEventList& list) {
    if (list.count() == 0 || (list.count() == 1 && list[0].status == EV_END_OF_TRACK)) return 1;
    // Highest channel with a note, or -1 if there is none.
    int top = -1;
    bool bends[16] = {};
    for (uint32_t i = 0; i < list.count(); ++i) {
        const EVENT32& e = list[i];
        if (is_note_on_status(e.status)) top = std::max(top, e.status & 0x0F);
        if (is_pitch_bend_status(e.status)) bends[e.status & 0x0F] = true;
    }
    // In MIDI, controllers 101 and 100 at 0 select the pitch bend range and controller 6 then sets
    // it, here to 12 semitones. They are inserted in reverse, which relies on insert() placing
    // each one ahead of the others at the same clock. Channels above the highest note get none.
    for (int c = top; c >= 0; --c) {
        if (!bends[c]) continue;
        EVENT32 ev{};
        make_controller(ev, c, m_from, 6, 12);
        list.insert(ev, false);
        make_controller(ev, c, m_from, 100, 0);
        list.insert(ev, false);
        make_controller(ev, c, m_from, 101, 0);
        list.insert(ev, false);
    }
    if (m_channel_count > 1) {
        // Higher channels carry no notes: their controllers would only disturb the mix.
        try {
            list.clear_marks_and_remove(
                [top](const EVENT32& e) { return status_has_channel(e.status) && (e.status & 0x0F) > top; });
        } catch (...) {
            // Empties the list so that no half-filtered result remains, then lets compose() turn a
            // memory failure into its result code.
            list.free_events();
            throw;
        }
    }
    return 1;
}
