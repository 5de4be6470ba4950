#pragma once
// A dense song and a counter of what a port receives: every note-on must be matched
// by its note-off on the same channel and key, and every sustain pedal let up, however
// the engine is stopped, started and moved meanwhile.
#include "Sequencer32/engine_fixture.h"
#include "common/note_balance.h"

#include <array>
#include <random>
#include <sstream>

namespace enginetest {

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

// The engine's own periodic timer at 1 ms.
inline bool start_one_ms_timer() {
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    block->timer_interval = 1;
    block->timer_resolution = 1;
    return seq32_start_timer() == 1;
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
