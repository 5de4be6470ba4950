#include "core/platform/platform_time.h"
#include "core/platform/platform_timer.h"
#include "common/slowness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Counter {
    std::atomic<int> calls{0};
    std::atomic<plat::TimerId> seen_id{0};
};

void count_proc(plat::TimerId id, void* user) {
    auto* c = static_cast<Counter*>(user);
    c->seen_id = id;
    ++c->calls;
}

TEST(Timer, CapsAndPeriods) {
    plat::TimerCaps caps{};
    ASSERT_TRUE(plat::timer_get_caps(&caps));
    EXPECT_EQ(caps.period_min, 1u);
    EXPECT_GE(caps.period_max, 1000u);
    EXPECT_FALSE(plat::timer_get_caps(nullptr));
    EXPECT_TRUE(plat::timer_begin_period(1));
    EXPECT_TRUE(plat::timer_end_period(1));
    EXPECT_FALSE(plat::timer_begin_period(0));
    EXPECT_FALSE(plat::timer_begin_period(caps.period_max + 1));
    Counter c;
    EXPECT_EQ(plat::timer_set_periodic(0, &count_proc, &c), 0u);
    EXPECT_EQ(plat::timer_set_periodic(caps.period_max + 1, &count_proc, &c), 0u);
    EXPECT_EQ(plat::timer_set_periodic(1, nullptr, &c), 0u);
    EXPECT_FALSE(plat::timer_kill(0));
    EXPECT_FALSE(plat::timer_kill(123456));
}

TEST(Timer, CallsPeriodicallyAndNeverAfterKill) {
    Counter c;
    const auto start = std::chrono::steady_clock::now();
    const plat::TimerId id = plat::timer_set_periodic(2, &count_proc, &c);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(test::wait_until([&] { return c.calls.load() >= 20; }, 3000));
    ASSERT_TRUE(plat::timer_kill(id));
    const int at_kill = c.calls.load();
    // One tick is due every 2 ms of the time that really passed; a loaded machine misses
    // ticks, but never makes a burst beyond the grid.
    const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LE(at_kill, ran.count() / 2 + 2);
    EXPECT_EQ(c.seen_id.load(), id);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(c.calls.load(), at_kill);
    EXPECT_FALSE(plat::timer_kill(id));   // already gone
}

TEST(Timer, TwoTimersRunApartAndHaveDistinctIds) {
    Counter a, b;
    const plat::TimerId ia = plat::timer_set_periodic(1, &count_proc, &a);
    const plat::TimerId ib = plat::timer_set_periodic(5, &count_proc, &b);
    ASSERT_NE(ia, 0u);
    ASSERT_NE(ib, 0u);
    EXPECT_NE(ia, ib);
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(plat::timer_kill(ia));
    const int b_before = b.calls.load();
    EXPECT_TRUE(test::wait_until([&] { return b.calls.load() > b_before; }, 1000));   // killing one leaves the other running
    ASSERT_TRUE(plat::timer_kill(ib));
    EXPECT_EQ(a.seen_id.load(), ia);
    EXPECT_EQ(b.seen_id.load(), ib);
    EXPECT_GT(a.calls.load(), b.calls.load());
}

TEST(Timer, KillWakesALongSleepPromptly) {
    Counter c;
    const plat::TimerId id = plat::timer_set_periodic(100000, &count_proc, &c);
    ASSERT_NE(id, 0u);
    const uint32_t start = plat::tick_count_ms();
    ASSERT_TRUE(plat::timer_kill(id));
    EXPECT_LT(plat::tick_count_ms() - start, 1000u);
    EXPECT_EQ(c.calls.load(), 0);
}

struct SelfKill {
    std::atomic<plat::TimerId> id{0};
    std::atomic<int> calls{0};
    std::atomic<int> refused{0};
};

void self_kill_proc(plat::TimerId id, void* user) {
    auto* s = static_cast<SelfKill*>(user);
    ++s->calls;
    if (!plat::timer_kill(id)) ++s->refused;
}

TEST(Timer, KillFromItsOwnCallbackIsRefusedWithoutDeadlock) {
    SelfKill s;
    const plat::TimerId id = plat::timer_set_periodic(1, &self_kill_proc, &s);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(test::wait_until([&] { return s.calls.load() > 0; }, 1000));
    EXPECT_TRUE(plat::timer_kill(id));
    EXPECT_EQ(s.refused.load(), s.calls.load());
}

// A callback that overruns by 20 ms on a 1 ms timer: the missed ticks are skipped,
// so the following calls keep to the period instead of arriving back to back.
struct Stall {
    std::atomic<int> calls{0};
    std::vector<int64_t> stamps_us;   // written only by the timer thread until kill
    std::atomic<int> negative_lateness{0};
};

void stall_proc(plat::TimerId, void* user) {
    auto* s = static_cast<Stall*>(user);
    const int n = s->calls++;
    if (plat::timer_tick_lateness_ns() < 0) ++s->negative_lateness;
    if (s->stamps_us.size() < s->stamps_us.capacity())
        s->stamps_us.push_back(plat::perf_counter() / 1000);
    if (n == 5) std::this_thread::sleep_for(20ms);
}

TEST(Timer, SkipsMissedTicksInsteadOfBursting) {
    Stall s;
    s.stamps_us.reserve(200);
    const plat::TimerId id = plat::timer_set_periodic(1, &stall_proc, &s);
    ASSERT_NE(id, 0u);
    while (s.calls.load() < 40) std::this_thread::sleep_for(5ms);
    EXPECT_GE(plat::timer_missed_ticks(id), 15u);
    ASSERT_TRUE(plat::timer_kill(id));
    EXPECT_EQ(plat::timer_missed_ticks(id), 0u);   // unknown once killed
    EXPECT_EQ(s.negative_lateness.load(), 0);      // never called before its deadline
    EXPECT_EQ(plat::timer_tick_lateness_ns(), 0);  // not a timer thread
    ASSERT_GE(s.stamps_us.size(), 40u);
    // Call 6 comes after the stall; the next calls must be spaced by about a period,
    // not fired at once for the 20 missed ticks.
    int back_to_back = 0;
    for (size_t i = 7; i < 26; ++i)
        if (s.stamps_us[i] - s.stamps_us[i - 1] < 300) ++back_to_back;
    EXPECT_LE(back_to_back, 8);   // a burst would make all 19 back to back
    EXPECT_GE(s.stamps_us[6] - s.stamps_us[5], 19000);
}

}  // namespace

namespace {

void busy_proc(plat::TimerId, void* user) { ++*static_cast<std::atomic<int>*>(user); }

// A program that exits with timers still running must exit cleanly, not abort on
// a joinable thread or run a callback into torn-down code.
TEST(TimerDeathTest, ExitWithRunningTimersIsClean) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::atomic<int> ticks{0};
            plat::timer_set_periodic(1, &busy_proc, &ticks);
            plat::timer_set_periodic(3, &busy_proc, &ticks);
            while (ticks.load() < 5) std::this_thread::sleep_for(1ms);
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
