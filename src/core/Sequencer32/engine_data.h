#pragma once
// The engine's static data, shared by the host's thread, the timer thread and the
// MIDI input thread. What crosses threads while playing is atomic; data that the
// host writes while stopped and the timer reads once playing is published by the
// state change (an atomic store the timer loads before it plays).
#ifndef VLSEQ_BUILD
#define VLSEQ_BUILD   // the engine's own files export the entry points
#endif
#include "core/Sequencer32/VLSequencer32.h"
#include "core/platform/platform_timer.h"

#include <atomic>
#include <cstddef>
#include <cstring>

namespace vlseq {

inline constexpr uint32_t CLOCKS_PER_QUARTER = 120;
inline constexpr int TRACKS = 256;
inline constexpr int CHANNELS = 16;
inline constexpr uint32_t NONE = 0xFFFFFFFFu;
inline constexpr uint32_t RECORDING_STOP = 0xFFFFFFFFu - 400u * 120u;
inline constexpr uint32_t THRU_SLOTS = 255;        // messages the thru ring holds
inline constexpr uint32_t THRU_RING_SIZE = 256;    // slots; a power of two, so the counters may wrap
inline constexpr uint32_t ONE_SHOT_RING_SIZE = 4096;   // a power of two, so the counters may wrap
inline constexpr uint32_t NOTE_OFF_SLOTS = 256;
inline constexpr uint32_t EVENT_LIST_LIMIT = 4096;
inline constexpr uint32_t TEMPO_TIME_LIMIT = 7281;
inline constexpr uint32_t PLAYBACK_ERROR_SIZE = 512;
inline constexpr int64_t DEFAULT_TICK_PERIOD_NS = 1'000'000;   // without a running timer
inline constexpr const char* CAPTION = "VORBEL Rozavediradi";

// Events are read by byte offset, so the engine depends only on the record layout.
inline const uint8_t* ev_bytes(const EVENT32& e) { return reinterpret_cast<const uint8_t*>(&e); }
inline uint32_t ev_clocks(const EVENT32& e) {
    uint32_t v;
    std::memcpy(&v, ev_bytes(e), 4);
    return v;
}
inline void set_ev_clocks(EVENT32& e, uint32_t v) { std::memcpy(reinterpret_cast<uint8_t*>(&e), &v, 4); }
inline uint8_t ev_status(const EVENT32& e) { return ev_bytes(e)[4]; }
inline uint8_t ev_data1(const EVENT32& e) { return ev_bytes(e)[5]; }
inline uint8_t ev_data2(const EVENT32& e) { return ev_bytes(e)[6]; }
inline uint16_t ev_dur(const EVENT32& e) {
    uint16_t v;
    std::memcpy(&v, ev_bytes(e) + 7, 2);
    return v;
}
inline void set_ev_dur(EVENT32& e, uint16_t v) { std::memcpy(reinterpret_cast<uint8_t*>(&e) + 7, &v, 2); }
inline uint8_t ev_flags(const EVENT32& e) { return ev_bytes(e)[14]; }

// A copied list of events; positions into it are indexes.
struct EventList {
    EVENT32* data = nullptr;
    uint32_t count = 0;
    // Past the copy counts as End Of Track, so a list without one is never overrun.
    bool at_end(uint32_t i) const { return i >= count || ev_status(data[i]) == EV_END_OF_TRACK; }
};

using ChannelCtx = CHANNEL_CONTEXT;
struct TrackCtx {
    ChannelCtx ch[CHANNELS];
};
static_assert(sizeof(TrackCtx) == 512);

struct Track {
    EventList events;
    uint32_t play = 0;   // index of the next event to play
    std::atomic<uint8_t> port{0};
    std::atomic<uint8_t> channel{0};
    std::atomic<int8_t> velocity_offset{0};
    std::atomic<int8_t> transpose{0};
    std::atomic<int16_t> time_shift{0};
    std::atomic<uint8_t> fixed_note{0xFF};
    std::atomic<uint8_t> audible{0};
    std::atomic<uint8_t> ignore_song_transpose{0};
    uint32_t loop_staged = 0;
    uint32_t loop_active = 0;
    TrackCtx* current = nullptr;
    TrackCtx* initial = nullptr;
    TrackCtx* loop = nullptr;
    // Events the locked block at events.data holds. The block outlives the track's
    // events so that the next download copies into it: mapping and unmapping locked
    // pages for every track made each Play wait on the kernel.
    uint32_t events_capacity = 0;
};

struct Registration {
    std::atomic<plat::WindowHandle> wnd{0};
    std::atomic<uint16_t> msg{0};
};

struct NoteOff {
    uint32_t off;
    uint8_t track;
    uint8_t port;   // already reduced modulo the open-output count
    uint8_t channel;
    uint8_t note;
    uint8_t velocity;
};

struct SmpteTime {
    uint8_t hours = 0, minutes = 0, seconds = 0, frames = 0;
};

struct Engine {
    // --- life cycle and buffers
    MIDI_PORT_BLOCK ports{};
    ISR_SETTINGS settings{};
    std::atomic<uint8_t> test_flag{0};
    char* error_buffer = nullptr;
    uint16_t error_buffer_size = 0;
    char playback_error[PLAYBACK_ERROR_SIZE] = {};
    std::atomic<RECORDING_BUFFER*> recording{nullptr};
    std::atomic<uint32_t> recording_capacity{0};
    std::atomic<uint32_t> recorded_count{0};
    std::atomic<uint32_t> recorder_busy{0};
    plat::TimerId timer_id = 0;
    uint32_t timer_resolution = 0;
    bool data_ready = false;

