// Song time against a nanosecond clock: the pass starts at its first tick, whatever
// fraction of a millisecond that falls on, and every clock goes out on the first tick
// at or after its exact time at the tempo, even when ticks wake late within their period.
#include "Sequencer32/engine_fixture.h"

#include <dlfcn.h>

namespace enginetest {
namespace {

std::atomic<int64_t> g_now_ns{0};
int64_t ns_clock() { return g_now_ns.load(); }

class DueTimeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        set_ns_clock = reinterpret_cast<void (*)(int64_t (*)())>(dlsym(sequencer_dll_handle(), "vl16test_set_clock_ns"));
        start_ns = reinterpret_cast<int64_t (*)()>(dlsym(sequencer_dll_handle(), "vl16test_song_start_ns"));
        ASSERT_NE(set_ns_clock, nullptr);
        ASSERT_NE(start_ns, nullptr);
        set_ns_clock(&ns_clock);
    }
    void TearDown() override {
        if (set_ns_clock) set_ns_clock(nullptr);
        EngineTest::TearDown();
    }
    void (*set_ns_clock)(int64_t (*)()) = nullptr;
    int64_t (*start_ns)() = nullptr;
};

constexpr int64_t MS = 1'000'000;

struct Case {
    uint16_t tempo;
    int64_t start_ns;   // the first tick: an arbitrary point within a millisecond
    bool late_ticks;    // later ticks wake up to 0.95 ms after their deadlines
};

TEST_F(DueTimeTest, EachClockGoesOutOnTheFirstTickAtOrAfterItsExactTime) {
    const Case cases[] = {
        {120, 10'000 * MS + 379'123, false}, {97, 20'000 * MS + 999'999, true},
        {173, 30'000 * MS + 1, true},        {61, 40'000 * MS + 500'000, true},
    };
    // Clocks whose exact times fall on all kinds of fractions of a millisecond.
    std::vector<EVENT32> notes;
    std::vector<uint32_t> clocks;
    for (uint32_t c = 0; c < 400; c += 1 + c % 7) clocks.push_back(c);
    for (uint32_t i = 0; i < clocks.size(); ++i)
        notes.push_back(ev(clocks[i], 0x90, uint8_t(20 + i % 100), 100, 1));
    open_ports(1, false);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tempo);
        download({{vars(0, 0), notes}}, {ev(0, 0x70, 0, 0, k.tempo)});
        ASSERT_EQ(init(0, clocks.back() + 10), 1);
        forget_heard();
        start();
        // tick -> the index of each note heard in it, in order
        std::vector<int64_t> heard_at;
        uint32_t lcg = 12345;
        for (int64_t tick = 0; heard_at.size() < clocks.size() && tick < 20'000; ++tick) {
            lcg = lcg * 1103515245u + 12345u;
            const int64_t late = k.late_ticks && tick > 0 ? int64_t(lcg >> 8) % (95 * MS / 100) : 0;
            g_now_ns = k.start_ns + tick * MS + late;
            const size_t before = notes_on(0).size();
            EngineTest::tick();
            for (size_t n = before; n < notes_on(0).size(); ++n) heard_at.push_back(tick);
        }
        EXPECT_EQ(start_ns(), k.start_ns);
        ASSERT_EQ(heard_at.size(), clocks.size());
        for (size_t i = 0; i < clocks.size(); ++i) {
            // Clock c lies c / (2 * tempo) s after the start: due at the first whole ms at or after it.
            const int64_t due_tick = (int64_t(clocks[i]) * 1000 + 2 * k.tempo - 1) / (2 * k.tempo);
            EXPECT_EQ(heard_at[i], due_tick) << "clock " << clocks[i];
        }
        seq32_stop_playback();
    }
}

}  // namespace
}  // namespace enginetest
