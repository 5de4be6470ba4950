// A JACK MIDI output of our own, in place of RtMidi's: RtMidi drops whatever does not
// fit into the cycle's port buffer, so a burst (a stop ending a few hundred notes, a
// dense song after a missed cycle) lost messages, note-ons and note-offs alike. Here a
// message that does not fit waits for the next cycle, in order; only a full queue
// drops, and then a whole message, counted and reported.
//
// A receiving client that misses a cycle under load loses that cycle's messages, and
// neither side can tell. A lost note heals at the stop (its All Notes Off), but a lost
// silence -- pedal up, All Notes Off, All Sound Off -- leaves notes sounding for ever;
// so each silence goes out again in the next few cycles, for as long as nothing sent
// after it on its channel (a note-on, a pedal pressed) would be undone by the repeat.
#include "core/platform/midi_backend.h"
#include "core/platform/platform_midi.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace plat::detail {
namespace {

// Room for about 25,000 short messages: many seconds of the densest song.
constexpr size_t QUEUE_BYTES = size_t{1} << 17;
using Length = uint16_t;   // each message is queued as its length, then its bytes
// Cycles after its own in which a silence goes out again: a receiver would have to miss
// all of them to lose it.
constexpr uint8_t SILENCE_REPEATS = 4;
constexpr uint8_t PEDAL = 64, ALL_SOUND_OFF = 120, ALL_NOTES_OFF = 123;

class JackOut : public MidiOutPort {
public:
    ~JackOut() override {
        if (m_client) {
            jack_deactivate(m_client);
            jack_client_close(m_client);
        }
        if (m_queue) jack_ringbuffer_free(m_queue);
        if (const uint64_t n = m_dropped.load())
            std::fprintf(stderr, "MIDI: %llu messages to %s were dropped: the output could not keep up\n",
                         static_cast<unsigned long long>(n), m_target.c_str());
    }

    // The client and its output, active but connected to nothing yet.
    int start(const char* client_name) {
        m_queue = jack_ringbuffer_create(QUEUE_BYTES);
        if (!m_queue) return MIDI_NO_MEMORY;
        jack_ringbuffer_mlock(m_queue);
        jack_status_t status{};
        m_client = jack_client_open(client_name, JackNoStartServer, &status);
        if (!m_client) return MIDI_NO_DEVICE;
        m_port = jack_port_register(m_client, "Output", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        if (!m_port || jack_set_process_callback(m_client, &JackOut::process, this) != 0 ||
            jack_activate(m_client) != 0)
            return MIDI_ERROR;
        return MIDI_OK;
    }

    int connect(const std::string& target) {
        m_target = target;
        return jack_connect(m_client, jack_port_name(m_port), target.c_str()) == 0 ? MIDI_OK : MIDI_BAD_DEVICE_ID;
    }

    // Called with the port's lock held: one writer at a time.
    bool send(const uint8_t* data, size_t len, int64_t) override {
        const size_t need = sizeof(Length) + len;
        if (len == 0 || len > 0xFFFF || jack_ringbuffer_write_space(m_queue) < need) {
            if (m_dropped.fetch_add(1) == 0)
                std::fprintf(stderr, "MIDI: the output to %s is full; messages are being dropped\n", m_target.c_str());
            return false;
        }
        const Length n = static_cast<Length>(len);
        jack_ringbuffer_write(m_queue, reinterpret_cast<const char*>(&n), sizeof n);
        jack_ringbuffer_write(m_queue, reinterpret_cast<const char*>(data), len);
        return true;
    }

    uint64_t dropped() const override { return m_dropped.load(); }

private:
    // The JACK process thread: moves whole queued messages into this cycle's buffer
    // while they fit; the rest stays queued for the next cycle.
    static int process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<JackOut*>(arg);
        void* buffer = jack_port_get_buffer(self->m_port, frames);
        jack_midi_clear_buffer(buffer);
        self->repeat_silences(buffer);
        for (;;) {
            Length n = 0;
            const size_t available = jack_ringbuffer_read_space(self->m_queue);
            if (available < sizeof n) break;
            jack_ringbuffer_peek(self->m_queue, reinterpret_cast<char*>(&n), sizeof n);
            if (available < sizeof n + n) break;   // not yet written whole
            if (n > jack_midi_max_event_size(buffer)) {
                if (jack_midi_get_event_count(buffer) > 0) break;   // full for this cycle
                // Larger than an empty buffer: it can never be sent.
                jack_ringbuffer_read_advance(self->m_queue, sizeof n + n);
                self->m_dropped.fetch_add(1);
                continue;
            }
            jack_midi_data_t* slot = jack_midi_event_reserve(buffer, 0, n);
            if (!slot) break;
            jack_ringbuffer_read_advance(self->m_queue, sizeof n);
            jack_ringbuffer_read(self->m_queue, reinterpret_cast<char*>(slot), n);
            self->note_written(slot, n);
        }
        return 0;
    }

