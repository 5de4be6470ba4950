#pragma once
// A chord by its name into a song's chord map, for songs built in tests and benchmarks.
#include "core/model/chord_types.h"
#include "core/song/CSong.h"

#include <cstdint>

inline void insert_named_chord(CSong& song, const char* name, std::uint32_t clocks) {
    EVENT32 chord{};
    parse_chord_name(name, &chord);
    chord.status = EV_CHORD;
    chord.clocks = clocks;
    song.m_chord_list.insert(chord, true);
}
