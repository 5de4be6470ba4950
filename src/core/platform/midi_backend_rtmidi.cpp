// MIDI ports of the ALSA sequencer or of JACK, through RtMidi.
#include "core/platform/midi_backend.h"
#include "core/platform/midi_names.h"
#include "core/platform/platform_midi.h"
#include "core/platform/platform_time.h"

#include <rtmidi/RtMidi.h>

#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <cstdlib>

namespace plat::detail {
namespace {

const char* const CLIENT_NAME = "VORBEL Rozavediradi";

int result_of(const RtMidiError& e) {
    switch (e.getType()) {
        case RtMidiError::INVALID_PARAMETER:
        case RtMidiError::INVALID_DEVICE: return MIDI_BAD_DEVICE_ID;
        case RtMidiError::NO_DEVICES_FOUND: return MIDI_NO_DEVICE;
        case RtMidiError::MEMORY_ERROR: return MIDI_NO_MEMORY;
        default: return MIDI_ERROR;
    }
}

// The devices as the user sees them, in RtMidi's order, without the program's own
// ports, each with the RtMidi port number that opens it (the own ports leave gaps).
struct Listed {
    std::vector<std::string> names;
    std::vector<unsigned> ports;
};

Listed list_ports(RtMidi& rt, bool alsa) {
    Listed listed;
    try {
        const unsigned count = rt.getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            const std::string name = stable_port_name(rt.getPortName(i), alsa);
            if (is_own_port(name, CLIENT_NAME)) continue;
            listed.names.push_back(name);
            listed.ports.push_back(i);
        }
    } catch (const RtMidiError&) {
        return {};
    }
    listed.names = unique_port_names(listed.names);
    return listed;
}

std::vector<std::string> list_names(RtMidi& rt, bool alsa) { return list_ports(rt, alsa).names; }

// The RtMidi port number of the device, looked up in the object's own list (the one
// openPort reads); -1 when it is gone.
int port_of(RtMidi& rt, bool alsa, const std::string& device) {
    const Listed listed = list_ports(rt, alsa);
    for (size_t i = 0; i < listed.names.size(); ++i)
        if (listed.names[i] == device) return static_cast<int>(listed.ports[i]);
    return -1;
}

class RtOut : public MidiOutPort {
public:
    explicit RtOut(std::unique_ptr<RtMidiOut> out) : m_out(std::move(out)) {}
    bool send(const uint8_t* data, size_t len, int64_t) override {
        try {
            m_out->sendMessage(data, len);
            return true;
        } catch (const RtMidiError&) {
            return false;
        }
    }

private:
    std::unique_ptr<RtMidiOut> m_out;
};

class RtIn : public MidiInPort {
public:
    RtIn(MidiInSink sink, void* ctx) : m_sink(sink), m_ctx(ctx) {}
    ~RtIn() override {
        m_closed.store(true, std::memory_order_release);
        // Destroying RtMidiIn stops its input thread (ALSA) or closes the client (JACK),
        // after which the callback cannot run.
        m_in.reset();
    }
    void attach(std::unique_ptr<RtMidiIn> in) { m_in = std::move(in); }
    static void callback(double, std::vector<unsigned char>* message, void* self) {
        auto* me = static_cast<RtIn*>(self);
        if (message == nullptr || message->empty() || me->m_closed.load(std::memory_order_acquire)) return;
        me->m_sink(me->m_ctx, message->data(), message->size(), tick_count_ms());
    }

private:
    MidiInSink m_sink;
    void* m_ctx;
    std::atomic<bool> m_closed{false};
    std::unique_ptr<RtMidiIn> m_in;
};

class RtMidiBackend : public MidiBackend {
public:
    RtMidiBackend(RtMidi::Api api, std::unique_ptr<RtMidiOut> out_list) : m_api(api), m_out_list(std::move(out_list)) {
        if (!alsa()) m_jack_outputs = std::make_unique<JackOutputs>(CLIENT_NAME);
    }

    std::string name() const override { return alsa() ? "alsa" : "jack"; }
    std::vector<std::string> outputs() override { return list_names(*m_out_list, alsa()); }
    std::vector<std::string> inputs() override {
        RtMidiIn* list = in_list();
        return list ? list_names(*list, alsa()) : std::vector<std::string>{};
    }

    std::unique_ptr<MidiOutPort> open_output(const std::string& device, int* result) override {
        if (!alsa()) {
            const int index = port_of(*m_out_list, false, device);
            if (index < 0) {
                *result = MIDI_BAD_DEVICE_ID;
                return nullptr;
            }
            try {
                return m_jack_outputs->open(m_out_list->getPortName(static_cast<unsigned>(index)), result);
            } catch (const RtMidiError& e) {
                *result = result_of(e);
                return nullptr;
            }
        }
        try {
            auto out = std::make_unique<RtMidiOut>(m_api, CLIENT_NAME);
            const int index = port_of(*out, alsa(), device);
            if (index < 0) {
                *result = MIDI_BAD_DEVICE_ID;   // gone since it was listed
                return nullptr;
            }
            out->openPort(static_cast<unsigned>(index), "Output");
            *result = MIDI_OK;
            return std::make_unique<RtOut>(std::move(out));
        } catch (const RtMidiError& e) {
            *result = result_of(e);
        } catch (const std::bad_alloc&) {
            *result = MIDI_NO_MEMORY;
        }
        return nullptr;
    }

