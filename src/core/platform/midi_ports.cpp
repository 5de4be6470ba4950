// The MIDI port functions: device lists, handles and per-port locking over the
// back end chosen at the first use (and again while it is the stand-in loopback).
#include "core/platform/midi_backend.h"
#include "core/platform/platform_midi.h"
#include "core/platform/platform_synth.h"
#include "core/platform/platform_time.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <utility>

namespace plat {
namespace detail {

size_t short_message_length(uint8_t status) {
    if (status < 0x80) return 0;
    if (status < 0xC0) return 3;
    if (status < 0xE0) return 2;
    if (status < 0xF0) return 3;
    switch (status) {
        case 0xF1: case 0xF3: return 2;   // time code quarter frame, song select
        case 0xF2: return 3;               // song position
        case 0xF0: case 0xF7: return 0;    // sysex only as a long message
        default: return 1;                 // tune request, real-time, undefined
    }
}

}  // namespace detail

namespace {

using detail::MidiBackend;
using detail::MidiInPort;
using detail::MidiOutPort;

constexpr uint32_t SLOT_BITS = 6;
constexpr uint32_t SLOT_COUNT = 1u << SLOT_BITS;

struct OutSlot {
    std::mutex lock;                      // held around one send, so two threads never interleave
    std::atomic<MidiHandle> handle{0};    // 0 when free
    std::unique_ptr<MidiOutPort> port;    // guarded by lock
    std::string device;                   // guarded by Ports::open_mutex
    bool for_mapper = false;              // opened as "MIDI Mapper"; guarded by Ports::open_mutex
};

struct InSlot {
    std::atomic<MidiHandle> handle{0};
    std::unique_ptr<MidiInPort> port;     // guarded by Ports::open_mutex
    std::string device;                   // guarded by Ports::open_mutex
    MidiInProc proc = nullptr;            // set before the port opens, fixed while open
    void* user = nullptr;
    std::atomic<bool> started{false};
    std::atomic<uint32_t> start_ms{0};
};

// Everything lives for the whole process (never destroyed), so that no exit-time
// destructor can pull a port or back end from under a thread still using it.
struct Ports {
    std::unique_ptr<MidiBackend> backend;
    std::mutex open_mutex;   // serialises opening, closing and the device lists
    std::array<OutSlot, SLOT_COUNT> out;
    std::array<InSlot, SLOT_COUNT> in;
    uint32_t serial = 0;                          // guarded by open_mutex
    std::vector<std::string> out_names, in_names;  // device ids index these
    bool out_listed = false, in_listed = false;

