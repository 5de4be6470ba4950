#include "core/model/random_pool.h"

#include "core/platform/platform_rand.h"

#include <algorithm>

// The values are drawn from the generator at each refill, but computed only as the
// cursor reaches them: a pass that reads a few hundred pays for a few hundred.
namespace random_pool_state {

uint16_t values[RANDOM_POOL_SIZE];
int ready = 0;
int cursor = 0;

namespace {
constexpr int CHUNK = 256;
plat::RAND_STREAM g_stream;
}  // namespace

void make_ready(int n) {
    const int upto = std::max(n, std::min(ready + CHUNK, RANDOM_POOL_SIZE));
    plat::rand_stream_read(g_stream, values + ready, static_cast<std::size_t>(upto - ready));
    ready = upto;
}

}  // namespace random_pool_state

void fill_random_pool() {
    using namespace random_pool_state;
    g_stream = plat::rand_take(RANDOM_POOL_SIZE);
    ready = 0;
    cursor = 0;
}

const uint16_t* random_pool_values() {
    using namespace random_pool_state;
    if (ready < RANDOM_POOL_SIZE) make_ready(RANDOM_POOL_SIZE);
    return values;
}
