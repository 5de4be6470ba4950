#pragma once
// Set-up of a new timer thread, before its first tick (timer_scheduling.cpp).
namespace plat::detail {

// Real-time scheduling where permitted (else a raised nice value), and the thread's
// stack touched and locked. The first call decides and reports the way once.
void prepare_timer_thread();

}  // namespace plat::detail
