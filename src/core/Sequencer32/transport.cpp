// From rest to playing and back: positioning, looping, start and stop.
#include "core/Sequencer32/engine_data.h"

#include <cstdio>

namespace vlseq {

// Binary search for the first event at or after clocks. With events at 0, 96, 96 and 192 and
// clocks 96, the range shrinks from 0..3 to 0..1 to 1..1, so the earlier of the two equal events
// is found. Past the last event the result is the last index, since hi starts there. Only a list
// without events gives -1. The list may be written to: a last event timed before its neighbour is
// moved up first, because the search relies on rising times.
int32_t find_event_index_at_clocks(uint32_t clocks, EventList& list) {
    if (!list.data || list.count == 0) return -1;
    if (clocks == 0) return 0;
    const uint32_t count = list.count;
    // The End Of Track never lies before the last event.
    if (count >= 2 && ev_clocks(list.data[count - 1]) < ev_clocks(list.data[count - 2]))
        set_ev_clocks(list.data[count - 1], ev_clocks(list.data[count - 2]));
    uint32_t lo = 0, hi = count - 1;
    for (int round = 0; round < 1000; ++round) {
        if (lo == hi) return int32_t(hi);
        const uint32_t mid = (lo + hi) / 2;
        if (clocks > ev_clocks(list.data[mid]))
            lo = mid + 1;
        else
            hi = mid;
    }
    for (uint32_t i = 0; i < count; ++i)
        if (ev_clocks(list.data[i]) >= clocks || ev_status(list.data[i]) == EV_END_OF_TRACK) return int32_t(i);
    return int32_t(count - 1);
}

namespace {

// Points the track at its first event at or after clocks and appends its number to the queue. A
// track without events is left out. The queue holds at most TRACKS entries, so g.queue_count has
// to be reset before a new round of queueing.
void queue_track_at(int track, uint32_t clocks) {
    Track& t = g.tracks[track];
    const int32_t i = find_event_index_at_clocks(clocks, t.events);
    if (i < 0 || g.queue_count >= uint32_t(TRACKS)) return;
    t.play = uint32_t(i);
    g.queue[g.queue_count++] = uint8_t(track);
}

void set_error(const char* text) { std::snprintf(g.playback_error, sizeof g.playback_error, "%s", text); }

// Writes behind the text already in the buffer, whereas set_error replaces it. Text that does not
// fit is cut by snprintf, which still terminates the buffer.
void append_error(const char* text) {
    const size_t used = std::strlen(g.playback_error);
    std::snprintf(g.playback_error + used, sizeof g.playback_error - used, "%s", text);
}

bool has_two(const EventList& l) { return l.data && l.count >= 2; }

// Finds the tempo for a jump back to the loop start and leaves it in the staged fields, which
// vl16_set_looping then publishes. With tempo events at 0 and 960 and a start of 960, the walk
// stops at index 1, so that event is still ahead of the position.
void locate_loop_tempo(uint32_t start) {
    if (!g.tempo_list.data || g.tempo_list.count == 0) return;
    uint16_t tempo = ev_dur(g.tempo_list.data[0]);
    uint32_t i = 0;
    while (!g.tempo_list.at_end(i) && ev_clocks(g.tempo_list.data[i]) < start) {
        tempo = ev_dur(g.tempo_list.data[i]);
        ++i;
    }
    // A tempo event exactly at the start already counts as in force, although the staged position
    // still points at it.
    if (i < g.tempo_list.count && !g.tempo_list.at_end(i) && ev_clocks(g.tempo_list.data[i]) == start)
        tempo = ev_dur(g.tempo_list.data[i]);
    g.loop_tempo_pos_staged = i;
    g.loop_tempo_staged = tempo;
}

}  // namespace

// Queues in two passes, so tracks that ignore the song transpose come ahead of the others: if only
// track 2 of 0, 1 and 2 ignores it, the queue reads 2, 0, 1. The track being recorded is left out
// unless play_record_track is set.
void queue_tracks_at(uint32_t clocks, const PLAYBACK_TRANSPORT& transport) {
    auto skipped = [&](int t) {
        return transport.record && !transport.play_record_track && t == transport.record_track;
    };
    for (int t = 0; t < TRACKS; ++t)
        if (g.tracks[t].ignore_song_transpose.load() && !skipped(t)) queue_track_at(t, clocks);
    for (int t = 0; t < TRACKS; ++t)
        if (!g.tracks[t].ignore_song_transpose.load() && !skipped(t)) queue_track_at(t, clocks);
}

// Reads g.base_position, which must be set first. Events at the position itself are passed too,
// unlike in locate_loop_tempo: with events at 0 and 480 and a position of 480, the second tempo is
// current and tempo_pos is 2.
void locate_tempo_pointer() {
    if (!has_two(g.tempo_list) || !g.tempo_times || g.tempo_time_count < 2) return;
    uint32_t i = 0;
    g.current_tempo.store(ev_dur(g.tempo_list.data[0]));
    while (!g.tempo_list.at_end(i) && ev_clocks(g.tempo_list.data[i]) <= g.base_position) {
        g.current_tempo.store(ev_dur(g.tempo_list.data[i]));
        ++i;
    }
    g.tempo_pos = i;
}

void locate_key_sig_pointer() {
    if (!has_two(g.key_list)) return;
    uint32_t i = 0;
    while (!g.key_list.at_end(i) && ev_clocks(g.key_list.data[i]) <= g.base_position) ++i;
    g.key_pos = i;
}

// Keeps both the signature in force and the one to come. With signatures at 0 and 1920 and a
// position of 1000, they are 0 and 1. When the first signature lies after the position, both are
// 0.
void locate_time_sig_pointer() {
    if (!has_two(g.time_list)) return;
    uint32_t next = 0, in_force = 0;
    while (!g.time_list.at_end(next) && ev_clocks(g.time_list.data[next]) <= g.base_position) {
        in_force = next;
        ++next;
    }
    g.time_sig_in_force = in_force;
    g.time_sig_next = next;
}

// Gives the next multiple of beat, or the position itself when it is one: with a beat of 120, 250
// becomes 360 and 240 stays 240. The sum is made in 64 bits so that a late position cannot wrap to
// an early one. beat must not be 0.
uint32_t round_up_to_beat(uint32_t position, uint32_t beat) {
    const uint64_t r = (uint64_t(position) + beat - 1) / beat * beat;
    return r > NONE ? NONE : uint32_t(r);
}

}  // namespace vlseq

