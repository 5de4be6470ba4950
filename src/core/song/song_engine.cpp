/*
 * Passes the song's calls to one of two receivers: the function set for the call in
 * g_song_engine_tap, or else the seq32 engine when it is loaded. The choice is made for each call
 * on its own, so a tap with only some functions set still lets the other calls reach a loaded
 * engine. Two pieces of state are kept here: the batch flag, which changes the route of MIDI
 * messages, and the recording capacity, which limits the record count handed back to the song.
 */
#include "core/song/song_engine.h"

#include "core/base/settings_values.h"
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_midi.h"

#include <algorithm>
#include <cstring>

SONG_ENGINE_TAP g_song_engine_tap;

bool song_engine_bound() { return sequencer_dll_loaded(); }

// A midi_msg tap counts as an open output by itself, so song code that asks first still sends its
// messages when no engine is loaded.
bool song_engine_output_open() {
    if (g_song_engine_tap.midi_msg) return true;
    if (!song_engine_bound()) return false;
    const MIDI_PORT_BLOCK* ports = seq32_get_midi_port_ptr();
    return ports && ports->open_output_count > 0;
}

namespace {
// True while the outermost SongEngineSendBatch lives, and read by song_engine_send_msg. It is one
// flag for the whole program, not one for each thread.
bool g_batch_active = false;

// The engine's output for a port (the port modulo the open outputs), or 0.
plat::MidiHandle batch_output(uint8_t port) {
    const MIDI_PORT_BLOCK* ports = seq32_get_midi_port_ptr();
    // With no open outputs the modulo below would divide by zero. With 4 open, port 5 goes to
    // handle 1.
    if (!ports || ports->open_output_count == 0) return 0;
    return ports->output_handles[port % ports->open_output_count];
}
}  // namespace

// m_outer is initialised before the body sets the flag, so it is true just for the batch that
// found the flag clear. A nested batch leaves the flag alone when it ends, and direct sending
// lasts until the outermost one is destroyed.
SongEngineSendBatch::SongEngineSendBatch() : m_outer(!g_batch_active) { g_batch_active = true; }

SongEngineSendBatch::~SongEngineSendBatch() {
    if (m_outer) g_batch_active = false;
}

void song_engine_send_msg(uint8_t port, uint8_t status, uint8_t data1, uint8_t data2) {
    EVENT32 ev{};
    ev.status = status;
    ev.data1 = data1;
    ev.data2 = data2;
    // The tap comes before the output check and the batch route, so it sees the message whether or
    // not a port is open or a batch is active.
    if (g_song_engine_tap.midi_msg) {
        g_song_engine_tap.midi_msg(port, ev);
        return;
    }
    if (!song_engine_output_open()) return;
    if (g_batch_active) {
        // A zero handle is not an error here: the message falls through to the engine's own send
        // below.
        if (const plat::MidiHandle out = batch_output(port)) {
            // Packs the short message with the status in the lowest byte: status 0x90, note 60 and
            // velocity 100 become 0x00643C90.
            plat::midi_out_short(out, uint32_t(status) | uint32_t(data1) << 8 | uint32_t(data2) << 16);
            return;
        }
    }
    seq32_send_midi_msg(port, &ev);
}

void song_engine_send_playback_track_level(uint16_t track, uint32_t force) {
    if (g_song_engine_tap.playback_track_level)
        g_song_engine_tap.playback_track_level(track, force);
    else if (song_engine_bound())
        seq32_send_playback_track_level(track, force);
}

void song_engine_set_track_vars(uint8_t track, const TRACK_VARS& vars) {
    if (g_song_engine_tap.track_vars) {
        g_song_engine_tap.track_vars(track, vars);
    } else if (song_engine_bound()) {
        // The engine is handed a local copy, so the caller's const record cannot be changed
        // through the pointer.
        TRACK_VARS engine_vars;
        std::memcpy(&engine_vars, &vars, sizeof engine_vars);
        seq32_set_track_vars(track, &engine_vars);
    }
}

