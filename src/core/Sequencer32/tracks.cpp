// Per-track tables, event copies and controller contexts.
#include "core/Sequencer32/engine_data.h"

#include <algorithm>
#include <cstdlib>

namespace vlseq {

namespace {

// The pointer, count and capacity are cleared together, so the next vl16_alloc_track_ptr sees zero
// capacity and allocates instead of writing into the freed block.
void free_track_events(Track& t) {
    plat::locked_free(t.events.data);
    t.events.data = nullptr;
    t.events.count = 0;
    t.events_capacity = 0;
}

// Zeroes the whole record first, so a field not named below starts at 0. The 128 values lie just
// above the 0 to 127 range of a MIDI data byte, while 8192 is the centre of the 14-bit pitch bend
// range.
void default_channel(ChannelCtx& c) {
    std::memset(&c, 0, sizeof c);
    c.track_level = 127;
    c.expression = 127;
    c.volume = 128;
    c.pan = 128;
    c.reverb = 128;
    c.chorus = 128;
    c.breath = 127;
    c.pitch_bend = 8192;
    c.bend_range = 128;
}

// The mix setters act on single-channel tracks only.
ChannelCtx* mix_record(uint8_t track, bool initial) {
    // A single-channel track keeps its controllers in ch[0] whatever its channel number, so a
    // track on channel 9 still uses record 0. Channel values of 16 and up mean the track spans
    // several channels, and the result is then null, as it is when the context is absent.
    Track& t = g.tracks[track];
    if (t.channel.load() >= 16) return nullptr;
    TrackCtx* ctx = initial ? t.initial : t.current;
    return ctx ? &ctx->ch[0] : nullptr;
}

// Changes the current and initial contexts, each skipped on its own if missing. The loop context
// keeps its old value, and nothing is sent to the MIDI output here.
template <class F>
void set_mix(uint8_t track, F set) {
    if (ChannelCtx* c = mix_record(track, false)) set(*c);
    if (ChannelCtx* c = mix_record(track, true)) set(*c);
}

// A raw byte copy: TRACK_CONTEXT must match TrackCtx in layout and be at least as large.
void copy_context(TrackCtx* target, const TRACK_CONTEXT* source) {
    if (target && source) std::memcpy(target, source, sizeof(TrackCtx));
}

}  // namespace

void free_all_track_events() {
    for (Track& t : g.tracks) free_track_events(t);
}

// Keeps each block and its capacity, so the next load can reuse the memory; free_all_track_events
// gives it back.
void release_all_track_events() {
    for (Track& t : g.tracks) t.events.count = 0;
}

}  // namespace vlseq

using namespace vlseq;

VLSEQ_API void vl16_init_track_vars() {
    release_all_track_events();
    g.queue_count = 0;
    std::memset(g.queue, 0, sizeof g.queue);
    for (Track& t : g.tracks) {
        t.play = 0;
        t.port.store(0);
        t.channel.store(0);
        t.velocity_offset.store(0);
        t.transpose.store(0);
        t.time_shift.store(0);
        t.audible.store(0);
        t.loop_staged = 0;
        t.loop_active = 0;
        t.ignore_song_transpose.store(0);
        t.fixed_note.store(0xFF);
        if (!t.current) continue;
        // The defaults must be in the current context before the two copies below, which take them
        // from there.
        for (ChannelCtx& c : t.current->ch) default_channel(c);
        copy_track_context(t.initial, t.current, false);
        copy_track_context(t.loop, t.current, false);
    }
}

VLSEQ_API void vl16_set_track_vars(uint8_t track, const TRACK_VARS* vars) {
    if (!vars) return;
    Track& t = g.tracks[track];
    t.port.store(vars->port);
    t.channel.store(vars->channel);
    t.velocity_offset.store(vars->velocity_offset);
    t.transpose.store(vars->transpose);
    t.time_shift.store(vars->time_shift);
    t.fixed_note.store(vars->fixed_note);
    t.ignore_song_transpose.store(vars->ignore_song_transpose);
}

// The array is indexed by track number, not by queue position, so it must reach the highest queued
// track. Tracks outside the queue keep their flag.
VLSEQ_API void vl16_set_track_audibility(const uint8_t* audible) {
    if (!audible) return;
    const bool stopped = g.state.load() == ISR_STATE_STOPPED;
    for (uint32_t q = 0; q < g.queue_count; ++q) {
        const int ti = g.queue[q];
        Track& t = g.tracks[ti];
        const bool want = audible[ti] != 0;
        const bool was = t.audible.load() != 0;
        if (want && !was && !stopped) {
            t.audible.store(1);
            if (t.current) send_track_context(ti, *t.current, true);
        } else if (!want && was && !stopped) {
            t.audible.store(0);
            if (!t.current) continue;
            // Muting must not leave a held pedal behind.
            const plat::MidiHandle h = output_by_port(t.port.load());
            const uint8_t ch = t.channel.load();
            // On a multi-channel track the record index is also the MIDI channel. Otherwise the
            // state comes from record 0 but the message goes to the track's own channel: channel 9
            // gives status 0xB9, controller 64, value 0.
            if (ch >= 16) {
                for (int i = 0; i < CHANNELS; ++i)
                    if (t.current->ch[i].sustain) send_short(h, pack(uint8_t(0xB0 | i), 64, 0));
            } else if (t.current->ch[0].sustain) {
                send_short(h, pack(uint8_t(0xB0 | ch), 64, 0));
            }
        } else {
            // When stopped, or when the flag does not change, no MIDI is sent.
            t.audible.store(want ? 1 : 0);
        }
    }
}