    // Repeats left per channel, and which silence is repeated; the process thread's own.
    struct Silence {
        uint8_t pedal_up = 0, notes_off = 0, notes_off_controller = ALL_NOTES_OFF;
    };

    void note_written(const jack_midi_data_t* m, size_t n) {
        if (n < 3 || m[0] < 0x80 || m[0] >= 0xF0) return;
        Silence& s = m_silence[m[0] & 0x0F];
        const uint8_t kind = m[0] & 0xF0;
        if (kind == 0x90 && m[2] != 0) {
            s.notes_off = 0;
        } else if (kind == 0xB0 && m[1] == PEDAL) {
            s.pedal_up = m[2] == 0 ? SILENCE_REPEATS : 0;
        } else if (kind == 0xB0 && (m[1] == ALL_NOTES_OFF || m[1] == ALL_SOUND_OFF)) {
            s.notes_off = SILENCE_REPEATS;
            s.notes_off_controller = m[1];
        }
    }

    // First in the cycle, so that they stay ahead of whatever was sent after them.
    void repeat_silences(void* buffer) {
        for (uint8_t ch = 0; ch < 16; ++ch) {
            Silence& s = m_silence[ch];
            if (s.pedal_up && put(buffer, uint8_t(0xB0 | ch), PEDAL)) --s.pedal_up;
            if (s.notes_off && put(buffer, uint8_t(0xB0 | ch), s.notes_off_controller)) --s.notes_off;
        }
    }

    static bool put(void* buffer, uint8_t status, uint8_t controller) {
        jack_midi_data_t* slot = jack_midi_event_reserve(buffer, 0, 3);
        if (!slot) return false;
        slot[0] = status;
        slot[1] = controller;
        slot[2] = 0;
        return true;
    }

    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    jack_ringbuffer_t* m_queue = nullptr;
    std::atomic<uint64_t> m_dropped{0};
    std::string m_target;
    Silence m_silence[16];
};

}  // namespace

JackOutputs::JackOutputs(const char* client_name) : m_client_name(client_name) {
    auto spare = std::make_unique<JackOut>();
    if (spare->start(client_name) == MIDI_OK) m_spare = std::move(spare);
}

JackOutputs::~JackOutputs() = default;

void JackOutputs::drop_spare() { m_spare.reset(); }

std::unique_ptr<MidiOutPort> JackOutputs::open(const std::string& target, int* result) {
    // The spare first; should its client have died meanwhile, a new one.
    if (std::unique_ptr<MidiOutPort> spare = std::move(m_spare)) {
        if (static_cast<JackOut&>(*spare).connect(target) == MIDI_OK) {
            *result = MIDI_OK;
            return spare;
        }
    }
    auto out = std::make_unique<JackOut>();
    *result = out->start(m_client_name);
    if (*result == MIDI_OK) *result = out->connect(target);
    if (*result != MIDI_OK) return nullptr;
    return out;
}

}  // namespace plat::detail
