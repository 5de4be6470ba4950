/*
 * Turns chords into sets of allowed pitches and moves notes within them. build_chord_scale copies
 * a chord type's seven semitone offsets and can bend them towards the key; the mask builders
 * reduce such offsets, or fixed scales, to 12 slots counted from the chord root, so a mask serves
 * every octave. The search functions then walk a mask note by note between 0 and 127. The two
 * chord tone tables hold only zeros until build_chord_tone_masks has run.
 */
#include "core/compose/chord_scales.h"

#include "core/platform/platform_rand.h"

#include <cstring>
#include <vector>

uint8_t chord_tone_mask_table[NUMBER_OF_CHORD_TYPES_DEFINED][12];
uint8_t chord_tone_ninth_mask_table[NUMBER_OF_CHORD_TYPES_DEFINED][12];

// Writes the twelve slots twice so that build_chord_scale can read g + k, up to 11 + 11 = 22,
// without wrapping the index.
#define MODE_ROW(a, b, c, d, e, f, g, h, i, j, k, l) a, b, c, d, e, f, g, h, i, j, k, l, a, b, c, d, e, f, g, h, i, j, k, l
const uint8_t mode_scale_table[MODE_SCALE_ROWS][24] = {
    {MODE_ROW(1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1)},  // Ionian     0 2 4 5 7 9 11
    {MODE_ROW(1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0)},  // Dorian     0 2 3 5 7 9 10
    {MODE_ROW(1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0)},  // Phrygian   0 1 3 5 7 8 10
    {MODE_ROW(1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1)},  // Lydian     0 2 4 6 7 9 11
    {MODE_ROW(1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0)},  // Mixolydian 0 2 4 5 7 9 10
    {MODE_ROW(1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0)},  // Aeolian    0 2 3 5 7 8 10
    {MODE_ROW(1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0)},  // Locrian    0 1 3 5 6 8 10
    // No key signature: 0 3 5 6 7 10, then 0 2 3 4 7 9.
    {1, 0, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0},
};
#undef MODE_ROW

const char* const scale_type_names[SCALE_TYPE_COUNT] = {
    "Chromatic:",           "Chord tones only:",     "Ditonic (2 notes):",  "Tritonic (3 notes):",
    "Tetratonic (4 notes):", "Pentatonic (5 notes):", "Hexatonic (6 notes):", "Heptatonic (7 notes):",
    "Minor blues scale:",   "Major blues scale:",    "Bebop scale:",
};

const uint8_t mode_tonic_degree[MODE_SCALE_ROWS] = {0, 2, 4, 5, 7, 9, 11, 0};

namespace {

// The pitch class of the note counted from the root, 0-11.
int degree_from(int note, int root) { return ((note - root) % 12 + 12) % 12; }

struct FIXED_SCALE {
    uint8_t count;
    uint8_t tones[8];
};
const FIXED_SCALE major_blues = {6, {0, 2, 3, 4, 7, 9}};
const FIXED_SCALE minor_blues = {6, {0, 3, 5, 6, 7, 10}};
const FIXED_SCALE extended_major_blues = {7, {0, 2, 3, 4, 7, 8, 9}};
const FIXED_SCALE extended_minor_blues = {7, {0, 3, 5, 6, 7, 10, 11}};
// make_bebop_mask picks a row by chord class number, so the order of the rows must follow those
// numbers.
const FIXED_SCALE bebop_scales[4] = {
    {8, {0, 2, 4, 5, 7, 8, 9, 11}},   // major
    {8, {0, 2, 4, 5, 7, 9, 10, 11}},  // dominant
    {8, {0, 1, 3, 5, 6, 7, 8, 10}},   // altered
    {8, {0, 2, 3, 4, 5, 7, 9, 10}},   // minor
};

// Slot 0, the root, is set from the start, so a mask built on this is never empty.
void clear_mask(uint8_t mask[12]) {
    std::memset(mask, 0, 12);
    mask[0] = 1;
}
void set_tone(uint8_t mask[12], int offset) { mask[((offset % 12) + 12) % 12] = 1; }
void set_fixed(uint8_t mask[12], const FIXED_SCALE& scale) {
    clear_mask(mask);
    for (int i = 0; i < scale.count; ++i) set_tone(mask, scale.tones[i]);
}

bool is_dim_type(uint8_t type) { return type == 11 || type == 12 || type == 73; }

// Whether the key may bend a chord whose root lies v semitones above the parent major tonic.
bool fits_key_position(int v, uint8_t type, uint8_t cls, bool major_to_dominant) {
    switch (v) {
        case 0: case 2: case 4: case 7: return true;
        case 1: case 11: return is_dim_type(type);
        case 3: return cls == CHORD_CLASS_MAJOR && !major_to_dominant;
        case 5: case 10: return cls == CHORD_CLASS_MAJOR || cls == CHORD_CLASS_MINOR;
        case 8: return cls == CHORD_CLASS_MAJOR;
        case 9: return cls != CHORD_CLASS_MINOR;
        default: return false;
    }
}

}  // namespace

