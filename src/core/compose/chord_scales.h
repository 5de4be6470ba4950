#pragma once
// Chord scales and pitch-class masks: at every chord the composers work out a
// seven-tone scale (the chord type's own, bent towards the key and the band style's
// options) and derive the masks that notes are moved through. All pure functions.
#include "core/model/chord_types.h"

#include <cstdint>

// Scale types of a musician's scale weights.
enum : uint8_t {
    SCALE_CHROMATIC = 0,
    SCALE_CHORD_TONES = 1,
    SCALE_ROOT_FIFTH = 2,
    SCALE_TRIAD = 3,
    SCALE_TETRATONIC = 4,
    SCALE_PENTATONIC = 5,
    SCALE_HEXATONIC = 6,
    SCALE_HEPTATONIC = 7,
    SCALE_MINOR_BLUES = 8,
    SCALE_MAJOR_BLUES = 9,
    SCALE_BEBOP = 10,
};
inline constexpr int SCALE_TYPE_COUNT = 11;
inline constexpr int MODE_SCALE_ROWS = 8;

// How the scale types are labelled beside a musician's scale weights.
extern const char* const scale_type_names[SCALE_TYPE_COUNT];  // seven church modes, then "no key"

// A mask: byte k non-zero allows the pitch class k semitones above the mask's root.
using PITCH_MASK = uint8_t[12];

extern uint8_t chord_tone_mask_table[NUMBER_OF_CHORD_TYPES_DEFINED][12];
extern uint8_t chord_tone_ninth_mask_table[NUMBER_OF_CHORD_TYPES_DEFINED][12];
// Byte i: the pitch class i semitones above the key tonic is in the mode; bytes 12-23
// repeat 0-11 so an offset plus up to 11 needs no wrap.
extern const uint8_t mode_scale_table[MODE_SCALE_ROWS][24];
// Semitones from the parent major tonic up to each mode's tonic.
extern const uint8_t mode_tonic_degree[MODE_SCALE_ROWS];

// Fills both chord-tone tables from chord_type_table (idempotent).
void build_chord_tone_masks();

void build_chord_scale(uint8_t scale_out[7], const CHORD_SPEC& chord, uint8_t key_tonic, uint8_t key_mode,
                       bool fit_to_key, bool major_to_dominant, bool minor6_to_major6);

// Mask builders; s is a chord scale, ct the chord type's chord-tone flags, cls its class.
void make_root_fifth_mask(uint8_t mask[12], const uint8_t s[7]);
void make_triad_mask(uint8_t mask[12], const uint8_t s[7], const uint8_t ct[7]);
void make_tetratonic_mask(uint8_t mask[12], const uint8_t s[7], const uint8_t ct[7], uint8_t cls);
void make_pentatonic_mask(uint8_t mask[12], const uint8_t s[7], const uint8_t ct[7]);
void make_hexatonic_mask(uint8_t mask[12], const uint8_t s[7]);
void make_heptatonic_mask(uint8_t mask[12], const uint8_t s[7]);
void make_minor_blues_mask(uint8_t mask[12], const uint8_t s[7], uint8_t cls);
void make_major_blues_mask(uint8_t mask[12], uint8_t cls);
void make_bebop_mask(uint8_t mask[12], uint8_t cls);
// The nine masks of scale types 2-10 (masks[0] is type 2) in one call.
void make_derived_masks(uint8_t masks[9][12], const uint8_t s[7], const uint8_t ct[7], uint8_t cls);

bool is_in_mask(int note, int root, const uint8_t mask[12]);
// n = 0 finds the first allowed note from the note itself; none: 127 above, 0 below.
int nth_mask_tone_above(uint8_t n, int note, const uint8_t mask[12], int root);
int nth_mask_tone_below(uint8_t n, int note, const uint8_t mask[12], int root);
int nth_mask_tone(int16_t n, int note, const uint8_t mask[12], int root);
// Steps through the mask, turning round at low/high; went_up is written only when the
// direction was reversed (1 when it then went up).
int step_in_mask_within_range(int16_t steps, int note, const uint8_t mask[12], int root, int low, int high,
                              uint8_t& went_up);

// Index 0..n-1 drawn with probability proportional to its weight (0 when all are 0).
// Draws from plat::rand.
int choose_weighted_index(const int32_t* weights, int n);
int choose_weighted_index(const uint8_t* weights, int n);
