#pragma once
// The 62 chord kinds the chord recognizer matches sounding pitch classes against, and
// the packed 16-bit match (bits 0-3 root, 4-7 bass, 8-13 kind) that recognizer results
// and old-format songs share.
#include <cstdint>

inline constexpr int CHORD_KIND_COUNT = 62;
inline constexpr uint16_t NO_CHORD_MATCH = 0x3F00;

struct CHORD_KIND {
    uint8_t chord_type;    // index into chord_type_table
    uint8_t allowed_count;
    uint8_t allowed[7];    // semitones above the root (14 = ninth, 17 = eleventh, 21 = thirteenth)
    uint8_t required_count;
    uint8_t required[4];   // pitch classes above the root that must sound
    uint8_t priority;
};

extern const CHORD_KIND CHORD_KIND_TABLE[CHORD_KIND_COUNT];

constexpr uint16_t pack_chord_match(unsigned kind, unsigned root, unsigned bass) {
    return static_cast<uint16_t>(((kind & 0x3F) << 8) | ((bass & 0x0F) << 4) | (root & 0x0F));
}
constexpr unsigned match_kind(uint16_t match) { return (match >> 8) & 0x3F; }
constexpr unsigned match_root(uint16_t match) { return match & 0x0F; }
constexpr unsigned match_bass(uint16_t match) { return (match >> 4) & 0x0F; }
constexpr bool is_chord_match(uint16_t match) { return match_kind(match) < CHORD_KIND_COUNT; }
// The chord type of a packed match's kind; a kind out of range gives the major triad.
inline uint8_t match_chord_type(uint16_t match) {
    return is_chord_match(match) ? CHORD_KIND_TABLE[match_kind(match)].chord_type : 0;
}
