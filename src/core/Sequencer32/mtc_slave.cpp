// Following incoming MIDI Time Code: quarter frames to song positions, and the
// armed / chasing / cued / playing state machine. Runs on the input thread.
#include "core/Sequencer32/engine_data.h"

namespace vlseq {

namespace {

// Incoming quarter frames are gathered piece by piece in g.mtc_incoming until the eighth completes
// a time for full_frame. That keeps two versions: g.mtc_received, still in the sender's time, and
// g.mtc_current, with the song offset taken off, from which the play position follows. The state
// then steps from armed through chasing to cued, and a cue posts a target position to the host.
// Playback starts once the code reaches the cue time and the host has set g.pointers_set. Chase
// and display messages share g.mtc_pending, so at most one waits for the host to clear it.
uint32_t smpte_to_ms(const SmpteTime& t, uint32_t quarter_frames, uint32_t rate) {
    // Frames and quarter frames are joined before the division, so they are rounded down only
    // once: 10 frames and 2 quarters at rate 25 give 10500 / 25 = 420 ms. The rate must not be
    // zero.
    return uint32_t(t.hours) * 3600000u + uint32_t(t.minutes) * 60000u + uint32_t(t.seconds) * 1000u +
           (uint32_t(t.frames) * 1000u + quarter_frames * 250u) / rate;
}

// Carries upward only, so the amounts must not be negative. At rate 25, 00:00:59:24 plus 2 frames
// becomes 00:01:00:01. Past the end of the day the time stays at its last frame instead of
// wrapping to zero.
void smpte_add(SmpteTime& t, int h, int m, int s, int f, uint32_t rate) {
    int hours = t.hours + h, minutes = t.minutes + m, seconds = t.seconds + s, frames = t.frames + f;
    while (frames >= int(rate)) {
        frames -= int(rate);
        ++seconds;
    }
    while (seconds >= 60) {
        seconds -= 60;
        ++minutes;
    }
    while (minutes >= 60) {
        minutes -= 60;
        ++hours;
    }
    if (hours > 23) {
        hours = 23;
        minutes = 59;
        seconds = 59;
        frames = int(rate) - 1;
    }
    t = SmpteTime{uint8_t(hours), uint8_t(minutes), uint8_t(seconds), uint8_t(frames)};
}

// Borrows from the next larger unit: at rate 25, 00:01:00:00 less 10 frames becomes 00:00:59:15.
void smpte_subtract(SmpteTime& t, int h, int m, int s, int f, uint32_t rate) {
    int hours = int8_t(t.hours - h), minutes = int8_t(t.minutes - m), seconds = int8_t(t.seconds - s),
        frames = int8_t(t.frames - f);
    while (frames < 0) {
        frames += int(rate);
        --seconds;
    }
    while (seconds < 0) {
        seconds += 60;
        --minutes;
    }
    while (minutes < 0) {
        minutes += 60;
        --hours;
    }
    // A time before the offset becomes zero, so code that runs ahead of the song's start holds the
    // song at its beginning.
    if (hours < 0) hours = minutes = seconds = frames = 0;
    t = SmpteTime{uint8_t(hours), uint8_t(minutes), uint8_t(seconds), uint8_t(frames)};
}

SmpteTime song_offset() {
    return SmpteTime{g.sync.offset_hours, g.sync.offset_minutes, g.sync.offset_seconds, g.sync.offset_frames};
}

void subtract_offset(SmpteTime& t) {
    const SmpteTime o = song_offset();
    smpte_subtract(t, o.hours, o.minutes, o.seconds, o.frames, g.frame_rate);
}

// Song position of a time through the tempo-time list; false when the list cannot place it.
bool position_at_ms(uint32_t ms, uint32_t* position) {
    const TEMPO_TIME* r = find_tempo_time_at_ms(ms);
    // The entry found may begin after ms, and the unsigned difference below would then wrap.
    if (!r || ms < r->ms) return false;
    const uint32_t index = uint32_t(r - g.tempo_times);
    // Entry n of the tempo times belongs to event n of the tempo list; an entry beyond that list
    // uses the tempo in force.
    const uint32_t tempo = index < g.tempo_list.count ? ev_dur(g.tempo_list.data[index]) : g.current_tempo.load();
    *position = clocks_after(r->clocks, ms - r->ms, tempo);
    return true;
}

// A time that cannot be placed stops playback and leaves the play position as it was.
bool move_play_position(uint32_t ms) {
    uint32_t pos = 0;
    if (!position_at_ms(ms, &pos)) {
        vl16_stop_playback();
        return false;
    }
    g.play_position.store(pos);
    return true;
}

// One byte a field, frames lowest: 01:02:03:04 is packed as 0x01020304.
plat::LParam packed_time(const SmpteTime& t) {
    return plat::LParam(uint32_t(t.frames) | uint32_t(t.seconds) << 8 | uint32_t(t.minutes) << 16 |
                        uint32_t(t.hours) << 24);
}

void chase_post() {
    const plat::WindowHandle dlg = g.smpte_dialog.load();
    // A time that finds the last message still pending is dropped, not queued; the next full time
    // brings a newer one.
    if (g.mtc_pending.load() || !dlg) return;
    post(dlg, WM_SEQ_SMPTE_CHASE_TIME, 0, packed_time(g.mtc_received));
    g.mtc_pending.store(1);
}

void display_post() {
    if (g.mtc_pending.load() || !g.display_smpte.wnd.load()) return;
    post(g.display_smpte.wnd, g.display_smpte.msg, 0, packed_time(g.mtc_received));
    g.mtc_pending.store(1);
}

void cue() {
    SmpteTime cue_time = g.mtc_received;
    smpte_add(cue_time, 0, 0, g.cue_lead_seconds, 0, g.frame_rate);
    // Kept in the sender's time, offset included, because full_frame compares it with
    // g.mtc_received.
    g.cue_ms = smpte_to_ms(cue_time, 0, g.frame_rate);
    const uint32_t offset_ms = smpte_to_ms(song_offset(), 0, g.frame_rate);
    uint32_t target = 0;
    // The cue falls before the song begins, so playback waits for the offset itself and the target
    // stays 0. With an offset of one hour, a cue at 00:59:53 moves to 3600000 ms.
    if (g.cue_ms <= offset_ms) {
        g.cue_ms = offset_ms;
    } else {
        subtract_offset(cue_time);
        if (!position_at_ms(smpte_to_ms(cue_time, 0, g.frame_rate), &target)) {
            vl16_stop_playback();
            return;
        }
    }
    if (g.cue_smpte.wnd.load()) post(g.cue_smpte.wnd, g.cue_smpte.msg, 0, plat::LParam(target));
    g.state.store(ISR_STATE_SMPTE_CUED);
    chase_post();
    display_post();
}

// The metronome positions are set before the state lets the timer play.
void start_at_cue_point() {
    const uint32_t position = g.play_position.load();
    while (!g.time_list.at_end(g.time_sig_next)) {
        const uint32_t c = ev_clocks(g.time_list.data[g.time_sig_next]);
        // A signature exactly at the position is already in force; a NONE stamp ends the walk.
        if (c == NONE || c > position) break;
        g.time_sig_in_force = g.time_sig_next++;
    }
    const uint32_t beat = g.time_sig_in_force < g.time_list.count
                              ? beat_length(ev_dur(g.time_list.data[g.time_sig_in_force]))
                              : CLOCKS_PER_QUARTER;
    g.next_click = round_up_to_beat(position, beat);
    g.state.store(g.transport.record ? ISR_STATE_RECORDING : ISR_STATE_PLAYING);
    if (const plat::WindowHandle dlg = g.smpte_dialog.load())
        post(dlg, WM_SEQ_SMPTE_PLAYBACK_STARTED, 0, g.transport.record);
    display_post();
}

// The last piece holds the high bit of the hours and the two-bit format code. With 1 as the low
// nibble, a nibble of 3 gives 0x31: format code 1 and hour 17.
void full_frame(uint8_t nibble) {
    const uint8_t hours_byte = uint8_t(g.mtc_incoming.hours + nibble * 16);
    g.mtc_received_code = uint8_t((hours_byte & 0x60) >> 5);
    g.mtc_incoming.hours = hours_byte & 0x1F;
    // A full time arrives two frames after the frame it names.
    g.mtc_received = g.mtc_incoming;
    smpte_add(g.mtc_received, 0, 0, 0, 2, g.frame_rate);
    g.mtc_current = g.mtc_received;
    subtract_offset(g.mtc_current);
    if (!move_play_position(smpte_to_ms(g.mtc_current, 0, g.frame_rate))) return;

    switch (g.state.load()) {
    case ISR_STATE_SMPTE_ARMED:
        // The format is compared only while armed.
        if (g.mtc_received_code != g.sync.smpte_format) {
            // Taking the handle out with the exchange also ends the chase messages to that dialog.
            if (const plat::WindowHandle dlg = g.smpte_dialog.exchange(0))
                post(dlg, WM_SEQ_SMPTE_FORMAT_MISMATCH, 0, g.mtc_received_code);
            g.state.store(ISR_STATE_STOPPED);
            return;
        }
        g.state.store(ISR_STATE_SMPTE_CHASING);
        cue();
        return;
    case ISR_STATE_SMPTE_CHASING:
        cue();
        return;
    case ISR_STATE_SMPTE_CUED:
        if (smpte_to_ms(g.mtc_received, 0, g.frame_rate) >= g.cue_ms) {
            if (!g.pointers_set.load()) {
                // The host did not finish the cue in time: cue again further ahead.
                g.cue_lead_seconds = uint8_t(g.cue_lead_seconds + 3);
                // The next full time then enters the chasing case and cues with the longer lead.
                g.state.store(ISR_STATE_SMPTE_CHASING);
                return;
            }
            start_at_cue_point();
            return;
        }
        chase_post();
        display_post();
        return;
    case ISR_STATE_PLAYING:
        display_post();
        return;
    default:
        return;
    }
}

}  // namespace

void mtc_quarter_frame(uint8_t data) {
    const uint8_t piece = (data >> 4) & 7;
    const uint8_t nibble = data & 0x0F;
    // Every quarter frame extends the deadline, even one ignored below. The timer treats code as
    // dropped once this time has passed.
    g.mtc_timeout.store(now_ms() + 500);
    // Pieces count only in order; after a gap the rest are ignored until the expected number comes
    // round again.
    if (piece != g.mtc_expected_piece) return;
    if (piece == 7) {
        g.mtc_expected_piece = 0;
        full_frame(nibble);
        return;
    }
    g.mtc_expected_piece = uint8_t(piece + 1);
    SmpteTime& t = g.mtc_incoming;
    switch (piece) {
    // The low nibble replaces the old value and the next piece adds the high one: 13, then 1,
    // makes 13 + 16 = 29 frames.
    case 0: t.frames = nibble; break;
    case 1: t.frames = uint8_t((t.frames + nibble * 16) & 0x1F); break;
    case 2: t.seconds = nibble; break;
    case 3: t.seconds = uint8_t((t.seconds + nibble * 16) & 0x3F); break;
    case 4: t.minutes = nibble; break;
    case 5: t.minutes = uint8_t((t.minutes + nibble * 16) & 0x3F); break;
    case 6: t.hours = nibble; break;
    default: break;
    }
    // Between full times the position moves on by quarter frames from the last one: after piece 3
    // it is 4 quarters, or 40 ms at rate 25, further. While armed there is no full time of this
    // run to count from.
    if (g.state.load() != ISR_STATE_SMPTE_ARMED) move_play_position(smpte_to_ms(g.mtc_current, piece + 1u, g.frame_rate));
}

}  // namespace vlseq

