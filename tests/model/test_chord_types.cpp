/*
 * Exercises chord data at three levels: the static table of types, the text form of a chord, and
 * the random variation of a type. The naming tests build an EVENT32, print it with
 * format_chord_name and read names back with parse_chord_name, so the two functions are held to
 * one spelling of each suffix. The variation tests seed the shared random generator, then call
 * vary_chord_type repeatedly and compare the types reached with what is allowed. Spelling choices
 * travel in the event's flag bits, with a key signature as fallback.
 */
#include "core/model/chord_types.h"

#include "core/platform/platform_rand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// Takes ints so that tests can pass bytes beyond the valid range, such as root 13 or type 200,
// without casting at the call.
EVENT32 chord_event(int root, int type, int bass, uint8_t flags = 0) {
    EVENT32 ev{};
    ev.clocks = 480;
    ev.status = EV_CHORD;
    ev.data1 = static_cast<uint8_t>(root);
    ev.data2 = static_cast<uint8_t>(type);
    set_chord_bass(ev, static_cast<uint8_t>(bass));
    ev.flags = flags;
    return ev;
}

EVENT32 key_sig(bool flats) {
    EVENT32 ev{};
    ev.status = EV_KEY_SIG;
    ev.flags = flats ? KEY_SIG_FLATS : 0;
    return ev;
}

}  // namespace

TEST(ChordTable, RowsAreConsistent) {
    for (int t = 0; t < NUMBER_OF_CHORD_TYPES_DEFINED; ++t) {
        const CHORD_TYPE_INFO& row = chord_type_table[t];
        SCOPED_TRACE(t);
        EXPECT_EQ(row.scale[0], 0);
        EXPECT_EQ(row.chord_tone[0], 1);
        EXPECT_EQ(row.chord_tone[4], 1);  // every type holds its fifth
        // Strictly rising from 0, so a row can't repeat a degree or list them out of order.
        for (int d = 1; d < 7; ++d) EXPECT_GT(row.scale[d], row.scale[d - 1]);
        EXPECT_LT(row.minor_form, NUMBER_OF_CHORD_TYPES_DEFINED);
        EXPECT_LE(row.chord_class, CHORD_CLASS_MINOR);
        // A terminator at index 16 limits the suffix to 16 characters and keeps string functions
        // inside the array.
        EXPECT_EQ(row.suffix[16], '\0');
        // A minor form is minor and is its own minor form.
        const CHORD_TYPE_INFO& minor = chord_type_table[row.minor_form];
        // Following minor_form must end after one step. Row 47 ("7b5") points to 73, the type
        // "m7b5" parses to, so row 73 has to be minor and point to itself.
        if (row.minor_form != t) {
            EXPECT_EQ(minor.chord_class, CHORD_CLASS_MINOR);
            EXPECT_EQ(minor.minor_form, row.minor_form);
        }
        if (row.chord_class == CHORD_CLASS_MINOR) {
            EXPECT_EQ(row.minor_form, t);
        }
    }
    // Rows quoted in full.
    const CHORD_TYPE_INFO& r47 = chord_type_table[47];
    EXPECT_STREQ(r47.suffix, "7b5");
    EXPECT_EQ(r47.chord_class, CHORD_CLASS_ALTERED_DOMINANT);
    // Seven bytes, one for each scale degree. Together the two arrays give the chord: the flags
    // pick degrees 1, 3, 5 and 7, which are 0, 4, 6 and 10 semitones above the root.
    EXPECT_EQ(0, std::memcmp(r47.scale, (const uint8_t[]){0, 2, 4, 5, 6, 9, 10}, 7));
    EXPECT_EQ(0, std::memcmp(r47.chord_tone, (const uint8_t[]){1, 0, 1, 0, 1, 0, 1}, 7));
    EXPECT_EQ(r47.minor_form, 73);
    EXPECT_STREQ(chord_type_table[0].suffix, "");
    EXPECT_STREQ(chord_type_table[12].suffix, "dim7");
    EXPECT_STREQ(chord_type_table[83].suffix, "m13");
    EXPECT_EQ(chord_type_table[54].minor_form, 72);
    // Equal addresses prove that both names refer to the same storage, not to two tables that
    // could drift apart.
    EXPECT_EQ(&g_chord_table[5], &chord_type_table[5]);
    // An index past the table falls back to row 0 instead of reading beyond the end.
    EXPECT_EQ(&chord_type_info(200), &chord_type_table[0]);
}

