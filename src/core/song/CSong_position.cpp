// The song position, the loop with its switch, the punch range, the transport moves
// and the upkeep of a range when clocks are inserted or deleted.
#include "core/base/settings_values.h"
#include "core/model/channel_context.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr uint32_t MAX_CLOCKS = 0xFFFFFFFFu;
constexpr uint32_t PLAY_COMMAND = 33060;

// The addition runs in 64 bits, so a sum past the top stops at MAX_CLOCKS instead of wrapping:
// 0xFFFFFFF0 plus 0x20 gives 0xFFFFFFFF, not 0x10.
uint32_t add_clamped(uint32_t a, uint64_t b) { return static_cast<uint32_t>(std::min<uint64_t>(a + b, MAX_CLOCKS)); }

}  // namespace

// One measure at the clock before `from` (the clock itself at 0), ending one clock
// short: the shortest loop or punch range that starts at from.
static uint32_t one_measure_from(CSong& song, uint32_t from) {
    // Reading one clock early means that where the time signature changes exactly at from, the
    // measure before it sets the length. From 1920 with a length of 1920 the end is 3839.
    const uint32_t length = song.measure_length_at(from ? from - 1 : 0);
    return length ? add_clamped(from, length) - 1 : from;
}

// ---- position ---------------------------------------------------------------------

void CSong::set_current_clocks(uint32_t clock, void* sender) {
    // A running engine is stopped before the position changes, so the transport moves below, which
    // all go through here, interrupt playback.
    if (song_engine_isr_state() != 0) stop_if_playing();
    m_current_clocks = clock;
    send_hint(sender, HINT_CURRENT_CLOCKS, &m_current_clocks);
}

void CSong::rewind() {
    // The comparison is strict, so a second rewind leaves the loop start: with the loop at 1920,
    // position 5000 goes to 1920 and then to 0.
    const bool looping = m_looping_disabled == 0;
    set_current_clocks(looping && m_loop_from < m_current_clocks ? m_loop_from : 0);
}

void CSong::fast_forward() {
    const bool looping = m_looping_disabled == 0;
    set_current_clocks(looping && m_current_clocks < m_loop_from ? m_loop_from : get_end_clocks(true));
}

void CSong::rewind_to_style_change() {
    // Leaving at 0 keeps the subtraction below from wrapping. A change at the current clock does
    // not count, so repeated calls keep moving back.
    if (m_current_clocks == 0) return;
    const EVENT32* change = m_band_style_list.find_current(m_current_clocks - 1, EV_BAND_STYLE);
    set_current_clocks(change && change->clocks < m_current_clocks ? change->clocks : 0);
}

void CSong::fast_forward_to_style_change() {
    // At MAX_CLOCKS adding 1 would wrap to 0, so no search is made. With no later change the move
    // falls back to fast_forward, which may halt at the loop start.
    const EVENT32* change =
        m_current_clocks < MAX_CLOCKS ? m_band_style_list.find_next(m_current_clocks + 1, EV_BAND_STYLE) : nullptr;
    if (change && change->clocks > m_current_clocks)
        set_current_clocks(change->clocks);
    else
        fast_forward();
}

void CSong::next_measure() {
    uint32_t start = 0, next = 0;
    m_time_sig_list.measure_bounds(m_current_clocks, start, next);
    set_current_clocks(next);
}

void CSong::previous_measure() {
    if (m_current_clocks == 0) return;
    const int measure = m_time_sig_list.measure_at(m_current_clocks);
    // Past this point measure - 1 is at least 0. Inside a measure the move goes to that measure's
    // start, and from there to the one before.
    if (measure <= 0) return;
    const uint32_t start = m_time_sig_list.measure_to_clocks(measure);
    set_current_clocks(start == m_current_clocks ? m_time_sig_list.measure_to_clocks(measure - 1) : start);
}

void CSong::locate_to_loop_start() { set_current_clocks(m_looping_disabled ? m_punch_in : m_loop_from); }

void CSong::rewind_and_play() {
    // The flag is already up when set_current_clocks sends its hint.
    if (m_looping_disabled) m_hold_position_sync = 1;
    if (m_looping_disabled)
        set_current_clocks(m_time_sig_list.measure_start_at(m_punch_in));
    else if (m_current_clocks != m_loop_from)
        locate_to_loop_start();
    // Play is requested through a command posted to the tracks view; without a document, hook or
    // window only the position changes.
    if (m_document && g_song_document_hooks.tracks_view_window)
        if (const plat::WindowHandle view = g_song_document_hooks.tracks_view_window(m_document))
            plat::post_message(view, VLSEQ_WM_COMMAND, PLAY_COMMAND, 0);
}

// ---- loop -------------------------------------------------------------------------

