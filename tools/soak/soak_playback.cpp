// Soak test of playback, run by hand and bounded in time: a dense song plays through
// the engine on its real timer to JACK or a loopback port for a number of minutes,
// stopped, restarted and moved at random; every few seconds the song is stopped and
// what the receiving port heard is checked: keys and pedals left sounding, messages
// the output dropped, and the program's resident memory.
//
//   soak_playback MINUTES [jack|loopback] [REPORT_SECONDS]
//
// jack needs a running server; tests/with-jackd.sh starts a private one around it:
//   tests/with-jackd.sh build/bin/soak_playback 10 jack 60
// Columns: "heard", keys a synthesizer would still sound at the check, and "pedals" left
// down; "unmatched", keys whose note-ons and note-offs differ in number, and "stray"
// note-offs for a key not sounding (after one lost message every later note-off of its
// key counts); "repeated", messages the JACK receiver got a second time (counted in its
// process callback: a second run in one cycle that reads the same events again);
// "dropped" by the output or the receiver; "xruns", late cycles the JACK server
// reported. Exit status 1 when anything is left sounding, dropped, unmatched, stray or
// repeated. tests/with-jackd.sh runs its server synchronous: a late cycle waits for the
// clients. An asynchronous server runs the next cycle over a client still in the late
// one, and the receiver then misses or repeats what a cycle carried; no sender can
// prevent that, and the soak fails.
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_midi.h"

#include "common/note_balance.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

NoteBalance g_balance;

// The JACK receiver copies each cycle's events into a ring read by the main thread, so
// that it never allocates or locks in the process callback.
struct JackReceiver {
    static constexpr size_t SLOTS = 1 << 20;
    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    std::vector<uint32_t> ring = std::vector<uint32_t>(SLOTS);
    std::atomic<uint64_t> written{0}, read{0}, lost{0}, xruns{0}, repeated{0};
    // The last run's cycle and events, the process thread's own.
    jack_nframes_t last_cycle = 0;
    uint32_t last_count = 0;
    uint64_t last_hash = 0;

    // A cycle the server reports late may be lost or repeated by JACK itself.
    static int xrun(void* arg) {
        static_cast<JackReceiver*>(arg)->xruns.fetch_add(1);
        return 0;
    }

    static int process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<JackReceiver*>(arg);
        void* buffer = jack_port_get_buffer(self->port, frames);
        const jack_nframes_t cycle = jack_last_frame_time(self->client);
        const uint32_t n = jack_midi_get_event_count(buffer);
        uint64_t hash = 14695981039346656037ull;
        for (uint32_t i = 0; i < n; ++i) {
            jack_midi_event_t e;
            if (jack_midi_event_get(&e, buffer, i) == 0)
                for (size_t b = 0; b < e.size; ++b) hash = (hash ^ e.buffer[b]) * 1099511628211ull;
        }
        if (n > 0 && cycle == self->last_cycle && n == self->last_count && hash == self->last_hash)
            self->repeated.fetch_add(n);
        self->last_cycle = cycle;
        self->last_count = n;
        self->last_hash = hash;
        uint64_t w = self->written.load(std::memory_order_relaxed);
        for (uint32_t i = 0; i < n; ++i) {
            jack_midi_event_t e;
            if (jack_midi_event_get(&e, buffer, i) != 0 || e.size < 1) continue;
            if (w - self->read.load(std::memory_order_acquire) >= SLOTS) {
                self->lost.fetch_add(1);
                continue;
            }
            uint32_t m = 0;
            for (size_t b = 0; b < e.size && b < 3; ++b) m |= uint32_t(e.buffer[b]) << (8 * b);
            self->ring[w++ % SLOTS] = m;
        }
        self->written.store(w, std::memory_order_release);
        return 0;
    }
    bool open(const char* name) {
        jack_status_t status{};
        client = jack_client_open(name, JackNoStartServer, &status);
        if (!client) return false;
        port = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        return port && jack_set_process_callback(client, &JackReceiver::process, this) == 0 &&
               jack_set_xrun_callback(client, &JackReceiver::xrun, this) == 0 && jack_activate(client) == 0;
    }
    void drain() {
        const uint64_t w = written.load(std::memory_order_acquire);
        for (uint64_t r = read.load(std::memory_order_relaxed); r < w; ++r) {
            g_balance.add_packed(ring[r % SLOTS]);
        }
        read.store(w, std::memory_order_release);
    }
};

