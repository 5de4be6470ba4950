#pragma once
// Records that cross the engine library's boundary by pointer. All are packed and
// little-endian; their sizes are part of the interface.
#include "core/platform/platform_midi.h"

#include <cstdint>

#include "core/model/event32.h"   // the record only; the engine calls no song model code
static_assert(sizeof(EVENT32) == 16, "EVENT32 is 16 bytes");

inline constexpr int VLSEQ_PORT_SLOTS = 32;
inline constexpr int VLSEQ_PORT_NAME_SIZE = 32;

// Port names written by the host, packed slots written by the engine.
struct MIDI_PORT_BLOCK {
    char input_names[VLSEQ_PORT_SLOTS][VLSEQ_PORT_NAME_SIZE];
    uint16_t input_opened[VLSEQ_PORT_SLOTS];
    plat::MidiHandle input_handles[VLSEQ_PORT_SLOTS];
    char output_names[VLSEQ_PORT_SLOTS][VLSEQ_PORT_NAME_SIZE];
    uint16_t output_opened[VLSEQ_PORT_SLOTS];
    plat::MidiHandle output_handles[VLSEQ_PORT_SLOTS];
    uint16_t open_output_count;
    uint16_t reserved;            // the host's open-failed flag; never touched here
    uint16_t timer_interval;      // ms
    uint16_t timer_resolution;    // ms; clamped by vl16_start_timer
};
static_assert(sizeof(MIDI_PORT_BLOCK) == 2440, "MIDI_PORT_BLOCK is 2440 bytes");

#pragma pack(push, 1)

struct ISR_SETTINGS {
    uint8_t non_notes_trigger_leds;
    uint8_t track_pointer_memory_check;
    uint8_t reset_centers_bender;
    uint8_t reset_zeroes_mod_wheel;
    uint8_t reset_sends_reset_all_controllers;
    uint8_t reset_sets_bender_range;
    uint8_t reset_bender_range;
    uint8_t send_controller_context;
};
static_assert(sizeof(ISR_SETTINGS) == 8);

struct PLAYBACK_TRANSPORT {
    uint32_t start_clocks;
    uint32_t stop_clocks;
    uint8_t record;
    uint8_t record_track;
    uint8_t play_record_track;
    uint8_t send_midi_clock;
    uint8_t midi_clock_port;
};
static_assert(sizeof(PLAYBACK_TRANSPORT) == 13);

struct METRONOME_SETTINGS {
    uint8_t click_while_playing;
    uint8_t click_while_recording;
    uint8_t lead_in_beats;
    uint8_t accent_first_beat;
    uint8_t midi_click_on;
    uint8_t midi_click_port;
    uint8_t midi_click_channel;
    uint8_t click_note;
    uint8_t click_velocity;
    uint8_t accent_note;
    uint8_t accent_velocity;
    uint32_t midi_click_length_ms;
    uint8_t pc_speaker_click_on;
    int16_t accent_frequency_hz;
    int16_t normal_frequency_hz;
    int16_t pc_speaker_click_length_ms;
};
static_assert(sizeof(METRONOME_SETTINGS) == 22);

struct SYNC_SETTINGS {
    uint8_t clock_source;    // 0 internal, 1 MIDI Time Code
    uint8_t smpte_format;    // 0 24, 1 25, 2 30 drop, 3 30 non-drop
    uint8_t offset_hours;
    uint8_t offset_minutes;
    uint8_t offset_seconds;
    uint8_t offset_frames;
    uint8_t unused[10];
};
static_assert(sizeof(SYNC_SETTINGS) == 16);

// One record of the recording buffer.
struct RECORDING_BUFFER {
    uint32_t clocks;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
    uint16_t duration;
    uint8_t unused[7];
};
static_assert(sizeof(RECORDING_BUFFER) == 16);

