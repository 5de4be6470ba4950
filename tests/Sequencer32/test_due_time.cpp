// Song time against a nanosecond clock: the pass starts at its first tick, whatever
// fraction of a millisecond that falls on, and every clock goes out on the first tick
// at or after its exact time at the tempo, even when ticks wake late within their period.
// What a tick sends carries the time it is due at, however late the tick.
#include "Sequencer32/engine_fixture.h"

#include <algorithm>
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

// A tick that woke late sends every note due since the last one, each stamped with its
// own time on the song's timeline, and so are the note-offs it sends; a message that is
// not the song's (a one-shot) carries the tick's time.
TEST_F(DueTimeTest, WhatALateTickSendsCarriesTheTimeEachMessageIsDueAt) {
    const struct {
        uint16_t tempo;
        int64_t late_ns;
    } cases[] = {{120, 100 * MS}, {97, 37 * MS + 500'000}, {173, 250 * MS}};
    const uint32_t clocks[] = {0, 7, 16, 25, 40};
    std::vector<EVENT32> notes;
    for (uint32_t c : clocks) notes.push_back(ev(c, 0x90, uint8_t(60 + c % 12), 100, 9));
    open_ports(1, false);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.tempo);
        download({{vars(0, 0), notes}}, {ev(0, 0x70, 0, 0, k.tempo)});
        ASSERT_EQ(init(0, 400), 1);
        const int64_t first = 50'000 * MS + 123'456;
        g_now_ns = first;
        start();
        tick();
        plat::loopback_tap_clear(0);
        // The exact time of each clock, and of each note's end nine clocks on, past the tick's.
        const auto at = [&](uint32_t c) { return first + (int64_t(c) * 500'000'000 + k.tempo - 1) / k.tempo; };
        g_now_ns = at(clocks[4] + 9) + k.late_ns;
        seq32_send_midi_msg(0, &notes[0]);   // a one-shot, sent by this tick
        tick();
        std::vector<int64_t> ons, offs;
        for (const plat::TappedMessage& m : plat::loopback_tap_read(0)) {
            if ((m.msg & 0xF0) == 0x90 && (m.msg >> 16) != 0) ons.push_back(m.due_ns);
            if ((m.msg & 0xF0) == 0x80) offs.push_back(m.due_ns);
        }
        // The one-shot went out first, at the tick's time, then the notes after the first.
        ASSERT_EQ(ons.size(), 5u);
        EXPECT_EQ(ons[0], g_now_ns.load());
        for (size_t i = 1; i < 5; ++i) EXPECT_EQ(ons[i], at(clocks[i])) << "clock " << clocks[i];
        ASSERT_EQ(offs.size(), 5u);
        for (uint32_t c : clocks) EXPECT_EQ(std::count(offs.begin(), offs.end(), at(c + 9)), 1) << "end of clock " << c;
        seq32_stop_playback();
    }
}

}  // namespace
}  // namespace enginetest
