/*
 * Converts chords between events and text in both directions, and swaps a chord type for a
 * randomly picked relative. A chord type is an index into one table, so printing looks up the
 * suffix by type while parsing searches the suffixes for the type. Both directions carry the sharp
 * or flat spelling of root and bass in the event's flag bits, because a pitch class alone can't
 * tell C# from Db. Variation works on a CHORD_SPEC instead and draws from its own candidate lists,
 * chosen by level and chord group.
 */
#include "core/model/chord_types.h"

#include "core/platform/platform_rand.h"

#include <cctype>
#include <cstring>
#include <string_view>

// The row number is the chord type, and the CHORD_ constants and the minor form column hold row
// numbers too, so inserting or moving a row means renumbering them. A chord tone flag selects the
// scale entry of the same degree: 7#9 has scale 0 3 4 5 7 9 10 and flags 1 1 1 0 1 0 1, which
// gives semitones 0, 3, 4, 7 and 10. An altered degree is therefore written in the scale column,
// not in the flags.
const CHORD_TYPE_INFO chord_type_table[NUMBER_OF_CHORD_TYPES_DEFINED] = {
    // suffix      class  scale (degrees 1-7)       chord tones            minor form
    {"",          0, {0, 2, 4, 5, 7, 9, 11}, {1, 0, 1, 0, 1, 0, 0},  1},  // 0
    {"m",         3, {0, 2, 3, 5, 7, 8, 10}, {1, 0, 1, 0, 1, 0, 0},  1},  // 1
    {"5",         0, {0, 2, 4, 5, 7, 9, 11}, {1, 0, 0, 0, 1, 0, 0},  3},  // 2
    {"m5",        3, {0, 2, 3, 5, 7, 8, 10}, {1, 0, 0, 0, 1, 0, 0},  3},  // 3
    {"aug",       0, {0, 2, 4, 5, 8, 9, 11}, {1, 0, 1, 0, 1, 0, 0},  5},  // 4
    {"maug",      3, {0, 2, 3, 5, 8, 9, 10}, {1, 0, 1, 0, 1, 0, 0},  5},  // 5
    {"aug-sus4",  0, {0, 2, 4, 5, 8, 9, 11}, {1, 0, 0, 1, 1, 0, 0},  7},  // 6
    {"maug-sus4", 3, {0, 2, 3, 5, 8, 9, 10}, {1, 0, 0, 1, 1, 0, 0},  7},  // 7
    {"aug-add9",  0, {0, 2, 4, 5, 8, 9, 11}, {1, 1, 1, 0, 1, 0, 0},  9},  // 8
    {"maug-add9", 3, {0, 2, 3, 5, 6, 8, 10}, {1, 1, 1, 0, 1, 0, 0},  9},  // 9
    {"majb5",     0, {0, 2, 4, 5, 6, 9, 11}, {1, 0, 1, 0, 1, 0, 0}, 11},  // 10
    {"dim",       3, {0, 1, 3, 4, 6, 8, 10}, {1, 0, 1, 0, 1, 0, 0}, 11},  // 11
    {"dim7",      3, {0, 1, 3, 4, 6, 8, 9}, {1, 0, 1, 0, 1, 0, 1}, 12},  // 12
    {"sus2",      0, {0, 2, 4, 5, 7, 9, 11}, {1, 1, 0, 0, 1, 0, 0}, 14},  // 13
    {"msus2",     3, {0, 2, 3, 5, 7, 8, 10}, {1, 1, 0, 0, 1, 0, 0}, 14},  // 14
    {"sus24",     0, {0, 2, 4, 5, 7, 9, 11}, {1, 1, 0, 1, 1, 0, 0}, 16},  // 15
    {"msus24",    3, {0, 2, 3, 5, 7, 8, 10}, {1, 1, 0, 1, 1, 0, 0}, 16},  // 16
    {"sus2#11",   0, {0, 2, 4, 6, 7, 9, 11}, {1, 1, 0, 1, 1, 0, 0}, 18},  // 17
    {"msus2#11",  3, {0, 2, 3, 6, 7, 8, 10}, {1, 1, 0, 1, 1, 0, 0}, 18},  // 18
    {"sus4",      0, {0, 2, 4, 5, 7, 9, 11}, {1, 0, 0, 1, 1, 0, 0}, 20},  // 19
    {"msus4",     3, {0, 2, 3, 5, 7, 8, 10}, {1, 0, 0, 1, 1, 0, 0}, 20},  // 20
    {"sus46",     0, {0, 2, 4, 5, 7, 9, 11}, {1, 0, 0, 1, 1, 1, 0}, 22},  // 21
    {"msus46",    3, {0, 2, 3, 5, 7, 8, 10}, {1, 0, 0, 1, 1, 1, 0}, 22},  // 22
    {"sus469",    0, {0, 2, 4, 5, 7, 9, 11}, {1, 1, 0, 1, 1, 1, 0}, 24},  // 23
    {"msus469",   3, {0, 2, 3, 5, 7, 8, 10}, {1, 1, 0, 1, 1, 1, 0}, 24},  // 24
    {"6",         0, {0, 2, 4, 5, 7, 9, 11}, {1, 0, 1, 0, 1, 1, 0}, 26},  // 25
    {"m6",        3, {0, 2, 3, 5, 7, 9, 10}, {1, 0, 1, 0, 1, 1, 0}, 26},  // 26
    {"6add11",    0, {0, 2, 4, 5, 7, 9, 11}, {1, 0, 1, 1, 1, 1, 0}, 28},  // 27
    {"m6add11",   3, {0, 2, 3, 5, 7, 9, 10}, {1, 0, 1, 1, 1, 1, 0}, 28},  // 28
    {"69",        0, {0, 2, 4, 5, 7, 9, 11}, {1, 1, 1, 0, 1, 1, 0}, 30},  // 29
    {"m69",       3, {0, 2, 3, 5, 7, 9, 10}, {1, 1, 1, 0, 1, 1, 0}, 30},  // 30
    {"add9",      0, {0, 2, 4, 5, 7, 9, 11}, {1, 1, 1, 0, 1, 0, 0}, 32},  // 31
    {"madd9",     3, {0, 2, 3, 5, 7, 8, 10}, {1, 1, 1, 0, 1, 0, 0}, 32},  // 32
    {"add9#11",   0, {0, 2, 4, 6, 7, 9, 11}, {1, 1, 1, 1, 1, 0, 0}, 34},  // 33
    {"madd9#11",  3, {0, 2, 3, 6, 7, 8, 10}, {1, 1, 1, 1, 1, 0, 0}, 34},  // 34
    {"add11",     0, {0, 2, 4, 5, 7, 9, 11}, {1, 0, 1, 1, 1, 0, 0}, 36},  // 35
    {"madd11",    3, {0, 2, 3, 5, 7, 8, 10}, {1, 0, 1, 1, 1, 0, 0}, 36},  // 36
    {"add#11",    0, {0, 2, 4, 6, 7, 9, 11}, {1, 0, 1, 1, 1, 0, 0}, 38},  // 37
    {"madd#11",   3, {0, 2, 3, 6, 7, 8, 10}, {1, 0, 1, 1, 1, 0, 0}, 38},  // 38
    {"maj7",      0, {0, 2, 4, 5, 7, 9, 11}, {1, 0, 1, 0, 1, 0, 1}, 77},  // 39
    {"maj7#5",    0, {0, 2, 4, 5, 8, 9, 11}, {1, 0, 1, 0, 1, 0, 1}, 40},  // 40
    {"maj7#11",   0, {0, 2, 4, 6, 7, 9, 11}, {1, 0, 1, 1, 1, 0, 1}, 41},  // 41
    {"maj9",      0, {0, 2, 4, 5, 7, 9, 11}, {1, 1, 1, 0, 1, 0, 1}, 79},  // 42
    {"maj9#11",   0, {0, 2, 4, 6, 7, 9, 11}, {1, 1, 1, 1, 1, 0, 1}, 43},  // 43
    {"maj13",     0, {0, 2, 4, 5, 7, 9, 11}, {1, 1, 1, 0, 1, 1, 1}, 44},  // 44
    {"7",         1, {0, 2, 4, 5, 7, 9, 10}, {1, 0, 1, 0, 1, 0, 1}, 72},  // 45
    {"7sus4",     1, {0, 2, 4, 5, 7, 9, 10}, {1, 0, 0, 1, 1, 0, 1}, 80},  // 46
    {"7b5",       2, {0, 2, 4, 5, 6, 9, 10}, {1, 0, 1, 0, 1, 0, 1}, 73},  // 47
    {"7b5b9",     2, {0, 1, 4, 5, 6, 9, 10}, {1, 1, 1, 0, 1, 0, 1}, 48},  // 48
    {"7b5#9",     2, {0, 3, 4, 5, 6, 9, 10}, {1, 1, 1, 0, 1, 0, 1}, 49},  // 49
    {"7#5",       2, {0, 2, 4, 5, 8, 9, 10}, {1, 0, 1, 0, 1, 0, 1}, 74},  // 50
    {"7#5b9",     2, {0, 1, 4, 5, 8, 9, 10}, {1, 1, 1, 0, 1, 0, 1}, 51},  // 51
    {"7#5#9",     2, {0, 3, 4, 5, 8, 9, 10}, {1, 1, 1, 0, 1, 0, 1}, 52},  // 52
    {"7b9",       2, {0, 1, 4, 5, 7, 9, 10}, {1, 1, 1, 0, 1, 0, 1}, 75},  // 53
    {"7#9",       2, {0, 3, 4, 5, 7, 9, 10}, {1, 1, 1, 0, 1, 0, 1}, 72},  // 54
    {"7#11",      2, {0, 2, 4, 6, 7, 9, 10}, {1, 0, 1, 1, 1, 0, 1}, 55},  // 55
    {"9",         1, {0, 2, 4, 5, 7, 9, 10}, {1, 1, 1, 0, 1, 0, 1}, 78},  // 56
    {"9sus4",     1, {0, 2, 4, 5, 7, 9, 10}, {1, 1, 0, 1, 1, 0, 1}, 80},  // 57
    {"9b5",       2, {0, 2, 4, 5, 6, 9, 10}, {1, 1, 1, 0, 1, 0, 1}, 58},  // 58
    {"9#5",       2, {0, 2, 4, 5, 8, 9, 10}, {1, 1, 1, 0, 1, 0, 1}, 59},  // 59
    {"9#11",      2, {0, 2, 4, 6, 7, 9, 10}, {1, 1, 1, 1, 1, 0, 1}, 60},  // 60
    {"11",        1, {0, 2, 4, 5, 7, 9, 10}, {1, 1, 1, 1, 1, 0, 1}, 80},  // 61
    {"11b5",      2, {0, 2, 4, 5, 6, 9, 10}, {1, 1, 1, 1, 1, 0, 1}, 81},  // 62
    {"11#5",      2, {0, 2, 4, 5, 8, 9, 10}, {1, 1, 1, 1, 1, 0, 1}, 82},  // 63
    {"11#5b9",    2, {0, 1, 4, 5, 8, 9, 10}, {1, 1, 1, 1, 1, 0, 1}, 64},  // 64
    {"11b9",      2, {0, 1, 4, 5, 7, 9, 10}, {1, 1, 1, 1, 1, 0, 1}, 65},  // 65
    {"13",        1, {0, 2, 4, 5, 7, 9, 10}, {1, 1, 1, 0, 1, 1, 1}, 83},  // 66
    {"13sus4",    1, {0, 2, 4, 5, 7, 9, 10}, {1, 1, 0, 1, 1, 1, 1}, 67},  // 67
    {"13b5",      2, {0, 2, 4, 5, 6, 9, 10}, {1, 1, 1, 0, 1, 1, 1}, 68},  // 68
    {"13b5b9",    2, {0, 1, 4, 5, 6, 9, 10}, {1, 1, 1, 0, 1, 1, 1}, 69},  // 69
    {"13b9",      2, {0, 1, 4, 5, 7, 9, 10}, {1, 1, 1, 0, 1, 1, 1}, 70},  // 70
    {"13#9",      2, {0, 3, 4, 5, 7, 9, 10}, {1, 1, 1, 0, 1, 1, 1}, 71},  // 71
    {"m7",        3, {0, 2, 3, 5, 7, 8, 10}, {1, 0, 1, 0, 1, 0, 1}, 72},  // 72
    {"m7b5",      3, {0, 2, 3, 5, 6, 8, 10}, {1, 0, 1, 0, 1, 0, 1}, 73},  // 73
    {"m7#5",      3, {0, 2, 3, 5, 8, 9, 10}, {1, 0, 1, 0, 1, 0, 1}, 74},  // 74
    {"m7b9",      3, {0, 1, 3, 5, 7, 8, 10}, {1, 1, 1, 0, 1, 0, 1}, 75},  // 75
    {"m7b13",     3, {0, 2, 3, 5, 7, 8, 10}, {1, 0, 1, 0, 1, 1, 1}, 76},  // 76
    {"m-maj7",    3, {0, 2, 3, 5, 7, 8, 11}, {1, 0, 1, 0, 1, 0, 1}, 77},  // 77
    {"m9",        3, {0, 2, 3, 5, 7, 8, 10}, {1, 1, 1, 0, 1, 0, 1}, 78},  // 78
    {"m-maj9",    3, {0, 2, 3, 5, 7, 8, 11}, {1, 1, 1, 0, 1, 0, 1}, 79},  // 79
    {"m11",       3, {0, 2, 3, 5, 7, 8, 10}, {1, 1, 1, 1, 1, 0, 1}, 80},  // 80
    {"m11b5",     3, {0, 2, 3, 5, 6, 8, 10}, {1, 1, 1, 1, 1, 0, 1}, 81},  // 81
    {"m11#5",     3, {0, 2, 3, 5, 8, 9, 10}, {1, 1, 1, 1, 1, 0, 1}, 82},  // 82
    {"m13",       3, {0, 2, 3, 5, 7, 9, 10}, {1, 1, 1, 0, 1, 1, 1}, 83},  // 83
};

