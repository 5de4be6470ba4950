#include "core/platform/platform_rand.h"

#include <atomic>
#include <cstddef>

namespace plat {

// The runtime's generator is process-wide; the composers run on the UI thread, but
// the state is atomic so that a stray call from another thread is never a data race.
static std::atomic<uint32_t> g_seed{1};

namespace {

constexpr uint32_t MULTIPLIER = 214013u;
constexpr uint32_t INCREMENT = 2531011u;

uint32_t value_of(uint32_t state) { return (state >> 16) & 0x7FFFu; }

// Steps of the generator taken together: state after n steps = a * state + c.
struct JUMP {
    uint32_t a = 1, c = 0;
    // This jump followed by `then`.
    constexpr JUMP and_then(const JUMP& then) const { return {then.a * a, then.a * c + then.c}; }
};
constexpr JUMP ONE_STEP{MULTIPLIER, INCREMENT};

constexpr JUMP jump(std::size_t n) {
    JUMP result, power = ONE_STEP;
    for (; n; n >>= 1, power = power.and_then(power))
        if (n & 1) result = result.and_then(power);
    return result;
}

}  // namespace

void srand(uint32_t seed) { g_seed.store(seed, std::memory_order_relaxed); }

int rand() {
    uint32_t s = g_seed.load(std::memory_order_relaxed);
    s = s * MULTIPLIER + INCREMENT;
    g_seed.store(s, std::memory_order_relaxed);
    return static_cast<int>(value_of(s));
}

RAND_STREAM rand_take(std::size_t count) {
    RAND_STREAM stream;
    stream.state = g_seed.load(std::memory_order_relaxed);
    stream.left = count;
    const JUMP j = jump(count);
    g_seed.store(j.a * stream.state + j.c, std::memory_order_relaxed);
    return stream;
}

// The composers read tens of thousands of values a song: where the processor has
// AVX2, the lanes below step eight at a time.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void rand_stream_read(RAND_STREAM& stream, uint16_t* values, std::size_t count) {
    count = count < stream.left ? count : stream.left;
    stream.left -= count;
    // LANES interleaved sequences, each LANES steps at a time, give the values in order
    // with no step waiting on the one before it.
    constexpr std::size_t LANES = 16;
    constexpr JUMP ahead = jump(LANES);
    uint32_t s = stream.state;
    std::size_t i = 0;
    if (count >= LANES) {
        uint32_t lane[LANES];
        for (std::size_t k = 0; k < LANES; ++k) lane[k] = s = s * MULTIPLIER + INCREMENT;
        for (; i + LANES <= count; i += LANES) {
            for (std::size_t k = 0; k < LANES; ++k) values[i + k] = static_cast<uint16_t>(value_of(lane[k]));
            s = lane[LANES - 1];
            for (std::size_t k = 0; k < LANES; ++k) lane[k] = lane[k] * ahead.a + ahead.c;
        }
    }
    for (; i < count; ++i) {
        s = s * MULTIPLIER + INCREMENT;
        values[i] = static_cast<uint16_t>(value_of(s));
    }
    stream.state = s;
}

}  // namespace plat