void build_chord_tone_masks() {
    std::memset(chord_tone_mask_table, 0, sizeof chord_tone_mask_table);
    for (int t = 0; t < NUMBER_OF_CHORD_TYPES_DEFINED; ++t) {
        const CHORD_TYPE_INFO& row = chord_type_table[t];
        for (int j = 0; j < 7; ++j) {
            const int pc = row.scale[j] % 12;
            if (row.chord_tone[j]) {
                chord_tone_mask_table[t][pc] = 1;
                chord_tone_ninth_mask_table[t][pc] = 1;
            }
            if (j == 1) chord_tone_ninth_mask_table[t][pc] = 1;
        }
    }
}

void build_chord_scale(uint8_t s[7], const CHORD_SPEC& chord, uint8_t key_tonic, uint8_t key_mode, bool fit_to_key,
                       bool major_to_dominant, bool minor6_to_major6) {
    const uint8_t type = valid_chord_type(chord.type);
    const CHORD_TYPE_INFO& row = chord_type_table[type];
    std::memcpy(s, row.scale, 7);
    const uint8_t cls = row.chord_class;
    const uint8_t* ct = row.chord_tone;
    const int root = chord.root % 12;
    const int tonic = key_tonic % 12;
    const int mode = key_mode < MODE_SCALE_ROWS ? key_mode : 0;

    // These two replacements come before the key is looked at and apply even without fit_to_key. A
    // seventh that is a chord tone is left alone.
    if (major_to_dominant && cls == CHORD_CLASS_MAJOR && !ct[6]) s[6] = 10;
    if (minor6_to_major6 && cls == CHORD_CLASS_MINOR && s[4] == 7) s[5] = 9;
    if (!fit_to_key) return;

    // Counts the chord root from the parent major tonic. In D Dorian (tonic 2, mode 1) a chord on
    // G gives (7 + 2 + 12 - 2) % 12 = 7, its place in C major.
    const int v = (root + mode_tonic_degree[mode] + 12 - tonic) % 12;
    if (!fits_key_position(v, type, cls, major_to_dominant)) return;

    // The row starts at the key's tonic, so in_key(k) asks whether the note k semitones above the
    // chord root is in the key. For a chord on G in C major g is 7: k = 10 reads slot 17, F, which
    // is in the key, and k = 11 reads slot 18, F sharp, which is not. A seventh of 11 that is no
    // chord tone therefore becomes 10.
    const int g = (root - tonic + 12) % 12;
    const uint8_t* m = mode_scale_table[mode];
    auto in_key = [&](int k) { return m[g + k] != 0; };

    // The seventh moves only when the key holds exactly one of 10 and 11; with both or neither the
    // value stands. With major_to_dominant set this is skipped, so the 10 written above is not
    // turned back.
    if (!ct[6] && !major_to_dominant) {
        if (in_key(11) && !in_key(10) && s[6] == 10)
            s[6] = 11;
        else if (!in_key(11) && in_key(10) && s[6] == 11)
            s[6] = 10;
    }
    if (!ct[5] && !minor6_to_major6) {
        if (in_key(9) && !in_key(8) && s[5] == 8)
            s[5] = 9;
        else if (!in_key(9) && in_key(8) && s[5] == 9)
            s[5] = 8;
    }
    if (!ct[1] && in_key(2) && !in_key(1) && s[1] == 1) s[1] = 2;
    if (!ct[3]) {
        if (cls == CHORD_CLASS_MAJOR && !major_to_dominant) {
            if (in_key(5) && in_key(6) && s[4] != 6) s[3] = 6;
        } else if (type == 11 || type == 12) {
            if (in_key(4) && s[3] == 5 && s[2] == 3) s[3] = 4;
        }
    }
}

void make_root_fifth_mask(uint8_t mask[12], const uint8_t s[7]) {
    clear_mask(mask);
    set_tone(mask, s[4]);
}