// Both name tables are indexed by pitch class and differ only at 1, 3, 6, 8 and 10, the notes that
// have two spellings. Three bytes hold two characters and the terminator.
const char sharp_root_names[12][3] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
const char flat_root_names[12][3] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
// Indexed by letter minus 'A', so the row starts with A = 9 and C = 0 comes third.
const uint8_t root_letter_pitch[7] = {9, 11, 0, 2, 4, 5, 7};
// Added to a mode's tonic, the entry gives the tonic of the major key with the same notes, modulo
// 12: D Dorian is 2 + 10 = 12, which is C, and A Aeolian is 9 + 3 = 12, also C. The sum can pass
// 11, so users have to reduce it.
const uint8_t mode_parent_offset[8] = {0, 10, 8, 7, 5, 3, 1, 0};

// The reference points into the constant table, so it stays valid for the whole run.
const CHORD_TYPE_INFO& chord_type_info(unsigned type) { return chord_type_table[valid_chord_type(type)]; }

// --- printing --------------------------------------------------------------------

namespace {

// The note's own flags outrank the key signature, and sharp outranks flat if both are set. With
// neither flag the key signature decides, and without one the sharp name is used: pitch class 10
// prints as A# by default, but as Bb with the flat flag or in a flat key.
const char* root_name(uint8_t pitch_class, bool sharp_flag, bool flat_flag, const EVENT32* key_sig) {
    bool flats = false;
    if (!sharp_flag) flats = flat_flag || (key_sig != nullptr && (key_sig->flags & KEY_SIG_FLATS) != 0);
    return flats ? flat_root_names[valid_pitch_class(pitch_class)] : sharp_root_names[valid_pitch_class(pitch_class)];
}

}  // namespace