using namespace vlseq;

// Sets up a pass without starting it; vl16_start_playback does that. A null argument keeps the
// settings of the previous call. Returns 1, or 0 with the reason in g.playback_error, in which
// case the positions below are left as they were.
VLSEQ_API uint16_t vl16_init_playback(const PLAYBACK_TRANSPORT* transport, const METRONOME_SETTINGS* metronome,
                                      const SYNC_SETTINGS* sync) {
    set_isr_state(ISR_STATE_STOPPED);
    wait_for_timer_idle();   // a tick in flight may still read the positions rewritten below
    flush_note_offs();       // notes of a pass that was not stopped end before the next begins
    if (transport) g.transport = *transport;
    if (metronome) g.metronome = *metronome;
    if (sync) g.sync = *sync;

    // Formats 2 and 3 share one rate, and an unknown format keeps the rate already set.
    switch (g.sync.smpte_format) {
    case 0: g.frame_rate = 24; break;
    case 1: g.frame_rate = 25; break;
    case 2:
    case 3: g.frame_rate = 30; break;
    default: break;
    }

    g.playback_error[0] = '\0';
    if (!has_two(g.tempo_list)) set_error("No tempo events were found.");
    if (!g.tempo_times || g.tempo_time_count < 2) append_error("\nNo tempo time events were found.");
    if (!has_two(g.time_list)) append_error("\nNo time signature events were found.");
    if (!has_two(g.key_list)) append_error("\nNo key signature events were found.");
    if (g.playback_error[0]) return 0;

    // Entry 0 of each list is read only here, after the checks above have returned for null or
    // short lists.
    if (ev_status(g.tempo_list.data[0]) != EV_TEMPO) set_error("Invalid tempo event.");
    if (g.tempo_times[0].kind != EV_TEMPO) set_error("Invalid tempo time event.");
    if (ev_status(g.key_list.data[0]) != EV_KEY_SIG) append_error("\nInvalid key signature event.");
    if (ev_status(g.time_list.data[0]) != EV_TIME_SIG) append_error("\nInvalid time signature event.");
    if (g.playback_error[0]) return 0;

    const PLAYBACK_TRANSPORT& tr = g.transport;
    const METRONOME_SETTINGS& m = g.metronome;
    const bool internal = g.sync.clock_source == 0;
    const bool recording = tr.record != 0;
    g.send_midi_clock = tr.send_midi_clock != 0;
    g.midi_clock_port = tr.midi_clock_port;
    g.pointers_set.store(0);
    g.cue_lead_seconds = 1;
    g.mtc_expected_piece = 0;
    g.first_tick.store(1);
    g.tempo_handover.store(0);
    g.recorded_count.store(0);
    g.mtc_input.store(0);
    g.play_position.store(tr.start_clocks);
    g.base_position = tr.start_clocks;
    g.midi_clock_next = tr.start_clocks;
    g.mtc_timeout.store(NONE);
    // A recording does not end at the transport's stop position but runs up to RECORDING_STOP.
    g.stop_position = recording ? RECORDING_STOP : tr.stop_clocks;
    g.next_due = 0;
    // Emptied before queue_tracks_at appends to it, just as base_position is set before the locate
    // functions read it.
    g.queue_count = 0;

    if (internal) {
        queue_tracks_at(tr.start_clocks, tr);
        locate_tempo_pointer();
        locate_key_sig_pointer();
    }
    // The metronome needs the signature in force at the start in both clock modes.
    locate_time_sig_pointer();

    // A click still sounding from the last pass is ended before its messages change.
    if (g.accent_click_pending.exchange(false)) send_short(output_direct(g.click_port.load()), g.click_accent_off);
    if (g.normal_click_pending.exchange(false)) send_short(output_direct(g.click_port.load()), g.click_normal_off);
    // Changed only after the note-offs above, which have to reach the port the click was started
    // on.
    g.click_port.store(m.midi_click_port);
    if ((m.midi_click_on || m.pc_speaker_click_on) && g.time_sig_in_force < g.time_list.count) {
        const uint32_t beat = beat_length(ev_dur(g.time_list.data[g.time_sig_in_force]));
        g.metronome_active = (m.click_while_playing && !recording) || (m.click_while_recording && recording);
        g.metronome.click_while_playing = g.metronome_active;
        g.count_in_active = internal && m.lead_in_beats != 0;
        g.count_in_start = true;
        g.speaker_off_time = NONE;
        if (internal) {
            // The first click falls on a beat even when playback starts between two: a start at
            // 250 with beats of 120 clicks first at 360.
            g.next_click = round_up_to_beat(tr.start_clocks, beat);
            g.beat_counter = m.accent_first_beat ? 0 : NONE;
        } else {
            g.next_click = NONE;
            g.beat_counter = NONE;
        }
        g.count_in_accent = m.accent_first_beat != 0;
        // Counted in clocks: four lead-in beats of 120 make 480.
        g.count_in_length = uint32_t(m.lead_in_beats) * beat;
        g.next_count_in_click = 0;
        g.click_off_time.store(NONE);
        // The mask keeps the channel within the low four bits of the status byte. Channel 9 gives
        // 0x99 for note on and 0x89 for note off.
        const uint8_t ch = m.midi_click_channel & 0x0F;
        g.click_normal_on = pack(uint8_t(0x90 | ch), m.click_note, m.click_velocity);
        g.click_normal_off = pack(uint8_t(0x80 | ch), m.click_note, m.click_velocity);
        g.click_accent_on = pack(uint8_t(0x90 | ch), m.accent_note, m.accent_velocity);
        g.click_accent_off = pack(uint8_t(0x80 | ch), m.accent_note, m.accent_velocity);
    } else {
        g.metronome_active = false;
        g.count_in_active = false;
    }
    // Read after locate_tempo_pointer, so that with the internal clock the count-in runs at the
    // tempo of the start position.
    g.count_in_tempo = g.current_tempo.load();
    return 1;
}

