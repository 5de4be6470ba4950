#include "model/random_pool.h"

#include "platform/platform_rand.h"

#include <algorithm>

namespace {
// The values are drawn from the generator at each refill, but computed only as the
// cursor reaches them: a pass that reads a few hundred pays for a few hundred.
constexpr int CHUNK = 256;
uint16_t g_pool[RANDOM_POOL_SIZE];
int g_ready = 0;  // values computed so far
int g_cursor = 0;
plat::RAND_STREAM g_stream;

void make_ready(int n) {
    const int upto = std::max(n, std::min(g_ready + CHUNK, RANDOM_POOL_SIZE));
    plat::rand_stream_read(g_stream, g_pool + g_ready, static_cast<std::size_t>(upto - g_ready));
    g_ready = upto;
}
}  // namespace

void fill_random_pool() {
    g_stream = plat::rand_take(RANDOM_POOL_SIZE);
    g_ready = 0;
    g_cursor = 0;
}

uint16_t random_pool_next() {
    if (g_cursor == RANDOM_POOL_SIZE) g_cursor = 0;
    if (g_cursor >= g_ready) make_ready(g_cursor + 1);
    return g_pool[g_cursor++];
}

bool random_percent(uint8_t p) { return random_pool_next() % 100 < p; }

const uint16_t* random_pool_values() {
    if (g_ready < RANDOM_POOL_SIZE) make_ready(RANDOM_POOL_SIZE);
    return g_pool;
}
