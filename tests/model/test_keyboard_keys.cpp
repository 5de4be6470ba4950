// The piano keyboards' arithmetic: keys under a point, marks, ranges and how a click
// extends them, toggling with a root, the first visible key, audition octaves, root
// chords, the preview bass note and the label texts.
#include "core/model/keyboard_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

namespace {

using NoteMap = std::array<std::uint8_t, KEYBOARD_NOTES>;

NoteMap marked(std::initializer_list<int> keys) {
    NoteMap map{};
    for (int k : keys) map[static_cast<std::size_t>(k)] = 1;
    return map;
}

TEST(KeyboardKeys, KeyUnderAPointPrefersBlackKeysOnSharedEdges) {
    const KEY_BED_GEOMETRY& g = standard_key_bed();
    const struct {
        int first, x, y, key;
    } cases[] = {
        {0, 6, 10, 1},      // C sharp's left edge lies over C
        {0, 10, 34, 1},     // C's right edge, C sharp's bottom edge: the black key
        {0, 10, 35, 0},     // below the black key
        {0, 13, 35, 2},     // D under C sharp's right edge
        {0, 81, 55, 11},    // B's right and bottom edges
        {0, 82, 0, 12},     // the next octave
        {24, 3, 50, 24},    // counted from the first visible key
        {24, 42, 20, 30},   // F sharp
        {120, 82 + 70, 50, 127},   // past G10: clamped
        {0, 5, 56, -1},     // below the keys
        {0, -1, 10, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key_bed_key_at(g, c.first, c.x, c.y), c.key) << c.first << " " << c.x << "," << c.y;
}

TEST(KeyboardKeys, MarksSitOnTheirKeysOctaveByOctave) {
    const KEY_BED_GEOMETRY& g = standard_key_bed();
    EXPECT_EQ(key_bed_mark_position(g, 60, 61), (POINT{7, 27}));
    EXPECT_EQ(key_bed_mark_position(g, 60, 72), (POINT{82 + 3, 46}));
    EXPECT_EQ(key_bed_mark_position(g, 36, 47), (POINT{73, 46}));
}

TEST(KeyboardKeys, FirstKeyIsACInRange) {
    EXPECT_EQ(keyboard_first_key(127), 120);
    EXPECT_EQ(keyboard_first_key(-5), 0);
    EXPECT_EQ(keyboard_first_key(25), 24);
    EXPECT_EQ(keyboard_first_key(132), 120);
}

TEST(KeyboardKeys, OneMarkedKeyIsLowestAndHighest) {
    NoteMap map = marked({64});
    EXPECT_EQ(lowest_marked_key(map.data()), 64);
    EXPECT_EQ(highest_marked_key(map.data()), 64);
    map = marked({0});   // key 0 reads as "none marked"
    EXPECT_EQ(lowest_marked_key(map.data()), 0);
    EXPECT_EQ(highest_marked_key(map.data()), 0);
    EXPECT_EQ(extend_key_range(0, 0, 50), (KEY_RANGE{50, 50}));
}

TEST(KeyboardKeys, SelectRangeClampsAndReportsChanges) {
    NoteMap map = marked({10});
    EXPECT_TRUE(select_key_range(map.data(), -3, 200));
    EXPECT_EQ(lowest_marked_key(map.data()), 0);
    EXPECT_EQ(highest_marked_key(map.data()), 127);
    EXPECT_TRUE(select_key_range(map.data(), 50, 40));   // high below low: one key
    EXPECT_EQ(map, marked({50}));
    EXPECT_FALSE(select_key_range(map.data(), 50, 50));
}

TEST(KeyboardKeys, RangeClickMovesTheEndItPassesOrTheNearerOne) {
    const struct {
        int key;
        KEY_RANGE range;
    } cases[] = {
        {70, {40, 70}}, {60, {40, 60}}, {30, {30, 60}}, {40, {40, 60}},
        {45, {45, 60}}, {55, {40, 55}}, {50, {40, 50}},   // equally far: the upper end
    };
    for (const auto& c : cases) EXPECT_EQ(extend_key_range(40, 60, c.key), c.range) << c.key;
}

TEST(KeyboardKeys, ToggleMovesTheRootWhenItIsUnmarked) {
    NoteMap map = marked({48, 52, 55});
    EXPECT_EQ(toggle_key_mark(map.data(), 52, 52, false), 48);   // root unmarked: lowest left
    EXPECT_EQ(map, marked({48, 55}));
    EXPECT_EQ(toggle_key_mark(map.data(), 48, 60, false), 48);   // another key: root stays
    EXPECT_EQ(toggle_key_mark(map.data(), 48, 55, true), 55);    // made the root, stays marked
    EXPECT_EQ(map, marked({48, 55, 60}));

    NoteMap one = marked({40});
    EXPECT_EQ(toggle_key_mark(one.data(), 40, 40, false), -1);
    EXPECT_EQ(toggle_key_mark(one.data(), -1, 128, false), -1);
    EXPECT_EQ(one, NoteMap{});
}

TEST(KeyboardKeys, AuditionMovesTheChordByOctavesIntoItsRange) {
    const struct {
        int lowest, highest, low, high, shift;
    } cases[] = {
        {60, 67, 48, 72, 0},     // already inside
        {36, 43, 48, 72, 24},    // top raised as close to the high note as it goes
        {84, 91, 48, 72, -24},
        {60, 76, 60, 70, 0},     // wider than the range: the bottom wins
        {30, 35, 60, 60, 36},    // then the bottom is raised past the low note
    };
    for (const auto& c : cases)
        EXPECT_EQ(audition_octave_shift(c.lowest, c.highest, c.low, c.high), c.shift) << c.lowest << ".." << c.highest;
}

TEST(KeyboardKeys, BassNoteFoldsIntoItsRange) {
    EXPECT_EQ(fold_bass_note(50, 26, 37), 26);
    EXPECT_EQ(fold_bass_note(20, 26, 37), 32);
    EXPECT_EQ(fold_bass_note(30, 26, 37), 30);
    EXPECT_EQ(fold_bass_note(0, 200, 300), 127);   // a range past the keys is clamped
    // The chord's interval from the octave at least 7 below the lowest key.
    EXPECT_EQ(root_chord_bass_note(36, 62, 60, 26, 37), 26);   // 62 - 12 + 36 = 86 -> 26
    EXPECT_EQ(root_chord_bass_note(36, 64, 64, 26, 37), 36);   // 64 - 16 + 36 = 84 -> 36
}

TEST(KeyboardKeys, RootChordKeepsTheIntervalsUpToTheTopKey) {
    const NoteMap map = marked({60, 64, 67});
    EXPECT_EQ(root_chord_notes(map.data(), 0), (std::vector<int>{0, 4, 7}));   // C0 sounds its chord
    EXPECT_EQ(root_chord_notes(map.data(), 120), (std::vector<int>{120, 124, 127}));
    EXPECT_EQ(root_chord_notes(map.data(), 125), (std::vector<int>{125}));   // the next would pass 127
    EXPECT_EQ(root_chord_notes(NoteMap{}.data(), 50), (std::vector<int>{50}));
}

TEST(KeyboardKeys, LabelTextsAndGlyphs) {
    const NoteMap map = marked({60, 63});
    EXPECT_EQ(range_label_text(map.data(), 9), "   C5-E[5");
    EXPECT_EQ(range_label_text(marked({61, 127}).data(), 4), "C#5-G10");   // never cut
    EXPECT_EQ(root_label_text(0, 4), "  C0");
    EXPECT_EQ(root_label_text(70, 4), " B[5");
    EXPECT_EQ(number_label_text(3, 2), " 3");
    EXPECT_EQ(number_label_text(12, 2), "12");

    const struct {
        char c;
        int glyph;
    } glyphs[] = {{' ', 0}, {'C', 35}, {'c', 35}, {'[', 59}, {'`', 64}, {'{', 0}, {'~', 3}, {'\x7f', 0}, {'\t', 0}};
    for (const auto& g : glyphs) EXPECT_EQ(label_font_glyph(g.c), g.glyph) << int(g.c);
}

}  // namespace