void song_engine_set_track_audibility(const uint8_t* audible) {
    if (g_song_engine_tap.track_audibility)
        g_song_engine_tap.track_audibility(audible);
    else if (song_engine_bound())
        seq32_set_track_audibility(audible);
}

void song_engine_set_midi_thru(uint8_t thru_on, uint8_t led_track, uint8_t channel, uint8_t port, int8_t transpose,
                               int8_t velocity_offset, uint8_t ignore_song_transpose, int8_t song_transpose) {
    if (g_song_engine_tap.midi_thru) {
        g_song_engine_tap.midi_thru(thru_on, led_track, channel, port, transpose, velocity_offset,
                                    ignore_song_transpose, song_transpose);
        return;
    }
    if (!song_engine_bound()) return;
    // The tap gets all eight values in one call, while the engine takes the song transpose through
    // a call of its own. Both engine calls are needed to bring the thru settings up to date.
    seq32_set_midi_thru_data(thru_on, led_track, channel, port, transpose, velocity_offset, ignore_song_transpose);
    seq32_set_isr_song_transpose(song_transpose);
}

uint8_t song_engine_isr_state() {
    if (g_song_engine_tap.isr_state) return g_song_engine_tap.isr_state();
    // Without an engine the state reads as 0, the same value a caller would get from an engine
    // whose state is 0.
    return song_engine_bound() ? seq32_get_isr_state() : 0;
}

bool song_engine_is_this_song_playing(plat::WindowHandle wnd) {
    if (g_song_engine_tap.is_this_song_playing) return g_song_engine_tap.is_this_song_playing(wnd);
    return song_engine_bound() && seq32_is_this_song_playing(wnd) != 0;
}

void song_engine_stop_playback() {
    if (g_song_engine_tap.stop_playback)
        g_song_engine_tap.stop_playback();
    else if (song_engine_bound())
        seq32_stop_playback();
}

// ---- playback and recording ----------------------------------------------------------

SONG_PLAYBACK_HOOKS g_song_playback_hooks;

namespace {

// Records of the buffer allocated through song_engine_alloc_recording_buffer; 0 = not
// allocated here.
uint32_t g_recording_capacity = 0;
// Tells a failed allocation from none at all. Both leave the capacity at 0, but just the second
// may fall back to the size in the settings.
bool g_recording_capacity_known = false;

}  // namespace

// alloc_track_ptr stands for the whole tap here: a tap that sets other functions but not this one
// does not count as a receiver for the song's tracks.
bool song_engine_present() { return song_engine_bound() || g_song_engine_tap.alloc_track_ptr != nullptr; }

// Needs its own tap function. With a midi_msg tap alone and no engine this returns 0, although
// song_engine_output_open returns true.
int song_engine_open_output_count() {
    if (g_song_engine_tap.open_output_count) return g_song_engine_tap.open_output_count();
    if (!song_engine_bound()) return 0;
    const MIDI_PORT_BLOCK* ports = seq32_get_midi_port_ptr();
    return ports ? ports->open_output_count : 0;
}

void song_engine_init_track_vars() {
    if (g_song_engine_tap.init_track_vars)
        g_song_engine_tap.init_track_vars();
    else if (song_engine_bound())
        seq32_init_track_vars();
}

bool song_engine_alloc_track_ptr(uint8_t track, const EVENT32* events, uint32_t count) {
    if (g_song_engine_tap.alloc_track_ptr) return g_song_engine_tap.alloc_track_ptr(track, events, count);
    return song_engine_bound() && seq32_alloc_track_ptr(track, events, count) != 0;
}

void song_engine_set_track_context(int which, uint8_t track, const TRACK_CONTEXT& context) {
    if (g_song_engine_tap.track_context) {
        g_song_engine_tap.track_context(which, track, context);
        return;
    }
    if (!song_engine_bound()) return;
    // An unknown context number is ignored for the engine, whereas a tap receives the number
    // unchecked.
    switch (which) {
        case SONG_CONTEXT_CURRENT: seq32_set_current_track_context(track, &context); break;
        case SONG_CONTEXT_INITIAL: seq32_set_initial_track_context(track, &context); break;
        case SONG_CONTEXT_LOOP: seq32_set_loop_track_context(track, &context); break;
        default: break;
    }
}

