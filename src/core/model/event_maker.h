#pragma once
// An event from its main fields, every other field zero: how the engine's callers
// without a song build the few lists they hand it.
#include "core/model/event32.h"

inline EVENT32 make_event32(uint32_t clocks, uint8_t status, uint8_t data1, uint8_t data2, uint16_t dur) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = status;
    e.data1 = data1;
    e.data2 = data2;
    e.dur = dur;
    return e;
}