using namespace vlseq;

VLSEQ_API void vl16_set_smpte_dlg_handle(plat::WindowHandle wnd) { g.smpte_dialog.store(wnd); }

VLSEQ_API void vl16_clear_mtc_message_pending() { g.mtc_pending.store(0); }

VLSEQ_API void vl16_setup_display_smpte_time_notification(plat::WindowHandle wnd, uint16_t msg) {
    // The message number is stored before the window, so whoever sees the new window also finds
    // its message.
    g.display_smpte.msg.store(msg);
    g.display_smpte.wnd.store(wnd);
}

VLSEQ_API void vl16_setup_cue_smpte_playback_pointers(plat::WindowHandle wnd, uint16_t msg) {
    g.cue_smpte.msg.store(msg);
    g.cue_smpte.wnd.store(wnd);
}

VLSEQ_API void vl16_smpte_cue_playback_pointers(uint32_t clocks) {
    // The queue is emptied first, so that tracks queued for an earlier position do not remain in
    // it.
    g.queue_count = 0;
    queue_tracks_at(clocks, g.transport);
    locate_tempo_pointer();
    locate_key_sig_pointer();
    locate_time_sig_pointer();
}

// Set this only after the pointers have been cued: a nonzero flag lets the next full time at or
// past the cue start playback.
VLSEQ_API void vl16_set_smpte_track_pointers_set(uint8_t flag) { g.pointers_set.store(flag); }