void make_triad_mask(uint8_t mask[12], const uint8_t s[7], const uint8_t ct[7]) {
    clear_mask(mask);
    // When the third is not a chord tone the fourth stands in: offsets 0 2 4 5 7 9 10 then give 0
    // 5 7 instead of 0 4 7.
    set_tone(mask, ct[2] ? s[2] : s[3]);
    set_tone(mask, s[4]);
}

void make_tetratonic_mask(uint8_t mask[12], const uint8_t s[7], const uint8_t ct[7], uint8_t cls) {
    clear_mask(mask);
    set_tone(mask, s[4]);
    if (ct[2]) {
        set_tone(mask, s[2]);
        // The last tone is the seventh if that is a chord tone. Otherwise minor chords, and those
        // whose fifth is 8, take 10, and the rest take the sixth: a major triad over 0 2 4 5 7 9
        // 11 gives 0 4 7 9.
        set_tone(mask, ct[6] ? s[6] : ((cls == CHORD_CLASS_MINOR || s[4] == 8) ? 10 : s[5]));
    } else {
        set_tone(mask, s[3]);
        set_tone(mask, ct[6] ? s[6] : (cls == CHORD_CLASS_MINOR ? 10 : s[5]));
    }
}

void make_pentatonic_mask(uint8_t mask[12], const uint8_t s[7], const uint8_t ct[7]) {
    clear_mask(mask);
    static const uint8_t minor_third[4] = {2, 3, 4, 6};
    static const uint8_t major_third[4] = {2, 4, 5, 6};
    static const uint8_t major_seventh_or_no_third[4] = {1, 2, 4, 5};
    // The arrays hold positions in s, and the root is already set. With the third as a chord tone,
    // 0 2 3 5 7 8 10 gives 0 3 5 7 10, 0 2 4 5 7 9 10 gives 0 4 7 9 10, and 0 2 4 5 7 9 11 gives 0
    // 2 4 7 9.
    const uint8_t* degrees = major_seventh_or_no_third;
    if (ct[2]) {
        if (s[2] != 4)
            degrees = minor_third;
        else if (s[6] != 11)
            degrees = major_third;
    }
    for (int i = 0; i < 4; ++i) set_tone(mask, s[degrees[i]]);
}

void make_hexatonic_mask(uint8_t mask[12], const uint8_t s[7]) {
    clear_mask(mask);
    // Drops the fourth when the third is 4 and the seventh 11, otherwise the sixth.
    const int skip = (s[6] == 11 && s[2] == 4) ? 3 : 5;
    for (int j = 0; j < 7; ++j)
        if (j != skip) set_tone(mask, s[j]);
}

void make_heptatonic_mask(uint8_t mask[12], const uint8_t s[7]) {
    clear_mask(mask);
    for (int j = 0; j < 7; ++j) set_tone(mask, s[j]);
}

void make_minor_blues_mask(uint8_t mask[12], const uint8_t s[7], uint8_t cls) {
    set_fixed(mask, (cls == CHORD_CLASS_MAJOR && s[6] == 11) ? major_blues : minor_blues);
}

void make_major_blues_mask(uint8_t mask[12], uint8_t cls) {
    set_fixed(mask, (cls == CHORD_CLASS_MAJOR || cls == CHORD_CLASS_DOMINANT) ? extended_major_blues
                                                                                : extended_minor_blues);
}

void make_bebop_mask(uint8_t mask[12], uint8_t cls) { set_fixed(mask, bebop_scales[cls & 3]); }

// masks[i] matches entry i + 2 of scale_type_names, from the two-note set in slot 0 to bebop in
// slot 8, so the two orders must be kept in step.
void make_derived_masks(uint8_t masks[9][12], const uint8_t s[7], const uint8_t ct[7], uint8_t cls) {
    make_root_fifth_mask(masks[0], s);
    make_triad_mask(masks[1], s, ct);
    make_tetratonic_mask(masks[2], s, ct, cls);
    make_pentatonic_mask(masks[3], s, ct);
    make_hexatonic_mask(masks[4], s);
    make_heptatonic_mask(masks[5], s);
    make_minor_blues_mask(masks[6], s, cls);
    make_major_blues_mask(masks[7], cls);
    make_bebop_mask(masks[8], cls);
}

bool is_in_mask(int note, int root, const uint8_t mask[12]) { return mask[degree_from(note, root)] != 0; }

