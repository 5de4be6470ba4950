#pragma once
// Controller state of a MIDI channel at a clock, chased from a track's events, and
// the 16-record TRACK_CONTEXT that the playback engine takes per track.
#include "core/model/event32.h"

#include <cstddef>
#include <cstdint>

// The record crosses the engine boundary: one definition, the engine's.
#include "core/Sequencer32/engine_records.h"

static_assert(sizeof(CHANNEL_CONTEXT) == 32);
static_assert(sizeof(TRACK_CONTEXT) == 512);
static_assert(offsetof(CHANNEL_CONTEXT, style_level_offset) == 1 && offsetof(CHANNEL_CONTEXT, riff_level_offset) == 3 &&
              offsetof(CHANNEL_CONTEXT, track_level_offset) == 5 && offsetof(CHANNEL_CONTEXT, track_level) == 7 &&
              offsetof(CHANNEL_CONTEXT, expression) == 8 && offsetof(CHANNEL_CONTEXT, volume) == 9 &&
              offsetof(CHANNEL_CONTEXT, pan) == 10 && offsetof(CHANNEL_CONTEXT, reverb) == 11 &&
              offsetof(CHANNEL_CONTEXT, chorus) == 12 && offsetof(CHANNEL_CONTEXT, modulation) == 13 &&
              offsetof(CHANNEL_CONTEXT, breath) == 14 && offsetof(CHANNEL_CONTEXT, sustain) == 15 &&
              offsetof(CHANNEL_CONTEXT, pitch_bend) == 16 && offsetof(CHANNEL_CONTEXT, rpn_lsb) == 18 &&
              offsetof(CHANNEL_CONTEXT, rpn_msb) == 19 && offsetof(CHANNEL_CONTEXT, bend_range) == 20,
              "CHANNEL_CONTEXT layout is shared with the playback engine");

// Channel arguments: 0-15 one channel into the first record; 16 every channel into
// its own record; 17 and above every channel into the first record.
inline constexpr int CONTEXT_ALL_CHANNELS = 16;
inline constexpr int CONTEXT_ANY_CHANNEL = 17;
inline constexpr uint8_t CONTEXT_NOT_SET = 128;

// Defaults in one record, or in all 16 for CONTEXT_ALL_CHANNELS.
void init_channel_contexts(CHANNEL_CONTEXT* contexts, int channel);
// Feeds the events before the clock (from `events` up to the End Of Track) into the
// records; only their used flags are reset first.
void chase_channel_contexts(CHANNEL_CONTEXT* contexts, const EVENT32* events, uint32_t clock, int channel);
// chase_channel_contexts without resetting the used flags, for a caller that chases on
// from where it stopped; the number of events fed (those before the clock).
uint32_t feed_channel_contexts(CHANNEL_CONTEXT* contexts, const EVENT32* events, uint32_t clock, int channel);