// The round trip also proves that suffixes are unique: if two types shared one, the second would
// parse back as the first or the reverse.
TEST(ChordNames, EveryTypeRootAndBassPrintsAndParsesBack) {
    struct Spelling {
        uint8_t flags;
    } spellings[] = {{CHORD_ROOT_SHARP | CHORD_BASS_SHARP}, {CHORD_ROOT_FLAT | CHORD_BASS_FLAT}};
    int checked = 0;
    for (const auto& sp : spellings) {
        for (int type = 0; type < NUMBER_OF_CHORD_TYPES_DEFINED; ++type) {
            for (int root = 0; root < 12; ++root) {
                for (int bass = 0; bass < 12; ++bass) {
                    EVENT32 ev = chord_event(root, type, bass, sp.flags);
                    char name[CHORD_NAME_BUFFER_SIZE];
                    // With no key given, the flags alone choose between sharp and flat names.
                    format_chord_name(name, &ev, nullptr);
                    ASSERT_LT(std::strlen(name), CHORD_NAME_BUFFER_SIZE);
                    const auto& names = sp.flags & CHORD_ROOT_FLAT ? flat_root_names : sharp_root_names;
                    std::string expected = std::string(names[root]) + chord_type_table[type].suffix;
                    if (bass != root) expected += std::string("/") + names[bass];
                    EXPECT_EQ(std::string(name), expected);

                    // Starts from a zeroed event, so root, type, bass and spelling can come only
                    // from the text.
                    EVENT32 back{};
                    back.status = EV_CHORD;
                    ASSERT_EQ(parse_chord_name(name, &back), 1) << name;
                    EXPECT_EQ(back.data1, root) << name;
                    EXPECT_EQ(back.data2, type) << name;
                    EXPECT_EQ(chord_bass(back), bass) << name;
                    char again[CHORD_NAME_BUFFER_SIZE];
                    // Natural letters carry no spelling flag: print again in the same spelling.
                    EVENT32 respelled = back;
                    respelled.flags |= sp.flags;
                    format_chord_name(again, &respelled, nullptr);
                    EXPECT_STREQ(again, name);
                    ++checked;
                }
            }
        }
    }
    // Comes to 24192. The literal 84 also pins the table size, so adding a type means updating
    // this line.
    EXPECT_EQ(checked, 2 * 84 * 12 * 12);
}

// An event's own spelling flag outranks the key: root 1 marked flat prints "Db" even in a sharps
// key. Without a flag the key decides, and without a key sharps are used. Roots and basses out of
// range wrap by 12, so root 13 becomes 1, equals the bass, and prints no slash.
TEST(ChordNames, Spelling) {
    struct Row {
        EVENT32 chord;
        int key;  // -1 none, 0 sharps, 1 flats
        const char* name;
    } rows[] = {
        {chord_event(0, 72, 10, CHORD_BASS_FLAT), -1, "Cm7/Bb"},
        {chord_event(6, 42, 6, CHORD_ROOT_SHARP), 1, "F#maj9"},
        {chord_event(3, 0, 3), 1, "Eb"},
        {chord_event(3, 0, 3), 0, "D#"},
        {chord_event(3, 0, 3), -1, "D#"},
        {chord_event(1, 0, 1, CHORD_ROOT_FLAT), 0, "Db"},
        {chord_event(1, 0, 1, CHORD_ROOT_FLAT), -1, "Db"},
        {chord_event(1, 1, 8, CHORD_ROOT_FLAT), -1, "Dbm/G#"},  // bass has its own bits
        {chord_event(10, 45, 10), 1, "Bb7"},                      // bass equal to root: no slash
        {chord_event(13, 1, 1), -1, "C#m"},                       // root byte out of range
        {chord_event(0, 0, 14), -1, "C/D"},
    };
    // Bound by non-const reference because format_chord_name takes an event it may rewrite, as it
    // does for unknown types.
    for (auto& r : rows) {
        EVENT32 key = key_sig(r.key == 1);
        EXPECT_EQ(format_chord_name(&r.chord, r.key < 0 ? nullptr : &key), r.name);
    }
}

