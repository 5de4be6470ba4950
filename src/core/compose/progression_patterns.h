#pragma once
// The chord pattern tables of the progression composer: sixteen tables of 3- or
// 4-chord patterns, by family (mono diatonic, mono multi, diatonic, multi), major or
// minor, and pattern length. Major tables are in C major coordinates (tonic 0, fifth
// 7), minor tables in A minor coordinates (tonic 9, fifth 4). A table ends with an
// entry whose type is PATTERN_END_TYPE.
#include <cstdint>

#pragma pack(push, 1)
struct PROGRESSION_PATTERN_CHORD {
    uint8_t type;  // index of the chord-type table
    uint8_t root;  // pitch class in table coordinates
    uint8_t bass;  // pitch class in table coordinates
    uint8_t unused;
};
#pragma pack(pop)
static_assert(sizeof(PROGRESSION_PATTERN_CHORD) == 4);

inline constexpr uint8_t PATTERN_END_TYPE = 127;

enum : int {
    PATTERN_FAMILY_MONO_DIATONIC = 0,
    PATTERN_FAMILY_MONO_MULTI = 1,
    PATTERN_FAMILY_DIATONIC = 2,
    PATTERN_FAMILY_MULTI = 3,
};

// The table of a family (0-3), kind and length (3 or 4); never null.
const PROGRESSION_PATTERN_CHORD* progression_pattern_table(int family, bool minor, int chords);
// Patterns in that table.
int progression_pattern_count(int family, bool minor, int chords);