    // --- ports
    std::atomic<uint32_t> outputs_ready{0};
    char output_slot_names[VLSEQ_PORT_SLOTS][VLSEQ_PORT_NAME_SIZE] = {};
    char input_slot_names[VLSEQ_PORT_SLOTS][VLSEQ_PORT_NAME_SIZE] = {};
    // Devices whose close failed: kept so that a later close tries again.
    plat::MidiHandle unclosed_outputs[VLSEQ_PORT_SLOTS] = {};
    plat::MidiHandle unclosed_inputs[VLSEQ_PORT_SLOTS] = {};

    // --- state and positions
    std::atomic<uint8_t> state{ISR_STATE_STOPPED};
    std::atomic<uint32_t> play_position{0};
    uint32_t base_position = 0;
    int64_t base_time_ns = 0;                    // the time base_position lies at on the song's timeline
    std::atomic<int64_t> start_ns{0};            // the current pass's start instant
    int64_t tick_period_ns = DEFAULT_TICK_PERIOD_NS;   // the grid song time advances on: the timer's period
    uint32_t stop_position = 0;
    uint32_t next_due = 0;
    std::atomic<uint16_t> current_tempo{100};
    std::atomic<int8_t> song_transpose{0};
    std::atomic<uint32_t> timer_busy{0};
    std::atomic<uint8_t> first_tick{0};

    PLAYBACK_TRANSPORT transport{};
    METRONOME_SETTINGS metronome{};
    SYNC_SETTINGS sync{};
    bool send_midi_clock = false;
    uint8_t midi_clock_port = 0;
    uint32_t midi_clock_next = 0;

    // --- tracks and queue
    Track tracks[TRACKS];
    uint8_t queue[TRACKS] = {};
    uint32_t queue_count = 0;

    // --- lists
    EventList tempo_list;
    TEMPO_TIME* tempo_times = nullptr;
    uint32_t tempo_time_count = 0;
    EventList key_list;
    EventList time_list;
    uint32_t tempo_pos = 0;
    uint32_t key_pos = 0;
    uint32_t time_sig_in_force = 0;
    uint32_t time_sig_next = 0;

    // --- hand-overs
    std::atomic<uint32_t> tempo_handover{0};
    uint32_t tempo_request_index = 0;
    uint16_t tempo_request_tempo = 0;
    std::atomic<uint8_t> loop_handover{0};
    std::atomic<uint32_t> loop_start{0};
    uint32_t loop_end_staged = 0, loop_end = 0;
    uint8_t looping_off_staged = 1, looping_off = 1;
    uint16_t loop_tempo_staged = 0, loop_tempo = 0;
    uint32_t loop_tempo_pos_staged = 0, loop_tempo_pos = 0;
    std::atomic<uint32_t> loop_time_sig{0};
    // One-shot messages in the order sent: the reduced port << 24 | the message. The timer
    // sends every one it finds at its next tick, so a play start's many settings cost one
    // tick, not one each. The read counter moves only while the timer busy flag is held.
    uint32_t one_shot_ring[ONE_SHOT_RING_SIZE] = {};
    std::atomic<uint32_t> one_shot_written{0};
    std::atomic<uint32_t> one_shot_read{0};
    std::atomic_flag one_shot_lock = ATOMIC_FLAG_INIT;   // hosts may send from several threads

    // --- notifications
    Registration fg_sync, stop_playback, stop_recording, led_event, led_countdown, tempo_change,
        key_sig_change, state_change, display_smpte, cue_smpte;
    std::atomic<uint32_t> fg_sync_interval{30};
    std::atomic<uint32_t> fg_sync_next{0};
    std::atomic<uint32_t> fg_sync_pending{0};
    std::atomic<uint16_t> led_countdown_interval{100};
    std::atomic<uint32_t> led_countdown_next{NONE};
    std::atomic<plat::WindowHandle> smpte_dialog{0};

