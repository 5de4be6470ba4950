/*
 * Maintains the tempo map and converts between clocks and milliseconds. build_tempo_times adds up
 * the time of each span into two tables parallel to the events: whole milliseconds in
 * m_tempo_times and unrounded ones in m_exact_ms. Both conversions read the unrounded table and
 * return 0 when it doesn't match the event count, so the tables must be rebuilt after an edit,
 * which fix_end_of_track does. m_hold suspends the rules that the first tempo sits on clock 0 and
 * that an empty map gets a default tempo.
 */
#include "core/model/CTempoEventList.h"

#include "core/base/settings_values.h"

#include "core/base/app_services.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/model/exceptions.h"

#include <cmath>
#include <new>

namespace {

double exact_ms(uint32_t clocks, int bpm) {
    // PPQ clocks make one beat, so PPQ clocks at 120 give 60000 / 120 = 500 ms. Clamping keeps the
    // divisor above zero.
    return 60000.0 * clocks / (static_cast<double>(CTempoEventList::clamp_tempo(bpm)) * PPQ);
}

uint32_t truncate_ms(double ms) {
    // Written as a negated test so that NaN gives 0 as well; converting it to an integer would be
    // undefined.
    if (!(ms > 0.0)) return 0;
    if (ms >= 4294967295.0) return 0xFFFFFFFFu;
    // A hair of tolerance so that whole results reached through a division stay whole.
    return static_cast<uint32_t>(ms + 1e-7);
}

}  // namespace

CTempoEventList::CTempoEventList() : CEventList(true, EVENT_ALLOC_ARRAY) { m_plain_end_of_track = false; }

CTempoEventList::~CTempoEventList() { delete_tempo_times(); }

// Drops both tables together, after which the conversions return 0 until the next build.
void CTempoEventList::delete_tempo_times() {
    delete[] m_tempo_times;
    m_tempo_times = nullptr;
    m_exact_ms.clear();
}

void CTempoEventList::free_events() {
    CEventList::free_events();
    delete_tempo_times();
}

void CTempoEventList::fix_end_of_track() {
    // Playback stops before the tempo-time table is deleted and replaced further down.
    app_stop_playback();
    // A tempo outside 20-300 never stays in the map: 0 would divide by zero.
    for (uint32_t i = 0; i < m_count; ++i)
        if (m_events[i].status == EV_TEMPO) m_events[i].dur = static_cast<uint16_t>(clamp_tempo(m_events[i].dur));
    CEventList::fix_end_of_track();
    move_first_to_zero();
    // Comes last because the times depend on the clamped tempos and the final clocks.
    build_tempo_times();
}

void CTempoEventList::move_first_to_zero() {
    if (!m_hold && m_count) m_events[0].clocks = 0;
}

// Returns null for an empty map that is held, or when memory runs out.
EVENT32* CTempoEventList::ensure_default_tempo() {
    if (!m_hold && m_count == 0) {
        try {
            append_event(0, EV_TEMPO, 0, 0, DEFAULT_TEMPO);
        } catch (const CMemoryException&) {
            return nullptr;
        }
    }
    return m_count ? m_events : nullptr;
}

EVENT32* CTempoEventList::set_tempo_at(uint32_t clock, int bpm) {
    m_last_error = 0;
    bpm = clamp_tempo(bpm);
    if (m_count == 0) return append_event(clock, EV_TEMPO, 0, 0, static_cast<uint16_t>(bpm));
    EVENT32* ev = find_first_at_or_after(clock);
    if (ev && ev->clocks == clock && ev->status != EV_END_OF_TRACK) {
        // The index outlives fix_end_of_track, and the pointer is rebuilt from it in case the
        // events have moved.
        const uint32_t index = index_of(ev);
        ev->dur = static_cast<uint16_t>(bpm);
        fix_end_of_track();
        return index < m_count ? m_events + index : nullptr;
    }
    return insert_event_values(false, clock, EV_TEMPO, 0, 0, static_cast<uint16_t>(bpm));
}