void CSong::set_loop_range(uint32_t from, uint32_t to, bool send, bool keep) {
    if (!keep) m_loop_on_selection = 0;
    // Only a reversed range is replaced; to equal to from passes, and the minimum distance setting
    // is not consulted here.
    if (to < from) to = one_measure_from(*this, from);
    m_loop_from = from;
    m_loop_to = to;
    send_hint(nullptr, HINT_LOOP_CHANGED, nullptr);
    if (send) send_loop_to_engine();
}

void CSong::set_loop_from(uint32_t from, bool send, bool hint, bool keep) {
    if (!keep) m_loop_on_selection = 0;
    m_loop_from = from;
    // A start moved past the end pulls the end along, which also keeps the unsigned difference
    // below from wrapping. From 5000 with the end at 4000 first gives 5000; with a minimum above 0
    // and a 1920-clock measure the end then becomes 6919.
    m_loop_to = std::max(m_loop_to, m_loop_from);
    const auto minimum = static_cast<uint32_t>(std::max(0, g_settings_values.loop_minimum_loop_distance));
    if (m_loop_to - m_loop_from < minimum) m_loop_to = one_measure_from(*this, m_loop_from);
    if (send) send_loop_to_engine();
    if (hint) send_hint(nullptr, HINT_LOOP_CHANGED, nullptr);
}

void CSong::set_loop_to(uint32_t to, bool send, bool hint, bool keep) {
    if (!keep) m_loop_on_selection = 0;
    // The start stays put here. With it at 1920, a minimum of 120 and a 1920-clock measure, asking
    // for 1930 gives 3839, later than requested.
    m_loop_to = std::max(to, m_loop_from);
    const auto minimum = static_cast<uint32_t>(std::max(0, g_settings_values.loop_minimum_loop_distance));
    if (m_loop_to - m_loop_from < minimum) m_loop_to = one_measure_from(*this, m_loop_from);
    if (send) send_loop_to_engine();
    if (hint) send_hint(nullptr, HINT_LOOP_CHANGED, nullptr);
}

void CSong::toggle_looping(bool send) {
    m_looping_disabled = m_looping_disabled ? 0 : 1;
    if (send) send_loop_to_engine();
    send_hint(nullptr, HINT_LOOP_CHANGED, nullptr);
}

// A jump to the loop start skips the events before it, so each non-blank track's channel state at
// that clock is worked out and sent ahead of the range and the switch. Call it after m_loop_from
// or the switch changes.
void CSong::send_loop_to_engine() {
    const int track_count = std::min(m_tracks.get_size(), SONG_TRACK_COUNT);
    for (int i = 0; i < track_count; ++i) {
        CSongTrack& track = *m_tracks.get_at(i);
        if (track.is_blank()) continue;
        // Built here and copied by the engine before the call returns.
        TRACK_CONTEXT context{};
        const bool single = track.has_single_channel();
        init_channel_contexts(context.channel, CONTEXT_ALL_CHANNELS);
        chase_channel_contexts(context.channel, track.m_event_list.events(), m_loop_from,
                               single ? CONTEXT_ANY_CHANNEL : CONTEXT_ALL_CHANNELS);
        if (single) {
            CHANNEL_CONTEXT& c = context.channel[0];
            // A value at or above CONTEXT_NOT_SET means the chase found none, so the track's own
            // setting stands in. Only single-channel tracks get this, using entry 0.
            if (c.volume >= CONTEXT_NOT_SET) c.volume = track.m_level;
            if (c.pan >= CONTEXT_NOT_SET) c.pan = track.m_pan;
            if (c.reverb >= CONTEXT_NOT_SET) c.reverb = track.m_reverb;
            if (c.chorus >= CONTEXT_NOT_SET) c.chorus = track.m_chorus;
            if (c.bend_range >= CONTEXT_NOT_SET) c.bend_range = track.m_bender_range;
        }
        song_engine_set_track_context(SONG_CONTEXT_LOOP, static_cast<uint8_t>(i), context);
    }
    song_engine_set_looping(m_loop_from, m_loop_to, static_cast<uint8_t>(m_looping_disabled ? 1 : 0));
}

// ---- punch ------------------------------------------------------------------------

void CSong::set_punch_range(uint32_t in, uint32_t out, bool no_loop_follow) {
    // Raising out to in keeps the unsigned subtraction below from wrapping.
    out = std::max(out, in);
    const auto minimum = static_cast<uint32_t>(std::max(0, g_settings_values.punch_minimum_punch_distance));
    if (out - in < minimum) out = one_measure_from(*this, in);
    m_punch_in = in;
    m_punch_out = out;
    if (g_settings_values.loop_follows_punch && !no_loop_follow) {
        uint32_t start = in;
        const int preroll = g_settings_values.loop_follows_punch_preroll_msr_cnt;
        if (preroll > 0)
            start = m_time_sig_list.measure_to_clocks(std::max(0, m_time_sig_list.measure_at(in) - preroll));
        set_loop_range(start, out, true, false);
    }
    if (m_document) {
        send_hint(nullptr, HINT_PUNCH_CHANGED, nullptr);
        if (g_song_document_hooks.set_modified) g_song_document_hooks.set_modified(m_document, true);
    }
}

