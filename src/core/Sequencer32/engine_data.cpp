/*
 * Holds the one Engine object and the small services that the engine's threads share: time,
 * posting, port lookup and message sending. Time comes from a test clock if one is installed, else
 * from the platform. send_short passes a message on and then notes its channel in a bit mask for
 * the output slot; release_sustain and end_all_notes later empty those masks, sending a controller
 * to just the channels noted. Port lookups read the open count and the handles atomically, so
 * another thread gets whole values.
 */
#include "core/Sequencer32/engine_data.h"

#include "core/platform/platform_time.h"

#include <chrono>
#include <thread>

namespace vlseq {

Engine g;

namespace {
std::atomic<vl16test_clock_fn> g_test_clock{nullptr};
std::atomic<vl16test_clock_ns_fn> g_test_clock_ns{nullptr};

int64_t test_clock_ns() {
    if (auto clock = g_test_clock_ns.load(std::memory_order_relaxed)) return clock();
    // Widened before multiplying: 5000 ms is 5,000,000,000 ns, too large for 32 bits.
    if (auto clock = g_test_clock.load(std::memory_order_relaxed)) return int64_t(clock()) * 1'000'000;
    return -1;
}
}  // namespace

int64_t now_ns() {
    const int64_t t = test_clock_ns();
    return t >= 0 ? t : plat::monotonic_ns();
}

int64_t tick_time_ns() {
    const int64_t t = test_clock_ns();
    if (t >= 0) return t;
    // A result of 0 falls through to the present time.
    if (const int64_t deadline = plat::timer_tick_time_ns()) return deadline;
    return plat::monotonic_ns();
}

uint32_t plat_now_for_wait() { return plat::tick_count_ms(); }

void pause_briefly() {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}

bool post(plat::WindowHandle wnd, uint32_t msg, plat::WParam wp, plat::LParam lp) {
    if (!wnd) return false;
    return plat::post_message(wnd, msg, wp, lp);
}

bool post_registered(const Registration& r, plat::WParam wp, plat::LParam lp) {
    const plat::WindowHandle wnd = r.wnd.load(std::memory_order_relaxed);
    const uint16_t msg = r.msg.load(std::memory_order_relaxed);
    if (!wnd || !msg) return false;
    return plat::post_message(wnd, msg, wp, lp);
}

void set_isr_state(uint8_t state) {
    // Stored before the post, so a window handling the message already finds the new state.
    g.state.store(state);
    const plat::WindowHandle wnd = g.state_change.wnd.load(std::memory_order_relaxed);
    if (wnd) post(wnd, g.state_change.msg.load(std::memory_order_relaxed), state, 0);
}

uint16_t open_output_count() {
    return std::atomic_ref<uint16_t>(g.ports.open_output_count).load(std::memory_order_acquire);
}

plat::MidiHandle output_by_port(uint32_t port) {
    const uint16_t n = open_output_count();
    if (!n) return 0;   // never divide by an empty port list
    // With 3 outputs open, port 5 lands on slot 2.
    return std::atomic_ref<plat::MidiHandle>(g.ports.output_handles[port % n]).load(std::memory_order_acquire);
}

uint8_t reduce_port(uint32_t port) {
    const uint16_t n = open_output_count();
    return n ? uint8_t(port % n) : 0;
}

plat::MidiHandle output_direct(uint32_t slot) {
    if (slot >= VLSEQ_PORT_SLOTS) return 0;
    return std::atomic_ref<plat::MidiHandle>(g.ports.output_handles[slot]).load(std::memory_order_acquire);
}

void store_isr_settings(const ISR_SETTINGS& s) {
    const auto* from = reinterpret_cast<const uint8_t*>(&s);
    auto* to = reinterpret_cast<uint8_t*>(&g.settings);
    // Each byte arrives whole, but a reader may meet new and old fields side by side during the
    // copy.
    for (size_t i = 0; i < sizeof s; ++i) std::atomic_ref<uint8_t>(to[i]).store(from[i], std::memory_order_relaxed);
}

namespace {

void track_sent(plat::MidiHandle h, uint32_t msg) {
    const uint8_t status = uint8_t(msg);
    const uint8_t kind = status & 0xF0;
    const uint8_t controller = uint8_t(msg >> 8);
    // A note-on with velocity 0 is a note-off in MIDI, so it marks nothing.
    const bool note_on = kind == 0x90 && uint8_t(msg >> 16) != 0;
    const bool pedal = kind == 0xB0 && (controller == 64 || controller == 121);
    if (!note_on && !pedal) return;
    for (uint32_t slot = 0; slot < VLSEQ_PORT_SLOTS; ++slot) {
        if (output_direct(slot) != h) continue;
        const uint16_t bit = uint16_t(1u << (status & 0x0F));
        if (note_on) {
            // The plain load spares the costlier read-modify-write once the channel's bit is set.
            if (!(g.notes_sent[slot].load(std::memory_order_relaxed) & bit)) g.notes_sent[slot].fetch_or(bit);
        } else if (controller == 64 && uint8_t(msg >> 16) != 0) {
            g.sustain_down[slot].fetch_or(bit);
        } else {
            g.sustain_down[slot].fetch_and(uint16_t(~bit));   // Reset All Controllers lets the pedal up as well
        }
        return;
    }
}

}  // namespace

void send_short(plat::MidiHandle h, uint32_t msg) {
    if (!h) return;
    plat::midi_out_short(h, msg);
    track_sent(h, msg);
}

void send_untracked(plat::MidiHandle h, uint32_t msg) {
    if (h) plat::midi_out_short(h, msg);
}

namespace {

// Sends controller `controller` 0 on the channels of each slot's mask, and clears the masks.
void zero_controller_where(std::atomic<uint16_t> (&masks)[VLSEQ_PORT_SLOTS], uint8_t controller) {
    for (uint32_t slot = 0; slot < VLSEQ_PORT_SLOTS; ++slot) {
        // Reading and clearing are one step: a bit set by another thread is either taken now or
        // left for the next call.
        const uint16_t channels = masks[slot].exchange(0);
        const plat::MidiHandle h = output_direct(slot);
        // The mask has been cleared even if the slot has no handle.
        if (!channels || !h) continue;
        // Sent past send_short, so this does not touch the masks again.
        for (uint8_t ch = 0; ch < CHANNELS; ++ch)
            if (channels & (1u << ch)) plat::midi_out_short(h, pack(uint8_t(0xB0 | ch), controller, 0));
    }
}

}  // namespace

void release_sustain() { zero_controller_where(g.sustain_down, 64); }

void end_all_notes() { zero_controller_where(g.notes_sent, 123); }

void wait_for_timer_idle() {
    // The wait ends after about two seconds even if the flag stays set, and the caller is not told
    // which happened.
    spin_while([] { return g.timer_busy.load() != 0; });
}

}  // namespace vlseq

using namespace vlseq;

VLSEQ_API void vl16test_set_clock(vl16test_clock_fn clock) { g_test_clock.store(clock); }

VLSEQ_API void vl16test_set_clock_ns(vl16test_clock_ns_fn clock) { g_test_clock_ns.store(clock); }

VLSEQ_API int64_t vl16test_song_start_ns() { return g.start_ns.load(); }

VLSEQ_API void vl16test_tick() { isr_tick(); }
