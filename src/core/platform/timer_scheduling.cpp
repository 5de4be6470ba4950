// How the timer threads are scheduled, and the memory they read. A thread of the
// ordinary time-sharing class wakes late by milliseconds whenever every core is busy;
// a real-time thread does not. SCHED_FIFO is asked for directly (it needs an rtprio
// limit, as JACK users set up) and else through RealtimeKit; without either the
// thread stays at normal priority with a raised nice value where that is allowed.
#include "core/platform/platform_timer.h"
#include "core/platform/realtime_kit.h"
#include "core/platform/timer_thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace plat {
namespace {

// Below JACK's audio threads (priority 10 by default) and well under the usual limits.
constexpr int REALTIME_PRIORITY = 8;
constexpr int RAISED_NICE = -10;
// The part of a timer thread's stack that is touched and locked before its first tick.
constexpr size_t STACK_LOCKED = 64 * 1024;
constexpr size_t BLOCK_HEADER = 64;   // keeps the caller's block 64-byte aligned

enum class Method { UNDECIDED, FIFO, RTKIT, NICE, RTKIT_NICE, NORMAL };

std::mutex g_mutex;
Method g_method = Method::UNDECIDED;   // guarded by g_mutex
std::string g_text;                    // guarded by g_mutex

bool set_fifo(int priority) {
    sched_param sp{};
    sp.sched_priority = priority;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp) == 0;
}

// SCHED_FIFO at our priority, or at the highest the rtprio limit allows; 0 when refused.
int try_fifo() {
    if (set_fifo(REALTIME_PRIORITY)) return REALTIME_PRIORITY;
    rlimit rl{};
    if (getrlimit(RLIMIT_RTPRIO, &rl) != 0 || rl.rlim_cur == 0 || rl.rlim_cur == RLIM_INFINITY) return 0;
    const int capped = static_cast<int>(rl.rlim_cur);
    return capped < REALTIME_PRIORITY && set_fifo(capped) ? capped : 0;
}

// A lower nice value for this thread alone, as far as RLIMIT_NICE allows; 0 when none.
int try_nice() {
    rlimit rl{};
    int lowest = 0;
    if (getrlimit(RLIMIT_NICE, &rl) == 0)
        lowest = rl.rlim_cur == RLIM_INFINITY ? -20 : 20 - static_cast<int>(rl.rlim_cur > 40 ? 40 : rl.rlim_cur);
    const int nice = geteuid() == 0 ? RAISED_NICE : (lowest > RAISED_NICE ? lowest : RAISED_NICE);
    if (nice >= 0) return 0;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice) == 0 ? nice : 0;
}

// Touches the stack the callbacks will use and locks it, so that no tick waits for a page.
bool lock_stack() {
    volatile uint8_t area[STACK_LOCKED - 4096];
    for (size_t i = 0; i < sizeof area; i += 512) area[i] = 0;
    return lock_memory(const_cast<uint8_t*>(area), sizeof area);
}

// The calling thread's real-time policy by name (RealtimeKit grants round-robin).
const char* policy_name() {
    const int policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
    return policy == SCHED_FIFO ? "SCHED_FIFO" : policy == SCHED_RR ? "SCHED_RR" : "SCHED_OTHER";
}

std::string describe(Method m, int value, bool locked) {
    std::string text;
    const std::string priority = std::string(policy_name()) + ", priority " + std::to_string(value);
    switch (m) {
    case Method::FIFO: text = "real-time (" + priority + ")"; break;
    case Method::RTKIT: text = "real-time (" + priority + ", through RealtimeKit)"; break;
    case Method::NICE:
    case Method::RTKIT_NICE: text = "normal priority, nice " + std::to_string(value) + " (real-time not permitted)"; break;
    default: text = "normal priority (real-time not permitted)"; break;
    }
    return text + (locked ? ", memory locked" : "");
}

// Applies one method to the calling thread; the value granted, 0 when refused.
int apply(Method m, uint64_t tid) {
    switch (m) {
    case Method::FIFO: return try_fifo();
    case Method::RTKIT: return detail::rtkit_make_realtime(tid, REALTIME_PRIORITY);
    case Method::NICE: return try_nice();
    case Method::RTKIT_NICE: return detail::rtkit_make_high_priority(tid, RAISED_NICE);
    default: return 0;
    }
}

}  // namespace

bool lock_memory(const void* p, size_t n) {
    if (p == nullptr || n == 0) return false;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = reinterpret_cast<uintptr_t>(p) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + n + page - 1) & ~(page - 1);
    return mlock(reinterpret_cast<void*>(from), to - from) == 0;
}

void* locked_alloc(size_t n) {
    if (n == 0 || n > SIZE_MAX - BLOCK_HEADER - 65536) return nullptr;
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t length = (n + BLOCK_HEADER + page - 1) / page * page;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    mlock(base, length);   // where permitted; the pages are in memory already
    std::memcpy(base, &length, sizeof length);
    return static_cast<uint8_t*>(base) + BLOCK_HEADER;
}

void locked_free(void* p) {
    if (p == nullptr) return;
    uint8_t* base = static_cast<uint8_t*>(p) - BLOCK_HEADER;
    size_t length = 0;
    std::memcpy(&length, base, sizeof length);
    munmap(base, length);
}

std::string timer_scheduling() {
    std::lock_guard lock(g_mutex);
    return g_text;
}

namespace detail {

void prepare_timer_thread() {
    const bool locked = lock_stack();
    const auto tid = static_cast<uint64_t>(gettid());
    std::lock_guard lock(g_mutex);
    if (g_method != Method::UNDECIDED) {
        // Later timers take the way the first one found, without asking the bus again.
        if (!apply(g_method, tid) && g_method <= Method::RTKIT) try_nice();
        return;
    }
    for (Method m : {Method::FIFO, Method::RTKIT, Method::NICE, Method::RTKIT_NICE}) {
        if (const int value = apply(m, tid)) {
            g_method = m;
            g_text = describe(m, value, locked);
            break;
        }
    }
    if (g_method == Method::UNDECIDED) {
        g_method = Method::NORMAL;
        g_text = describe(Method::NORMAL, 0, locked);
    }
    std::fprintf(stderr, "Playback timer: %s\n", g_text.c_str());
}

}  // namespace detail
}  // namespace plat