bool song_engine_set_list(int which, const void* data, uint32_t count) {
    if (g_song_engine_tap.set_list) return g_song_engine_tap.set_list(which, data, count);
    if (!song_engine_bound()) return false;
    // For SONG_LIST_TEMPO_TIME the data holds TEMPO_TIME records, so that case casts data afresh
    // and leaves this pointer unused.
    const auto* events = static_cast<const EVENT32*>(data);
    switch (which) {
        case SONG_LIST_TEMPO: return seq32_set_tempo_event_list(events, count) != 0;
        case SONG_LIST_TEMPO_TIME: return seq32_set_tempo_time_list(static_cast<const TEMPO_TIME*>(data), count) != 0;
        case SONG_LIST_KEY_SIG: return seq32_set_key_sig_event_list(events, count) != 0;
        case SONG_LIST_TIME_SIG: return seq32_set_time_sig_event_list(events, count) != 0;
        default: return false;
    }
}

bool song_engine_init_playback(const PLAYBACK_TRANSPORT& transport, const METRONOME_SETTINGS& metronome,
                               const SYNC_SETTINGS& sync) {
    if (g_song_engine_tap.init_playback) return g_song_engine_tap.init_playback(transport, metronome, sync);
    return song_engine_bound() && seq32_init_playback(&transport, &metronome, &sync) != 0;
}

const char* song_engine_isr_error_str() {
    const char* text = nullptr;
    if (g_song_engine_tap.isr_error_str)
        text = g_song_engine_tap.isr_error_str();
    else if (song_engine_bound())
        text = seq32_get_isr_error_str();
    // A null from the tap or the engine becomes an empty string, so callers can use the result
    // without a null test.
    return text ? text : "";
}

void song_engine_start_playback(uint8_t record) {
    if (g_song_engine_tap.start_playback)
        g_song_engine_tap.start_playback(record);
    else if (song_engine_bound())
        seq32_start_playback(record);
}

void song_engine_set_looping(uint32_t start, uint32_t end, uint8_t looping_off) {
    if (g_song_engine_tap.set_looping)
        g_song_engine_tap.set_looping(start, end, looping_off);
    else if (song_engine_bound())
        seq32_set_looping(start, end, looping_off);
}

void song_engine_set_smpte_dialog_handle(plat::WindowHandle wnd) {
    if (g_song_engine_tap.smpte_dialog_handle)
        g_song_engine_tap.smpte_dialog_handle(wnd);
    else if (song_engine_bound())
        seq32_set_smpte_dlg_handle(wnd);
}

// interval_ms reaches the engine for two kinds only: whole for SONG_NOTIFY_FG_SYNC, and cut to 16
// bits for SONG_NOTIFY_TRACK_LED_COUNTDOWN, where 70000 would arrive as 4464. The other kinds drop
// it, though a tap is given it for every kind.
void song_engine_setup_notification(int which, plat::WindowHandle wnd, uint16_t msg, uint32_t interval_ms) {
    if (g_song_engine_tap.notification) {
        g_song_engine_tap.notification(which, wnd, msg, interval_ms);
        return;
    }
    if (!song_engine_bound()) return;
    switch (which) {
        case SONG_NOTIFY_FG_SYNC: seq32_setup_fg_sync(wnd, msg, interval_ms); break;
        case SONG_NOTIFY_STOP_PLAYBACK: seq32_setup_stop_playback_notification(wnd, msg); break;
        case SONG_NOTIFY_STOP_RECORDING: seq32_setup_stop_recording_notification(wnd, msg); break;
        case SONG_NOTIFY_TEMPO_CHANGE: seq32_setup_tempo_change_notification(wnd, msg); break;
        case SONG_NOTIFY_KEY_SIG_CHANGE: seq32_setup_key_sig_change_notification(wnd, msg); break;
        case SONG_NOTIFY_ISR_STATE_CHANGE: seq32_setup_isr_state_change_notification(wnd, msg); break;
        case SONG_NOTIFY_CUE_SMPTE_PLAYBACK_POINTERS: seq32_setup_cue_smpte_playback_pointers(wnd, msg); break;
        case SONG_NOTIFY_TRACK_LED_EVENT: seq32_setup_track_led_event_notification(wnd, msg); break;
        case SONG_NOTIFY_DISPLAY_SMPTE_TIME: seq32_setup_display_smpte_time_notification(wnd, msg); break;
        case SONG_NOTIFY_TRACK_LED_COUNTDOWN:
            seq32_setup_track_led_countdown_notification(wnd, msg, static_cast<uint16_t>(interval_ms));
            break;
        default: break;
    }
}

