#pragma once
// The play state of the main composer, shared by its riff stream, groove pass, note
// rendering and voicing fitting, and the per-channel controller state.
#include "core/model/event32.h"

#include <cstdint>

struct RIFF;

inline constexpr int MAX_HELD_NOTES = 32;
inline constexpr int MAX_PENDING_NOTES = 32;
inline constexpr int MAX_VOICES = 20;
inline constexpr int16_t NO_CHORD_BASE = 500;  // slash offset before a chord base is chosen

struct HELD_NOTE {
    uint8_t note;
    uint32_t start;
    uint32_t end;
    uint8_t channel;
    uint32_t index;  // of its note-on in the output list
};

struct PENDING_NOTE {
    uint8_t note;
    uint8_t velocity;
    uint32_t start;
    uint32_t end;
    uint8_t channel;
};

struct MAIN_PLAY_STATE {
    uint8_t force_full_voicing;  // never set by the composer itself
    RIFF* riff;
    uint32_t riff_origin_song;   // also the clock of the last riff mark taken (riff_piece_start)
    uint32_t riff_origin_riff;
    uint32_t piece_end;
    EVENT32* cur_event;
    uint8_t direction;  // wildcard direction: 1 up, 0 down
    uint8_t last_note;
    uint8_t revoice;
    uint8_t avoid_current;

    // fitted voicing
    uint8_t voice_count;
    uint8_t voices[MAX_VOICES];
    uint8_t voicing_base;
    uint16_t voicing_index;
    uint8_t natural_voice_count;
    uint8_t has_voicing;

    // chord base
    int16_t base_note;
    int16_t slash_offset;
    uint8_t bass_note;
    uint8_t lower_octave_ok;

    uint32_t suspended_until;
    uint32_t sweep_start, sweep_length, sweep_from, sweep_to;
    uint32_t next_sweep_clock;
    uint8_t expression;
    uint8_t expression_held;

    uint8_t held_count;
    HELD_NOTE held[MAX_HELD_NOTES];
    uint8_t pending_count;
    PENDING_NOTE pending[MAX_PENDING_NOTES];
};

struct CHANNEL_STATE {
    uint8_t channel;
    int16_t style_level_sent;
    int16_t riff_level_sent;
    uint8_t level_sent;
    uint8_t expression_sent;
    uint8_t pan_sent, reverb_sent, chorus_sent;
    uint8_t modulation_sent;
    uint16_t bend_sent;
    uint8_t expression_saved;
    uint16_t bend_saved;
    EVENT32* zone_kind_event;
    EVENT32* zone_start_note;
    EVENT32* zone_end_note;
    int32_t zone_span, zone_low, zone_centre;
    uint16_t zone_steps, zone_step;
    uint16_t zone_next_bend;
    uint32_t zone_next_clock;
    uint8_t sustain_sent;
};

// One scheduled transition: riff clocks from source_start are played from start on,
// up to the target clock end. start 0xFFFFFFFF: empty.
struct CTransitionWork {
    uint32_t start;
    uint32_t end;
    uint32_t source_start;
    RIFF* riff;
    EVENT32* first_event;
};
