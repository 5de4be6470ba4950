// Registrations of the host windows, state accessors and the one-shot message.
#include "core/Sequencer32/engine_data.h"

using namespace vlseq;

namespace {

// Holds the windows and messages that the engine posts to, and lets the host read the transport
// state. Each registration stores its message before releasing the window, so a reader that
// acquires the window finds the matching message. Single MIDI messages from the host take another
// path, through a ring that the timer empties.
void register_window(Registration& r, plat::WindowHandle wnd, uint16_t msg) {
    r.msg.store(msg, std::memory_order_relaxed);
    r.wnd.store(wnd, std::memory_order_release);
}

}  // namespace

VLSEQ_API uint8_t vl16_get_isr_state() { return g.state.load(); }

VLSEQ_API uint32_t vl16_get_current_play_clocks() { return g.play_position.load(); }

VLSEQ_API uint16_t vl16_is_this_song_playing(plat::WindowHandle wnd) {
    // Armed, chasing and cued count as playing too; the song is recognised by either of its stop
    // windows.
    if (g.state.load() == ISR_STATE_STOPPED) return 0;
    return (wnd == g.stop_playback.wnd.load() || wnd == g.stop_recording.wnd.load()) ? 1 : 0;
}

VLSEQ_API void vl16_setup_fg_sync(plat::WindowHandle wnd, uint16_t msg, uint32_t interval_ms) {
    g.fg_sync_interval.store(interval_ms);
    // Zero makes the first sync due at the first playing tick. The window comes last, so the timer
    // does not use a new one with old timing.
    g.fg_sync_next.store(0);
    g.fg_sync_pending.store(0);
    register_window(g.fg_sync, wnd, msg);
}

// The timer posts no further sync until this is called, so a slow host does not collect a backlog.
VLSEQ_API void vl16_clear_fg_sync_pending() { g.fg_sync_pending.store(0); }

VLSEQ_API void vl16_setup_stop_playback_notification(plat::WindowHandle wnd, uint16_t msg) {
    register_window(g.stop_playback, wnd, msg);
}

VLSEQ_API void vl16_setup_stop_recording_notification(plat::WindowHandle wnd, uint16_t msg) {
    register_window(g.stop_recording, wnd, msg);
}

VLSEQ_API void vl16_setup_track_led_event_notification(plat::WindowHandle wnd, uint16_t msg) {
    register_window(g.led_event, wnd, msg);
}

VLSEQ_API void vl16_setup_track_led_countdown_notification(plat::WindowHandle wnd, uint16_t msg, uint16_t interval_ms) {
    g.led_countdown_interval.store(interval_ms);
    // The first countdown message comes one full interval from now.
    g.led_countdown_next.store(wnd ? now_ms() + interval_ms : NONE);
    register_window(g.led_countdown, wnd, msg);
}

VLSEQ_API plat::WindowHandle vl16_get_led_countdown_hwnd() { return g.led_countdown.wnd.load(); }

VLSEQ_API void vl16_setup_tempo_change_notification(plat::WindowHandle wnd, uint16_t msg) {
    register_window(g.tempo_change, wnd, msg);
}

VLSEQ_API void vl16_setup_key_sig_change_notification(plat::WindowHandle wnd, uint16_t msg) {
    register_window(g.key_sig_change, wnd, msg);
}

VLSEQ_API void vl16_setup_isr_state_change_notification(plat::WindowHandle wnd, uint16_t msg) {
    register_window(g.state_change, wnd, msg);
}

VLSEQ_API void vl16_send_midi_msg(uint8_t port, const EVENT32* event) {
    if (!event || !open_output_count()) return;
    // The port travels in the top byte, above the three MIDI bytes, and send_one_shots splits them
    // again.
    const uint32_t msg = pack(ev_status(*event), ev_data1(*event), ev_data2(*event)) | uint32_t(reduce_port(port)) << 24;
    while (g.one_shot_lock.test_and_set(std::memory_order_acquire)) pause_briefly();
    const uint32_t w = g.one_shot_written.load(std::memory_order_relaxed);
    // Full: the timer's next tick empties the queue. A timer that no longer runs drops the message.
    if (spin_while([w] { return w - g.one_shot_read.load(std::memory_order_acquire) >= ONE_SHOT_RING_SIZE; })) {
        g.one_shot_ring[w % ONE_SHOT_RING_SIZE] = msg;
        // Released only after the slot is filled, so the timer cannot read a message that is half
        // written.
        g.one_shot_written.store(w + 1, std::memory_order_release);
    }
    g.one_shot_lock.clear(std::memory_order_release);
}
