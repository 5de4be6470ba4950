#pragma once
// ms_to_clocks and clocks_to_ms at one tempo, exactly as those give them, for the few
// lengths a composer weighs every note against: each answer is worked out once per
// tempo, not with a division at every note.
#include "core/model/event32.h"

#include <array>
#include <cstdint>

class CTempoScale {
public:
    // The calling thread's scale: the lengths are the same for every composer, so the
    // composers of a thread share them instead of each working them out again.
    static CTempoScale& of_this_thread() {
        thread_local CTempoScale scale;
        return scale;
    }

    // ms_to_clocks(ms, bpm, PPQ).
    uint32_t clocks(uint32_t bpm, uint32_t ms) {
        if (ms >= KEPT) return ms_to_clocks(ms, bpm, PPQ);
        use(bpm);
        uint32_t& c = m_clocks[ms];
        if (c == UNSET) c = ms_to_clocks(ms, bpm, PPQ);
        return c;
    }
    // clocks_to_ms(clocks, bpm, PPQ) < ms.
    bool shorter(uint32_t bpm, uint32_t clocks, uint32_t ms) {
        if (ms >= KEPT) return clocks_to_ms(clocks, bpm, PPQ) < ms;
        use(bpm);
        uint32_t& least = m_least[ms];
        if (least == UNSET) least = least_clocks(bpm, ms);
        if (least == UNSET) return clocks_to_ms(clocks, bpm, PPQ) < ms;  // a tempo of 0
        return clocks < least;
    }

private:
    static constexpr uint32_t KEPT = 2048;
    static constexpr uint32_t UNSET = 0xFFFFFFFFu;

    void use(uint32_t bpm) {
        if (bpm == m_bpm) return;
        m_bpm = bpm;
        m_clocks.fill(UNSET);
        m_least.fill(UNSET);
    }
    // The fewest clocks that last ms milliseconds or more (UNSET: no length does).
    static uint32_t least_clocks(uint32_t bpm, uint32_t ms);

    uint32_t m_bpm = UNSET;
    std::array<uint32_t, KEPT> m_clocks{};
    std::array<uint32_t, KEPT> m_least{};
};
