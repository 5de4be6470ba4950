#pragma once
// The chord vocabulary: every chord is a chord type (an index into chord_type_table),
// a root pitch class and a bass pitch class. Printing and parsing chord names, and the
// random variation of a chord type that the chord recognizer offers as alternatives.
#include "core/model/event32.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int NUMBER_OF_CHORD_TYPES_DEFINED = 84;
inline constexpr std::size_t CHORD_NAME_BUFFER_SIZE = 22;

enum : uint8_t {
    CHORD_CLASS_MAJOR = 0,
    CHORD_CLASS_DOMINANT = 1,
    CHORD_CLASS_ALTERED_DOMINANT = 2,
    CHORD_CLASS_MINOR = 3,
};

// Chord types that other code names directly.
enum : uint8_t {
    CHORD_MAJOR = 0,
    CHORD_MINOR = 1,
    CHORD_SUS2 = 13,
    CHORD_SUS4 = 19,
    CHORD_6 = 25,
    CHORD_M69 = 30,
    CHORD_69 = 29,
    CHORD_ADD9 = 31,
    CHORD_MAJ7 = 39,
    CHORD_MAJ9 = 42,
    CHORD_MAJ13 = 44,
    CHORD_7 = 45,
    CHORD_9 = 56,
    CHORD_9SUS4 = 57,
    CHORD_11 = 61,
    CHORD_13 = 66,
    CHORD_13SUS4 = 67,
    CHORD_M7 = 72,
    CHORD_M9 = 78,
    CHORD_M11 = 80,
    CHORD_M13 = 83,
};

#pragma pack(push, 1)
struct CHORD_TYPE_INFO {
    char suffix[17];     // printed after the root; empty for the major triad
    uint8_t chord_class; // CHORD_CLASS_*
    uint8_t scale[7];    // semitones above the root of degrees 1-7
    uint8_t chord_tone[7];
    uint8_t minor_form;  // the minor counterpart; minor and unpaired types name themselves
};

// The chord of the recognizer and the composers.
struct CHORD_SPEC {
    uint8_t type;
    uint8_t root;
    uint8_t bass;
    bool operator==(const CHORD_SPEC&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(CHORD_TYPE_INFO) == 33);
static_assert(sizeof(CHORD_SPEC) == 3);

// A key for vary_chord_type: tonic pitch class and mode (0 Ionian ... 6 Locrian).
struct CHORD_KEY {
    uint8_t tonic;
    uint8_t mode;
};

extern const CHORD_TYPE_INFO chord_type_table[NUMBER_OF_CHORD_TYPES_DEFINED];
// The same table under the name some callers use.
inline constexpr const CHORD_TYPE_INFO (&g_chord_table)[NUMBER_OF_CHORD_TYPES_DEFINED] = chord_type_table;

extern const char sharp_root_names[12][3];
extern const char flat_root_names[12][3];
extern const uint8_t root_letter_pitch[7];  // A B C D E F G
extern const uint8_t mode_parent_offset[8];

// Values from files and callers are not trusted as indexes: these reduce them first.
constexpr uint8_t valid_chord_type(unsigned type) {
    return type < NUMBER_OF_CHORD_TYPES_DEFINED ? static_cast<uint8_t>(type) : 0;
}
constexpr uint8_t valid_pitch_class(unsigned pc) { return static_cast<uint8_t>(pc % 12); }
constexpr uint8_t valid_key_mode(unsigned mode) { return mode <= 6 ? static_cast<uint8_t>(mode) : 0; }

// The row of a chord type; a type out of range gives the major triad's row.
const CHORD_TYPE_INFO& chord_type_info(unsigned type);

// Writes the chord's name ("Cm7/Bb") into out (at least CHORD_NAME_BUFFER_SIZE bytes).
// A chord type out of range prints "?" and resets the event to C major.
void format_chord_name(char* out, EVENT32* chord, const EVENT32* key_sig);
std::string format_chord_name(EVENT32* chord, const EVENT32* key_sig);

// Parses a typed chord name into a chord event; 1 on success, 0 (event untouched) when
// the text is no chord.
int parse_chord_name(const char* text, EVENT32* chord);

// May replace the chord type with a related richer or simpler one (level 2-13).
void vary_chord_type(CHORD_SPEC& spec, uint8_t level, const CHORD_KEY* key);