void loopback_heard(plat::MidiHandle, uint32_t msg, uint32_t, void*) { g_balance.add_packed(msg); }

long resident_kb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Clocks, status, data bytes and length; the rest zero.
EVENT32 event(uint32_t clocks, uint8_t status, uint8_t d1 = 0, uint8_t d2 = 0, uint16_t dur = 0) {
    return EVENT32{clocks, status, d1, d2, dur, 0, 0, 0, 0, 0, 0, 0};
}

constexpr uint32_t LENGTH = 8 * 480;   // eight 4/4 bars
constexpr int TRACKS = 64;
constexpr uint16_t TEMPO = 140;

// Sixty-four tracks on fifteen channels: strummed notes a few clocks apart, and the
// sustain pedal pressed and let up every bar.
bool download_song() {
    seq32_init_track_vars();
    for (int t = 0; t < TRACKS; ++t) {
        TRACK_VARS v{};
        v.channel = uint8_t(t % 15 < 9 ? t % 15 : t % 15 + 1);
        v.fixed_note = 0xFF;
        seq32_set_track_vars(uint8_t(t), &v);
        std::vector<EVENT32> events;
        const uint8_t base = uint8_t(24 + (t / 15) * 20 + (t % 3) * 6);
        for (uint32_t c = uint32_t(t % 4); c < LENGTH; c += 4) {
            if (c % 480 == 0) events.push_back(event(c, 0xB0, 64, 127));
            if (c % 480 == 400) events.push_back(event(c, 0xB0, 64, 0));
            events.push_back(event(c, 0x90, uint8_t(base + (c / 4) % 6), 90, uint16_t(6 + (c % 5) * 4)));
        }
        events.push_back(event(LENGTH, 0xFC));
        if (!seq32_alloc_track_ptr(uint8_t(t), events.data(), uint32_t(events.size()))) return false;
    }
    const EVENT32 tempo[] = {event(0, 0x70, 0, 0, TEMPO), event(0, 0xFC)};
    TEMPO_TIME times[2]{};
    times[0].kind = 0x70;
    times[1].kind = 0xFC;
    const EVENT32 sigs[] = {event(0, 0x71, 4, 4, 120), event(0, 0xFC)};
    const EVENT32 keys[] = {event(0, 0x72), event(0, 0xFC)};
    return seq32_set_tempo_event_list(tempo, 2) && seq32_set_tempo_time_list(times, 2) &&
           seq32_set_time_sig_event_list(sigs, 2) && seq32_set_key_sig_event_list(keys, 2);
}