int CTempoEventList::tempo_at(uint32_t clock) {
    try {
        move_first_to_zero();
        if (m_count == 0) {
            if (m_hold) {
                app_default_beep();
                return DEFAULT_TEMPO;
            }
            ensure_default_tempo();
            if (m_count == 0) return DEFAULT_TEMPO;
        }
        // The search gives the first event at or after the clock, so unless that event is the
        // first one or a tempo exactly there, the tempo in force is one place back. With 120 on
        // clock 0 and 90 on 1920, clock 1000 finds the second event and steps back to 120, while
        // 1920 itself gives 90.
        const EVENT32* ev = find_first_at_or_after(clock);
        if (ev == m_events) return clamp_tempo(ev->dur);
        if (ev->status == EV_TEMPO && ev->clocks == clock) return clamp_tempo(ev->dur);
        return clamp_tempo(ev[-1].dur);
    } catch (const CMemoryException&) {
        free_events();
        return DEFAULT_TEMPO;
    }
}

// Uses the same search as tempo_at, but returns the event for editing instead of its tempo.
EVENT32* CTempoEventList::tempo_event_at(uint32_t clock) {
    try {
        ensure_default_tempo();
        if (m_count == 0) return nullptr;
        EVENT32* ev = find_first_at_or_after(clock);
        if (ev == m_events) return ev;
        if (ev->status == EV_TEMPO && ev->clocks == clock) return ev;
        return ev - 1;
    } catch (const CMemoryException&) {
        free_events();
        return nullptr;
    }
}

// Replaces the whole map with one tempo on clock 0; if memory runs out, the map is left empty.
void CTempoEventList::set_start_tempo(int bpm) {
    try {
        app_stop_playback();
        free_events();
        // The value comes from a file: clamp it like every other tempo.
        append_event(0, EV_TEMPO, 0, 0, static_cast<uint16_t>(clamp_tempo(bpm)));
        build_tempo_times();
    } catch (const CMemoryException&) {
        free_events();
    }
}

void CTempoEventList::ramp(uint32_t from, uint32_t thru, int start_bpm, int end_bpm, uint32_t step) {
    if (thru < from) return;
    if (step < 1) step = 1;
    start_bpm = clamp_tempo(start_bpm);
    end_bpm = clamp_tempo(end_bpm);
    // Held during the edit, so that emptying the range adds no default tempo and the first
    // remaining event isn't pulled to clock 0.
    m_hold = 1;
    try {
        remove_range(from, thru, true);
        CTempoEventList ramp_map;
        // Without the hold, the first tempo of the ramp would move from its place at from to clock
        // 0.
        ramp_map.set_hold(true);
        if (start_bpm == end_bpm) {
            ramp_map.set_tempo_at(from, start_bpm);
        } else if (from == thru) {
            ramp_map.set_tempo_at(from, end_bpm);
        } else {
            const int64_t delta = std::abs(end_bpm - start_bpm);
            int64_t span = int64_t(thru) - from;
            if (span < 2) span = 1;
            int previous = -1;
            // A 64-bit clock can't wrap when step is added near the top of the 32-bit range, so
            // the loop ends. It stops short of thru, where the exact end tempo is set afterwards.
            for (uint64_t clock = from; clock < thru; clock += step) {
                // Whole-number interpolation: from 100 to 110 over 960 clocks, clock 96 gives 10 *
                // 96 / 960 = 1, so 101. Clock 48 gives 0, which repeats 100 and adds no event.
                const int64_t amount = delta * int64_t(clock - from) / span;
                const int value = static_cast<int>(end_bpm > start_bpm ? start_bpm + amount : start_bpm - amount);
                if (value != previous) ramp_map.set_tempo_at(static_cast<uint32_t>(clock), value);
                previous = value;
            }
            EVENT32* last = ramp_map.last_event(false);
            if (last && last->clocks == thru)
                last->dur = static_cast<uint16_t>(end_bpm);
            else
                ramp_map.set_tempo_at(thru, end_bpm);
        }
        merge(ramp_map.events(), false);
    } catch (...) {
        m_hold = 0;
        throw;
    }
    // Released before fix_end_of_track, which then pins the first tempo to clock 0 again and
    // rebuilds the times.
    m_hold = 0;
    fix_end_of_track();
}

