#pragma once
// The song's chords as a list to compare: (clock, root, type, bass) of each, in order.
#include "core/song/CSong.h"

#include <array>
#include <cstdint>
#include <vector>

inline std::vector<std::array<std::uint32_t, 4>> chords_of(CSong& song) {
    std::vector<std::array<std::uint32_t, 4>> out;
    for (std::uint32_t i = 0; i < song.m_chord_list.count(); ++i) {
        const EVENT32& c = song.m_chord_list[i];
        if (c.status == EV_CHORD) out.push_back({c.clocks, c.data1, c.data2, chord_bass(c)});
    }
    return out;
}
