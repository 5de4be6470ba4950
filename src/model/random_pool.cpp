#include "model/random_pool.h"

#include "platform/platform_rand.h"

namespace {
uint16_t g_pool[RANDOM_POOL_SIZE];
uint16_t* const g_pool_first = g_pool;
uint16_t* const g_pool_last = g_pool + RANDOM_POOL_SIZE - 1;
uint16_t* g_pool_cursor = g_pool;
}  // namespace

void fill_random_pool() {
    plat::rand_fill(g_pool, RANDOM_POOL_SIZE);
    g_pool_cursor = g_pool_first;
}

uint16_t random_pool_next() {
    if (g_pool_cursor > g_pool_last) g_pool_cursor = g_pool_first;
    return *g_pool_cursor++;
}

bool random_percent(uint8_t p) { return random_pool_next() % 100 < p; }

const uint16_t* random_pool_values() { return g_pool; }