    MidiHandle next_handle(uint32_t slot) {
        serial = serial % ((1u << (32 - SLOT_BITS)) - 1) + 1;
        return (serial << SLOT_BITS) | slot;
    }
};

std::string wanted_backend() {
    const char* env = std::getenv("VORBEL_MIDI_BACKEND");
    return env ? env : "";
}

// The MIDI system asked for, else the first that answers; nullptr when none does (or
// the loopback ports were asked for).
std::unique_ptr<MidiBackend> find_system_backend(const std::string& wanted) {
    if (wanted == "loopback") return nullptr;
    if (wanted == "alsa" || wanted == "jack") return detail::make_rtmidi_backend(wanted, true);
    // Without the sequencer device alsa-lib would only print an error on the way to failing.
    struct stat st {};
    if (stat("/dev/snd/seq", &st) == 0) {
        if (auto b = detail::make_rtmidi_backend("alsa", true)) return b;
    }
    return detail::make_rtmidi_backend("jack", true);
}

std::unique_ptr<MidiBackend> choose_backend() {
    const std::string wanted = wanted_backend();
    if (!wanted.empty() && wanted != "loopback" && wanted != "alsa" && wanted != "jack")
        std::fprintf(stderr, "MIDI: unknown back end \"%s\" in VORBEL_MIDI_BACKEND; choosing one\n",
                     wanted.c_str());
    if (auto b = find_system_backend(wanted)) return b;
    if (wanted == "alsa" || wanted == "jack")
        std::fprintf(stderr, "MIDI: the %s back end cannot be reached; using the loopback ports\n",
                     wanted.c_str());
    return detail::make_loopback_backend();
}

Ports& ports();

// At exit, ports left open are closed and the back end's own clients go too, so that
// a JACK server is told the clients are gone rather than finding out later. The
// tables themselves stay, so a thread that still sends finds an invalid handle.
void close_everything() {
    Ports& p = ports();
    std::lock_guard lock(p.open_mutex);
    for (InSlot& s : p.in) {
        if (s.handle.load(std::memory_order_relaxed) == 0) continue;
        s.started.store(false, std::memory_order_release);
        s.port.reset();
        s.handle.store(0, std::memory_order_release);
    }
    for (OutSlot& s : p.out) {
        std::unique_ptr<MidiOutPort> port;
        {
            std::lock_guard slot_lock(s.lock);
            s.handle.store(0, std::memory_order_release);
            port = std::move(s.port);
        }
    }
    detail::join_synth_loads();
    if (p.backend->name() != "loopback") {
        p.backend = detail::make_loopback_backend();
        p.out_names.clear();
        p.in_names.clear();
        p.out_listed = p.in_listed = false;
    }
}

Ports& ports() {
    static Ports* p = [] {
        auto* created = new Ports;
        created->backend = choose_backend();
        std::atexit(&close_everything);
        return created;
    }();
    return *p;
}

void refresh_outputs(Ports& p) {
    p.out_names = p.backend->outputs();
    if (detail::synth_listed()) p.out_names.push_back(SYNTH_PORT_NAME);
    p.out_listed = true;
}

thread_local std::string t_failure_reason;
thread_local MidiOpenNotes t_open_notes;
std::atomic<int64_t> g_sent_until{0};

// The built-in synthesizer, whatever the back end; else the back end's own output.
std::unique_ptr<MidiOutPort> open_device(Ports& p, const std::string& device, int* result) {
    if (device == SYNTH_PORT_NAME && detail::synth_listed())
        return detail::open_synth_output(result, &t_failure_reason);
    return p.backend->open_output(device, result);
}
void refresh_inputs(Ports& p) {
    p.in_names = p.backend->inputs();
    p.in_listed = true;
}

OutSlot* out_slot(MidiHandle h) {
    if (h == 0) return nullptr;
    OutSlot& s = ports().out[h & (SLOT_COUNT - 1)];
    return s.handle.load(std::memory_order_acquire) == h ? &s : nullptr;
}

InSlot* in_slot(MidiHandle h) {
    if (h == 0) return nullptr;
    InSlot& s = ports().in[h & (SLOT_COUNT - 1)];
    return s.handle.load(std::memory_order_acquire) == h ? &s : nullptr;
}

// The handle is checked first: an empty message (len 0) to a valid one is an error.
int send_bytes(MidiHandle h, const uint8_t* data, size_t len) {
    if (h == 0) return MIDI_INVALID_HANDLE;
    OutSlot& s = ports().out[h & (SLOT_COUNT - 1)];
    std::lock_guard lock(s.lock);
    if (s.handle.load(std::memory_order_relaxed) != h || !s.port) return MIDI_INVALID_HANDLE;
    if (len == 0) return MIDI_ERROR;
    return s.port->send(data, len, g_midi_out_due_ns) ? MIDI_OK : MIDI_ERROR;
}

// Called on the back end's input thread.
void input_sink(void* ctx, const uint8_t* data, size_t len, uint32_t stamp_ms) {
    auto* s = static_cast<InSlot*>(ctx);
    if (!s->started.load(std::memory_order_acquire) || s->proc == nullptr) return;
    // Only short messages reach the callback; system exclusive is not passed on.
    if (len == 0 || len > 3 || data[0] == 0xF0) return;
    uint32_t msg = 0;
    for (size_t i = 0; i < len; ++i) msg |= static_cast<uint32_t>(data[i]) << (8 * i);
    const uint32_t since_start = stamp_ms - s->start_ms.load(std::memory_order_acquire);
    if (static_cast<int32_t>(since_start) < 0) return;   // arrived before midi_in_start
    s->proc(s->handle.load(std::memory_order_acquire), msg, since_start, s->user);
}

}  // namespace

namespace {

// The early choice's thread. Joined at the latest by the exit's destructors; but what the
// choice itself made static would be torn down before that, so main joins it first.
struct EarlyChoice {
    std::thread thread;
    ~EarlyChoice() { join(); }
    void join() {
        if (thread.joinable()) thread.join();
    }
};

EarlyChoice& early_choice() {
    static EarlyChoice choice;
    return choice;
}

}  // namespace

void midi_choose_backend_early() {
    EarlyChoice& choice = early_choice();
    if (choice.thread.joinable()) return;
    try {
        choice.thread = std::thread([] { midi_out_count(); });
    } catch (const std::system_error&) {
        // The first port call chooses it then.
    }
}

void midi_end_early_choice() { early_choice().join(); }

void midi_drop_spare_output() {
    Ports& p = ports();
    std::lock_guard lock(p.open_mutex);
    p.backend->drop_spare_output();
}

std::string midi_backend_name() {
    Ports& p = ports();
    std::lock_guard lock(p.open_mutex);
    return p.backend->name();
}

bool midi_look_for_backend() {
    Ports& p = ports();
    std::lock_guard lock(p.open_mutex);
    if (p.backend->name() != "loopback") return false;
    std::unique_ptr<MidiBackend> found = find_system_backend(wanted_backend());
    if (!found) return false;
    // Ports open on the loopback keep their own objects, so they stay usable until closed.
    p.backend = std::move(found);
    p.out_names.clear();
    p.in_names.clear();
    p.out_listed = p.in_listed = false;
    return true;
}

int midi_out_count() {
    Ports& p = ports();
    std::lock_guard lock(p.open_mutex);
    refresh_outputs(p);
    return static_cast<int>(p.out_names.size());
}

bool midi_out_name(int id, std::string* name) {
    Ports& p = ports();
    std::lock_guard lock(p.open_mutex);
    if (!p.out_listed) refresh_outputs(p);
    if (id < 0 || static_cast<size_t>(id) >= p.out_names.size()) return false;
    if (name) *name = p.out_names[id];
    return true;
}

int midi_out_open(MidiHandle* h, int id) {
    if (h == nullptr) return MIDI_ERROR;
    const int original_id = id;
    *h = 0;
    Ports& p = ports();
    std::lock_guard lock(p.open_mutex);
    t_failure_reason.clear();
    if (!p.out_listed) refresh_outputs(p);
    std::unique_ptr<MidiOutPort> mapped;
    // Where the mapper plays in place of the synthesizer: noted once it opened there.
    std::string mapper_device, mapper_synth_reason;
    if (id == MIDI_MAPPER_ID) {
        // The mapper is the built-in synthesizer when it opens, else the first output.
        int synth_result = MIDI_ERROR;
        const bool synth_free = std::none_of(p.out.begin(), p.out.end(), [](const OutSlot& s) {
            return s.handle.load(std::memory_order_relaxed) != 0 && s.device == SYNTH_PORT_NAME;
        });
        // Both chosen, the synthesizer first: the mapper would play through it (the other
        // order is refused the same way when the synthesizer's own port opens).
        if (detail::synth_listed() && !synth_free) {
            t_failure_reason = std::string("it plays through \"") + SYNTH_PORT_NAME +
                               "\", which is already in use; leave only one of the two chosen in Settings > MIDI Devices";
            return MIDI_ALLOCATED;
        }
        const bool synth_tried = detail::synth_listed();
        if (synth_tried) mapped = detail::open_synth_output(&synth_result, &t_failure_reason);
        if (mapped) {
            id = static_cast<int>(p.out_names.size()) - 1;
        } else {
            if (p.out_names.empty() || p.out_names[0] == SYNTH_PORT_NAME)
                return p.out_names.empty() ? MIDI_NO_DEVICE : synth_result;
            if (synth_tried) {
                mapper_device = p.out_names[0];
                mapper_synth_reason = t_failure_reason;
            }
            t_failure_reason.clear();
            id = 0;
        }
    }
    if (id < 0 || static_cast<size_t>(id) >= p.out_names.size()) return MIDI_BAD_DEVICE_ID;
    const std::string& device = p.out_names[id];
    OutSlot* free_slot = nullptr;
    uint32_t free_index = 0;
    for (uint32_t i = 0; i < SLOT_COUNT; ++i) {
        OutSlot& s = p.out[i];
        if (s.handle.load(std::memory_order_relaxed) != 0) {
            if (s.device == device) {
                if (original_id == MIDI_MAPPER_ID)
                    t_failure_reason = (mapper_device.empty() ? std::string()
                                                              : std::string(SYNTH_PORT_NAME) + " cannot open" +
                                                                    (mapper_synth_reason.empty() ? "" : " (" + mapper_synth_reason + ")") +
                                                                    ", and ") +
                                       "\"" + device + "\", where it plays" + (mapper_device.empty() ? "" : " in its place") +
                                       ", is already in use";
                else if (s.for_mapper)   // both chosen: the mapper opened it first
                    t_failure_reason = "it is in use by \"MIDI Mapper\", which plays through it; leave only one of "
                                       "the two chosen in Settings > MIDI Devices";
                return MIDI_ALLOCATED;
            }
        } else if (free_slot == nullptr) {
            free_slot = &s;
            free_index = i;
        }
    }
    if (free_slot == nullptr) return MIDI_NO_MEMORY;
    int result = MIDI_ERROR;
    std::unique_ptr<MidiOutPort> port = mapped ? std::move(mapped) : open_device(p, device, &result);
    if (!port) return result == MIDI_OK ? MIDI_ERROR : result;
    if (!mapper_device.empty()) {
        t_open_notes.mapper_device = mapper_device;
        t_open_notes.mapper_synth_reason = mapper_synth_reason;
    }
    const MidiHandle handle = p.next_handle(free_index);
    {
        std::lock_guard slot_lock(free_slot->lock);
        free_slot->port = std::move(port);
        free_slot->device = device;
        free_slot->for_mapper = original_id == MIDI_MAPPER_ID;
        free_slot->handle.store(handle, std::memory_order_release);
    }
    *h = handle;
    return MIDI_OK;
}

std::string midi_out_failure_reason() { return t_failure_reason; }

MidiOpenNotes midi_take_open_notes() { return std::exchange(t_open_notes, {}); }

namespace detail {
MidiOpenNotes& open_notes() { return t_open_notes; }
int64_t timeline_sent_until() { return g_sent_until.load(std::memory_order_acquire); }
}  // namespace detail

[[gnu::tls_model("initial-exec")]] __thread int64_t g_midi_out_due_ns = 0;

// Release: the messages sent before are in their outputs' queues for whoever reads this.
void midi_out_sent_until(int64_t until_ns) { g_sent_until.store(until_ns, std::memory_order_release); }

int midi_out_close(MidiHandle h) {
    Ports& p = ports();
    std::lock_guard lock(p.open_mutex);
    OutSlot* s = out_slot(h);
    if (s == nullptr) return MIDI_INVALID_HANDLE;
    std::unique_ptr<MidiOutPort> port;
    {
        std::lock_guard slot_lock(s->lock);   // waits for a send in progress
        s->handle.store(0, std::memory_order_release);
        port = std::move(s->port);
    }
    s->device.clear();
    port.reset();
    return MIDI_OK;
}

int midi_out_reset(MidiHandle h) {
    if (out_slot(h) == nullptr) return MIDI_INVALID_HANDLE;
    // One message at a time, so that the timer thread never waits for the whole sweep.
    for (uint8_t ch = 0; ch < 16; ++ch) {
        const uint8_t all_notes_off[3] = {static_cast<uint8_t>(0xB0 | ch), 123, 0};
        if (int r = send_bytes(h, all_notes_off, 3); r != MIDI_OK) return r;
    }
    return MIDI_OK;
}

int midi_out_short(MidiHandle h, uint32_t msg) {
    uint8_t bytes[3] = {static_cast<uint8_t>(msg), static_cast<uint8_t>(msg >> 8),
                        static_cast<uint8_t>(msg >> 16)};
    size_t len = detail::short_message_length(bytes[0]);
    // A data byte with its top bit set would be read as a status by the receiver.
    for (size_t i = 1; i < len; ++i)
        if (bytes[i] & 0x80) len = 0;
    return send_bytes(h, bytes, len);   // one look-up of the slot for each message
}

int midi_out_long(MidiHandle h, const uint8_t* data, size_t len) {
    if (out_slot(h) == nullptr) return MIDI_INVALID_HANDLE;
    if (data == nullptr || len == 0) return MIDI_ERROR;
    return send_bytes(h, data, len);
}

uint64_t midi_out_dropped(MidiHandle h) {
    OutSlot* s = out_slot(h);
    if (s == nullptr) return 0;
    std::lock_guard slot_lock(s->lock);
    return s->port && s->handle.load(std::memory_order_relaxed) == h ? s->port->dropped() : 0;
}

bool midi_in_hears_out(MidiHandle in, MidiHandle out) {
    Ports& p = ports();
    std::lock_guard lock(p.open_mutex);
    const InSlot* i = in_slot(in);
    const OutSlot* o = out_slot(out);
    return i && o && p.backend->loops_back(i->device, o->device);
}

int midi_in_count() {
    Ports& p = ports();
    std::lock_guard lock(p.open_mutex);
    refresh_inputs(p);
    return static_cast<int>(p.in_names.size());
}

bool midi_in_name(int id, std::string* name) {
    Ports& p = ports();
    std::lock_guard lock(p.open_mutex);
    if (!p.in_listed) refresh_inputs(p);
    if (id < 0 || static_cast<size_t>(id) >= p.in_names.size()) return false;
    if (name) *name = p.in_names[id];
    return true;
}

int midi_in_open(MidiHandle* h, int id, MidiInProc proc, void* user) {
    if (h == nullptr) return MIDI_ERROR;
    *h = 0;
    Ports& p = ports();
    std::lock_guard lock(p.open_mutex);
    if (!p.in_listed) refresh_inputs(p);
    if (id < 0 || static_cast<size_t>(id) >= p.in_names.size()) return MIDI_BAD_DEVICE_ID;
    const std::string& device = p.in_names[id];
    InSlot* free_slot = nullptr;
    uint32_t free_index = 0;
    for (uint32_t i = 0; i < SLOT_COUNT; ++i) {
        InSlot& s = p.in[i];
        if (s.handle.load(std::memory_order_relaxed) != 0) {
            if (s.device == device) return MIDI_ALLOCATED;
        } else if (free_slot == nullptr) {
            free_slot = &s;
            free_index = i;
        }
    }
    if (free_slot == nullptr) return MIDI_NO_MEMORY;
    // Set up before the port opens: the back end may deliver at once (dropped until started).
    const MidiHandle handle = p.next_handle(free_index);
    free_slot->started.store(false, std::memory_order_release);
    free_slot->proc = proc;
    free_slot->user = user;
    free_slot->handle.store(handle, std::memory_order_release);
    int result = MIDI_ERROR;
    free_slot->port = p.backend->open_input(device, &input_sink, free_slot, &result);
    if (!free_slot->port) {
        free_slot->handle.store(0, std::memory_order_release);
        return result == MIDI_OK ? MIDI_ERROR : result;
    }
    free_slot->device = device;
    *h = handle;
    return MIDI_OK;
}

int midi_in_start(MidiHandle h) {
    std::lock_guard lock(ports().open_mutex);
    InSlot* s = in_slot(h);
    if (s == nullptr) return MIDI_INVALID_HANDLE;
    if (!s->started.load(std::memory_order_relaxed)) {
        s->start_ms.store(tick_count_ms(), std::memory_order_release);
        s->started.store(true, std::memory_order_release);
    }
    return MIDI_OK;
}

int midi_in_stop(MidiHandle h) {
    std::lock_guard lock(ports().open_mutex);
    InSlot* s = in_slot(h);
    if (s == nullptr) return MIDI_INVALID_HANDLE;
    s->started.store(false, std::memory_order_release);
    return MIDI_OK;
}

int midi_in_reset(MidiHandle h) { return midi_in_stop(h); }

int midi_in_close(MidiHandle h) {
    Ports& p = ports();
    std::lock_guard lock(p.open_mutex);
    InSlot* s = in_slot(h);
    if (s == nullptr) return MIDI_INVALID_HANDLE;
    s->started.store(false, std::memory_order_release);
    s->port.reset();   // joins the back end's delivery: the callback has returned for good
    s->handle.store(0, std::memory_order_release);
    s->device.clear();
    s->proc = nullptr;
    s->user = nullptr;
    return MIDI_OK;
}

}  // namespace plat