// The searches step note by note: the pitch class steps along with them rather than
// being worked out anew at every note.
int nth_mask_tone_above(uint8_t n, int note, const uint8_t mask[12], int root) {
    // An n of 0 means the first tone at or above the note, so the note itself can be returned;
    // otherwise the count starts one above. With tones 0 4 7 on root 60, n = 2 from 60 passes 64
    // and gives 67. When the search runs out the result is 127, whether or not the mask holds it.
    int wanted = n == 0 ? 1 : n;
    int k = n == 0 ? note : note + 1;
    for (int pc = degree_from(k, root); k < 127; ++k, pc = pc == 11 ? 0 : pc + 1)
        if (k >= 0 && mask[pc] && --wanted == 0) return k;
    return 127;
}

int nth_mask_tone_below(uint8_t n, int note, const uint8_t mask[12], int root) {
    if (note <= 0) return 0;
    // Mirrors the upward search with 0 as the floor. Notes above 127 are walked over but not
    // counted.
    int wanted = n == 0 ? 1 : n;
    int k = n == 0 ? note : note - 1;
    for (int pc = degree_from(k, root); k > 0; --k, pc = pc == 0 ? 11 : pc - 1)
        if (k <= 127 && mask[pc] && --wanted == 0) return k;
    return 0;
}

int nth_mask_tone(int16_t n, int note, const uint8_t mask[12], int root) {
    if (n >= 0) return nth_mask_tone_above(static_cast<uint8_t>(n > 255 ? 255 : n), note, mask, root);
    if (note <= 0) return 0;
    int wanted = -n;
    int k = note - 1;
    for (int pc = degree_from(k, root); k >= 0; --k, pc = pc == 0 ? 11 : pc - 1)
        if (k <= 127 && mask[pc] && --wanted == 0) return k;
    return 0;
}

int step_in_mask_within_range(int16_t steps, int note, const uint8_t mask[12], int root, int low, int high,
                              uint8_t& went_up) {
    if (steps > 0) {
        // The search takes a uint8_t count, so larger steps are capped; a bare cast would turn 256
        // into 0, which means at or above the note.
        const uint8_t k = static_cast<uint8_t>(steps > 255 ? 255 : steps);
        if (note < high) {
            const int t = nth_mask_tone_above(k, note, mask, root);
            if (t <= high) return t;
        }
        // went_up is written only when the direction turns, so the caller must set it beforehand.
        went_up = 0;
        const int t = nth_mask_tone_below(k, note, mask, root);
        if (t >= low) return t;
        // With neither full step in range a single step is tried, first in the turned direction.
        // In the range 60 to 67 with tones 0 4 7 on root 60, two steps up from 64 reach 72 and two
        // down reach 55, so the result is 60.
        if (k > 1) {
            const int below = nth_mask_tone_below(1, note, mask, root);
            if (below >= low) return below;
            const int above = nth_mask_tone_above(1, note, mask, root);
            if (above <= high) return above;
        }
        return note;
    }
    if (steps < 0) {
        const int magnitude = -static_cast<int>(steps);
        const uint8_t k = static_cast<uint8_t>(magnitude > 255 ? 255 : magnitude);
        if (note > low) {
            const int t = nth_mask_tone_below(k, note, mask, root);
            if (t >= low) return t;
        }
        went_up = 1;
        const int t = nth_mask_tone_above(k, note, mask, root);
        if (t <= high) return t;
        if (k > 1) {
            const int above = nth_mask_tone_above(1, note, mask, root);
            if (above <= high) return above;
            const int below = nth_mask_tone_below(1, note, mask, root);
            if (below >= low) return below;
        }
        return note;
    }
    // Zero steps only pull the note onto the mask: a note already on it stays, otherwise the next
    // tone above is preferred to the one below.
    if (is_in_mask(note, root, mask)) return note;
    const int above = nth_mask_tone_above(1, note, mask, root);
    if (above <= high) return above;
    return nth_mask_tone_below(1, note, mask, root);
}

namespace {
// Gives each index as many slots as its weight and draws one slot: weights 2, 0 and 3 fill 0 0 2 2
// 2. Weights of zero or less get none, and if no slot is filled the result is 0 without a random
// draw. Memory and time grow with the sum of the weights.
template <class W>
int choose_index(const W* weights, int n) {
    std::vector<int> slots;
    slots.reserve(512);
    for (int i = 0; i < n; ++i)
        for (int32_t w = static_cast<int32_t>(weights[i]); w > 0; --w) slots.push_back(i);
    slots.shrink_to_fit();
    if (slots.empty()) return 0;
    return slots[static_cast<std::size_t>(plat::rand()) % slots.size()];
}
}  // namespace

int choose_weighted_index(const int32_t* weights, int n) { return choose_index(weights, n); }
int choose_weighted_index(const uint8_t* weights, int n) { return choose_index(weights, n); }
