// MIDI input: parsing, note windows, input-starts-playback, recording and the thru ring.
// Runs on the input back end's thread; allocates nothing.
#include "core/Sequencer32/engine_data.h"

namespace vlseq {

namespace {

// Running status and the pending data byte are shared by all inputs, so one call has to finish
// before another touches them. The destructor releases the lock on each early return of
// midi_in_proc.
class ParserLock {
public:
    ParserLock() {
        while (g.parser_lock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~ParserLock() { g.parser_lock.clear(std::memory_order_release); }
    ParserLock(const ParserLock&) = delete;
    ParserLock& operator=(const ParserLock&) = delete;
};

void post_input(const std::atomic<plat::WindowHandle>& wnd, uint32_t msg, uint32_t wparam) {
    if (const plat::WindowHandle w = wnd.load(std::memory_order_relaxed)) post(w, msg, wparam, 0);
}

// The busy flag goes up before the buffer and capacity are read. free_recording_buffer sets the
// capacity to 0 and then waits for the flag, so either it sees this call at work or this call sees
// no room. A full buffer drops the event.
void record(uint8_t status, uint8_t d1, uint8_t d2) {
    g.recorder_busy.store(1);
    RECORDING_BUFFER* buffer = g.recording.load();
    const uint32_t count = g.recorded_count.load();
    if (g.state.load() == ISR_STATE_RECORDING && buffer && count < g.recording_capacity.load()) {
        RECORDING_BUFFER& r = buffer[count];
        r.clocks = g.play_position.load();
        r.status = status;
        r.data1 = d1;
        r.data2 = d2;
        r.duration = 1;
        // Raised last, so the count never covers a record that is still being filled.
        g.recorded_count.store(count + 1);
    }
    g.recorder_busy.store(0);
}

void pass_thru(uint8_t status, uint8_t d1, uint8_t d2, uint8_t source) {
    if (!g.thru_on.load(std::memory_order_relaxed)) return;
    const uint32_t w = g.thru_written.load(std::memory_order_relaxed);
    const uint32_t r = g.thru_read.load(std::memory_order_acquire);
    // The counters run on without being reduced to the ring size, and the unsigned difference
    // stays right when they wrap: w = 2 and r = 0xFFFFFFFF gives 3 entries waiting.
    if (w - r >= THRU_SLOTS) return;   // full: dropped
    const uint8_t ch = g.thru_channel.load(std::memory_order_relaxed);
    // A thru channel of 16 or more keeps the event's own channel. With channel 5, 0x93 becomes
    // 0x95; system messages carry no channel and stay as they are.
    if (status >= 0x80 && status <= 0xEF && ch < 16) status = uint8_t((status & 0xF0) | ch);
    g.thru_ring[w % THRU_RING_SIZE] = pack(status, d1, d2) | uint32_t(source) << 24;
    // The slot is written first, so a reader that sees the new count also sees its contents.
    g.thru_written.store(w + 1, std::memory_order_release);
}

void handle_message(uint8_t status, uint8_t d1, uint8_t d2, uint8_t source) {
    uint8_t kind = status & 0xF0;
    // A note-on with velocity 0 is a note-off in MIDI; turning it into 0x80 here spares the later
    // steps that case.
    if (kind == 0x90 && d2 == 0) {
        status = uint8_t(0x80 | (status & 0x0F));
        kind = 0x80;
    }
    int song_transpose_added = 0;
    if (kind == 0x90 || kind == 0x80) {
        const int transpose = g.thru_transpose.load(std::memory_order_relaxed);
        int n, shown;
        if (g.thru_ignore_song_transpose.load(std::memory_order_relaxed)) {
            n = d1 + transpose;
            shown = n;
        } else {
            song_transpose_added = g.song_transpose.load(std::memory_order_relaxed);
            n = d1 + transpose + song_transpose_added;
            // The window is told the note without the song transpose. For d1 = 60, transpose 2 and
            // song transpose 5, n is 67 and shown is 62.
            shown = n - song_transpose_added;
        }
        d1 = clamp7(n);
        post_input(kind == 0x90 ? g.in_note_on : g.in_note_off,
                   kind == 0x90 ? WM_SEQ_MIDI_IN_NOTE_ON : WM_SEQ_MIDI_IN_NOTE_OFF, clamp7(shown));
        // The map comes after the post, so the window gets the unmapped note while recording and
        // thru get the mapped one.
        d1 = g.note_map[d1 & 0x7F];
        if (kind == 0x90) d2 = clamp7(d2 + g.thru_velocity_offset.load(std::memory_order_relaxed));
    } else if (kind == 0xC0) {
        post_input(g.in_patch_change, WM_SEQ_MIDI_IN_PATCH_CHANGE, d1);
    } else if (kind == 0xE0) {
        // Joins the two 7-bit halves: d2 = 64 and d1 = 0 give 8192, the wheel's centre.
        post_input(g.in_pitch_wheel, WM_SEQ_MIDI_IN_PITCH_WHEEL, uint32_t(d2) * 128 + d1);
    }

    if (g.input_starts_flag.load(std::memory_order_relaxed) && g.state.load() == ISR_STATE_STOPPED &&
        kind != 0x80) {
        if (const plat::WindowHandle w = g.input_starts_wnd.load(std::memory_order_relaxed)) {
            const uint32_t now = now_ms();
            // After a post, input in the next 1000 ms asks for nothing, so a chord requests one
            // start.
            if (now >= g.input_starts_next) {
                post(w, WM_SEQ_MIDI_INPUT_STARTS_PLAYBACK, 0, 0);
                g.input_starts_next = now + 1000;
            }
        }
    }

    if (g.state.load() == ISR_STATE_RECORDING) {
        const bool note = kind == 0x90 || kind == 0x80;
        // A note leaving 0..127 once the song transpose is taken off is kept at the edge.
        record(status, note ? clamp7(d1 - song_transpose_added) : d1, d2);
    }
    pass_thru(status, d1, d2, source);
}

// The input slot of a handle + 1; 0 when it is not one of the open inputs.
uint8_t source_of(plat::MidiHandle h) {
    for (int slot = 0; slot < VLSEQ_PORT_SLOTS; ++slot)
        if (std::atomic_ref<plat::MidiHandle>(g.ports.input_handles[slot]).load(std::memory_order_relaxed) == h)
            return uint8_t(slot + 1);
    return 0;
}

}  // namespace

// Moves the read counter up to the written one, which discards what is waiting without touching
// the slots.
void reset_thru_ring() {
    g.thru_read.store(g.thru_written.load());
}

// Takes the bytes of msg from the lowest up: 0x00403C90 is status 0x90, note 60, velocity 64. The
// parser state lives in g, so a message may be split over calls. It returns once a message is
// complete, so the zero padding above it is not read as data.
void midi_in_proc(plat::MidiHandle h, uint32_t msg, uint32_t, void*) {
    ParserLock lock;
    for (int k = 0; k < 4; ++k) {
        const uint8_t b = uint8_t(msg >> (8 * k));
        if (b & 0x80) {
            // Leaves running status and a half-read message as they were.
            if (b >= 0xF8) return;   // real-time bytes are ignored
            g.running_status = b;
            g.waiting_data2 = false;
            continue;
        }
        // Running status is kept after the message, so the next one may begin directly with a data
        // byte.
        if (g.waiting_data2) {
            g.waiting_data2 = false;
            handle_message(g.running_status, g.pending_data1, b, source_of(h));
            return;
        }
        const uint8_t rs = g.running_status;
        // Data with no status before it is ignored.
        if (!rs) return;
        if ((rs >= 0x80 && rs <= 0xBF) || (rs >= 0xE0 && rs <= 0xEF)) {
            g.pending_data1 = b;
            g.waiting_data2 = true;
            continue;
        }
        // Program change and channel pressure have one data byte. Without the return, the padding
        // in 0x000005C0 would count as a second program change, to 0.
        if (rs >= 0xC0 && rs <= 0xDF) {
            handle_message(rs, b, 0, source_of(h));
            return;
        }
        if (rs == 0xF1) {
            // The state is read first: the sync settings are published by the play start.
            if (g.state.load() != ISR_STATE_STOPPED && g.sync.clock_source == 1) {
                // A failed exchange puts the current holder into expected, so the second test
                // passes only for the input already being followed.
                plat::MidiHandle expected = 0;
                // The first input that delivers a quarter frame after the play start is the one followed.
                if (g.mtc_input.compare_exchange_strong(expected, h) || expected == h) mtc_quarter_frame(b);
            }
            return;
        }
        // Other system messages are not parsed; clearing the status makes their remaining data
        // bytes fall through unused until a new status arrives.
        g.running_status = 0;
        return;
    }
}

}  // namespace vlseq

using namespace vlseq;

// Tests and the fuzz target: one packed message as an open input delivers it.
VLSEQ_API void vl16test_midi_in(plat::MidiHandle input, uint32_t msg) { midi_in_proc(input, msg, 0, nullptr); }

VLSEQ_API void vl16_set_midi_in_note_on_hwnd(plat::WindowHandle wnd) { g.in_note_on.store(wnd); }
VLSEQ_API void vl16_set_midi_in_note_off_hwnd(plat::WindowHandle wnd) { g.in_note_off.store(wnd); }
VLSEQ_API void vl16_set_midi_in_patch_change_hwnd(plat::WindowHandle wnd) { g.in_patch_change.store(wnd); }
VLSEQ_API void vl16_set_midi_in_pitch_wheel_hwnd(plat::WindowHandle wnd) { g.in_pitch_wheel.store(wnd); }

// A null window or a zero flag turns the feature off.
VLSEQ_API void vl16_set_midi_input_starts_playback(plat::WindowHandle wnd, uint16_t flag) {
    g.input_starts_wnd.store(wnd);
    g.input_starts_flag.store(flag);
}

// The transpose and velocity offset also shape what is recorded, because handle_message applies
// them before it calls record. The channel is applied in pass_thru alone, so recorded events keep
// the one they came in on.
VLSEQ_API void vl16_set_midi_thru_data(uint8_t thru_on, uint8_t led_track, uint8_t channel, uint8_t port,
                                       int8_t transpose, int8_t velocity_offset, uint8_t ignore_song_transpose) {
    g.thru_on.store(thru_on);
    g.thru_led_track.store(led_track);
    g.thru_channel.store(channel);
    g.thru_port.store(reduce_port(port));
    g.thru_transpose.store(transpose);
    g.thru_velocity_offset.store(velocity_offset);
    g.thru_ignore_song_transpose.store(ignore_song_transpose);
}

// A null map leaves the current one in place. The mask keeps each entry within 0..127, so a mapped
// note is still a valid data byte.
VLSEQ_API void vl16_set_midi_input_note_translation_filter(const uint8_t* map) {
    if (!map) return;
    for (int n = 0; n < 128; ++n) g.note_map[n] = map[n] & 0x7F;
}
