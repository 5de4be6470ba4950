// Song time against a nanosecond clock: the pass starts at its first tick, whatever
// fraction of a millisecond that falls on, and every clock goes out on the first tick
// at or after its exact time at the tempo, even when ticks wake late within their period.
// What a tick sends carries the time it is due at, however late the tick.
#include "Sequencer32/engine_fixture.h"

#include <algorithm>
#include <dlfcn.h>
#include <utility>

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

// Ticks that wake late by up to 40 periods, across tempo changes that fall between ticks:
// every note start and end is stamped with its own time on the song's timeline (each
// clock the first nanosecond at or after its time at the tempo in force there), later
// than the time the tick before said was complete (a file is written up to that time),
// and a key that one track ends where another strikes it is ended before it is struck.
TEST_F(DueTimeTest, LateTicksStampEachNoteAtItsPlaceAfterWhatTheTickBeforeCompleted) {
    const std::vector<std::pair<uint32_t, uint16_t>> tempi = {{0, 120}, {37, 97}, {101, 173}, {150, 61}, {203, 140}};
    std::vector<EVENT32> tempo_list, strikes, endings;
    for (const auto& [at, tempo] : tempi) tempo_list.push_back(ev(at, 0x70, 0, 0, tempo));
    // Track 0 strikes the key where track 1's note on it ends; both on the drum channel.
    for (uint32_t c = 10; c < 290; c += 23) {
        strikes.push_back(ev(c, 0x99, 42, 100, 4));
        endings.push_back(ev(c - 7, 0x99, 42, 90, 7));
    }
    // Clock c's time at the tempo map, reckoned from each change's own time.
    const auto place = [&](int64_t first, uint32_t c) {
        int64_t t = first;
        for (size_t i = 0; i < tempi.size() && tempi[i].first < c; ++i) {
            const uint32_t to = i + 1 < tempi.size() ? std::min(c, tempi[i + 1].first) : c;
            t += (int64_t(to - tempi[i].first) * 500'000'000 + tempi[i].second - 1) / tempi[i].second;
        }
        return t;
    };
    open_ports(1, false);
    download({{vars(0, 9), strikes}, {vars(0, 9), endings}}, tempo_list);
    ASSERT_EQ(init(0, 400), 1);
    const int64_t first = 60'000 * MS;
    g_now_ns = first;
    start();
    tick();
    int64_t completed = first;   // what the tick before said was complete
    uint32_t lcg = 4242;
    std::vector<plat::TappedMessage> notes;   // note starts and ends, in the order sent
    for (int64_t period = 0; period < 3000 && notes.size() < 4 * strikes.size();) {
        lcg = lcg * 1103515245u + 12345u;
        period += 1 + (lcg >> 16) % 40;
        g_now_ns = first + period * MS;
        const size_t before = plat::loopback_tap_read(0).size();
        tick();
        const std::vector<plat::TappedMessage> tap = plat::loopback_tap_read(0);
        for (size_t i = before; i < tap.size(); ++i) {
            const plat::TappedMessage& m = tap[i];
            if ((m.msg & 0xE0) != 0x80) continue;
            notes.push_back(m);
            const bool on = (m.msg & 0xF0) == 0x90 && (m.msg >> 16) != 0;
            EXPECT_GT(m.due_ns, completed) << "stamped before what the tick before completed";
            EXPECT_LE(m.due_ns, g_now_ns.load());
            bool placed = false;
            for (const std::vector<EVENT32>* track : {&strikes, &endings})
                for (const EVENT32& e : *track) placed |= m.due_ns == place(first, e.clocks + (on ? 0 : e.dur));
            EXPECT_TRUE(placed) << (on ? "a note-on" : "a note-off") << " stamped " << (m.due_ns - first) << " ns in";
        }
        completed = g_now_ns;
    }
    ASSERT_EQ(notes.size(), 4 * strikes.size());
    // Where a strike and an ending share their time, the ending goes first.
    for (const EVENT32& e : strikes) {
        std::vector<bool> ends;
        for (const plat::TappedMessage& m : notes)
            if (m.due_ns == place(first, e.clocks)) ends.push_back((m.msg & 0xF0) == 0x80);
        EXPECT_EQ(ends, (std::vector<bool>{true, false})) << "clock " << e.clocks;
    }
    seq32_stop_playback();
}

}  // namespace
}  // namespace enginetest