    // --- timer-owned: note-offs and metronome
    NoteOff note_offs[NOTE_OFF_SLOTS] = {};
    uint16_t note_off_count = 0;
    uint32_t note_off_earliest = NONE;   // the earliest `off` among them: none is due before it
    // Channels per output slot whose sustain pedal the engine last set down (bit n = channel n).
    std::atomic<uint16_t> sustain_down[VLSEQ_PORT_SLOTS] = {};
    // Channels per output slot that the engine sent a note-on to since it last ended them all.
    std::atomic<uint16_t> notes_sent[VLSEQ_PORT_SLOTS] = {};
    bool metronome_active = false;
    uint32_t next_click = NONE;
    uint32_t beat_counter = NONE;
    bool count_in_active = false;
    bool count_in_start = false;
    bool count_in_accent = false;
    int64_t count_in_base_ns = 0;
    uint16_t count_in_tempo = 0;
    uint32_t count_in_length = 0;
    uint32_t next_count_in_click = 0;
    // The click note's state is also touched by a new pass's set-up on the host's thread.
    std::atomic<bool> normal_click_pending{false};
    std::atomic<bool> accent_click_pending{false};
    std::atomic<uint32_t> click_off_time{NONE};
    std::atomic<uint8_t> click_port{0};
    bool speaker_sounding = false;
    uint32_t speaker_off_time = NONE;
    std::atomic<uint32_t> click_normal_on{0}, click_normal_off{0}, click_accent_on{0}, click_accent_off{0};

    // --- MIDI input, thru and recording
    std::atomic<uint8_t> thru_on{1};
    std::atomic<uint8_t> thru_led_track{0};
    std::atomic<uint8_t> thru_channel{0};
    std::atomic<uint8_t> thru_port{0};
    std::atomic<int16_t> thru_transpose{0};
    std::atomic<int16_t> thru_velocity_offset{0};
    std::atomic<uint8_t> thru_ignore_song_transpose{0};
    uint8_t note_map[128] = {};
    // Slot of each ring message: status, data1, data2, then the input slot it came from + 1.
    uint32_t thru_ring[THRU_RING_SIZE] = {};
    // Per input slot, the output slots whose messages come straight back on it (bit n = slot n).
    std::atomic<uint32_t> input_hears[VLSEQ_PORT_SLOTS] = {};
    std::atomic<uint32_t> thru_written{0};   // messages ever added (slot = value % 256)
    std::atomic<uint32_t> thru_read{0};      // messages ever taken
    std::atomic_flag parser_lock = ATOMIC_FLAG_INIT;   // inputs may call in on several threads
    uint8_t running_status = 0;
    uint8_t pending_data1 = 0;
    bool waiting_data2 = false;
    std::atomic<plat::MidiHandle> mtc_input{0};
    std::atomic<plat::WindowHandle> in_note_on{0}, in_note_off{0}, in_patch_change{0}, in_pitch_wheel{0};
    std::atomic<plat::WindowHandle> input_starts_wnd{0};
    std::atomic<uint16_t> input_starts_flag{0};
    uint32_t input_starts_next = 0;