// The event is not const because an unknown chord type is reset in place; for a type inside the
// table it is only read.
void format_chord_name(char* out, EVENT32* chord, const EVENT32* key_sig) {
    if (out == nullptr || chord == nullptr) return;
    // The caller sees "?" once: after the reset the event holds type 0 with root and bass 0, so
    // printing it again gives the name of a C major chord. The spelling bits go too, since they
    // described the old notes, while the other flag bits stay.
    if (chord->data2 >= NUMBER_OF_CHORD_TYPES_DEFINED) {
        std::strcpy(out, "?");
        chord->data1 = 0;
        chord->data2 = 0;
        set_chord_bass(*chord, 0);
        chord->flags &= static_cast<uint8_t>(~(CHORD_ROOT_SHARP | CHORD_ROOT_FLAT | CHORD_BASS_SHARP | CHORD_BASS_FLAT));
        return;
    }
    // Reduced for printing only; the event keeps its raw values. A stored root of 13 prints as
    // pitch class 1.
    const uint8_t root = valid_pitch_class(chord->data1);
    const uint8_t bass = valid_pitch_class(chord_bass(*chord));
    // Longest: two letters, a 16-character suffix, "/" and two letters, the terminator.
    std::string name = root_name(root, chord->flags & CHORD_ROOT_SHARP, chord->flags & CHORD_ROOT_FLAT, key_sig);
    name += chord_type_table[chord->data2].suffix;
    // Compared after the reduction, so root 2 with bass 14 counts as the same note and prints no
    // slash. The bass has its own spelling flags and may be written flat under a sharp root.
    if (bass != root) {
        name += '/';
        name += root_name(bass, chord->flags & CHORD_BASS_SHARP, chord->flags & CHORD_BASS_FLAT, key_sig);
    }
    // The sum is exactly 22, the full buffer, so there is no room to spare. The 16 is the suffix
    // array's size less its terminator, typed by hand, and must follow any change to that array.
    static_assert(2 + 16 + 1 + 2 + 1 <= CHORD_NAME_BUFFER_SIZE);
    std::memcpy(out, name.c_str(), name.size() + 1);
}

