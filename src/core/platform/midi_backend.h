#pragma once
// Back ends behind the MIDI port functions of platform_midi.h. Internal to the
// platform library.
#include "core/platform/platform_synth.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::detail {

// An open output. send() is called with the port's own lock held, so a port sees
// one message at a time; it must not block for long and must not allocate for
// short messages. due_ns is when the sender said the message is due (0: now).
class MidiOutPort {
public:
    virtual ~MidiOutPort() = default;
    virtual bool send(const uint8_t* data, size_t len, int64_t due_ns) = 0;
    // Whole messages the port had to drop since it opened.
    virtual uint64_t dropped() const { return 0; }
};

// Receives what arrives on an open input, on the back end's input thread.
// stamp_ms is tick_count_ms() at arrival.
using MidiInSink = void (*)(void* ctx, const uint8_t* data, size_t len, uint32_t stamp_ms);

// An open input. Destroying it guarantees that its sink is not running and will not
// be called again.
class MidiInPort {
public:
    virtual ~MidiInPort() = default;
};

class MidiBackend {
public:
    virtual ~MidiBackend() = default;
    virtual std::string name() const = 0;
    // Device names as the user sees them, in device id order.
    virtual std::vector<std::string> outputs() = 0;
    virtual std::vector<std::string> inputs() = 0;
    // result receives a MidiResult; nullptr on failure.
    virtual std::unique_ptr<MidiOutPort> open_output(const std::string& device, int* result) = 0;
    virtual std::unique_ptr<MidiInPort> open_input(const std::string& device, MidiInSink sink, void* ctx,
                                                   int* result) = 0;
    // Closes an output client made ahead and not taken (see JackOutputs).
    virtual void drop_spare_output() {}
    // Whether what goes out on the output device comes straight back on the input device.
    virtual bool loops_back(const std::string& input, const std::string& output) const {
        (void)input;
        (void)output;
        return false;
    }
};

std::unique_ptr<MidiBackend> make_loopback_backend();
// JACK outputs, each a client of its own with one MIDI output connected to its target
// port (its full JACK name). Opening a client takes tens of milliseconds, so one is
// opened ahead, when the back end is made, for the first output to take.
class JackOutputs {
public:
    explicit JackOutputs(const char* client_name);
    ~JackOutputs();
    // result receives a MidiResult; nullptr on failure.
    std::unique_ptr<MidiOutPort> open(const std::string& target, int* result);
    void drop_spare();

private:
    const char* m_client_name;
    std::unique_ptr<MidiOutPort> m_spare;   // active, connected to nothing
};
// api: "alsa" or "jack". Returns nullptr when the system cannot be reached (no ALSA
// sequencer; no running JACK server when require_server is set).
std::unique_ptr<MidiBackend> make_rtmidi_backend(const std::string& api, bool require_server);
// Whether a JACK server runs now; never starts one.
bool jack_server_runs();

// The built-in synthesizer's port, beside whichever back end was chosen. nullptr with
// *result and *reason set when it cannot be opened. A chosen SoundFont that does not
// exist is noted in open_notes().
std::unique_ptr<MidiOutPort> open_synth_output(int* result, std::string* reason);
// The notes of this thread's openings, gathered until midi_take_open_notes.
MidiOpenNotes& open_notes();
// Whether the port is offered at all ($VORBEL_SYNTH=off hides it).
bool synth_listed();
// midi_out_sent_until's latest word: 0 when no sender keeps a timeline.
int64_t timeline_sent_until();
// Waits for SoundFont loads whose port closed before they ended (at exit).
void join_synth_loads();
// libfluidsynth prints its errors itself; the port states the cause in its own words.
void quiet_synth_log();

// Number of bytes of a short message with this status byte; 0 for a byte that does
// not start a short message (a data byte, sysex start or end).
size_t short_message_length(uint8_t status);

}  // namespace plat::detail