// Prepares a loop in staged fields and hands them over in one step through loop_handover. The wait
// at the top keeps a second call from overwriting values that have not been taken yet.
VLSEQ_API void vl16_set_looping(uint32_t start, uint32_t end, uint8_t looping_off) {
    spin_while([] { return g.loop_handover.load(std::memory_order_acquire) != 0; });
    g.looping_off_staged = looping_off;
    g.loop_start.store(start);
    g.loop_end_staged = end;
    if (g.metronome_active && g.time_list.data) {
        // Looks for the last signature at or before the loop start; without one, the previous
        // index stays.
        uint32_t sig = g.loop_time_sig.load();
        for (uint32_t i = 0; !g.time_list.at_end(i); ++i) {
            const uint32_t c = ev_clocks(g.time_list.data[i]);
            if (c == NONE || c > start) break;
            sig = i;
        }
        g.loop_time_sig.store(sig);
    }
    for (Track& t : g.tracks) {
        const int32_t i = find_event_index_at_clocks(start, t.events);
        if (i >= 0) t.loop_staged = uint32_t(i);
    }
    locate_loop_tempo(start);
    // Must remain the last write: the release order makes the staged values visible to a thread
    // that reads the flag with acquire.
    g.loop_handover.store(1, std::memory_order_release);
}

// With clock source 1 the engine is only armed, and record has no influence on the state chosen
// here.
VLSEQ_API void vl16_start_playback(uint8_t record) {
    if (g.sync.clock_source == 1)
        set_isr_state(ISR_STATE_SMPTE_ARMED);
    else
        set_isr_state(record ? ISR_STATE_RECORDING : ISR_STATE_PLAYING);
}

VLSEQ_API void vl16_stop_playback() {
    // Remembered now, because the choice of message at the end needs the state from before the
    // stop.
    const uint8_t before = g.state.load();
    if (before == ISR_STATE_STOPPED) return;
    if (!g.outputs_ready.load()) {
        set_isr_state(ISR_STATE_STOPPED);
        return;
    }
    // 0xFC is the MIDI Stop message.
    if (g.send_midi_clock) send_short(output_direct(g.midi_clock_port), 0xFC);
    set_isr_state(ISR_STATE_STOPPED);
    // Notes are ended only after the tick in flight and the recorder have finished, so that
    // neither can add a note behind the flush.
    wait_for_timer_idle();
    spin_while([] { return g.recorder_busy.load() != 0; });
    flush_note_offs();
    release_sustain();
    end_all_notes();
    if (before == ISR_STATE_RECORDING)
        post_registered(g.stop_recording, 0, 0);
    else
        post_registered(g.stop_playback, 0, 0);
}
