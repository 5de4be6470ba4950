#pragma once
// A second JACK client with one MIDI input that only copies what arrives into memory
// set aside beforehand, so that it never misses a cycle itself (a peer that allocates
// in its process callback loses whole cycles under a burst and hides the sender's faults).
#include "common/slowness.h"
#include "core/platform/platform_time.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class JackPeer {
public:
    struct Message {
        static constexpr size_t MAX_BYTES = 8;   // a short system exclusive message fits
        uint8_t bytes[MAX_BYTES];
        uint8_t len;      // the bytes kept: a longer message is cut, which any comparison shows
        uint32_t at_ms;   // plat::tick_count_ms() in the cycle that carried it
        std::vector<uint8_t> data() const { return std::vector<uint8_t>(bytes, bytes + len); }
    };

    explicit JackPeer(const std::string& name, size_t capacity = 1 << 20) : m_messages(capacity) {
        jack_status_t status{};
        m_client = jack_client_open(name.c_str(), JackNoStartServer, &status);
        if (!m_client) throw std::runtime_error("no JACK server");
        m_port = jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(m_client, &JackPeer::process, this);
        jack_set_xrun_callback(m_client, &JackPeer::xrun, this);
        jack_activate(m_client);
    }
    ~JackPeer() {
        jack_deactivate(m_client);
        jack_client_close(m_client);
    }
    // Messages so far, waiting until there are at least n or the limit passed.
    std::vector<Message> wait_for(size_t n, int idle_ms = 10000) {
        test::wait_until([&] { return m_count.load() >= n; }, idle_ms);
        const size_t count = m_count.load();
        return std::vector<Message>(m_messages.begin(), m_messages.begin() + long(count));
    }
    size_t count() const { return m_count.load(); }
    jack_client_t* client() const { return m_client; }
    uint64_t lost() const { return m_lost.load(); }
    // Cycles the server reported late (a client not finished in time): in such a cycle
    // JACK itself may lose or repeat what a client wrote, whatever the client did.
    uint64_t xruns() const { return m_xruns.load(); }

    // Plays a client that misses cycles under load: from now on, the events of about one
    // cycle in `one_in` that carry any are thrown away (never more than three cycles in a
    // row), and of the next `next` such cycles without fail.
    void miss_cycles(uint32_t one_in, uint32_t next = 0) {
        m_miss_one_in.store(one_in);
        m_miss_next.store(next);
    }
    // Messages thrown away in missed cycles.
    uint64_t missed() const { return m_missed.load(); }

    // Plays a client that the machine holds up: in about one cycle in `one_in` the
    // process callback sleeps `ms` before it reads its input, so that the server misses
    // cycles waiting for it (or, asynchronous, runs the next ones over it).
    void lag(uint32_t one_in, uint32_t ms) {
        m_lag_ms.store(ms);
        m_lag_one_in.store(one_in);
    }

private:
    static int process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<JackPeer*>(arg);
        self->lag_now_and_then();
        void* buffer = jack_port_get_buffer(self->m_port, frames);
        const uint32_t events = jack_midi_get_event_count(buffer);
        if (events > 0 && self->misses_this_cycle()) {
            self->m_missed.fetch_add(events);
            return 0;
        }
        size_t count = self->m_count.load(std::memory_order_relaxed);
        const uint32_t now = events > 0 ? plat::tick_count_ms() : 0;
        for (uint32_t i = 0; i < events; ++i) {
            jack_midi_event_t e;
            if (jack_midi_event_get(&e, buffer, i) != 0) continue;
            if (count == self->m_messages.size()) {
                self->m_lost.fetch_add(1);
                continue;
            }
            Message& m = self->m_messages[count++];
            m.len = uint8_t(e.size < Message::MAX_BYTES ? e.size : Message::MAX_BYTES);
            for (size_t b = 0; b < m.len; ++b) m.bytes[b] = e.buffer[b];
            for (size_t b = m.len; b < Message::MAX_BYTES; ++b) m.bytes[b] = 0;
            m.at_ms = now;
        }
        self->m_count.store(count, std::memory_order_release);
        return 0;
    }

    bool misses_this_cycle() {
        if (const uint32_t next = m_miss_next.load(std::memory_order_relaxed)) {
            m_miss_next.store(next - 1, std::memory_order_relaxed);
            return true;
        }
        const uint32_t one_in = m_miss_one_in.load(std::memory_order_relaxed);
        m_random ^= m_random << 13;   // xorshift: no locks, no allocation in the process thread
        m_random ^= m_random >> 17;
        m_random ^= m_random << 5;
        const bool miss = one_in && m_in_a_row < 3 && m_random % one_in == 0;
        m_in_a_row = miss ? m_in_a_row + 1 : 0;
        return miss;
    }

    void lag_now_and_then() {
        const uint32_t one_in = m_lag_one_in.load(std::memory_order_relaxed);
        m_lag_random ^= m_lag_random << 13;
        m_lag_random ^= m_lag_random >> 17;
        m_lag_random ^= m_lag_random << 5;
        if (one_in && m_lag_random % one_in == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_lag_ms.load(std::memory_order_relaxed)));
    }

    static int xrun(void* arg) {
        static_cast<JackPeer*>(arg)->m_xruns.fetch_add(1);
        return 0;
    }

    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    std::vector<Message> m_messages;
    std::atomic<size_t> m_count{0};
    std::atomic<uint64_t> m_lost{0};
    std::atomic<uint64_t> m_xruns{0};
    std::atomic<uint32_t> m_miss_one_in{0}, m_miss_next{0};
    std::atomic<uint64_t> m_missed{0};
    std::atomic<uint32_t> m_lag_one_in{0}, m_lag_ms{0};
    uint32_t m_random = 54, m_in_a_row = 0, m_lag_random = 77;   // the process thread's own
};
