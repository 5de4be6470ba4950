/*
 * Holds the arithmetic behind a drawn keyboard: mapping pixels to keys and back, editing a map
 * with one byte per key, fitting notes into ranges by whole octaves, and building label text. The
 * maps belong to the caller and must have KEYBOARD_NOTES entries. Positions count octaves from
 * first_key, which has to be a C for the key shapes to line up; keyboard_first_key yields one.
 */
#include "core/model/keyboard_keys.h"

#include "core/model/event32.h"

#include <algorithm>
#include <cstdio>

namespace {

// Black keys overlap the white ones, so they must be tested first: at x 8, y 20 lies in both C and
// C sharp and has to give C sharp.
constexpr int BLACK_FIRST[12] = {1, 3, 6, 8, 10, 0, 2, 4, 5, 7, 9, 11};

// All four edges are inclusive, which closes the one-pixel step between white keys ending at 10
// and starting at 11.
bool in_key(const RECT& r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

// The fewest whole octaves that take note to at least `target`.
int octaves_up_to(int note, int target) { return note < target ? (target - note + 11) / 12 * 12 : 0; }
// The fewest whole octaves that take note to at most `target`.
int octaves_down_to(int note, int target) { return note > target ? (note - target + 11) / 12 * 12 : 0; }

// Text longer than the width is returned whole, not cut.
std::string padded_left(const std::string& text, int width) {
    const int pad = width - static_cast<int>(text.size());
    return pad > 0 ? std::string(static_cast<std::size_t>(pad), ' ') + text : text;
}

// label_font_glyph turns 'b' into 'B', whereas '[' keeps a glyph of its own.
std::string key_name(int key) { return note_name(key, '['); }

}   // namespace

const KEY_BED_GEOMETRY& standard_key_bed() {
    // Built on the first call and shared by reference afterwards.
    static const KEY_BED_GEOMETRY geometry = [] {
        KEY_BED_GEOMETRY g;
        g.octave_width = 82;
        const int edges[12][2] = {{0, 10},  {6, 13},  {11, 22}, {17, 24}, {23, 33}, {34, 45},
                                  {41, 48}, {46, 57}, {52, 59}, {58, 69}, {64, 71}, {70, 81}};
        const int mark_x[12] = {3, 7, 15, 19, 26, 38, 42, 50, 54, 62, 66, 73};
        for (int pc = 0; pc < 12; ++pc) {
            const bool black = is_black_key(pc);
            g.keys[pc] = RECT{edges[pc][0], 0, edges[pc][1], black ? 34 : 55};
            const POINT mark{mark_x[pc], black ? 27 : 46};
            g.black_marks[pc] = mark;
            g.white_marks[pc] = mark;
        }
        return g;
    }();
    return geometry;
}

// With the standard bed and first_key 36, x 100 and y 40 give octave 1 and offset 18, which is D,
// so key 50. A point on no key gives -1.
int key_bed_key_at(const KEY_BED_GEOMETRY& geometry, int first_key, int x, int y) {
    if (geometry.octave_width <= 0 || x < 0) return -1;
    const int octave = x / geometry.octave_width;
    const int xo = x % geometry.octave_width;
    for (int pc : BLACK_FIRST) {
        if (in_key(geometry.keys[pc], xo, y)) return std::clamp(octave * 12 + first_key + pc, 0, KEYBOARD_NOTES - 1);
    }
    return -1;
}

POINT key_bed_mark_position(const KEY_BED_GEOMETRY& geometry, int first_key, int key) {
    const int pc = ((key % 12) + 12) % 12;
    const POINT mark = is_black_key(key) ? geometry.black_marks[pc] : geometry.white_marks[pc];
    return POINT{(key - first_key) / 12 * geometry.octave_width + mark.x, mark.y};
}

// The clamp to 120 makes the top keys start at the last C: 127 gives 120, and 59 gives 48.
int keyboard_first_key(int key) { return std::clamp(key, 0, 120) / 12 * 12; }

// An empty map also gives 0, so the result alone does not tell it from a map with key 0 marked.
int lowest_marked_key(const std::uint8_t* map) {
    for (int key = 0; key < KEYBOARD_NOTES; ++key)
        if (map[key]) return key;
    return 0;
}

int highest_marked_key(const std::uint8_t* map) {
    for (int key = KEYBOARD_NOTES - 1; key >= 0; --key)
        if (map[key]) return key;
    return 0;
}

// A high below low is raised to it, leaving one key marked. The result tells whether any key
// switched between marked and unmarked.
bool select_key_range(std::uint8_t* map, int low, int high) {
    low = std::clamp(low, 0, KEYBOARD_NOTES - 1);
    high = std::clamp(high, low, KEYBOARD_NOTES - 1);
    bool changed = false;
    for (int key = 0; key < KEYBOARD_NOTES; ++key) {
        const std::uint8_t mark = (key >= low && key <= high) ? 1 : 0;
        changed |= (map[key] != 0) != (mark != 0);
        map[key] = mark;
    }
    return changed;
}

KEY_RANGE extend_key_range(int low, int high, int key) {
    // 0 to 0 stands for no range yet, so the key becomes both ends.
    if (low == 0 && high == 0) low = high = key;
    if (key >= high) return {low, key};
    if (key <= low) return {key, high};
    // Inside the range the nearer end moves, and a tie moves the high end: 40-60 becomes 45-60 for
    // key 45 but 40-50 for key 50.
    return key - low < high - key ? KEY_RANGE{key, high} : KEY_RANGE{low, key};
}

int toggle_key_mark(std::uint8_t* map, int root, int key, bool make_root) {
    if (key < 0 || key >= KEYBOARD_NOTES) return root;
    if (make_root) {
        map[key] = 1;
        return key;
    }
    map[key] = map[key] ? 0 : 1;
    // Only unmarking the root moves it: the lowest marked key takes over, or -1 when none is left.
    if (key != root || map[key]) return root;
    for (int k = 0; k < KEYBOARD_NOTES; ++k)
        if (map[k]) return k;
    return -1;
}

// Puts the top note in the octave ending at audition_high, then lifts the chord if its bottom is
// below audition_low, so the low limit wins. For 30-40 in 48-72 the top becomes 64 and the shift
// is 24.
int audition_octave_shift(int lowest, int highest, int audition_low, int audition_high) {
    int top = highest + octaves_up_to(highest, audition_high);
    top -= octaves_down_to(top, audition_high);
    int bottom = lowest - (highest - top);
    bottom += octaves_up_to(bottom, audition_low);
    return bottom - lowest;
}

// The minimum is applied last and wins when the range is narrower than an octave: 50 in 40-45
// drops to 38, then returns to 50.
int fold_bass_note(int note, int min, int max) {
    note -= octaves_down_to(note, max);
    note += octaves_up_to(note, min);
    return std::clamp(note, 0, KEYBOARD_NOTES - 1);
}

int root_chord_bass_note(int bass_note, int root, int lowest, int min, int max) {
    const int up = ((-lowest) % 12 + 12) % 12;   // f + up is a multiple of 12
    // Keeps the offset between -18 and -7, so the bass starts below the root before bass_note is
    // added: lowest 64 gives up 8 and j -16.
    const int j = up - 12 <= -7 ? up - 12 : up - 24;
    return fold_bass_note(root + j + bass_note, min, max);
}

// Transposes the map so that its lowest key falls on root: 60, 64, 67 with root 65 gives 65, 69,
// 72. An empty map gives the root alone.
std::vector<int> root_chord_notes(const std::uint8_t* map, int root) {
    std::vector<int> notes{root};
    const int lowest = lowest_marked_key(map);
    for (int key = lowest + 1; key < KEYBOARD_NOTES; ++key) {
        if (!map[key]) continue;
        const int note = key + root - lowest;
        // Later keys are higher still, so none of them could fit.
        if (note > KEYBOARD_NOTES - 1) break;
        notes.push_back(note);
    }
    return notes;
}

std::string range_label_text(const std::uint8_t* map, int width) {
    return padded_left(key_name(lowest_marked_key(map)) + "-" + key_name(highest_marked_key(map)), width);
}

std::string root_label_text(int root, int width) { return padded_left(key_name(root), width); }

std::string number_label_text(int number, int width) {
    char text[32];
    // The width limit keeps the padded number within the buffer.
    std::snprintf(text, sizeof text, "%*i", std::clamp(width, 0, 16), number);
    return text;
}

int label_font_glyph(char c) {
    // The unsigned cast keeps characters above 127 from turning negative; they end up at glyph 0,
    // like the space.
    int code = static_cast<unsigned char>(c);
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    if (code >= 32 && code <= 96) return code - 32;
    if (code >= 123 && code <= 126) return code - 123;
    return 0;
}