std::string format_chord_name(EVENT32* chord, const EVENT32* key_sig) {
    char buf[CHORD_NAME_BUFFER_SIZE];
    // The pointer version returns without writing when the chord is null, so this makes the result
    // an empty string in that case.
    buf[0] = '\0';
    format_chord_name(buf, chord, key_sig);
    return buf;
}

// --- parsing ---------------------------------------------------------------------

namespace {

// The cast matters because isspace takes an unsigned char value, and a plain char above 127 can be
// negative, which is undefined behaviour.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Whole strings must match, so "m" does not match "m7". Case is ignored throughout, which means
// "M7" and "m7" are the same text here.
bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Reads a root letter with an optional "#" or "b"/"B" from the front of text.
// Returns the pitch class, or -1 when the text starts with no letter A-G; the flags
// receive the spelling and `used` the characters read.
int parse_root(std::string_view text, bool& sharp, bool& flat, std::size_t& used) {
    // The outputs are set before the first return, so after a failure the caller can still use
    // them: no spelling and zero characters read.
    sharp = flat = false;
    used = 0;
    if (text.empty()) return -1;
    const int letter = std::toupper(static_cast<unsigned char>(text[0]));
    if (letter < 'A' || letter > 'G') return -1;
    int pc = root_letter_pitch[letter - 'A'];
    used = 1;
    if (text.size() > 1 && text[1] == '#') {
        pc += 1;
        sharp = true;
        used = 2;
    } else if (text.size() > 1 && (text[1] == 'b' || text[1] == 'B')) {
        pc -= 1;
        flat = true;
        used = 2;
    }
    // An accidental can step over either end of the octave: Cb is 0 - 1 = -1 and wraps to 11, B#
    // is 11 + 1 = 12 and wraps to 0. Adding 12 first keeps the remainder from being negative.
    return (pc + 12) % 12;
}

}  // namespace