void song_engine_set_playback_track(int which, uint8_t track, int value) {
    if (g_song_engine_tap.playback_track_setting) {
        g_song_engine_tap.playback_track_setting(which, track, value);
        return;
    }
    if (!song_engine_bound()) return;
    // The casts do not clamp, so the caller must keep value within the range of the chosen
    // setting. The signed form serves velocity offset and transpose: -12 stays -12 there, but
    // would read as 244 in the unsigned form.
    const auto u8 = static_cast<uint8_t>(value);
    const auto s8 = static_cast<int8_t>(value);
    switch (which) {
        case SONG_TRACK_TIME_SHIFT: seq32_set_playback_track_time_shift(track, static_cast<int16_t>(value)); break;
        case SONG_TRACK_VELOCITY_OFFSET: seq32_set_playback_track_velocity_offset(track, s8); break;
        case SONG_TRACK_TRANSPOSE: seq32_set_playback_track_transpose(track, s8); break;
        case SONG_TRACK_CHANNEL: seq32_set_playback_track_channel(track, u8); break;
        case SONG_TRACK_PORT: seq32_set_playback_track_port(track, u8); break;
        case SONG_TRACK_LEVEL: seq32_set_playback_track_level(track, u8); break;
        case SONG_TRACK_PAN: seq32_set_playback_track_pan(track, u8); break;
        case SONG_TRACK_REVERB: seq32_set_playback_track_reverb(track, u8); break;
        case SONG_TRACK_CHORUS: seq32_set_playback_track_chorus(track, u8); break;
        case SONG_TRACK_BENDER_RANGE: seq32_set_playback_track_bender_range(track, u8); break;
        default: break;
    }
}

// This call has no tap function and returns null without an engine. Once the engine has been
// asked, the result is recorded even when it fails, so the capacity is then 0 and no records are
// read.
RECORDING_BUFFER* song_engine_alloc_recording_buffer(uint32_t records) {
    if (!song_engine_bound()) return nullptr;
    RECORDING_BUFFER* buffer = seq32_alloc_recording_buffer(records);
    g_recording_capacity = buffer ? records : 0;
    g_recording_capacity_known = true;
    return buffer;
}

// Uses the recorded size while the engine is loaded, otherwise the setting: 64 KB of 16-byte
// records gives 4096. A setting of zero or less gives 0.
uint32_t song_engine_recording_capacity() {
    if (g_recording_capacity_known && song_engine_bound()) return g_recording_capacity;
    const int32_t kb = g_settings_values.recording_buffer_size;
    return kb > 0 ? static_cast<uint32_t>(kb) * 1024u / sizeof(RECORDING_BUFFER) : 0;
}

const RECORDING_BUFFER* song_engine_recording_buffer(uint32_t& count) {
    count = 0;
    const RECORDING_BUFFER* buffer = nullptr;
    if (g_song_engine_tap.recording_buffer)
        buffer = g_song_engine_tap.recording_buffer(&count);
    else if (song_engine_bound())
        buffer = seq32_get_recording_buffer(&count);
    // Count and pointer must agree: a source may have written a count and still returned null, so
    // the count is set back to 0.
    if (!buffer) {
        count = 0;
        return nullptr;
    }
    // A reported count of 5000 with room for 4096 comes back as 4096. The limit holds for a tap's
    // buffer too, so without an engine the setting decides how many of its records are seen.
    count = std::min(count, song_engine_recording_capacity());
    return buffer;
}
