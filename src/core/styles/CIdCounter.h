#pragma once
// Hands out the ids of a song and of its style items. Never reset with the song: ids
// keep growing over resets, and a saved song carries the current value.
#include <cstdint>

class CIdCounter {
public:
    explicit CIdCounter(uint32_t start = 1, bool count_down = false)
        : start(start), current(start), count_down(count_down ? 1u : 0u) {}
    virtual ~CIdCounter() = default;

    uint32_t next_id() {
        if (!started) {
            current = start;
            started = 1;
        } else {
            current = count_down ? current - 1 : current + 1;
        }
        return current;
    }
    uint32_t current_id() { return started ? current : next_id(); }
    void set_current_id(uint32_t value) {
        current = value;
        started = 1;
    }

    uint32_t start;
    uint32_t current;
    uint32_t count_down;
    uint32_t started = 0;
};