bool play_from(uint32_t clocks) {
    PLAYBACK_TRANSPORT transport{};
    transport.start_clocks = clocks;
    transport.stop_clocks = 0xFFFFFFFF;   // the loop below keeps it playing
    METRONOME_SETTINGS metronome{};
    SYNC_SETTINGS sync{};
    if (!seq32_init_playback(&transport, &metronome, &sync)) return false;
    static uint8_t audible[256];
    std::memset(audible, 1, sizeof audible);
    seq32_set_track_audibility(audible);
    seq32_set_looping(0, LENGTH - 1, 0);
    seq32_start_playback(0);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MINUTES [jack|loopback] [REPORT_SECONDS]\n", argv[0]);
        return 2;
    }
    const double minutes = std::atof(argv[1]);
    const std::string backend = argc > 2 ? argv[2] : "loopback";
    const int report_seconds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 30;
    setenv("VORBEL_MIDI_BACKEND", backend.c_str(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);

    JackReceiver jack;
    plat::MidiHandle listener = 0;
    std::string output;
    if (backend == "jack") {
        if (!jack.open("vorbel-soak")) {
            std::fprintf(stderr, "no JACK server to connect to\n");
            return 2;
        }
        output = "vorbel-soak:in";
    } else {
        output = "Loopback 1";
        if (plat::midi_in_open(&listener, 0, &loopback_heard, nullptr) != plat::MIDI_OK ||
            plat::midi_in_start(listener) != plat::MIDI_OK) {
            std::fprintf(stderr, "cannot listen on %s\n", output.c_str());
            return 2;
        }
    }
    if (plat::midi_backend_name() != backend) {
        std::fprintf(stderr, "the %s back end is not available\n", backend.c_str());
        return 2;
    }
    if (!load_sequencer_dll() || !seq32_init_dll_data()) return 2;
    const ISR_SETTINGS settings{1, 0, 1, 1, 1, 0, 2, 1};
    seq32_set_isr_settings(&settings);
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    std::snprintf(block->input_names[0], VLSEQ_PORT_NAME_SIZE, "Allow No Input");
    std::snprintf(block->output_names[0], VLSEQ_PORT_NAME_SIZE, "%s", output.c_str());
    block->timer_interval = 1;
    block->timer_resolution = 1;
    if (!seq32_open_midi_input_ports() || !seq32_open_midi_output_ports() || !seq32_start_timer()) {
        std::fprintf(stderr, "cannot open %s or start the timer\n", output.c_str());
        return 2;
    }
    if (!download_song() || !play_from(0)) return 2;

    std::printf("soak: %d tracks, %s, %.1f minutes, a check every %d s\n", TRACKS, backend.c_str(), minutes,
                report_seconds);
    std::printf("%8s %10s %10s %6s %6s %9s %7s %8s %8s %6s %9s %8s\n", "seconds", "note-ons", "note-offs", "heard",
                "pedals", "unmatched", "stray", "repeated", "dropped", "xruns", "operations", "RSS kB");
    std::mt19937 random(54);
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds(long(minutes * 60000));
    auto next_report = start + std::chrono::seconds(report_seconds);
    uint64_t operations = 0;
    bool failed = false;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + random() % 400));
        const auto now = Clock::now();
        const bool last = now >= end;
        if (now >= next_report || last) {
            // Stopped, everything the engine started must have ended once the port has heard it all.
            seq32_stop_playback();
            for (int wait = 0; wait < 200 && !(g_balance.silent() && g_balance.balanced()); ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                jack.drain();
            }
            jack.drain();
            const NoteBalance::Totals r = g_balance.totals();
            const uint64_t dropped = plat::midi_out_dropped(block->output_handles[0]) + jack.lost.load();
            const uint64_t repeated = jack.repeated.load();
            std::printf("%8.0f %10llu %10llu %6d %6d %9d %7llu %8llu %8llu %6llu %9llu %8ld\n",
                        std::chrono::duration<double>(now - start).count(), (unsigned long long)r.note_ons,
                        (unsigned long long)r.note_offs, r.keys_heard, r.pedals_down, r.keys_sounding,
                        (unsigned long long)r.unmatched_offs, (unsigned long long)repeated,
                        (unsigned long long)dropped, (unsigned long long)jack.xruns.load(),
                        (unsigned long long)operations, resident_kb());
            std::fflush(stdout);
            failed = failed || r.keys_heard || r.pedals_down || dropped || r.keys_sounding || r.unmatched_offs ||
                     repeated;
            if (last) break;
            next_report += std::chrono::seconds(report_seconds);
            play_from(random() % LENGTH);
            continue;
        }
        jack.drain();
        // A stop and restart where it was, a jump, or a stop with a pause before the restart.
        const uint32_t choice = random() % 3;
        const uint32_t at = choice == 1 ? random() % LENGTH : seq32_get_current_play_clocks() % LENGTH;
        seq32_stop_playback();
        if (choice == 2) std::this_thread::sleep_for(std::chrono::milliseconds(random() % 200));
        play_from(at);
        ++operations;
    }
    seq32_stop_timer();
    seq32_close_midi_input_ports();
    seq32_close_midi_output_ports();
    seq32_free_dll_data();
    if (listener) plat::midi_in_close(listener);
    std::printf("soak: %s\n", failed ? "FAILED: notes or pedals left sounding, or messages dropped, unmatched or repeated"
                                      : "passed");
    return failed ? 1 : 0;
}
