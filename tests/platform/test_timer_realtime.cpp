// The timer thread's scheduling and the memory it reads: what the report says is what
// the thread runs at, ticks stand on the timer's grid of deadlines, and memory for the
// timer path comes zeroed and already in RAM.
#include "core/platform/platform_time.h"
#include "core/platform/platform_timer.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Seen {
    std::atomic<int> policy{-1};
    std::atomic<int> calls{0};
    std::atomic<int> off_grid{0};      // tick times not a whole number of periods apart
    std::atomic<int> after_now{0};     // tick times later than the clock when read
    std::atomic<int64_t> first{0};
};

void seen_proc(plat::TimerId, void* user) {
    auto* s = static_cast<Seen*>(user);
    const int64_t now = plat::monotonic_ns();
    const int64_t tick = plat::timer_tick_time_ns();
    if (s->calls++ == 0) {
        s->first = tick;
        s->policy = sched_getscheduler(0);
    }
    if ((tick - s->first.load()) % 2'000'000 != 0) ++s->off_grid;
    if (tick > now) ++s->after_now;
    // Every fifth tick overruns two periods, so later ticks stand for deadlines passed over.
    if (s->calls % 5 == 0) std::this_thread::sleep_for(5ms);
}

TEST(TimerRealtime, TheReportNamesTheSchedulingTheThreadRunsAtAndTicksStayOnTheGrid) {
    Seen s;
    const plat::TimerId id = plat::timer_set_periodic(2, &seen_proc, &s);
    ASSERT_NE(id, 0u);
    while (s.calls.load() < 30) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(plat::timer_kill(id));
    const std::string report = plat::timer_scheduling();
    ASSERT_FALSE(report.empty());
    const int policy = s.policy.load() & ~SCHED_RESET_ON_FORK;
    if (report.rfind("real-time (SCHED_FIFO", 0) == 0)
        EXPECT_EQ(policy, SCHED_FIFO) << report;
    else if (report.rfind("real-time (SCHED_RR", 0) == 0)
        EXPECT_EQ(policy, SCHED_RR) << report;
    else
        EXPECT_EQ(policy, SCHED_OTHER) << report;
    EXPECT_EQ(s.off_grid.load(), 0);
    EXPECT_EQ(s.after_now.load(), 0);
    EXPECT_EQ(plat::timer_tick_time_ns(), 0);   // not a timer thread
}

TEST(TimerRealtime, LockedMemoryIsZeroedResidentAndFreed) {
    EXPECT_EQ(plat::locked_alloc(0), nullptr);
    plat::locked_free(nullptr);
    const long page = sysconf(_SC_PAGESIZE);
    for (size_t bytes : {size_t(1), size_t(4096), size_t(100'000)}) {
        SCOPED_TRACE(bytes);
        auto* p = static_cast<uint8_t*>(plat::locked_alloc(bytes));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
        std::vector<uint8_t> zero(bytes, 0);
        EXPECT_EQ(std::memcmp(p, zero.data(), bytes), 0);
        // Every page is in memory before anyone touches it.
        const uintptr_t from = reinterpret_cast<uintptr_t>(p) & ~uintptr_t(page - 1);
        const size_t pages = (reinterpret_cast<uintptr_t>(p) + bytes - from + page - 1) / page;
        std::vector<unsigned char> resident(pages);
        ASSERT_EQ(mincore(reinterpret_cast<void*>(from), pages * page, resident.data()), 0);
        for (unsigned char r : resident) EXPECT_TRUE(r & 1);
        std::memset(p, 0xAB, bytes);
        plat::locked_free(p);
    }
    EXPECT_FALSE(plat::lock_memory(nullptr, 10));
}

}  // namespace
