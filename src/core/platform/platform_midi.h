#pragma once
// MIDI ports in place of WinMM midiOut* / midiIn*. Back ends: the ALSA sequencer
// and JACK through RtMidi, and a built-in loopback (output port N is heard on
// input port N). The back end is chosen at the first use: $VORBEL_MIDI_BACKEND
// ("alsa", "jack" or "loopback") when set, else ALSA when it opens, else JACK when
// a server runs, else loopback (see midi_look_for_backend).
#include "core/platform/platform_api.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

using MidiHandle = uint32_t;   // 0 = none; ids of open ports, unique per process run

enum MidiResult : int {
    MIDI_OK = 0,
    MIDI_BAD_DEVICE_ID = 2,
    MIDI_ALLOCATED = 4,
    MIDI_NO_MEMORY = 7,
    MIDI_ERROR = 1,
    MIDI_NO_MAP = 66,
    MIDI_NO_DEVICE = 68,
    MIDI_INVALID_HANDLE = 5,
};

inline constexpr int MIDI_MAPPER_ID = -1;   // opens the back end's first output

// Starts choosing the back end and listing its outputs on a thread of its own (with
// JACK each takes a client, tens of milliseconds apiece), so that the caller's start
// goes on meanwhile; the first port call waits for the choice. The environment the MIDI
// libraries read (JACK_NO_START_SERVER) is set before: from now on nothing may add to
// it or set the locale (the toolkit's start does both) while the choice runs. Call
// midi_end_early_choice before the program ends: an exit while the choice still runs
// would tear down what it uses.
VPLAT_API void midi_choose_backend_early();
VPLAT_API void midi_end_early_choice();
// Closes the output client the back end made ahead for the first output, when no output
// took it (the start's outputs are open by then): no idle port stays in the JACK graph.
VPLAT_API void midi_drop_spare_output();
VPLAT_API std::string midi_backend_name();   // "alsa", "jack" or "loopback"
// While the loopback ports stand in because no MIDI system answered (not when
// $VORBEL_MIDI_BACKEND asks for them), looks again: a JACK server or ALSA sequencer
// that came up since is used from now on, without a restart. Ports open on the
// loopback stay open until closed. True when the back end changed.
VPLAT_API bool midi_look_for_backend();

VPLAT_API int midi_out_count();
// Product names of at most 31 bytes, unique per direction; false when id is out of range.
VPLAT_API bool midi_out_name(int id, std::string* name);
VPLAT_API int midi_out_open(MidiHandle* h, int id);         // MidiResult
VPLAT_API int midi_out_close(MidiHandle h);
VPLAT_API int midi_out_reset(MidiHandle h);                 // all notes off on every channel
// Short message packed as status | data1 << 8 | data2 << 16, as WinMM packs it.
// Safe from any thread; serialised per port without blocking the caller for long.
VPLAT_API int midi_out_short(MidiHandle h, uint32_t msg);
VPLAT_API int midi_out_long(MidiHandle h, const uint8_t* data, size_t len);
// Sending on a timeline. A sender that knows when its messages are due (the engine's
// timer, whose ticks wake late on a busy machine) says so, and an output that writes each
// message at its own place (the built-in synthesizer's "file" driver) puts it there; the
// others send at once. The messages this thread sends from now on are due at due_ns
// (CLOCK_MONOTONIC); 0, the default, is when each is sent. Inline, as the engine sets it
// on every tick: the library is loaded with the program, so its thread's variable is
// reached without a call.
[[gnu::tls_model("initial-exec")]] extern VPLAT_API __thread int64_t g_midi_out_due_ns;
inline void midi_out_due_at(int64_t due_ns) { g_midi_out_due_ns = due_ns; }
// How far the sender's timeline is complete: every message due before until_ns has been
// sent. An output writing at the messages' places writes no further; 0, the default (no
// sender keeps a timeline), lets it follow the clock.
VPLAT_API void midi_out_sent_until(int64_t until_ns);
// Whole messages the output dropped since it opened because it could not keep up
// (each is also reported once on standard error); 0 for an invalid handle.
VPLAT_API uint64_t midi_out_dropped(MidiHandle h);
// Whether an open output's messages come straight back on an open input (the same
// loopback port, ALSA's through port): passing such input through to that output would
// echo for ever.
VPLAT_API bool midi_in_hears_out(MidiHandle in, MidiHandle out);

// Input callback, called on the back end's input thread. msg is packed like
// midi_out_short; time_ms is the arrival time relative to midi_in_start.
using MidiInProc = void (*)(MidiHandle h, uint32_t msg, uint32_t time_ms, void* user);

VPLAT_API int midi_in_count();
VPLAT_API bool midi_in_name(int id, std::string* name);
VPLAT_API int midi_in_open(MidiHandle* h, int id, MidiInProc proc, void* user);
VPLAT_API int midi_in_start(MidiHandle h);
VPLAT_API int midi_in_stop(MidiHandle h);
VPLAT_API int midi_in_reset(MidiHandle h);
VPLAT_API int midi_in_close(MidiHandle h);

// Loopback back end: LOOPBACK_PORTS outputs and as many inputs, all named
// "Loopback 1" .. "Loopback 4". What is sent on output N arrives on input N.
// The taps let tests see what went out, without opening the input.
inline constexpr int LOOPBACK_PORTS = 4;
struct TappedMessage {
    uint32_t msg;       // packed short message; 0 for a long message
    uint32_t time_ms;   // tick_count_ms() when it was sent
    int64_t time_ns;    // monotonic_ns() when it was sent
    int64_t due_ns;     // when the sender said it is due (midi_out_due_at); 0 when it did not
    std::vector<uint8_t> data;   // long message bytes
};
VPLAT_API void loopback_tap_clear(int port);                    // port 0-based
// Everything sent since the last clear, oldest first; a port keeps its latest 16384
// messages, so that a long run without MIDI hardware does not grow without bound.
VPLAT_API std::vector<TappedMessage> loopback_tap_read(int port);
VPLAT_API void loopback_inject(int port, uint32_t msg);          // as if sent on output port
VPLAT_API void loopback_inject_long(int port, const uint8_t* data, size_t len);

}  // namespace plat
