#pragma once
// A dense song and a counter of what a port receives: every note-on must be matched
// by its note-off on the same channel and key, and every sustain pedal let up, however
// the engine is stopped, started and moved meanwhile.
#include "Sequencer32/engine_fixture.h"

#include <array>
#include <random>
#include <sstream>

namespace enginetest {

// Counts from any thread: notes sounding per channel and key, pedals down per channel.
class NoteBalance {
public:
    void add(const uint8_t* bytes, size_t len) {
        if (len < 3) return;
        const uint8_t kind = bytes[0] & 0xF0, ch = bytes[0] & 0x0F, key = bytes[1] & 0x7F;
        std::lock_guard lock(m_mutex);
        if (kind == 0x90 && bytes[2] != 0) {
            ++m_sounding[ch][key];
            ++m_note_ons;
        } else if (kind == 0x80 || kind == 0x90) {
            if (--m_sounding[ch][key] < 0) ++m_unmatched_offs;
            ++m_note_offs;
        } else if (kind == 0xB0 && key == 64) {
            m_pedal_down[ch] = bytes[2] != 0;
        }
    }
    void add_packed(uint32_t msg) {
        const uint8_t bytes[3] = {uint8_t(msg), uint8_t(msg >> 8), uint8_t(msg >> 16)};
        add(bytes, 3);
    }
    bool balanced() {
        std::lock_guard lock(m_mutex);
        return m_note_ons == m_note_offs && describe_locked().empty();
    }
    uint64_t note_ons() {
        std::lock_guard lock(m_mutex);
        return m_note_ons;
    }
    // The keys and pedals left sounding, empty when none.
    std::string describe() {
        std::lock_guard lock(m_mutex);
        std::string s = describe_locked();
        if (m_unmatched_offs) s += " note-offs for keys not sounding: " + std::to_string(m_unmatched_offs);
        return s;
    }

private:
    std::string describe_locked() {
        std::ostringstream out;
        for (int ch = 0; ch < 16; ++ch) {
            for (int key = 0; key < 128; ++key)
                if (m_sounding[ch][key]) out << " ch" << ch + 1 << " key " << key << ": " << m_sounding[ch][key] << ";";
            if (m_pedal_down[ch]) out << " ch" << ch + 1 << " pedal down;";
        }
        return out.str();
    }
    std::mutex m_mutex;
    int m_sounding[16][128] = {};
    bool m_pedal_down[16] = {};
    uint64_t m_note_ons = 0, m_note_offs = 0, m_unmatched_offs = 0;
};

// Tracks on fifteen channels (drums left out), each with its own keys, notes a few
// clocks apart that overlap, and the pedal pressed and let up now and then.
inline std::vector<EngineTest::TrackSpec> dense_song(int tracks, uint32_t length, uint8_t port = 0) {
    std::vector<EngineTest::TrackSpec> song;
    for (int t = 0; t < tracks; ++t) {
        TRACK_VARS v{};
        v.port = port;
        v.channel = uint8_t(t % 15 < 9 ? t % 15 : t % 15 + 1);
        v.fixed_note = 0xFF;
        EngineTest::TrackSpec spec{v, {}};
        const uint8_t base = uint8_t(24 + (t / 15) * 24 + (t % 3) * 8);
        for (uint32_t c = uint32_t(t % 4); c < length; c += 4) {
            if (c % 240 == 0) spec.events.push_back(ev(c, 0xB0, 64, 127));
            if (c % 240 == 180) spec.events.push_back(ev(c, 0xB0, 64, 0));
            spec.events.push_back(ev(c, 0x90, uint8_t(base + (c / 4) % 8), 90, uint16_t(8 + (c % 7) * 3)));
        }
        spec.events.push_back(eot(length));
        song.push_back(std::move(spec));
    }
    return song;
}

// Stops, starts and moves the playing song at random moments against the timer's tick:
// a plain stop and restart, or a jump to a random position, as the program does them.
template <class Restart>
void stop_start_locate(int operations, uint32_t length, uint32_t seed, Restart restart) {
    std::mt19937 random(seed);
    for (int i = 0; i < operations; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 6000));
        seq32_stop_playback();
        if (random() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
        const uint32_t at = random() % 2 ? 0 : random() % length;
        restart(at);
    }
    seq32_stop_playback();
}

}  // namespace enginetest
