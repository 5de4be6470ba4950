#pragma once
// Drives the engine library, bound through the program's own binding, over the
// loopback MIDI ports. Most tests run the timer callback by hand on a clock they
// set, so that positions and order are exact; one test runs the real timer.
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_midi.h"
#include "core/platform/platform_post.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace enginetest {

struct Posted {
    plat::WindowHandle wnd;
    uint32_t msg;
    plat::WParam wp;
    plat::LParam lp;
};

// Everything the engine posts, from any thread.
class PostLog {
public:
    void add(const Posted& p) {
        std::lock_guard lock(m_mutex);
        m_posts.push_back(p);
    }
    std::vector<Posted> all() {
        std::lock_guard lock(m_mutex);
        return m_posts;
    }
    std::vector<Posted> of(uint32_t msg) {
        std::vector<Posted> out;
        for (const Posted& p : all())
            if (p.msg == msg) out.push_back(p);
        return out;
    }
    void clear() {
        std::lock_guard lock(m_mutex);
        m_posts.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<Posted> m_posts;
};

inline EVENT32 ev(uint32_t clocks, uint8_t status, uint8_t d1 = 0, uint8_t d2 = 0, uint16_t dur = 0, uint8_t flags = 0) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = status;
    e.data1 = d1;
    e.data2 = d2;
    e.dur = dur;
    e.flags = flags;
    return e;
}
inline EVENT32 eot(uint32_t clocks) { return ev(clocks, 0xFC); }

inline uint32_t msg3(uint8_t s, uint8_t d1, uint8_t d2) { return uint32_t(s) | uint32_t(d1) << 8 | uint32_t(d2) << 16; }
inline uint32_t msg2(uint8_t s, uint8_t d1) { return uint32_t(s) | uint32_t(d1) << 8; }

// A message seen on an output port, with the engine clock and play position when it was seen.
struct Heard {
    int port;
    uint32_t msg;
    uint32_t at_ms;
    uint32_t position;
};

class EngineTest : public ::testing::Test {
public:
    static std::atomic<uint32_t> fake_now;
    static uint32_t fake_clock() { return fake_now.load(); }
    struct TrackSpec {
        TRACK_VARS vars;
        std::vector<EVENT32> events;
        bool audible = true;
    };

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Ports: outputs "Loopback 1".."Loopback <outputs>"; input "Loopback 4" when asked.
    void open_ports(int outputs, bool with_input);
    // A song with the given tracks, one tempo list and 4/4 in C major.
    void download(const std::vector<TrackSpec>& tracks, const std::vector<EVENT32>& tempo_list = {},
                  const std::vector<EVENT32>& time_sigs = {}, const std::vector<EVENT32>& key_sigs = {});
    uint16_t init(uint32_t start = 0, uint32_t stop = 0xFFFFFFFF, uint8_t record = 0);
    void start(uint8_t record = 0) { seq32_start_playback(record); }

    // One timer tick at the current fake time, collecting what it sent.
    void tick();
    // Advances the fake clock in steps of step_ms, ticking each time, for duration_ms.
    void run_for(uint32_t duration_ms, uint32_t step_ms = 1);
    // Ticks until pred() holds or timeout_ms of fake time passed; true when it held.
    bool run_until(const std::function<bool()>& pred, uint32_t timeout_ms, uint32_t step_ms = 1);
    // Waits in real time (ticking) until pred() holds, for input delivered on the loopback thread.
    bool wait_real(const std::function<bool()>& pred, int timeout_ms = 2000);

    std::vector<Heard> heard_on(int port) const;
    std::vector<uint32_t> msgs_on(int port) const;
    std::vector<Heard> notes_on(int port) const;   // note-ons with velocity > 0
    void collect();
    void forget_heard() { m_heard.clear(); }

    TRACK_VARS vars(uint8_t port = 0, uint8_t channel = 0) const {
        TRACK_VARS v{};
        v.port = port;
        v.channel = channel;
        v.fixed_note = 0xFF;
        return v;
    }

    static PostLog posts;
    plat::WindowHandle view = 0;   // the song's view: playback notifications
    plat::WindowHandle dialog = 0; // a waiting dialog
    plat::WindowHandle bar = 0;    // the transport bar
    PLAYBACK_TRANSPORT transport{};
    METRONOME_SETTINGS metronome{};
    SYNC_SETTINGS sync{};
    int outputs_open = 0;
    std::vector<Heard> m_heard;
    size_t m_seen[plat::LOOPBACK_PORTS] = {};
    void (*m_tick)() = nullptr;
    int m_window_tokens[3] = {};
};

}  // namespace enginetest
