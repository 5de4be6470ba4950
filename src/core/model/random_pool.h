#pragma once
// A pool of pre-drawn random values that the composers consume cyclically. It is
// refilled from the runtime generator before every composition pass, so one seed
// gives one composition.
#include <cstdint>

inline constexpr int RANDOM_POOL_SIZE = 16000;

// Draws RANDOM_POOL_SIZE values of plat::rand() (0-32767), leaving the generator past
// them, and puts the cursor on the first.
void fill_random_pool();
// The value under the cursor; the cursor wraps after the last value (period 16000).
inline uint16_t random_pool_next();
// random_pool_next() mod 100 below p: never for 0, always for 100 and more.
inline bool random_percent(uint8_t p);
// The pool's values, for inspection.
const uint16_t* random_pool_values();

// The pool's state, for the composers' many draws inline; random_pool.cpp fills it.
namespace random_pool_state {
extern uint16_t values[RANDOM_POOL_SIZE];
extern int ready;  // values computed so far
extern int cursor;
void make_ready(int n);
}  // namespace random_pool_state

inline uint16_t random_pool_next() {
    using namespace random_pool_state;
    // ready never passes the pool's end: below it, the cursor neither wraps nor waits.
    if (cursor >= ready) {
        if (cursor == RANDOM_POOL_SIZE) cursor = 0;
        if (cursor >= ready) make_ready(cursor + 1);
    }
    return values[cursor++];
}

inline bool random_percent(uint8_t p) { return random_pool_next() % 100 < p; }