    // --- MIDI Time Code
    uint32_t frame_rate = 30;
    uint8_t mtc_expected_piece = 0;
    uint8_t mtc_received_code = 0;
    SmpteTime mtc_incoming;   // assembled from the pieces
    SmpteTime mtc_received;   // last full frame plus 2 frames
    SmpteTime mtc_current;    // received less the song's offset
    std::atomic<uint32_t> mtc_timeout{NONE};
    uint32_t cue_ms = 0;
    uint8_t cue_lead_seconds = 1;
    std::atomic<uint8_t> pointers_set{0};
    std::atomic<uint32_t> mtc_pending{0};
};

extern Engine g;

// --- helpers shared by the engine's files
// The engine clock: CLOCK_MONOTONIC in ns (or a test clock), and the same in whole ms,
// on the epoch of the platform's tick count.
int64_t now_ns();
inline uint32_t ms_of(int64_t ns) { return uint32_t(uint64_t(ns) / 1'000'000u); }
inline uint32_t now_ms() { return ms_of(now_ns()); }
// The time a timer tick stands for: the test clock when set, else the tick's deadline
// on the timer's grid, else now.
int64_t tick_time_ns();
uint32_t plat_now_for_wait();  // always the real tick count
bool post(plat::WindowHandle wnd, uint32_t msg, plat::WParam wp, plat::LParam lp);
bool post_registered(const Registration& r, plat::WParam wp, plat::LParam lp);   // window and nonzero id
void set_isr_state(uint8_t state);
// Handle of an output slot by a port index taken modulo the open-output count; 0 when none is open.
plat::MidiHandle output_by_port(uint32_t port);
uint8_t reduce_port(uint32_t port);   // port modulo the open-output count, 0 when none is open
// Handle of an output slot used directly (click and clock ports); 0 outside the open slots.
plat::MidiHandle output_direct(uint32_t slot);
uint16_t open_output_count();
inline uint32_t pack(uint8_t status, uint8_t d1, uint8_t d2) {
    return uint32_t(status) | uint32_t(d1) << 8 | uint32_t(d2) << 16;
}
// Sends one short message; a sustain pedal it sets or releases, and the channels it plays
// notes on, are remembered per port and channel.
void send_short(plat::MidiHandle h, uint32_t msg);
// Sends without that bookkeeping: for messages passed through from an input.
void send_untracked(plat::MidiHandle h, uint32_t msg);
void pause_briefly();   // yields, then sleeps once the wait is long
// Bounded spin: waits while pred() holds, up to about two seconds; false when it gave up,
// so that a caller never hangs on a timer that no longer runs.
template <class Pred>
bool spin_while(Pred pred) {
    const uint32_t start = plat_now_for_wait();
    for (uint32_t round = 0; pred(); ++round) {
        if (round > 64 && plat_now_for_wait() - start > 2000) return false;
        pause_briefly();
    }
    return true;
}
void wait_for_timer_idle();
// The queued one-shot messages: sent in order, or dropped. Only with the timer busy flag held
// or the timer known idle.
void send_one_shots();
void drop_one_shots();

// The settings bytes are written by the host while the timer reads them.
inline uint8_t isr_setting(uint8_t ISR_SETTINGS::*field) {
    return std::atomic_ref<uint8_t>(g.settings.*field).load(std::memory_order_relaxed);
}
void store_isr_settings(const ISR_SETTINGS& s);

// Clocks reached after a time at a tempo (120 clocks a beat), with a 64-bit intermediate.
inline uint32_t clocks_after(uint32_t base_clocks, uint32_t elapsed_ms, uint32_t tempo) {
    return base_clocks + uint32_t((uint64_t(elapsed_ms) * 120u / 60u) * tempo / 1000u);
}
inline uint32_t clocks_after_us(uint32_t base_clocks, uint64_t elapsed_us, uint32_t tempo) {
    return base_clocks + uint32_t(elapsed_us * 2u * tempo / 1'000'000u);
}
inline uint8_t clamp7(int v) { return uint8_t(v < 0 ? 0 : v > 127 ? 127 : v); }
inline uint32_t beat_length(uint16_t dur) { return dur ? dur : CLOCKS_PER_QUARTER; }

// Timer callback parts (timer_tick.cpp).
void isr_tick();
void flush_note_offs();
// Releases every sustain pedal the engine holds down, on every open output.
void release_sustain();
// All Notes Off on every channel the engine played notes on since the last time: a
// note-off the receiver never heard (a JACK client that missed a cycle under load
// loses that cycle's messages) must not leave its note sounding past a stop.
void end_all_notes();
void send_track_context(int track, const TrackCtx& next, bool forced);
void copy_track_context(TrackCtx* target, const TrackCtx* source, bool single);
int sent_volume(const ChannelCtx& c, bool with_offsets);
void send_track_level(int track, bool force);

// Positioning (transport.cpp).
int32_t find_event_index_at_clocks(uint32_t clocks, EventList& list);
void queue_tracks_at(uint32_t clocks, const PLAYBACK_TRANSPORT& transport);
void locate_tempo_pointer();
void locate_key_sig_pointer();
void locate_time_sig_pointer();
uint32_t round_up_to_beat(uint32_t position, uint32_t beat);

// Lists (lists.cpp).
const TEMPO_TIME* find_tempo_time_at_ms(uint32_t ms);
void free_all_lists();

// Tracks (tracks.cpp).
void free_all_track_events();
// Empties every track's list and keeps its block for the next download.
void release_all_track_events();

// MIDI input (midi_input.cpp) and MIDI Time Code (mtc_slave.cpp).
void midi_in_proc(plat::MidiHandle h, uint32_t msg, uint32_t time_ms, void* user);
void mtc_quarter_frame(uint8_t data);
void reset_thru_ring();
// Finds which open outputs loop back into which open inputs (ports.cpp).
void update_thru_loops();

}  // namespace vlseq