struct TRACK_VARS {
    uint8_t port;
    uint8_t channel;              // 16 or more: keep each event's channel
    int8_t velocity_offset;
    int8_t transpose;
    int16_t time_shift;
    uint8_t fixed_note;           // 0xFF: none
    uint8_t ignore_song_transpose;
};
static_assert(sizeof(TRACK_VARS) == 8);

struct TEMPO_TIME {
    uint8_t kind;                 // 0x70, 0xFC on the last record
    uint32_t clocks;
    uint32_t ms;
};
static_assert(sizeof(TEMPO_TIME) == 9);

// Controller state of one channel; a byte of 128 or more means "not set" where noted.
struct CHANNEL_CONTEXT {
    uint8_t used;
    int16_t style_level_offset;
    int16_t riff_level_offset;
    int16_t track_level_offset;
    uint8_t track_level;          // 127 = 100 %
    uint8_t expression;
    uint8_t volume;               // 128: not set
    uint8_t pan;                  // 128: not set
    uint8_t reverb;               // 128: not set
    uint8_t chorus;               // 128: not set
    uint8_t modulation;
    uint8_t breath;
    uint8_t sustain;
    uint16_t pitch_bend;
    uint8_t rpn_lsb;
    uint8_t rpn_msb;
    uint8_t bend_range;           // 128: not set
    uint8_t reserved[11];
};
static_assert(sizeof(CHANNEL_CONTEXT) == 32);

struct TRACK_CONTEXT {
    CHANNEL_CONTEXT channel[16];
};
static_assert(sizeof(TRACK_CONTEXT) == 512);

#pragma pack(pop)

enum ISR_STATE : uint8_t {
    ISR_STATE_STOPPED = 0,
    ISR_STATE_SMPTE_ARMED = 1,
    ISR_STATE_SMPTE_CHASING = 2,
    ISR_STATE_SMPTE_CUED = 3,
    ISR_STATE_PLAYING = 4,
    ISR_STATE_RECORDING = 5,
};

// Posted messages. Registered ids are the host's choice; these are the values it uses.
inline constexpr uint32_t WM_SEQ_FG_SYNC = 3318;
inline constexpr uint32_t WM_SEQ_MIDI_IN_NOTE_ON = 3321;
inline constexpr uint32_t WM_SEQ_MIDI_IN_NOTE_OFF = 3322;
inline constexpr uint32_t WM_SEQ_MIDI_IN_PATCH_CHANGE = 3323;
inline constexpr uint32_t WM_SEQ_MIDI_IN_PITCH_WHEEL = 3324;
inline constexpr uint32_t WM_SEQ_STOP_PLAYBACK = 3327;
inline constexpr uint32_t WM_SEQ_STOP_RECORDING = 3328;
inline constexpr uint32_t WM_SEQ_MIDI_INPUT_STARTS_PLAYBACK = 3329;
inline constexpr uint32_t WM_SEQ_TEMPO_CHANGE = 3330;
inline constexpr uint32_t WM_SEQ_KEY_SIG_CHANGE = 3331;
inline constexpr uint32_t WM_SEQ_ISR_STATE_CHANGE = 3332;
inline constexpr uint32_t WM_SEQ_DISPLAY_SMPTE_TIME = 3333;
inline constexpr uint32_t WM_SEQ_SMPTE_DROPPED = 3334;
inline constexpr uint32_t WM_SEQ_CUE_SMPTE_PLAYBACK_POINTERS = 3335;
inline constexpr uint32_t WM_SEQ_TRACK_LED_EVENT = 3336;
inline constexpr uint32_t WM_SEQ_TRACK_LED_COUNTDOWN = 3337;
inline constexpr uint32_t WM_SEQ_SMPTE_CHASE_TIME = 3339;
inline constexpr uint32_t WM_SEQ_SMPTE_PLAYBACK_STARTED = 3340;
inline constexpr uint32_t WM_SEQ_SMPTE_FORMAT_MISMATCH = 3341;
inline constexpr uint32_t VLSEQ_WM_COMMAND = 0x0111;   // WM_COMMAND; the SMPTE dialog gets it with wParam 2 (Cancel)
