#include "platform/platform_rand.h"

#include <atomic>

namespace plat {

// The runtime's generator is process-wide; the composers run on the UI thread, but
// the state is atomic so that a stray call from another thread is never a data race.
static std::atomic<uint32_t> g_seed{1};

void srand(uint32_t seed) { g_seed.store(seed, std::memory_order_relaxed); }

int rand() {
    uint32_t s = g_seed.load(std::memory_order_relaxed);
    s = s * 214013u + 2531011u;
    g_seed.store(s, std::memory_order_relaxed);
    return static_cast<int>((s >> 16) & 0x7FFFu);
}

}  // namespace plat