// ---- band style region ------------------------------------------------------------

bool CSong::locate_band_style(const BAND_STYLE* band_style, bool locate, bool set_punch, bool set_loop) {
    if (!band_style) return false;
    const uint32_t s = m_time_sig_list.measure_start_at(m_current_clocks);
    const EVENT32* nearest = nullptr;
    uint32_t nearest_distance = 0;
    for (uint32_t i = 0; i < m_band_style_list.count(); ++i) {
        const EVENT32& ev = m_band_style_list[i];
        if (ev.status == EV_END_OF_TRACK) break;
        if (ev.status != EV_BAND_STYLE || find_band_style(event_id(ev)) != band_style) continue;
        const uint32_t distance = ev.clocks > s ? ev.clocks - s : s - ev.clocks;
        // On equal distances the event found first stays. With s at 3840, changes at 1920 and 5760
        // are both 1920 away and the one at 1920 wins.
        if (!nearest || distance < nearest_distance) {
            nearest = &ev;
            nearest_distance = distance;
        }
    }
    if (!nearest) return false;

    const uint32_t c = nearest->clocks;
    const uint32_t next_index = m_band_style_list.index_of(nearest) + 1;
    const EVENT32* next = next_index < m_band_style_list.count() ? &m_band_style_list[next_index] : nullptr;
    int end_measure = 0;
    // The region ends one clock before the measure of the following style change. Without one
    // directly after it, the setting gives the length: a change in measure 4 and a setting of 8
    // end it just before measure 12.
    if (next && next->status == EV_BAND_STYLE)
        end_measure = m_time_sig_list.measure_at(next->clocks);
    else
        end_measure = m_time_sig_list.measure_at(c) + std::max(0, g_settings_values.punch_auto_set_punch_and_loop_max_msrs);
    const uint32_t end_start = m_time_sig_list.measure_to_clocks(end_measure);
    const uint32_t e = end_start ? end_start - 1 : 0;

    // The last argument stops the loop from following the punch, as set_loop alone decides about
    // the loop here.
    if (set_punch) set_punch_range(c, e, true);
    if (set_loop) {
        set_loop_range(c, e, true, true);
        if (m_looping_disabled) toggle_looping(true);
    }
    if (locate) set_current_clocks(c);
    if (set_punch || set_loop) clear_selection(true, nullptr, true, false);
    return true;
}

// ---- range upkeep -----------------------------------------------------------------

void CSong::adjust_range_for_insertion(uint32_t& from, uint32_t& to, uint32_t at, uint32_t length) {
    // For a range of 100 to 200 and a length of 50, inserting at 100 moves it to 150 to 250,
    // inserting at 150 stretches it to 100 to 250, and inserting at 200 changes nothing.
    if (from >= at) {
        from = add_clamped(from, length);
        to = add_clamped(to, length);
    } else if (at < to) {
        to = add_clamped(to, length);
    }
}

void CSong::adjust_range_for_deletion(uint32_t& from, uint32_t& to, uint32_t start, uint32_t end) {
    if (end <= start || start >= to) return;
    const uint32_t d = end - start;
    auto one_measure = [this](uint32_t clock) { return add_clamped(clock, measure_length_at(clock)); };
    // When the deletion runs from 0 to the song end or beyond and past the range, nothing is left
    // to anchor it, so it gets a fixed default.
    if (start == 0 && end >= get_end_clocks(false) && to < end) {
        from = 0;
        to = 3840;
    } else if (from >= end) {
        from -= d;
        to -= d;
    } else if (start >= from && to >= end) {
        // The cut lies inside the range: 100 to 200 without 120 to 150 becomes 100 to 170. Cutting
        // all of it would leave it empty, so it is stretched to one measure.
        to -= d;
        if (to <= from) to = one_measure(from);
    } else if (start < from && to < end) {
        from = start;
        to = one_measure(from);
    } else if (start < from && from <= end && end <= to - 1) {
        // The cut takes the front: 100 to 200 without 50 to 150 keeps its last 50 clocks, now at
        // 50 to 100.
        from = start;
        to -= d;
        if (to <= from) to = one_measure(from);
    } else if (from <= start && start <= to - 1 && to < end) {
        to = start;
        if (from == start) to = one_measure(from);
    }
}