// Copies the events, so the caller keeps its own array. Returns 1 on success, including for null
// or empty input, and 0 if the size is too large or allocation fails; in both failures the track
// is left with no events.
VLSEQ_API uint16_t vl16_alloc_track_ptr(uint8_t track, const EVENT32* events, uint32_t count) {
    Track& t = g.tracks[track];
    if (t.events.count) {
        if (isr_setting(&ISR_SETTINGS::track_pointer_memory_check))
            plat::message_box(CAPTION, "vl16_alloc_track_ptr - possible memory leak", plat::BOX_WARNING);
        t.events.count = 0;
    }
    if (!events || count == 0) return 1;
    if (count > UINT32_MAX / sizeof(EVENT32)) return 0;
    // The block is replaced only when it is too small. Loading 800 events reserves room for 900,
    // so a later load of 850 reuses it and one of 901 reallocates. Counts below 8 gain no spare
    // room.
    if (count > t.events_capacity) {
        free_track_events(t);
        // An eighth more, so that a few events added between plays fit the same block.
        const uint64_t room = std::min<uint64_t>(uint64_t{count} + count / 8, UINT32_MAX / sizeof(EVENT32));
        auto* block = static_cast<EVENT32*>(plat::locked_alloc(size_t(room) * sizeof(EVENT32)));
        if (!block) return 0;
        t.events.data = block;
        t.events_capacity = static_cast<uint32_t>(room);
    }
    std::memcpy(t.events.data, events, size_t(count) * sizeof(EVENT32));
    // Set after the copy, so the count does not cover events that have yet to be written.
    t.events.count = count;
    return 1;
}

VLSEQ_API void vl16_set_playback_track_time_shift(uint8_t track, int16_t clocks) { g.tracks[track].time_shift.store(clocks); }
VLSEQ_API void vl16_set_playback_track_velocity_offset(uint8_t track, int8_t offset) {
    g.tracks[track].velocity_offset.store(offset);
}
VLSEQ_API void vl16_set_playback_track_transpose(uint8_t track, int8_t semitones) {
    g.tracks[track].transpose.store(semitones);
}
// Set this before the mix setters below, since they do nothing while the channel is 16 or higher.
VLSEQ_API void vl16_set_playback_track_channel(uint8_t track, uint8_t channel) { g.tracks[track].channel.store(channel); }
VLSEQ_API void vl16_set_playback_track_port(uint8_t track, uint8_t port) { g.tracks[track].port.store(port); }

VLSEQ_API void vl16_set_playback_track_level(uint8_t track, uint8_t volume) {
    set_mix(track, [&](ChannelCtx& c) { c.volume = volume; });
}
VLSEQ_API void vl16_set_playback_track_pan(uint8_t track, uint8_t value) {
    set_mix(track, [&](ChannelCtx& c) { c.pan = value; });
}
VLSEQ_API void vl16_set_playback_track_reverb(uint8_t track, uint8_t value) {
    set_mix(track, [&](ChannelCtx& c) { c.reverb = value; });
}
VLSEQ_API void vl16_set_playback_track_chorus(uint8_t track, uint8_t value) {
    set_mix(track, [&](ChannelCtx& c) { c.chorus = value; });
}
VLSEQ_API void vl16_set_playback_track_bender_range(uint8_t track, uint8_t semitones) {
    set_mix(track, [&](ChannelCtx& c) { c.bend_range = semitones; });
}

// Sends the level, which vl16_set_playback_track_level only stores.
VLSEQ_API void vl16_send_playback_track_level(uint16_t track, uint32_t force) {
    if (track >= TRACKS) return;
    send_track_level(track, force != 0);
}

// This and the next two setters ignore a null context or a track without the matching buffer, and
// send no MIDI themselves.
VLSEQ_API void vl16_set_current_track_context(uint8_t track, const TRACK_CONTEXT* context) {
    copy_context(g.tracks[track].current, context);
}
VLSEQ_API void vl16_set_initial_track_context(uint8_t track, const TRACK_CONTEXT* context) {
    copy_context(g.tracks[track].initial, context);
}
VLSEQ_API void vl16_set_loop_track_context(uint8_t track, const TRACK_CONTEXT* context) {
    copy_context(g.tracks[track].loop, context);
}
