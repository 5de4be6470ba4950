// The timer callback: thru, position, track events, note-offs, metronome, MIDI clock,
// loop wrap and song end. Runs on the timer thread; allocates nothing.
#include "core/Sequencer32/engine_data.h"

namespace vlseq {

namespace {

constexpr uint32_t MIDI_CLOCK_STEP = CLOCKS_PER_QUARTER / 24;   // 5 clocks
constexpr uint32_t MIDI_CLOCK_BACKLOG = 24;                      // clocks sent at most per tick

// Time from a base to a tick, in whole tick periods, in us.
uint64_t elapsed_on_grid_us(int64_t tick_ns, int64_t base_ns) {
    if (tick_ns <= base_ns) return 0;
    const int64_t period = g.tick_period_ns > 0 ? g.tick_period_ns : DEFAULT_TICK_PERIOD_NS;
    return uint64_t((tick_ns - base_ns) / period * period / 1000);
}

// The position reached at song_ns (120 clocks a beat), to the nanosecond: a clock goes out
// at the first tick at or after the time it is stamped with (position_time_ns).
uint32_t song_position(int64_t song_ns) {
    const uint64_t ns = song_ns > g.base_time_ns ? uint64_t(song_ns - g.base_time_ns) : 0;
    return g.base_position + uint32_t(ns * 2 * g.current_tempo.load() / 1'000'000'000);
}

// What a tick sends is due at the tick's time, and a song's event at its own time on the
// song's timeline, so that what a late tick sends is stamped where it belongs (an output
// writing a file puts it there). Timer-owned: the time of the tick under way.
int64_t g_tick_due_ns = 0;
// The position what the tick sends now is stamped with, -1 while it carries the tick's own
// time: the many messages of one place are reckoned once. Timer-owned.
int64_t g_stamped_at = -1;

void due_at_tick() {
    g_stamped_at = -1;
    plat::midi_out_due_at(g_tick_due_ns);
}

// The stretches of the song's timeline the tick under way has crossed, each from a
// position at its time and tempo: the base in force when the tick began, then each tempo
// change the tick reached. A late tick that passed a tempo change so stamps what came
// before the change at the tempo before it. Timer-owned.
struct Stretch {
    uint32_t from;
    int64_t from_ns;
    uint16_t tempo;
};
constexpr uint32_t STRETCHES = 64;
Stretch g_stretches[STRETCHES];
uint32_t g_stretch_count = 0;

// The timeline from the base on, forgetting the stretches before it.
void stretches_from_base() {
    g_stamped_at = -1;
    g_stretches[0] = Stretch{g.base_position, g.base_time_ns, g.current_tempo.load()};
    g_stretch_count = 1;
}

// The stretch of the base in force when the tick began, taken when first needed: before a
// place is reckoned or the base moves.
void keep_base_stretch() {
    if (g_stretch_count == 0) stretches_from_base();
}

// The base and tempo have moved on: a stretch begins there. Past the last slot the oldest
// goes; what lay in it is reckoned at the next one's tempo.
void stretch_from_base() {
    g_stamped_at = -1;
    if (g_stretch_count == STRETCHES) {
        std::memmove(g_stretches, g_stretches + 1, sizeof g_stretches - sizeof g_stretches[0]);
        --g_stretch_count;
    }
    g_stretches[g_stretch_count++] = Stretch{g.base_position, g.base_time_ns, g.current_tempo.load()};
}

// The inverse of song_position: the first ns at or after which a position is reached, at
// the tempo of the stretch it lies in.
int64_t position_time_ns(uint32_t clocks) {
    keep_base_stretch();
    uint32_t i = g_stretch_count - 1;
    while (i > 0 && clocks < g_stretches[i].from) --i;
    const Stretch& s = g_stretches[i];
    const int64_t tempo = s.tempo;
    const int64_t ns = (int64_t(clocks) - int64_t(s.from)) * 500'000'000;   // 120 clocks a beat
    return s.from_ns + (tempo == 0 ? 0 : ns > 0 ? (ns + tempo - 1) / tempo : ns / tempo);
}

void stamp_at_position(uint32_t clocks) {
    if (g.sync.clock_source != 0) return due_at_tick();   // no timeline of our own
    plat::midi_out_due_at(position_time_ns(clocks));
    g_stamped_at = clocks;
}

inline void due_at_position(uint32_t clocks) {
    if (clocks != g_stamped_at) stamp_at_position(clocks);
}

// The tick's messages carry its time; whatever the thread sends after it carries its own.
struct TickDueTime {
    explicit TickDueTime(int64_t tick_ns) {
        g_tick_due_ns = tick_ns;
        due_at_tick();
    }
    ~TickDueTime() { plat::midi_out_due_at(0); }
    TickDueTime(const TickDueTime&) = delete;
    TickDueTime& operator=(const TickDueTime&) = delete;
};

void drop_requests() {
    g.tempo_handover.store(0);
    g.fg_sync_pending.store(0);
    g.loop_handover.store(0);
}

bool led_registered() {
    return g.led_event.wnd.load(std::memory_order_relaxed) && g.led_event.msg.load(std::memory_order_relaxed);
}

void post_led(uint32_t wparam, uint32_t track) { post_registered(g.led_event, wparam, track); }

uint32_t add_clamped(uint32_t a, uint32_t b) {
    const uint64_t s = uint64_t(a) + b;
    return s > NONE ? NONE : uint32_t(s);
}

// Due position of an event after the track's time shift.
uint32_t due_position(uint32_t clocks, int16_t shift) {
    if (shift == 0) return clocks;
    if (shift > 0) return add_clamped(clocks, uint32_t(shift));
    const uint32_t back = uint32_t(-int32_t(shift));
    return back < clocks ? clocks - back : 0;
}

// The PC-speaker tone has no counterpart here: the setting is kept and clicks only on MIDI.
void click(bool accent, uint32_t now) {
    if (!g.metronome.midi_click_on) return;
    const plat::MidiHandle h = output_direct(g.click_port.load());
    // A click that still sounds is ended first, so that no click note is left hanging.
    if (g.accent_click_pending) send_short(h, g.click_accent_off);
    if (g.normal_click_pending) send_short(h, g.click_normal_off);
    g.accent_click_pending.store(accent);
    g.normal_click_pending.store(!accent);
    send_short(h, accent ? g.click_accent_on : g.click_normal_on);
    g.click_off_time.store(add_clamped(now, g.metronome.midi_click_length_ms));
}

void send_differences(plat::MidiHandle h, uint8_t chan, const ChannelCtx& n, const ChannelCtx& c, bool forced,
                      bool with_offsets) {
    const uint8_t cc = uint8_t(0xB0 | chan);
    bool volume_differs = n.volume != c.volume || n.track_level != c.track_level;
    if (with_offsets)
        volume_differs = volume_differs || n.style_level_offset != c.style_level_offset ||
                         n.riff_level_offset != c.riff_level_offset || n.track_level_offset != c.track_level_offset;
    if ((forced || volume_differs) && n.volume < 128) send_short(h, pack(cc, 7, uint8_t(sent_volume(n, with_offsets))));
    if ((forced || n.pan != c.pan) && n.pan < 128) send_short(h, pack(cc, 10, n.pan));
    if ((forced || n.reverb != c.reverb) && n.reverb < 128) send_short(h, pack(cc, 91, n.reverb));
    if ((forced || n.chorus != c.chorus) && n.chorus < 128) send_short(h, pack(cc, 93, n.chorus));
    if (forced || n.modulation != c.modulation) send_short(h, pack(cc, 1, n.modulation));
    if (forced || n.breath != c.breath) send_short(h, pack(cc, 2, n.breath));
    if (forced || n.sustain != c.sustain) send_short(h, pack(cc, 64, n.sustain));
    if (forced || n.expression != c.expression) send_short(h, pack(cc, 11, n.expression));
    const uint16_t bend = n.pitch_bend;
    if (forced || bend != c.pitch_bend)
        send_short(h, pack(uint8_t(0xE0 | chan), uint8_t(bend & 0x7F), uint8_t((bend >> 7) & 0x7F)));
    if ((forced || n.bend_range != c.bend_range) && n.bend_range < 128) {
        send_short(h, pack(cc, 101, 0));
        send_short(h, pack(cc, 100, 0));
        send_short(h, pack(cc, 6, n.bend_range));
    }
}

void send_bend_range(plat::MidiHandle h, uint8_t chan, uint8_t range) {
    const uint8_t cc = uint8_t(0xB0 | chan);
    send_short(h, pack(cc, 101, 0));
    send_short(h, pack(cc, 100, 0));
    send_short(h, pack(cc, 6, range));
}

void output_program_event(int ti, Track& t, const EVENT32& e, bool single, bool audible) {
    ChannelCtx& rec = t.current->ch[0];
    const uint8_t status = ev_status(e);
    switch (status) {
    case EV_STYLE_LEVEL_OFFSET:
    case EV_RIFF_LEVEL_OFFSET:
    case EV_TRACK_LEVEL_OFFSET: {
        if (!single) return;
        const int16_t offset = int16_t(ev_dur(e));
        if (status == EV_STYLE_LEVEL_OFFSET)
            rec.style_level_offset = offset;
        else if (status == EV_RIFF_LEVEL_OFFSET)
            rec.riff_level_offset = offset;
        else
            rec.track_level_offset = offset;
        send_track_level(ti, false);
        return;
    }
    case EV_CUSTOM_CONTROLLER:
        if (ev_data1(e) != 7) return;
        rec.track_level = ev_data2(e);
        if (single) {
            send_track_level(ti, false);
        } else if (rec.volume < 128 && audible) {
            // A multi-channel track keeps its level scale in record 0 and applies it on channel 0.
            send_short(output_by_port(t.port.load(std::memory_order_relaxed)),
                       pack(0xB0, 7, uint8_t(sent_volume(rec, false))));
        }
        return;
    case EV_RETURN_TO_TRACK_MIX: {
        if (!single) return;
        const ChannelCtx& init = t.initial->ch[0];
        const uint8_t ch = t.channel.load(std::memory_order_relaxed);
        const plat::MidiHandle h = output_by_port(t.port.load(std::memory_order_relaxed));
        switch (ev_data1(e)) {
        case 7:
            rec.style_level_offset = 0;
            rec.riff_level_offset = 0;
            rec.track_level = 127;
            rec.volume = init.volume;
            send_track_level(ti, false);
            return;
        case 10:
        case 91:
        case 93: {
            const uint8_t cc = ev_data1(e);
            uint8_t& field = cc == 10 ? rec.pan : cc == 91 ? rec.reverb : rec.chorus;
            const uint8_t value = cc == 10 ? init.pan : cc == 91 ? init.reverb : init.chorus;
            field = value;
            if (value < 128 && audible) send_short(h, pack(uint8_t(0xB0 | ch), cc, value));
            return;
        }
        case 85:
            rec.bend_range = init.bend_range;
            if (init.bend_range < 128 && audible) send_bend_range(h, ch, init.bend_range);
            return;
        default:
            return;
        }
    }
    default:
        return;
    }
}

// One event, due at position `due`, through its track's mapping.
void output_event(int ti, const EVENT32& e, uint32_t due) {
    Track& t = g.tracks[ti];
    const uint8_t status = ev_status(e);
    if (status >= 0xF0) return;
    const uint8_t ch = t.channel.load(std::memory_order_relaxed);
    const bool single = ch < 16;
    const bool audible = t.audible.load(std::memory_order_relaxed) != 0;
    if (status < 0x80) {
        output_program_event(ti, t, e, single, audible);
        return;
    }
    const uint8_t kind = status & 0xF0;
    const uint8_t out_status = single ? uint8_t(kind | ch) : status;
    ChannelCtx& rec = t.current->ch[single ? 0 : (status & 0x0F)];
    const uint8_t port = t.port.load(std::memory_order_relaxed);
    const uint8_t d1 = ev_data1(e), d2 = ev_data2(e);

    if (kind == 0x90) {
        const uint8_t fixed = t.fixed_note.load(std::memory_order_relaxed);
        const int transpose = t.transpose.load(std::memory_order_relaxed);
        int note;
        if (fixed != 0xFF)
            note = fixed + transpose;
        else if (t.ignore_song_transpose.load(std::memory_order_relaxed))
            note = d1 + transpose;
        else
            note = d1 + g.song_transpose.load(std::memory_order_relaxed) + transpose;
        const uint8_t n = clamp7(note);
        const uint8_t v = clamp7(d2 + t.velocity_offset.load(std::memory_order_relaxed));
        if (!audible) return;
        // A note that could not be switched off later is not started.
        if (g.note_off_count >= NOTE_OFF_SLOTS) return;
        send_short(output_by_port(port), pack(out_status, n, v));
        const uint32_t off = add_clamped(due, ev_dur(e));
        g.note_offs[g.note_off_count++] = NoteOff{off, uint8_t(ti), reduce_port(port), uint8_t(out_status & 0x0F), n, v};
        if (off < g.note_off_earliest) g.note_off_earliest = off;
        if (led_registered()) post_led(v, uint32_t(ti));
        return;
    }
    if (kind == 0xB0) {
        switch (d1) {
        case 1: rec.modulation = d2; break;
        case 2: rec.breath = d2; break;
        case 6:
            if (rec.rpn_msb == 0 && rec.rpn_lsb == 0) rec.bend_range = d2;
            break;
        case 7: rec.volume = d2; break;
        case 10: rec.pan = d2; break;
        case 11: rec.expression = d2; break;
        case 64: rec.sustain = d2; break;
        case 91: rec.reverb = d2; break;
        case 93: rec.chorus = d2; break;
        case 100: rec.rpn_lsb = d2; break;
        case 101: rec.rpn_msb = d2; break;
        default: break;
        }
    } else if (kind == 0xE0) {
        rec.pitch_bend = uint16_t(d2 << 7 | d1);
    }
    if (!audible) return;
    if (kind == 0xC0 || kind == 0xD0)
        send_short(output_by_port(port), pack(out_status, d1, 0));
    else
        send_short(output_by_port(port), pack(out_status, d1, d2));
    if (led_registered() && isr_setting(&ISR_SETTINGS::non_notes_trigger_leds)) post_led(128, uint32_t(ti));
}

void drain_thru() {
    const uint32_t written = g.thru_written.load(std::memory_order_acquire);
    const uint32_t read = g.thru_read.load(std::memory_order_relaxed);
    const uint32_t n = written - read;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t msg = g.thru_ring[(read + k) % THRU_RING_SIZE];
        if (!g.thru_on) continue;
        // Never back to an output that its input hears: that would echo for ever.
        const uint8_t source = uint8_t(msg >> 24);
        if (source && source <= VLSEQ_PORT_SLOTS &&
            (g.input_hears[source - 1].load(std::memory_order_relaxed) >> reduce_port(g.thru_port)) & 1u)
            continue;
        send_untracked(output_by_port(g.thru_port), msg);
        if (!led_registered()) continue;
        const uint8_t kind = uint8_t(msg & 0xF0);
        if (kind == 0x80) continue;
        if (kind == 0x90)
            post_led((msg >> 16) & 0xFF, g.thru_led_track);
        else if (isr_setting(&ISR_SETTINGS::non_notes_trigger_leds))
            post_led(128, g.thru_led_track);
    }
    g.thru_read.store(read + n, std::memory_order_release);
}

void update_tempo_from_position() {
    const uint32_t pos = g.tempo_pos;
    if (!g.tempo_list.data || g.tempo_list.count == 0) return;
    const uint32_t i = pos == 0 ? 0 : (pos - 1 < g.tempo_list.count ? pos - 1 : g.tempo_list.count - 1);
    g.current_tempo.store(ev_dur(g.tempo_list.data[i]));
}

void advance_time_signatures(uint32_t position) {
    while (!g.time_list.at_end(g.time_sig_next) && position >= ev_clocks(g.time_list.data[g.time_sig_next])) {
        g.time_sig_in_force = g.time_sig_next;
        ++g.time_sig_next;
    }
}

uint32_t beat_in_force() {
    if (g.time_sig_in_force >= g.time_list.count) return CLOCKS_PER_QUARTER;
    return beat_length(ev_dur(g.time_list.data[g.time_sig_in_force]));
}

// Sends the pending note-offs due at or before `until`, each at its own time. They are
// walked only when the earliest is due, so that a tick of a dense song does not walk them
// for every clock it plays.
void send_note_offs(uint32_t until) {
    if (until < g.note_off_earliest) return;
    uint32_t earliest = NONE;
    for (uint32_t i = 0; i < g.note_off_count;) {
        NoteOff& n = g.note_offs[i];
        if (n.off <= until) {
            due_at_position(n.off);
            send_short(output_direct(n.port), pack(uint8_t(0x80 | n.channel), n.note, 0));
            n = g.note_offs[--g.note_off_count];
        } else {
            if (n.off < earliest) earliest = n.off;
            ++i;
        }
    }
    g.note_off_earliest = earliest;
}

// Plays each queued track from its position while its events are due at `limit`
// (time shift applied when shifted) and recomputes the next-due position.
void play_queued_tracks(uint32_t limit, bool shifted) {
    g.next_due = NONE;
    for (uint32_t q = 0; q < g.queue_count; ++q) {
        const int ti = g.queue[q];
        Track& t = g.tracks[ti];
        const int16_t shift = shifted ? t.time_shift.load(std::memory_order_relaxed) : int16_t(0);
        uint32_t i = t.play;
        uint32_t due = NONE;
        while (!t.events.at_end(i)) {
            due = due_position(ev_clocks(t.events.data[i]), shift);
            if (limit < due) break;
            due_at_position(due);
            output_event(ti, t.events.data[i], due);
            ++i;
        }
        t.play = i;
        if (!t.events.at_end(i) && due < g.next_due) g.next_due = due;
    }
}

// Plays what is due up to `limit` in the order of its times, one clock at a time across
// the tracks, and ends the notes due by then. A late tick, which plays what fell due over
// many clocks, so sends each clock's note-offs before its notes, and one track's notes
// after another's earlier ones, as ticks on time do: a note ended at the clock another
// track strikes the same key is ended before that strike, not after it. Each message is
// stamped with its place; what the tick sends after them, with the tick's time.
void play_until(uint32_t limit, bool shifted) {
    while (g.next_due != NONE && g.next_due <= limit) {
        const uint32_t at = g.next_due;
        send_note_offs(at);
        play_queued_tracks(at, shifted);   // every event due by `at`: the next is due later
    }
    send_note_offs(limit);
    due_at_tick();
}

// The next pass starts when the loop's end is passed, on the song's timeline.
void loop_wrap() {
    const int64_t wrap_ns = position_time_ns(g.loop_end + 1);
    play_until(g.loop_end, false);
    plat::midi_out_due_at(wrap_ns);
    flush_note_offs();
    for (uint32_t q = 0; q < g.queue_count; ++q) {
        const int ti = g.queue[q];
        send_track_context(ti, *g.tracks[ti].loop, false);
        g.tracks[ti].play = g.tracks[ti].loop_active;
    }
    g.tempo_pos = g.loop_tempo_pos;
    g.current_tempo.store(g.loop_tempo);
    g.next_due = 0;
    g.play_position.store(g.loop_start);
    g.base_position = g.loop_start;
    g.base_time_ns = wrap_ns;
    stretches_from_base();
    due_at_tick();
    if (g.metronome_active) {
        g.time_sig_in_force = g.loop_time_sig;
        g.time_sig_next = g.loop_time_sig;
        const bool at_end = g.time_list.at_end(g.time_sig_next) ||
                            ev_clocks(g.time_list.data[g.time_sig_next]) == NONE;
        if (!at_end) ++g.time_sig_next;
        g.next_click = round_up_to_beat(g.base_position, beat_in_force());
        if (g.metronome.accent_first_beat) g.beat_counter = 0;
    }
}

void end_of_song(bool timed_out) {
    flush_note_offs();
    release_sustain();
    end_all_notes();
    if (g.send_midi_clock) send_short(output_direct(g.midi_clock_port), 0xFC);
    if (g.state.load() == ISR_STATE_RECORDING)
        post_registered(g.stop_recording, 0, 0);
    else
        post_registered(g.stop_playback, 0, 0);
    if (timed_out) post(g.stop_playback.wnd.load(std::memory_order_relaxed), WM_SEQ_SMPTE_DROPPED, 0, g.transport.record);
    set_isr_state(ISR_STATE_STOPPED);
    g.pointers_set.store(0);
}

}  // namespace

int sent_volume(const ChannelCtx& c, bool with_offsets) {
    int v = c.volume;
    if (with_offsets) v += c.style_level_offset + c.riff_level_offset + c.track_level_offset;
    v = v * (c.track_level * 100 / 127) / 100;
    return clamp7(v);
}

void send_track_level(int track, bool force) {
    Track& t = g.tracks[track];
    const uint8_t ch = t.channel.load(std::memory_order_relaxed);
    if (ch >= 16 || !t.current) return;
    if (!t.audible.load(std::memory_order_relaxed) && !force) return;
    if (!open_output_count()) return;
    const ChannelCtx& rec = t.current->ch[0];
    if (rec.volume >= 128) return;
    send_short(output_by_port(t.port.load(std::memory_order_relaxed)),
               pack(uint8_t(0xB0 | ch), 7, uint8_t(sent_volume(rec, true))));
}

void copy_track_context(TrackCtx* target, const TrackCtx* source, bool single) {
    if (target == source) return;
    std::memcpy(target, source, single ? sizeof(ChannelCtx) : sizeof(TrackCtx));
}

void send_track_context(int track, const TrackCtx& next, bool forced) {
    if (!isr_setting(&ISR_SETTINGS::send_controller_context)) return;
    Track& t = g.tracks[track];
    if (!t.current) return;
    const plat::MidiHandle h = output_by_port(t.port.load(std::memory_order_relaxed));
    const uint8_t ch = t.channel.load(std::memory_order_relaxed);
    const bool audible = t.audible.load(std::memory_order_relaxed) != 0;
    if (ch >= 16) {
        if (audible)
            for (int i = 0; i < CHANNELS; ++i) send_differences(h, uint8_t(i), next.ch[i], t.current->ch[i], forced, false);
        copy_track_context(t.current, &next, false);
        return;
    }
    if (audible) send_differences(h, ch, next.ch[0], t.current->ch[0], forced, true);
    copy_track_context(t.current, &next, true);
}

void send_one_shots() {
    const uint32_t written = g.one_shot_written.load(std::memory_order_acquire);
    uint32_t read = g.one_shot_read.load(std::memory_order_relaxed);
    for (; read != written; ++read) {
        const uint32_t m = g.one_shot_ring[read % ONE_SHOT_RING_SIZE];
        send_short(output_by_port(m >> 24), m & 0xFFFFFFu);
    }
    g.one_shot_read.store(read, std::memory_order_release);
}

void drop_one_shots() { g.one_shot_read.store(g.one_shot_written.load(std::memory_order_acquire)); }

void flush_note_offs() {
    for (uint32_t i = 0; i < g.note_off_count; ++i) {
        const NoteOff& n = g.note_offs[i];
        send_short(output_direct(n.port), pack(uint8_t(0x80 | n.channel), n.note, 0));
    }
    g.note_off_count = 0;
    g.note_off_earliest = NONE;
}

void isr_tick() {
    // 1. Nothing runs without outputs or while a tick is still busy; requests are dropped
    //    so that no caller waits for them forever.
    if (!g.outputs_ready.load()) {
        drop_requests();
        if (!g.timer_busy.exchange(1)) {
            drop_one_shots();
            g.timer_busy.store(0);
        }
        return;
    }
    // The tick still busy sends the queued one-shot messages itself.
    if (g.timer_busy.exchange(1)) {
        drop_requests();
        return;
    }

    const int64_t tick_ns = tick_time_ns();
    const uint32_t now = ms_of(tick_ns);
    const TickDueTime due(tick_ns);

    // 3. LED countdown.
    {
        const uint16_t interval = g.led_countdown_interval.load(std::memory_order_relaxed);
        if (g.led_countdown.wnd.load(std::memory_order_relaxed) && g.led_countdown.msg.load(std::memory_order_relaxed) &&
            interval) {
            const uint32_t next = g.led_countdown_next.load(std::memory_order_relaxed);
            if (now >= next) {
                post_registered(g.led_countdown, 0, 0);
                g.led_countdown_next.store(now + interval, std::memory_order_relaxed);
            }
        }
    }

    // 4. MIDI thru.
    drain_thru();

    // 5. MIDI Time Code drop-out while waiting for code.
    {
        const uint8_t s = g.state.load();
        if (s >= ISR_STATE_SMPTE_ARMED && s <= ISR_STATE_SMPTE_CUED && now > g.mtc_timeout.load()) {
            const plat::WindowHandle dlg = g.smpte_dialog.exchange(0);
            if (dlg) post(dlg, VLSEQ_WM_COMMAND, 2, 0);
            const plat::WindowHandle stop_wnd = g.stop_playback.wnd.load(std::memory_order_relaxed);
            if (stop_wnd) {
                post(stop_wnd, WM_SEQ_SMPTE_DROPPED, 0, g.transport.record);
                set_isr_state(ISR_STATE_STOPPED);
                g.pointers_set.store(0);
            }
        }
    }

    // 6. One-shot messages.
    send_one_shots();

    // 7. Loop hand-over.
    if (g.loop_handover.load(std::memory_order_acquire)) {
        for (Track& t : g.tracks) t.loop_active = t.loop_staged;
        g.loop_tempo_pos = g.loop_tempo_pos_staged;
        g.loop_tempo = g.loop_tempo_staged;
        g.loop_end = g.loop_end_staged;
        g.looping_off = g.looping_off_staged;
        g.loop_handover.store(0, std::memory_order_release);
        if (g.speaker_sounding && g.metronome_active) {
            g.speaker_sounding = false;
            g.speaker_off_time = NONE;
        }
    }

    // 8.-10. Clock and click note-offs.
    if (g.speaker_sounding && now >= g.speaker_off_time) {
        g.speaker_off_time = NONE;
        g.speaker_sounding = false;
    }
    if ((g.accent_click_pending || g.normal_click_pending) && now >= g.click_off_time) {
        const plat::MidiHandle h = output_direct(g.click_port.load());
        if (g.accent_click_pending.exchange(false))
            send_short(h, g.click_accent_off);
        else if (g.normal_click_pending.exchange(false))
            send_short(h, g.click_normal_off);
        g.click_off_time.store(NONE);
    }

    // 11. Everything below plays.
    const uint8_t state = g.state.load();
    if (state != ISR_STATE_PLAYING && state != ISR_STATE_RECORDING) {
        g.tempo_handover.store(0);
        g.timer_busy.store(0);
        return;
    }
    // Settings queued before the start may have come after step 6 read the queue: they
    // still go out before the first note.
    send_one_shots();

    // 12. Foreground sync.
    if (const plat::WindowHandle wnd = g.fg_sync.wnd.load(std::memory_order_relaxed)) {
        if (!g.fg_sync_pending.load() && now >= g.fg_sync_next.load(std::memory_order_relaxed)) {
            if (post(wnd, g.fg_sync.msg.load(std::memory_order_relaxed), 0, g.play_position.load()))
                g.fg_sync_pending.store(1);
            g.fg_sync_next.store(now + g.fg_sync_interval.load(std::memory_order_relaxed), std::memory_order_relaxed);
        }
    }

    // 13. Count-in: the song waits while the lead-in beats click.
    if (g.count_in_active) {
        if (g.count_in_start) {
            g.count_in_base_ns = tick_ns;
            g.count_in_start = false;
        }
        const uint32_t elapsed = clocks_after_us(0, elapsed_on_grid_us(tick_ns, g.count_in_base_ns), g.count_in_tempo);
        if (elapsed >= g.count_in_length) {
            g.count_in_active = false;
        } else {
            if (elapsed >= g.next_count_in_click) {
                click(g.count_in_accent, now);
                g.next_count_in_click += beat_in_force();
                g.count_in_accent = false;
            }
            g.timer_busy.store(0);
            return;
        }
    }

    const bool internal_clock = g.sync.clock_source == 0;

    // Song time starts at the first tick's own time and moves in whole tick periods from
    // there, so each clock is due at the first tick at or after its exact time. The grid is
    // the ticks', not the base's that a tempo change or a loop moves to its own exact time:
    // song time then lagged the tick by up to a period, and what it sent a tick late was
    // stamped before the time the tick before said was complete.
    if (g.first_tick.load()) {
        g.base_time_ns = tick_ns;
        g.start_ns.store(tick_ns);
    }
    const int64_t start_ns = g.start_ns.load();
    const int64_t song_ns = start_ns + int64_t(elapsed_on_grid_us(tick_ns, start_ns)) * 1000;
    g_stretch_count = 0;   // most ticks reckon no place: keep_base_stretch

    // 14. Live tempo change from the host.
    if (g.tempo_handover.load(std::memory_order_acquire)) {
        const uint32_t pos = song_position(song_ns);
        keep_base_stretch();
        g.play_position.store(pos);
        g.base_position = pos;
        g.base_time_ns = song_ns;
        if (g.tempo_request_index < g.tempo_list.count)
            set_ev_dur(g.tempo_list.data[g.tempo_request_index], g.tempo_request_tempo);
        update_tempo_from_position();
        stretch_from_base();
        g.tempo_handover.store(0, std::memory_order_release);
    }

    // 15. Tempo and key events, position, MIDI clock. On the internal clock a tempo change
    // takes effect at its own clock and time, however late the tick that reaches it, so the
    // song's timeline stays the one its tempo map gives.
    uint32_t position = internal_clock ? song_position(song_ns) : g.play_position.load();
    while (!g.tempo_list.at_end(g.tempo_pos) && position >= ev_clocks(g.tempo_list.data[g.tempo_pos])) {
        const uint32_t at = ev_clocks(g.tempo_list.data[g.tempo_pos]);
        const uint16_t tempo = ev_dur(g.tempo_list.data[g.tempo_pos]);
        if (g.tempo_change.wnd.load(std::memory_order_relaxed)) post(g.tempo_change.wnd, g.tempo_change.msg, tempo, 0);
        keep_base_stretch();
        if (!internal_clock) {
            g.base_position = position;
            g.base_time_ns = song_ns;
        } else if (at > g.base_position) {
            g.base_time_ns = position_time_ns(at);
            g.base_position = at;
        }
        g.current_tempo.store(tempo);
        stretch_from_base();
        ++g.tempo_pos;
        if (internal_clock) position = song_position(song_ns);
    }
    while (!g.key_list.at_end(g.key_pos) && position >= ev_clocks(g.key_list.data[g.key_pos])) {
        const EVENT32& k = g.key_list.data[g.key_pos];
        if (g.key_sig_change.wnd.load(std::memory_order_relaxed))
            post(g.key_sig_change.wnd, g.key_sig_change.msg, 0,
                 plat::LParam(ev_data1(k) | (ev_flags(k) & 1) << 8 | ev_data2(k) << 16));
        ++g.key_pos;
    }
    if (internal_clock)
        g.play_position.store(position);   // reckoned again at each tempo change above
    else
        position = g.play_position.load();
    if (g.send_midi_clock) {
        const plat::MidiHandle h = output_direct(g.midi_clock_port);
        if (position >= g.midi_clock_next && position - g.midi_clock_next >= MIDI_CLOCK_BACKLOG * MIDI_CLOCK_STEP)
            g.midi_clock_next = position - (position - g.midi_clock_next) % MIDI_CLOCK_STEP;   // a jump, not a burst
        while (position >= g.midi_clock_next) {
            send_short(h, 0xF8);
            g.midi_clock_next += MIDI_CLOCK_STEP;
        }
    }

    // 16. Loop wrap (never while recording).
    if (state != ISR_STATE_RECORDING && g.looping_off == 0 && internal_clock && position > g.loop_end) {
        loop_wrap();
        position = song_position(song_ns);   // however late this tick, the new pass from its start
        g.play_position.store(position);
    }

    // 17. Song end.
    const bool timed_out = !internal_clock && now >= g.mtc_timeout.load();
    if (timed_out || (internal_clock && position >= g.stop_position)) {
        end_of_song(timed_out);
        g.timer_busy.store(0);
        return;
    }

    // 18.1 MIDI Start after the clocks due in the first tick.
    if (g.first_tick.load()) {
        if (g.send_midi_clock) send_short(output_direct(g.midi_clock_port), 0xFA);
        g.first_tick.store(0);
    }
    // 18.2 Metronome.
    if (g.metronome_active) {
        advance_time_signatures(position);
        if (position >= g.next_click) {
            const bool accent = g.beat_counter == 0;
            due_at_position(g.next_click);
            click(accent, now);
            due_at_tick();
            if (accent && g.time_sig_in_force < g.time_list.count)
                g.beat_counter = ev_data1(g.time_list.data[g.time_sig_in_force]);
            --g.beat_counter;
            g.next_click = add_clamped(g.next_click, beat_in_force());
        }
    }
    // 18.3 Track events and the note-offs due; most ticks of a sparse song have none.
    if (position >= g.next_due || position >= g.note_off_earliest) play_until(position, true);
    g.timer_busy.store(0);
}

}  // namespace vlseq