    std::unique_ptr<MidiInPort> open_input(const std::string& device, MidiInSink sink, void* ctx,
                                           int* result) override {
        try {
            auto port = std::make_unique<RtIn>(sink, ctx);
            auto in = std::make_unique<RtMidiIn>(m_api, CLIENT_NAME);
            const int index = port_of(*in, alsa(), device);
            if (index < 0) {
                *result = MIDI_BAD_DEVICE_ID;
                return nullptr;
            }
            // System exclusive and active sensing are not passed on; time code quarter
            // frames must be, for the engine's time code sync.
            in->ignoreTypes(true, false, true);
            in->setCallback(&RtIn::callback, port.get());
            in->openPort(static_cast<unsigned>(index), "Input");
            port->attach(std::move(in));
            *result = MIDI_OK;
            return port;
        } catch (const RtMidiError& e) {
            *result = result_of(e);
        } catch (const std::bad_alloc&) {
            *result = MIDI_NO_MEMORY;
        }
        return nullptr;
    }

    void drop_spare_output() override {
        if (m_jack_outputs) m_jack_outputs->drop_spare();
    }

    // ALSA's own through port sends back whatever it is given.
    bool loops_back(const std::string& input, const std::string& output) const override {
        return alsa() && input == output && input.rfind("Midi Through", 0) == 0;
    }

private:
    bool alsa() const { return m_api == RtMidi::LINUX_ALSA; }
    // Made when inputs are first listed: with JACK each is a client of its own, whose
    // opening costs tens of milliseconds of a start that opens no input.
    RtMidiIn* in_list() {
        if (!m_in_list) {
            try {
                m_in_list = std::make_unique<RtMidiIn>(m_api, CLIENT_NAME);
            } catch (const RtMidiError&) {
                return nullptr;
            }
        }
        return m_in_list.get();
    }

    RtMidi::Api m_api;
    std::unique_ptr<RtMidiOut> m_out_list;   // used only to list devices
    std::unique_ptr<RtMidiIn> m_in_list;
    std::unique_ptr<JackOutputs> m_jack_outputs;   // JACK only
};

// Asks libjack itself whether a server runs, with its messages silenced meanwhile:
// through RtMidi a machine without JACK would get a page of connection errors at
// every start. The library is the one RtMidi already loaded.
void jack_quiet(const char*) {}
void jack_to_stderr(const char* text) { std::fprintf(stderr, "%s\n", text); }
void jack_to_stdout(const char* text) { std::fprintf(stdout, "%s\n", text); }

}  // namespace

bool jack_server_runs() {
    void* lib = dlopen("libjack.so.0", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return false;
    using OpenFn = void* (*)(const char*, int, int*, ...);
    using CloseFn = int (*)(void*);
    using SetTextFn = void (*)(void (*)(const char*));
    auto open = reinterpret_cast<OpenFn>(dlsym(lib, "jack_client_open"));
    auto close = reinterpret_cast<CloseFn>(dlsym(lib, "jack_client_close"));
    auto set_error = reinterpret_cast<SetTextFn>(dlsym(lib, "jack_set_error_function"));
    auto set_info = reinterpret_cast<SetTextFn>(dlsym(lib, "jack_set_info_function"));
    if (!open || !close || !set_error || !set_info) return false;
    constexpr int JACK_NO_START_SERVER = 0x01;
    set_error(&jack_quiet);
    set_info(&jack_quiet);
    int status = 0;
    void* client = open("vorbel-probe", JACK_NO_START_SERVER, &status);
    if (client) close(client);
    // libjack's own defaults print the same way.
    set_error(&jack_to_stderr);
    set_info(&jack_to_stdout);
    return client != nullptr;
}

std::unique_ptr<MidiBackend> make_rtmidi_backend(const std::string& api_name, bool require_server) {
    const bool jack = api_name == "jack";
    if (!jack && api_name != "alsa") return nullptr;
    // Looking for a JACK server must never start one.
    if (jack) setenv("JACK_NO_START_SERVER", "1", 0);
    const RtMidi::Api api = jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
    if (jack && require_server && !jack_server_runs()) return nullptr;
    try {
        auto out = std::make_unique<RtMidiOut>(api, CLIENT_NAME);
        return std::make_unique<RtMidiBackend>(api, std::move(out));
    } catch (const RtMidiError&) {
        return nullptr;   // ALSA without a sequencer device throws here
    }
}

}  // namespace plat::detail