TEST(ChordNames, UnknownTypePrintsQuestionMarkAndRepairsTheEvent) {
    // 84 is the first index past the table and 255 the largest a byte can hold.
    for (int type : {84, 200, 255}) {
        EVENT32 ev = chord_event(5, type, 7, CHORD_ROOT_FLAT | CHORD_BASS_SHARP | uint8_t{EVF_SELECTED});
        ev.clocks = 960;
        EXPECT_EQ(format_chord_name(&ev, nullptr), "?");
        EXPECT_EQ(ev.data1, 0);
        EXPECT_EQ(ev.data2, 0);
        EXPECT_EQ(chord_bass(ev), 0);
        // The repair clears the root and bass spelling bits but must leave unrelated flags alone.
        EXPECT_EQ(ev.flags, EVF_SELECTED);
        EXPECT_EQ(ev.clocks, 960u);
        // The first call has already turned the event into a plain C major chord, so the second
        // prints a normal name.
        EXPECT_EQ(format_chord_name(&ev, nullptr), "C");
    }
}

TEST(ChordNames, Parsing) {
    // Letter case is ignored, so "CM7" is the minor seventh (72) and only "maj" gives 39.
    // Accidentals wrap around the octave: "Cb" is 11 and "B#" is 0. An unreadable bass falls back
    // to the root, while an unreadable root or suffix fails the parse. In failing rows the columns
    // after ok are not used.
    struct Row {
        const char* text;
        int ok, root, type, bass;
        uint8_t flags;
    } rows[] = {
        {"Bbm7/Ab", 1, 10, 72, 8, CHORD_ROOT_FLAT | CHORD_BASS_FLAT},
        {"C", 1, 0, 0, 0, 0},
        {"Cmaj", 1, 0, 0, 0, 0},
        {"CMAJ", 1, 0, 0, 0, 0},
        {"Cmaj7", 1, 0, 39, 0, 0},
        {"CM7", 1, 0, 72, 0, 0},
        {"  f#M7B5 / c# ", 1, 6, 73, 6, CHORD_ROOT_SHARP},  // blank after "/" is no letter
        {"f#m7b5/c#", 1, 6, 73, 1, CHORD_ROOT_SHARP | CHORD_BASS_SHARP},
        {"C/x", 1, 0, 0, 0, 0},
        {"Cb", 1, 11, 0, 11, CHORD_ROOT_FLAT},
        {"B#", 1, 0, 0, 0, CHORD_ROOT_SHARP},
        {"BB7", 1, 10, 45, 10, CHORD_ROOT_FLAT},
        {"E aug-sus4", 1, 4, 6, 4, 0},
        {"H7", 0, 0, 0, 0, 0},
        {"", 0, 0, 0, 0, 0},
        {"   ", 0, 0, 0, 0, 0},
        {"Cfoo", 0, 0, 0, 0, 0},
        {"7", 0, 0, 0, 0, 0},
        {"/G", 0, 0, 0, 0, 0},
    };
    for (const auto& r : rows) {
        // Begins with a different chord and a stale flat flag on the bass, so a field the parser
        // forgot to write, or a spelling bit it forgot to clear, shows up.
        EVENT32 ev = chord_event(3, 12, 5, EVF_SELECTED | uint8_t{CHORD_BASS_FLAT});
        ev.clocks = 1234;
        // The bass occupies only the low byte of dur; the 0xAB above it belongs to other data and
        // must survive.
        ev.dur = 0xAB05;
        const EVENT32 before = ev;
        ASSERT_EQ(parse_chord_name(r.text, &ev), r.ok) << r.text;
        if (!r.ok) {
            // Compares the whole record: a failed parse may not leave a half-written chord behind.
            EXPECT_EQ(std::memcmp(&ev, &before, sizeof ev), 0) << r.text;
            continue;
        }
        EXPECT_EQ(ev.data1, r.root) << r.text;
        EXPECT_EQ(ev.data2, r.type) << r.text;
        EXPECT_EQ(chord_bass(ev), r.bass) << r.text;
        EXPECT_EQ(ev.flags, EVF_SELECTED | r.flags) << r.text;
        EXPECT_EQ(ev.dur >> 8, 0xAB) << r.text;
        EXPECT_EQ(ev.clocks, 1234u);
    }
    EXPECT_EQ(parse_chord_name(nullptr, nullptr), 0);
}

