#pragma once
// The arithmetic of the piano keyboards that edit voicings and note ranges: which key
// lies under a point of the key bed, where a key's mark goes, the marked range and how
// a click extends it, the first visible key, the notes of an audition (moved by whole
// octaves into the audition range) and of a root chord, the preview bass note, and the
// text and glyphs of the bitmap-font labels. A note map holds 128 bytes, nonzero marked.
#include "core/base/win_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int KEYBOARD_NOTES = 128;

// One octave of the key bed picture: each pitch class's key (inclusive on all four
// edges) and the top-left corner of its mark when the key is black or white.
struct KEY_BED_GEOMETRY {
    int octave_width = 0;
    std::array<RECT, 12> keys{};
    std::array<POINT, 12> black_marks{};
    std::array<POINT, 12> white_marks{};
};

// The key bed picture the program ships: octaves 82 pixels wide.
const KEY_BED_GEOMETRY& standard_key_bed();

// The key under the client point, black keys first (so a shared edge goes to the black
// key, else to the lower pitch class), clamped into 0..127; -1 when no key is hit.
int key_bed_key_at(const KEY_BED_GEOMETRY& geometry, int first_key, int x, int y);
// The top-left corner of a key's mark, counted from the first visible key.
POINT key_bed_mark_position(const KEY_BED_GEOMETRY& geometry, int first_key, int key);

// The first visible key: a multiple of 12 in 0..120.
int keyboard_first_key(int key);

// The lowest and highest marked key, 0 when none is marked.
int lowest_marked_key(const std::uint8_t* map);
int highest_marked_key(const std::uint8_t* map);
// Exactly low..high become marked, low clamped into 0..127 and high into low..127.
// True when any entry changed.
bool select_key_range(std::uint8_t* map, int low, int high);

struct KEY_RANGE {
    int low = 0;
    int high = 0;
    friend bool operator==(const KEY_RANGE&, const KEY_RANGE&) = default;
};
// The range a click on `key` makes of low..high (both 0: a new range at the key): a
// key outside moves the end it lies past, a key inside moves the nearer end, the upper
// one when both are equally far.
KEY_RANGE extend_key_range(int low, int high, int key);

// A toggle-mode click: with `make_root` the key is marked and becomes the root; else
// its mark flips, and unmarking the root moves the root to the lowest marked key (-1
// when none is left). Returns the new root; keys outside 0..127 change nothing.
int toggle_key_mark(std::uint8_t* map, int root, int key, bool make_root);

// The whole octaves that move lowest..highest so that the top lies at or below the
// audition's high note (as close as it can) and the bottom at or above its low note.
int audition_octave_shift(int lowest, int highest, int audition_low, int audition_high);

// The note moved by octaves to at most `max`, then to at least `min`, within 0..127.
int fold_bass_note(int note, int min, int max);
// The bass note of a root chord: the reference note moved by the chord's interval
// root - lowest, taken from the octave at least 7 semitones below the lowest key.
int root_chord_bass_note(int bass_note, int root, int lowest, int min, int max);
// The root followed by every marked key above the lowest one moved by root - lowest,
// ending before the first note above 127. A root of 0 is a note like any other.
std::vector<int> root_chord_notes(const std::uint8_t* map, int root);

// The label texts: the marked range "C5-E[5" and a root name padded on the left with
// blanks to `width` characters (never cut); a number right-aligned in `width`.
std::string range_label_text(const std::uint8_t* map, int width);
std::string root_label_text(int root, int width);
std::string number_label_text(int number, int width);
// The glyph of a character in the label font: lower case shows upper case, space to
// grave accent are glyphs 0..64, braces to tilde 0..3, anything else 0.
int label_font_glyph(char c);
