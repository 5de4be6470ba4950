#pragma once
// The song's calls into the playback engine. Each does nothing when the engine is not
// loaded; MIDI messages also need at least one open output (the engine takes the port
// modulo the number of open outputs). Tests install a tap that receives the calls
// instead of the engine.
#include "model/event32.h"
#include "platform/platform_post.h"
#include "Sequencer32/engine_records.h"

#include <cstdint>


struct SONG_ENGINE_TAP {
    void (*midi_msg)(uint8_t port, const EVENT32& ev) = nullptr;
    void (*playback_track_level)(uint16_t track, uint32_t force) = nullptr;
    void (*track_vars)(uint8_t track, const TRACK_VARS& vars) = nullptr;
    void (*track_audibility)(const uint8_t* audible) = nullptr;
    void (*midi_thru)(uint8_t thru_on, uint8_t led_track, uint8_t channel, uint8_t port, int8_t transpose,
                      int8_t velocity_offset, uint8_t ignore_song_transpose, int8_t song_transpose) = nullptr;
    // Engine state (ISR_STATE) and whether the window's song is the one playing.
    uint8_t (*isr_state)() = nullptr;
    bool (*is_this_song_playing)(plat::WindowHandle wnd) = nullptr;
    void (*stop_playback)() = nullptr;
};
extern SONG_ENGINE_TAP g_song_engine_tap;

bool song_engine_bound();
// True when a message sent now can reach an output.
bool song_engine_output_open();
void song_engine_send_msg(uint8_t port, uint8_t status, uint8_t data1, uint8_t data2);
void song_engine_send_playback_track_level(uint16_t track, uint32_t force);
void song_engine_set_track_vars(uint8_t track, const TRACK_VARS& vars);
void song_engine_set_track_audibility(const uint8_t* audible);
void song_engine_set_midi_thru(uint8_t thru_on, uint8_t led_track, uint8_t channel, uint8_t port, int8_t transpose,
                               int8_t velocity_offset, uint8_t ignore_song_transpose, int8_t song_transpose);
uint8_t song_engine_isr_state();
bool song_engine_is_this_song_playing(plat::WindowHandle wnd);
void song_engine_stop_playback();