TEST(ChordVariation, StaysInsideTheTableAndKeepsWhatItMustKeep) {
    plat::srand(7);
    // The only types that may vary. Any other byte, including those past the end of the table,
    // must come back unchanged.
    const std::set<int> varied_types{0, 1, 39, 45, 72};
    for (int level = 0; level <= 15; ++level) {
        for (int type = 0; type < 256; ++type) {
            for (int root = 0; root < 12; ++root) {
                // -1 stands for passing no key at all; 7 and 200 probe unusually large mode bytes.
                for (int key_mode : {-1, 0, 5, 6, 7, 200}) {
                    // Puts the chord seven semitones above the key root: chord root 0 gets key
                    // root 5. In mode 0 this makes it the fifth of the key.
                    CHORD_KEY key{static_cast<uint8_t>((root + 5) % 12), static_cast<uint8_t>(key_mode < 0 ? 0 : key_mode)};
                    CHORD_SPEC spec{static_cast<uint8_t>(type), static_cast<uint8_t>(root), static_cast<uint8_t>(root)};
                    vary_chord_type(spec, static_cast<uint8_t>(level), key_mode < 0 ? nullptr : &key);
                    EXPECT_EQ(spec.root, root);
                    EXPECT_EQ(spec.bass, root);
                    // Levels 0, 1, 14 and 15 do nothing, and a major seventh chord already stops
                    // varying at level 10.
                    const bool may_change = level >= 2 && level <= 13 && varied_types.count(type) &&
                                            !(type == CHORD_MAJ7 && level >= 10);
                    if (!may_change) {
                        ASSERT_EQ(spec.type, type) << "level " << level;
                    } else {
                        ASSERT_LT(spec.type, NUMBER_OF_CHORD_TYPES_DEFINED);
                    }
                }
            }
        }
    }
    // Slash chords never change.
    for (int level = 2; level <= 13; ++level) {
        CHORD_SPEC spec{CHORD_MAJOR, 0, 7};
        vary_chord_type(spec, static_cast<uint8_t>(level), nullptr);
        EXPECT_EQ(spec, (CHORD_SPEC{CHORD_MAJOR, 0, 7}));
    }
}

TEST(ChordVariation, GroupsAndCandidates) {
    plat::srand(42);
    // Collects the types reached in 400 draws. Each draw starts from a fresh copy, since varying
    // the previous result would chain changes and reach types outside the candidate list.
    auto results = [](CHORD_SPEC spec, int level, const CHORD_KEY* key) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            CHORD_SPEC s = spec;
            vary_chord_type(s, static_cast<uint8_t>(level), key);
            seen.insert(s.type);
        }
        return seen;
    };
    // Keys are root and mode. Root 9 in mode 5 and root 2 in mode 1 use the same notes as C major,
    // so all three share one parent scale.
    const CHORD_KEY c_major{0, 0};
    const CHORD_KEY a_minor{9, 5};
    const CHORD_KEY d_dorian{2, 1};
    // G is the fifth of the parent major scale in all three keys: the dominant group.
    for (const CHORD_KEY* key : {&c_major, &a_minor, &d_dorian})
        EXPECT_EQ(results({CHORD_MAJOR, 7, 7}, 2, key), (std::set<int>{CHORD_7}));
    // The same G chord without a key can't be recognised as a dominant, so it gets the major
    // seventh.
    EXPECT_EQ(results({CHORD_MAJOR, 7, 7}, 2, nullptr), (std::set<int>{CHORD_MAJ7}));
    EXPECT_EQ(results({CHORD_MAJOR, 0, 0}, 2, &c_major), (std::set<int>{CHORD_MAJ7}));
    EXPECT_EQ(results({CHORD_MAJ7, 2, 2}, 3, nullptr), (std::set<int>{CHORD_MAJ7, CHORD_MAJ9}));
    EXPECT_EQ(results({CHORD_M7, 2, 2}, 4, nullptr), (std::set<int>{CHORD_M7, CHORD_M9, CHORD_M69}));
    // The plain seventh is missing from the set: at this level the chord must change, whereas at
    // levels 3 and 4 the starting type is still a possible result.
    EXPECT_EQ(results({CHORD_7, 2, 2}, 13, nullptr),
              (std::set<int>{CHORD_9, CHORD_11, CHORD_13, CHORD_9SUS4, CHORD_13SUS4}));
    EXPECT_EQ(results({CHORD_MAJOR, 0, 0}, 7, nullptr), (std::set<int>{CHORD_MAJOR, CHORD_ADD9, CHORD_6}));
    // At level 10 a major triad becomes a seventh chord even without a key, unlike at level 2.
    EXPECT_EQ(results({CHORD_MAJOR, 0, 0}, 10, nullptr), (std::set<int>{CHORD_7}));
    EXPECT_EQ(results({CHORD_MINOR, 0, 0}, 12, nullptr), (std::set<int>{CHORD_M7, CHORD_M9, CHORD_M11}));
    EXPECT_EQ(results({CHORD_SUS4, 0, 0}, 5, nullptr), (std::set<int>{CHORD_SUS4}));
}