// Takes the root off the front and the bass off the back, and looks up what is left as a suffix.
// For "Cm7/Bb" the root is 0, the text after the slash gives bass 10 with the flat flag, and "m7"
// gives type 72.
int parse_chord_name(const char* text, EVENT32* chord) {
    if (text == nullptr || chord == nullptr) return 0;
    std::string_view rest(text);
    while (!rest.empty() && is_space(rest.front())) rest.remove_prefix(1);
    if (rest.empty()) return 0;

    bool root_sharp = false, root_flat = false;
    std::size_t used = 0;
    const int root = parse_root(rest, root_sharp, root_flat, used);
    // If no root was found this removes nothing and parsing runs on; the check before the event is
    // written rejects the text.
    rest.remove_prefix(used);

    // Without a slash, or when no letter A-G follows it, the bass stays on the root with no
    // spelling flags of its own. No suffix in the table contains a slash, so the first one found
    // ends the suffix.
    int bass = root;
    bool bass_sharp = false, bass_flat = false;
    const std::size_t slash = rest.find('/');
    if (slash != std::string_view::npos) {
        bool s = false, f = false;
        std::size_t bass_used = 0;
        const int b = parse_root(rest.substr(slash + 1), s, f, bass_used);
        if (b >= 0) {
            bass = b;
            bass_sharp = s;
            bass_flat = f;
        }
        // The bass must be cut off before the lookup, which compares the complete remaining text.
        rest = rest.substr(0, slash);
    }

    while (!rest.empty() && is_space(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && is_space(rest.back())) rest.remove_suffix(1);
    int type = -1;
    // An extra spelling of the major triad that has no row of its own; the table only has longer
    // suffixes such as maj7.
    if (equal_nocase(rest, "maj")) {
        type = 0;
    } else {
        for (int t = 0; t < NUMBER_OF_CHORD_TYPES_DEFINED; ++t) {
            if (equal_nocase(rest, chord_type_table[t].suffix)) {
                type = t;
                break;
            }
        }
    }
    // Nothing has been written to the event up to here, which is what leaves it untouched on
    // failure.
    if (root < 0 || type < 0 || bass < 0) return 0;

    chord->data1 = static_cast<uint8_t>(root);
    chord->data2 = static_cast<uint8_t>(type);
    set_chord_bass(*chord, static_cast<uint8_t>(bass));
    // Old spelling bits are cleared before the new ones are set, so retyping Db as C# changes the
    // name although the pitch class stays 1. Flag bits with other meanings survive.
    uint8_t flags = chord->flags & static_cast<uint8_t>(~(CHORD_ROOT_SHARP | CHORD_ROOT_FLAT | CHORD_BASS_SHARP | CHORD_BASS_FLAT));
    if (root_sharp) flags |= CHORD_ROOT_SHARP;
    if (root_flat) flags |= CHORD_ROOT_FLAT;
    if (bass_sharp) flags |= CHORD_BASS_SHARP;
    if (bass_flat) flags |= CHORD_BASS_FLAT;
    chord->flags = flags;
    return 1;
}

// --- variation -------------------------------------------------------------------

namespace {

// Only the first count entries are filled. The rest are zero, which is also CHORD_MAJOR, so a
// count larger than its list would silently add major triads. It must not be zero either, because
// it is used as a divisor.
struct CANDIDATES {
    uint8_t count;
    uint8_t types[11];
};

// The values are the column order of the table below.
enum { GROUP_MAJOR, GROUP_DOMINANT, GROUP_MINOR, GROUP_COUNT };

// Candidates per level 2-13 and group; a type listed twice is twice as likely.
// Levels 10-13 of the major group apply to the major triad only.
constexpr CANDIDATES chord_variation_tables[12][GROUP_COUNT] = {
    /* 2 */ {{1, {CHORD_MAJ7}}, {1, {CHORD_7}}, {1, {CHORD_M7}}},
    /* 3 */ {{3, {CHORD_MAJ7, CHORD_MAJ9, CHORD_MAJ9}}, {3, {CHORD_7, CHORD_9, CHORD_9}}, {3, {CHORD_M7, CHORD_M9, CHORD_M9}}},
    /* 4 */ {{6, {CHORD_MAJ7, CHORD_MAJ9, CHORD_MAJ9, CHORD_MAJ9, CHORD_69, CHORD_69}},
             {5, {CHORD_7, CHORD_9, CHORD_9, CHORD_9, CHORD_11}},
             {5, {CHORD_M7, CHORD_M9, CHORD_M9, CHORD_M9, CHORD_M69}}},
    /* 5 */ {{11, {CHORD_MAJ7, CHORD_MAJ7, CHORD_MAJ9, CHORD_MAJ9, CHORD_MAJ9, CHORD_MAJ13, CHORD_MAJ13, CHORD_MAJ13,
                   CHORD_69, CHORD_69, CHORD_69}},
             {10, {CHORD_7, CHORD_7, CHORD_9, CHORD_9, CHORD_9, CHORD_11, CHORD_11, CHORD_13, CHORD_13, CHORD_13}},
             {6, {CHORD_M7, CHORD_M9, CHORD_M9, CHORD_M9, CHORD_M13, CHORD_M69}}},
    /* 6 */ {{2, {CHORD_MAJOR, CHORD_ADD9}}, {1, {CHORD_7}}, {2, {CHORD_MINOR, CHORD_M7}}},
    /* 7 */ {{6, {CHORD_MAJOR, CHORD_ADD9, CHORD_ADD9, CHORD_6, CHORD_6, CHORD_6}},
             {3, {CHORD_7, CHORD_7, CHORD_9}},
             {3, {CHORD_MINOR, CHORD_M7, CHORD_M7}}},
    /* 8 */ {{5, {CHORD_MAJOR, CHORD_ADD9, CHORD_6, CHORD_MAJ9, CHORD_MAJ7}}, {3, {CHORD_7, CHORD_9, CHORD_13}}, {1, {CHORD_M7}}},
    /* 9 */ {{10, {CHORD_ADD9, CHORD_ADD9, CHORD_6, CHORD_6, CHORD_69, CHORD_MAJ9, CHORD_MAJ9, CHORD_MAJ7, CHORD_MAJ7,
                   CHORD_MAJ13}},
             {4, {CHORD_7, CHORD_9, CHORD_9, CHORD_13}},
             {1, {CHORD_M7}}},
    /* 10 */ {{1, {CHORD_7}}, {2, {CHORD_7, CHORD_9}}, {1, {CHORD_M7}}},
    /* 11 */ {{3, {CHORD_7, CHORD_9, CHORD_9}}, {3, {CHORD_7, CHORD_9, CHORD_9}}, {1, {CHORD_M7}}},
    /* 12 */ {{3, {CHORD_7, CHORD_9, CHORD_13}}, {2, {CHORD_9, CHORD_13}}, {3, {CHORD_M7, CHORD_M9, CHORD_M11}}},
    /* 13 */ {{5, {CHORD_7, CHORD_9, CHORD_11, CHORD_13, CHORD_13}},
              {7, {CHORD_9, CHORD_9, CHORD_11, CHORD_13, CHORD_13, CHORD_9SUS4, CHORD_13SUS4}},
              {3, {CHORD_M7, CHORD_M9, CHORD_M11}}},
};

}  // namespace

// Only the type may change; root and bass are kept. The types handled are the major and minor
// triads, maj7, 7 and m7.
void vary_chord_type(CHORD_SPEC& spec, uint8_t level, const CHORD_KEY* key) {
    // Chords over a foreign bass are left alone, and so are the types after m7, such as m9.
    if (spec.bass != spec.root || spec.type > CHORD_M7) return;
    // Keeps level - 2 within the 12 rows: level 2 reads row 0 and level 13 reads row 11.
    if (level < 2 || level > 13) return;
    int group;
    switch (spec.type) {
        case CHORD_MAJOR: {
            group = GROUP_MAJOR;
            if (key != nullptr) {
                // A major triad on the fifth of the parent major key takes dominant sevenths
                // instead of major ones. In D Dorian the parent is 2 + 10 = 12, and for G the
                // difference is 7 - 12 = -5, which wraps to 7, so G counts as dominant. The second
                // + 12 is needed because % keeps the sign of a negative number.
                const int parent = key->tonic + mode_parent_offset[valid_key_mode(key->mode)];
                if (((spec.root - parent) % 12 + 12) % 12 == 7) group = GROUP_DOMINANT;
            }
            break;
        }
        case CHORD_MAJ7:
            // From level 10 the major lists hold dominant types, which would take away the major
            // seventh this chord already has.
            if (level >= 10) return;
            group = GROUP_MAJOR;
            break;
        case CHORD_7: group = GROUP_DOMINANT; break;
        case CHORD_MINOR:
        case CHORD_M7: group = GROUP_MINOR; break;
        default: return;
    }
    const CANDIDATES& list = chord_variation_tables[level - 2][group];
    // Repeats act as weights: at level 3 a major chord becomes maj7 one time in three and maj9 two
    // times in three. The draw can also return the type the chord already had.
    spec.type = list.types[plat::rand() % list.count];
}
