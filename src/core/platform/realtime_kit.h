#pragma once
// RealtimeKit (org.freedesktop.RealtimeKit1 on the system bus), for the timer threads.
#include <cstdint>

namespace plat::detail {

// The CPU time a real-time thread may use without blocking; RealtimeKit's own default cap.
inline constexpr uint64_t RTKIT_RTTIME_US = 200'000;

// Asks for SCHED_FIFO at up to `priority` for a thread of this process (a kernel thread
// id). Returns the priority granted, 0 when refused or when no RealtimeKit answers.
int rtkit_make_realtime(uint64_t tid, int priority);
// Asks for a negative nice value; returns the value granted, 0 when refused.
int rtkit_make_high_priority(uint64_t tid, int nice);

}  // namespace plat::detail