int CTempoEventList::build_tempo_times() {
    try {
        ensure_default_tempo();
        // The old tables go first, so a failed build leaves none behind instead of stale ones.
        delete_tempo_times();
        move_first_to_zero();
        if (m_count == 0) {
            set_error_text_f("Unable to generate tempo times.");
            return ERR_USE_ERROR_STRING;
        }
        TEMPO_TIME* times = new (std::nothrow) TEMPO_TIME[m_count];
        if (!times) {
            m_last_error = ERR_OUT_OF_MEMORY;
            throw CMemoryException();
        }
        std::vector<double> exact(m_count, 0.0);
        times[0] = TEMPO_TIME{m_events[0].status, 0, 0};
        for (uint32_t i = 1; i < m_count; ++i) {
            const EVENT32& prev = m_events[i - 1];
            const EVENT32& ev = m_events[i];
            // An event that doesn't lie after its predecessor adds no time, where an unsigned
            // subtraction would wrap.
            const uint32_t span = ev.clocks > prev.clocks ? ev.clocks - prev.clocks : 0;
            // A span is timed with the tempo at its start. With 120 on clock 0 and 60 on 4 * PPQ,
            // the second record lies at 2000 ms.
            exact[i] = exact[i - 1] + exact_ms(span, prev.dur);
            times[i] = TEMPO_TIME{ev.status, ev.clocks, truncate_ms(exact[i])};
        }
        m_tempo_times = times;
        m_exact_ms.swap(exact);
        return ERR_NO_ERROR;
    } catch (const std::bad_alloc&) {
        return m_last_error ? m_last_error : ERR_OUT_OF_MEMORY;
    }
}

uint32_t CTempoEventList::clocks_to_song_ms(uint32_t clock) {
    try {
        if (m_count == 0 || !m_tempo_times || m_exact_ms.size() != m_count) return 0;
        const EVENT32* ev = find_first_at_or_after(clock);
        if (ev == m_events) return 0;
        // Steps back to the tempo in force; the End Of Track event carries none. The first event
        // was handled above, so there is one before it.
        if (clock < ev->clocks || ev->status == EV_END_OF_TRACK) --ev;
        const uint32_t i = index_of(ev);
        // Adds the part of the span already passed: in a map of 120 on clock 0 and 60 on 4 * PPQ,
        // clock 5 * PPQ gives 2000 + 1000 = 3000 ms.
        return truncate_ms(m_exact_ms[i] + exact_ms(clock - ev->clocks, ev->dur));
    } catch (const CMemoryException&) {
        free_events();
        return 0;
    }
}

uint32_t CTempoEventList::song_ms_to_clocks(uint32_t ms) {
    if (m_count == 0 || !m_tempo_times || m_exact_ms.size() != m_count) return 0;
    // The last record at or before the time, the End Of Track record excluded.
    uint32_t i = 0;
    uint32_t low = 0, high = m_count;
    // Ends with low as the number of records at or before ms, so low - 1 is the last of them, even
    // where several share one time.
    while (low < high) {
        const uint32_t mid = low + (high - low) / 2;
        if (m_exact_ms[mid] <= ms)
            low = mid + 1;
        else
            high = mid;
    }
    i = low ? low - 1 : 0;
    while (i > 0 && m_events[i].status != EV_TEMPO) --i;
    const double rest = ms - m_exact_ms[i];
    // Inverts exact_ms from that record on: with a 60 tempo at 2000 ms on clock 4 * PPQ, 3000 ms
    // leaves a rest of 1000, which is PPQ clocks, so the result is 5 * PPQ.
    const double clocks = m_events[i].clocks + rest * clamp_tempo(m_events[i].dur) * PPQ / 60000.0;
    if (clocks <= 0.0) return 0;
    if (clocks >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(clocks + 1e-7);
}

void CTempoEventList::strip_redundant() {
    // Marking uses the selection flag, so an earlier selection must be cleared or its events would
    // be removed too.
    clear_selection();
    for (uint32_t i = 0; i + 1 < m_count; ++i) {
        EVENT32& cur = m_events[i];
        EVENT32& next = m_events[i + 1];
        if (g_settings_values.event_lists_strip_multiple_tempos_on_same_clocks && next.status == EV_TEMPO && next.clocks == cur.clocks)
            next.flags |= EVF_SELECTED;
        if (g_settings_values.event_lists_strip_duplicate_tempos && i > 0 && !(cur.flags & EVF_SELECTED) && cur.dur == m_events[i - 1].dur)
            cur.flags |= EVF_SELECTED;
    }
    remove_selected();
    // Removing events changes the count, and the conversions would return 0 with tables of the old
    // length.
    build_tempo_times();
}
