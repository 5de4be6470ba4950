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
uint16_t random_pool_next();
// random_pool_next() mod 100 below p: never for 0, always for 100 and more.
bool random_percent(uint8_t p);
// The pool's values, for inspection.
const uint16_t* random_pool_values();
