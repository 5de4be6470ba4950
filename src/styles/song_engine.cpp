/*
 * Sends each playback call to the tap's handler if there is one, otherwise to the loaded engine,
 * otherwise nowhere. Handlers are tested one by one, so a partly filled tap lets the remaining
 * calls through to the engine. With neither in place the queries answer 0 or false.
 */
#include "styles/song_engine.h"

#include "midi/sequencer_binding.h"

#include <cstring>

// The handlers are plain function pointers and start as null, so one that needs state has to keep
// it outside itself.
SONG_ENGINE_TAP g_song_engine_tap;

bool song_engine_bound() { return sequencer_dll_loaded(); }

// A tap for MIDI messages counts as an open output. The engine is checked before its port block is
// asked for, and a null block counts as no output.
bool song_engine_output_open() {
    if (g_song_engine_tap.midi_msg) return true;
    if (!song_engine_bound()) return false;
    const MIDI_PORT_BLOCK* ports = seq32_get_midi_port_ptr();
    return ports && ports->open_output_count > 0;
}

void song_engine_send_msg(uint8_t port, uint8_t status, uint8_t data1, uint8_t data2) {
    // Zeroed first so that the fields not set here hold no stray values; the port travels beside
    // the event, not in it.
    EVENT32 ev{};
    ev.status = status;
    ev.data1 = data1;
    ev.data2 = data2;
    if (g_song_engine_tap.midi_msg) {
        g_song_engine_tap.midi_msg(port, ev);
        return;
    }
    // The check also keeps the engine from taking the port modulo zero open outputs.
    if (song_engine_output_open()) seq32_send_midi_msg(port, &ev);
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
        // The engine gets a pointer to a local copy, so the caller's record cannot be changed
        // through it.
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
    // The tap receives the song transpose as its last argument, while the engine needs a second
    // call for it.
    seq32_set_midi_thru_data(thru_on, led_track, channel, port, transpose, velocity_offset, ignore_song_transpose);
    seq32_set_isr_song_transpose(song_transpose);
}

uint8_t song_engine_isr_state() {
    if (g_song_engine_tap.isr_state) return g_song_engine_tap.isr_state();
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
