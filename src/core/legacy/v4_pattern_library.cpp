/*
 * Builds the pattern libraries of the version-4 composers at run time: for a composer kind and a
 * style index, a family of named lists of grids, one byte per step. Shape tables give names,
 * counts and lengths, and the generators derive the bytes from words in the family name, the feel,
 * the length and a variant number, so equal inputs give equal grids. The first lookup builds a
 * whole map, gives a few lists a fixed first grid, and keeps the map in a static. Generated grids
 * go into a static store that only grows, and the lists hold plain pointers into it, so results
 * stay valid between calls. Picking lists are made on request and cached per index and feel, while
 * arpeggios come from a fixed table.
 */
#include "core/legacy/v4_pattern_library.h"

#include "core/legacy/v4_pattern_grids.h"

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <utility>

namespace {

// One list of a family. Its grids are numbered from 0 to count - 1, and that number is the variant
// handed to the generators, which is what makes the grids of one list differ.
struct LIST_SHAPE {
    int feel;  // 0 both feels, 1 straight, 2 swing
    const char* ending;
    int count;
    // Lengths are in steps, 12 to a beat, so 48 is one 4/4 bar and 96 is two. A list with a count
    // above zero needs at least one length, because make_list indexes this vector without checking
    // it.
    std::vector<int> lengths;  // shared out over the list in order
};

// Kind and index form the lookup key, and the transition flag decides which of two maps the row
// goes into. The flag is needed because keys repeat: bass 14 is both Walkin Jazz and Slow Trans,
// and in a single map the later row would replace the earlier one.
struct FAMILY_SHAPE {
    uint8_t kind;
    uint8_t index;
    uint8_t transition;
    // More than a label: the generators search this text for words such as Half, Offbeat or Cut,
    // so renaming a family can change its grids.
    const char* base;
    // Nonzero for the fills named Snare or SK, zero in the other rows. It does not affect the
    // grids made here and is only passed on to the finished family.
    uint8_t snare_rewrite;
    std::vector<LIST_SHAPE> lists;
};

// One picking list. Unlike LIST_SHAPE, feel is 1 or 2 here and never 0, so a list meant for both
// feels needs two rows. Rows with the same index and feel become lists in table order.
struct PICKING_SHAPE {
    uint8_t index;
    int feel;
    const char* variant;
    int count;
    std::vector<int> lengths;
};

// Shapes of the built-in families: index, lists (feel 0 both, 1 straight, 2 swing; ending; count; lengths).
const FAMILY_SHAPE family_shapes[] = {
    {V4_KICK, 4, 0, "Straight", 0, {{1, " 4/4", 1, {24}}, {2, " Swg", 1, {24}}}},
    {V4_KICK, 5, 0, "Straight Heavy", 0, {{1, " 4/4", 10, {48}}, {2, " Swg", 8, {48}}}},
    {V4_KICK, 6, 0, "Straight Funk", 0, {{1, " 4/4", 10, {24, 48}}, {2, " Swg", 4, {24}}}},
    {V4_KICK, 7, 0, "Syncopated", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_KICK, 8, 0, "Syncopated Heavy", 0, {{1, " 4/4", 10, {48}}, {2, " Swg", 8, {48}}}},
    {V4_KICK, 9, 0, "Syncopated Funk", 0, {{1, " 4/4", 14, {48}}, {2, " Swg", 8, {48}}}},
    {V4_KICK, 10, 0, "Shuffle 8ths", 0, {{1, " 4/4", 1, {24}}, {2, " Swg", 1, {24}}}},
    {V4_KICK, 11, 0, "Shuffle 16ths", 0, {{1, " 4/4", 2, {24}}, {2, " Swg", 1, {48}}}},
    {V4_KICK, 12, 0, "Shuffle Half", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 4, {48}}}},
    {V4_KICK, 13, 0, "Offbeat", 0, {{1, " 4/4", 1, {24}}, {2, " Swg", 1, {24}}}},
    {V4_KICK, 14, 0, "Double Time", 0, {{1, " 4/4", 1, {24}}, {2, " Swg", 1, {24}}}},
    {V4_KICK, 15, 0, "Double Rock", 0, {{1, " 4/4", 4, {12}}, {2, " Swg", 4, {12}}}},
    {V4_KICK, 16, 0, "Half Time", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_KICK, 17, 0, "Half Time Heavy", 0, {{1, " 4/4", 6, {48}}, {2, " Swg", 6, {48}}}},
    {V4_KICK, 18, 0, "Half Time Funk", 0, {{1, " 4/4", 7, {96}}, {2, " Swg", 3, {48}}}},
    {V4_KICK, 19, 0, "R & B", 0, {{1, " 4/4", 4, {24}}, {2, " Swg", 3, {24}}}},
    {V4_KICK, 20, 0, "Double Bass", 0, {{1, " 4/4", 1, {12}}, {2, " Swg", 1, {12}}}},
    {V4_KICK, 21, 0, "Double Bass Shuffle", 0, {{1, " 4/4", 1, {12}}, {2, " Swg", 1, {12}}}},
    {V4_KICK, 22, 0, "Offbeat Heavy", 0, {{1, " 4/4", 5, {48}}, {2, " Swg", 5, {48}}}},
    {V4_KICK, 23, 0, "Offbeat Funk", 0, {{1, " 4/4", 16, {48}}, {2, " Swg", 10, {48}}}},
    {V4_KICK, 24, 0, "Jazz Light", 0, {{1, " 4/4", 6, {96}}, {2, " Swg", 10, {96}}}},
    {V4_KICK, 25, 0, "Jazz Medium", 0, {{1, " 4/4", 10, {48}}, {2, " Swg", 5, {48}}}},
    {V4_KICK, 26, 0, "Stop", 0, {{1, " 4/4", 1, {96}}, {2, " Swg", 1, {96}}}},
    {V4_KICK, 27, 0, "Silence", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_SNARE, 4, 0, "Straight", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_SNARE, 5, 0, "Straight Plus", 0, {{1, " 4/4", 13, {96}}, {2, " Swg", 32, {96}}}},
    {V4_SNARE, 6, 0, "Syncopated", 0, {{1, " 4/4", 3, {48}}, {2, " Swg", 2, {48}}}},
    {V4_SNARE, 7, 0, "Syncopated Plus", 0, {{1, " 4/4", 11, {48}}, {2, " Swg", 7, {48}}}},
    {V4_SNARE, 8, 0, "Double Time", 0, {{1, " 4/4", 1, {12}}, {2, " Swg", 1, {12}}}},
    {V4_SNARE, 9, 0, "Double Time Plus", 0, {{1, " 4/4", 5, {24}}, {2, " Swg", 6, {24}}}},
    {V4_SNARE, 10, 0, "Half Time", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_SNARE, 11, 0, "Half Time Plus", 0, {{1, " 4/4", 7, {96}}, {2, " Swg", 13, {96}}}},
    {V4_SNARE, 12, 0, "Skip 1st", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_SNARE, 13, 0, "Skip 1st Plus", 0, {{1, " 4/4", 10, {48}}, {2, " Swg", 9, {48}}}},
    {V4_SNARE, 14, 0, "Skip 2nd", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_SNARE, 15, 0, "Skip 2nd Plus", 0, {{1, " 4/4", 4, {48}}, {2, " Swg", 15, {48}}}},
    {V4_SNARE, 16, 0, "Half Time Sync", 0, {{1, " 4/4", 1, {96}}, {2, " Swg", 1, {96}}}},
    {V4_SNARE, 17, 0, "Half Time Sync Plus", 0, {{1, " 4/4", 11, {96}}, {2, " Swg", 6, {96}}}},
    {V4_SNARE, 18, 0, "Skip 1st Sync", 0, {{1, " 4/4", 2, {48}}, {2, " Swg", 2, {48}}}},
    {V4_SNARE, 19, 0, "Skip 1st Sync Plus", 0, {{1, " 4/4", 8, {48}}, {2, " Swg", 7, {48}}}},
    {V4_SNARE, 20, 0, "Skip 2nd Sync", 0, {{1, " 4/4", 2, {48}}, {2, " Swg", 1, {48}}}},
    {V4_SNARE, 21, 0, "Skip 2nd Sync Plus", 0, {{1, " 4/4", 8, {48}}, {2, " Swg", 12, {48}}}},
    {V4_SNARE, 22, 0, "Busy Snare", 0, {{1, " 4/4", 4, {18, 24}}, {2, " Swg", 11, {24}}}},
    {V4_SNARE, 23, 0, "Light Jazz Snare", 0, {{1, " 4/4", 4, {48}}, {2, " Swg", 6, {60}}}},
    {V4_SNARE, 24, 0, "Turn Around", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_SNARE, 25, 0, "Turn Around Plus", 0, {{1, " 4/4", 6, {48}}, {2, " Swg", 23, {48}}}},
    {V4_SNARE, 26, 0, "Quarter Feel", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_SNARE, 27, 0, "Quarter Feel Plus", 0, {{1, " 4/4", 8, {48}}, {2, " Swg", 12, {48}}}},
    {V4_SNARE, 28, 0, "2 Bar Beat On 4", 0, {{1, " 4/4", 1, {96}}, {2, " Swg", 1, {96}}}},
    {V4_SNARE, 29, 0, "2 Bar Beat On 8", 0, {{1, " 4/4", 1, {96}}, {2, " Swg", 1, {96}}}},
    {V4_SNARE, 30, 0, "2 Bar Beat On 3", 0, {{1, " 4/4", 1, {96}}, {2, " Swg", 1, {96}}}},
    {V4_SNARE, 31, 0, "2 Bar Beat On 7", 0, {{1, " 4/4", 1, {96}}, {2, " Swg", 1, {96}}}},
    {V4_SNARE, 32, 0, "Stop", 0, {{1, " 4/4", 1, {96}}, {2, " Swg", 1, {96}}}},
    {V4_SNARE, 33, 0, "Silence", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_PERCUSSION, 4, 0, "Whole Feel", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_PERCUSSION, 5, 0, "Half Feel", 0, {{1, " 4/4", 1, {24}}, {2, " Swg", 1, {24}}}},
    {V4_PERCUSSION, 6, 0, "Quarter Feel", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_PERCUSSION, 7, 0, "8th Feel", 0, {{1, " 4/4", 3, {48}}, {2, " Swg", 2, {24}}}},
    {V4_PERCUSSION, 8, 0, "16th Feel", 0, {{1, " 4/4", 5, {24}}, {2, " Swg", 2, {12}}}},
    {V4_PERCUSSION, 9, 0, "Triplet 8th", 0, {{1, " 4/4", 2, {12}}, {2, " Swg", 2, {24}}}},
    {V4_PERCUSSION, 10, 0, "Triplet 16th", 0, {{1, " 4/4", 4, {12}}, {2, " Swg", 2, {12}}}},
    {V4_PERCUSSION, 11, 0, "Slow Offbeat", 0, {{1, " 4/4", 1, {24}}, {2, " Swg", 1, {24}}}},
    {V4_PERCUSSION, 12, 0, "Medium Offbeat", 0, {{1, " 4/4", 1, {24}}, {2, " Swg", 1, {24}}}},
    {V4_PERCUSSION, 13, 0, "Whole Feel Plus", 0, {{1, " 4/4", 2, {48}}, {2, " Swg", 2, {48}}}},
    {V4_PERCUSSION, 14, 0, "Bossa Nova", 0, {{1, " 4/4", 2, {48}}, {2, " Swg", 2, {48}}}},
    {V4_PERCUSSION, 15, 0, "Cha Cha", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_PERCUSSION, 16, 0, "Lambada", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_PERCUSSION, 17, 0, "Mambo", 0, {{1, " 4/4", 1, {96}}, {2, " Swg", 1, {96}}}},
    {V4_PERCUSSION, 18, 0, "Meringue", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_PERCUSSION, 19, 0, "Half Feel Plus", 0, {{1, " 4/4", 4, {48, 96}}, {2, " Swg", 4, {48}}}},
    {V4_PERCUSSION, 20, 0, "Rhumba", 0, {{1, " 4/4", 1, {96}}, {2, " Swg", 1, {96}}}},
    {V4_PERCUSSION, 21, 0, "Stop", 0, {{1, " 4/4", 1, {96}}, {2, " Swg", 1, {96}}}},
    {V4_PERCUSSION, 22, 0, "Samba", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_PERCUSSION, 23, 0, "Tango", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_PERCUSSION, 24, 0, "Jazz Swing", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_PERCUSSION, 25, 0, "Jazz Ride", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_PERCUSSION, 26, 0, "Half Sync", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_PERCUSSION, 27, 0, "Half Sync Plus", 0, {{1, " 4/4", 4, {96}}, {2, " Swg", 3, {48}}}},
    {V4_PERCUSSION, 28, 0, "Quarter Feel Plus", 0, {{1, " 4/4", 5, {48, 96}}, {2, " Swg", 6, {48}}}},
    {V4_PERCUSSION, 29, 0, "8th Feel Plus", 0, {{1, " 4/4", 7, {48}}, {2, " Swg", 4, {12, 20, 24}}}},
    {V4_PERCUSSION, 30, 0, "Slow Offbeat Sync", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_PERCUSSION, 31, 0, "Triplet 8th Plus", 0, {{1, " 4/4", 2, {12}}, {2, " Swg", 4, {12, 20, 24}}}},
    {V4_PERCUSSION, 32, 0, "Shuffle", 0, {{1, " 4/4", 1, {12}}, {2, " Swg", 1, {12}}}},
    {V4_PERCUSSION, 33, 0, "Silence", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_BASS, 4, 0, "Straight Pop", 0, {{1, " 4/4", 4, {48}}, {2, " Swg", 4, {48}}}},
    {V4_BASS, 5, 0, "Straight Pop Cut", 0, {{1, " 4/4", 5, {48}}, {2, " Swg", 9, {48}}}},
    {V4_BASS, 6, 0, "Syncopated Pop", 0, {{1, " 4/4", 7, {48}}, {2, " Swg", 7, {48}}}},
    {V4_BASS, 7, 0, "Syncopated Pop Cut", 0, {{1, " 4/4", 10, {48}}, {2, " Swg", 12, {48}}}},
    {V4_BASS, 8, 0, "Straight Pump", 0, {{1, " 4/4", 6, {48}}, {2, " Swg", 1, {48}}}},
    {V4_BASS, 9, 0, "Drivin Pump", 0, {{1, " 4/4", 7, {48}}, {2, " Swg", 4, {48}}}},
    {V4_BASS, 10, 0, "Cool Funk", 0, {{1, " 4/4", 33, {48}}, {2, " Swg", 16, {48}}}},
    {V4_BASS, 11, 0, "Funk Master", 0, {{1, " 4/4", 13, {48}}, {2, " Swg", 16, {48}}}},
    {V4_BASS, 12, 0, "Easy Blues", 0, {{1, " 4/4", 10, {48}}, {2, " Swg", 10, {48}}}},
    {V4_BASS, 13, 0, "Cruisin Blues", 0, {{1, " 4/4", 3, {48}}, {2, " Swg", 4, {48}}}},
    {V4_BASS, 14, 0, "Walkin Jazz", 0, {{1, " 4/4", 13, {96}}, {2, " Swg", 13, {96}}}},
    {V4_BASS, 15, 0, "Jazz Cat", 0, {{1, " 4/4", 5, {48}}, {2, " Swg", 5, {48}}}},
    {V4_BASS, 16, 0, "Simple Man 2 Bar", 0, {{0, " 4/4", 1, {96}}}},
    {V4_BASS, 17, 0, "Latin", 0, {{1, " 4/4", 4, {48}}, {2, " Swg", 4, {48}}}},
    {V4_BASS, 18, 0, "Country", 0, {{0, " 4/4", 1, {48}}}},
    {V4_BASS, 19, 0, "Country Half", 0, {{0, " 4/4", 1, {48}}}},
    {V4_BASS, 20, 0, "Shuffle", 0, {{0, " 4/4", 1, {48}}}},
    {V4_BASS, 21, 0, "R & B", 0, {{1, " 4/4", 5, {48}}, {2, " Swg", 5, {24}}}},
    {V4_BASS, 22, 0, "Slow Offbeat", 0, {{0, " 4/4", 2, {48}}}},
    {V4_BASS, 23, 0, "Slow Offbeat Sync", 0, {{1, " 4/4", 3, {48}}, {2, " Swg", 3, {48}}}},
    {V4_BASS, 24, 0, "Medium Offbeat", 0, {{1, " 4/4", 3, {48}}, {2, " Swg", 1, {24}}}},
    {V4_BASS, 25, 0, "Medium Offbeat Funk", 0, {{1, " 4/4", 5, {48}}, {2, " Swg", 8, {48}}}},
    {V4_BASS, 26, 0, "Simple Man 1 Bar", 0, {{0, " 4/4", 1, {48}}}},
    {V4_BASS, 28, 0, "Break Simple", 0, {{1, " 4/4", 11, {96}}, {2, " Swg", 6, {96}}}},
    {V4_BASS, 29, 0, "Break Heavy", 0, {{1, " 4/4", 15, {96}}, {2, " Swg", 9, {96}}}},
    {V4_BASS, 30, 0, "Break Funk", 0, {{1, " 4/4", 10, {96}}, {2, " Swg", 15, {96}}}},
    {V4_BASS, 31, 0, "Silence", 0, {{0, " 4/4", 1, {96}}}},
    {V4_BASS, 32, 0, "Bluegrass", 0, {{0, " 4/4", 4, {48}}}},
    {V4_BASS, 33, 0, "Bluegrass Half", 0, {{0, " 4/4", 8, {96}}}},
    {V4_BASS, 34, 0, "Straight Rock", 0, {{1, " 4/4", 18, {24, 36, 48}}, {2, " Swg", 20, {24, 36, 48}}}},
    {V4_BASS, 35, 0, "Synncopated Rock", 0, {{1, " 4/4", 17, {30, 36, 42, 48}}, {2, " Swg", 11, {36, 48}}}},
    {V4_RHYTHM, 4, 0, "Straight Chords", 0, {{0, " 4/4", 1, {48}}}},
    {V4_RHYTHM, 5, 0, "Straight Cut", 0, {{0, " 4/4", 1, {48}}}},
    {V4_RHYTHM, 6, 0, "Syncopated Chords", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 5, {48}}}},
    {V4_RHYTHM, 7, 0, "Syncopated Cut", 0, {{1, " 4/4", 4, {42, 48}}, {2, " Swg", 14, {96}}}},
    {V4_RHYTHM, 8, 0, "Straight Pump", 0, {{1, " 4/4", 2, {48}}, {2, " Swg", 2, {48}}}},
    {V4_RHYTHM, 9, 0, "Drivin Pump", 0, {{1, " 4/4", 2, {48}}, {2, " Swg", 2, {48}}}},
    {V4_RHYTHM, 10, 0, "Funk", 0, {{1, " 4/4", 14, {48}}, {2, " Swg", 6, {48}}}},
    {V4_RHYTHM, 11, 0, "Funk Heavy", 0, {{1, " 4/4", 10, {48}}, {2, " Swg", 11, {48}}}},
    {V4_RHYTHM, 12, 0, "Simple Man 2 Bar", 0, {{0, " 4/4", 1, {96}}}},
    {V4_RHYTHM, 13, 0, "Reggae", 0, {{1, " 4/4", 5, {48}}, {2, " Swg", 5, {48}}}},
    {V4_RHYTHM, 24, 0, "Offbeat Slow", 0, {{0, " 4/4", 1, {48}}}},
    {V4_RHYTHM, 25, 0, "Offbeat Slow Sync", 0, {{1, " 4/4", 3, {48}}, {2, " Swg", 2, {48}}}},
    {V4_RHYTHM, 26, 0, "Offbeat Medium", 0, {{1, " 4/4", 5, {48}}, {2, " Swg", 1, {24}}}},
    {V4_RHYTHM, 27, 0, "Offbeat Jazz", 0, {{1, " 4/4", 5, {48}}, {2, " Swg", 8, {48}}}},
    {V4_RHYTHM, 28, 0, "Simple Man 1 Bar", 0, {{0, " 4/4", 1, {48}}}},
    {V4_RHYTHM, 30, 0, "Break Simple", 0, {{1, " 4/4", 14, {96}}, {2, " Swg", 6, {96}}}},
    {V4_RHYTHM, 31, 0, "Break Heavy", 0, {{1, " 4/4", 15, {96}}, {2, " Swg", 9, {96}}}},
    {V4_RHYTHM, 32, 0, "Break Funk", 0, {{1, " 4/4", 10, {96}}, {2, " Swg", 15, {96}}}},
    {V4_RHYTHM, 33, 0, "Silence", 0, {{0, " 4/4", 1, {48}}}},
    {V4_MELODY, 4, 0, "Slow", 0, {{1, " 4/4", 8, {48}}, {2, " Swg", 17, {48}}}},
    {V4_MELODY, 5, 0, "Slow Cut", 0, {{1, " 4/4", 7, {48}}, {2, " Swg", 6, {48}}}},
    {V4_MELODY, 6, 0, "Medium", 0, {{1, " 4/4", 17, {48}}, {2, " Swg", 16, {48}}}},
    {V4_MELODY, 7, 0, "Medium Cut", 0, {{1, " 4/4", 4, {48}}, {2, " Swg", 4, {48}}}},
    {V4_MELODY, 8, 0, "Fast", 0, {{1, " 4/4", 4, {24}}, {2, " Swg", 4, {24}}}},
    {V4_MELODY, 9, 0, "Fast+", 0, {{1, " 4/4", 2, {24}}, {2, " Swg", 5, {24}}}},
    {V4_MELODY, 10, 0, "Triplets", 0, {{0, "", 16, {48}}}},
    {V4_MELODY, 11, 0, "Triplets Cut", 0, {{0, "", 4, {48}}}},
    {V4_MELODY, 12, 0, "Triplet 16ths", 0, {{0, "", 4, {24}}}},
    {V4_MELODY, 13, 0, "Triplet 16ths+", 0, {{0, "", 5, {24}}}},
    {V4_MELODY, 14, 0, "Blues Shuffle", 0, {{1, " 4/4", 37, {36, 48}}, {2, " Swg", 37, {36, 48}}}},
    {V4_MELODY, 15, 0, "Blues 8ths", 0, {{1, " 4/4", 37, {36, 48}}, {2, " Swg", 27, {48}}}},
    {V4_MELODY, 16, 0, "Blues 16ths", 0, {{1, " 4/4", 37, {18, 24}}, {2, " Swg", 20, {12, 24}}}},
    {V4_MELODY, 17, 0, "Bend & Hold", 0, {{1, " 4/4", 30, {48, 96}}, {2, " Swg", 57, {48, 72, 95, 96}}}},
    {V4_MELODY, 18, 0, "Bend Shuffle", 0, {{1, " 4/4", 23, {36, 72}}, {2, " Swg", 19, {36, 72}}}},
    {V4_MELODY, 19, 0, "Blues Hold", 0, {{1, " 4/4", 31, {48, 96}}, {2, " Swg", 25, {96}}}},
    {V4_MELODY, 20, 0, "Bend 8ths", 0, {{1, " 4/4", 23, {36, 72}}, {2, " Swg", 23, {24, 48}}}},
    {V4_MELODY, 21, 0, "Bend 16ths", 0, {{1, " 4/4", 23, {18, 36}}, {2, " Swg", 23, {12, 24}}}},
    {V4_DRUM_FILL, 4, 0, "Slow Snare Roll", 1, {{1, " 4/4", 11, {48}}, {1, " 4/4 Short", 14, {12, 18, 21, 24}}, {2, " Swg", 5, {24}}}},
    {V4_DRUM_FILL, 5, 0, "Medium Snare Roll", 1, {{1, " 4/4", 13, {48}}, {1, " 4/4 Short", 19, {9, 18, 21, 24}}, {2, " Swg", 10, {24}}}},
    {V4_DRUM_FILL, 6, 0, "Fast Snare Roll", 1, {{1, " 4/4", 7, {48}}, {2, " Swg", 4, {12}}}},
    {V4_DRUM_FILL, 7, 0, "Triplet Snare Roll", 1, {{1, " 4/4", 5, {24}}, {2, " Swg", 10, {24}}}},
    {V4_DRUM_FILL, 8, 0, "Slow Kit Roll", 0, {{1, " 4/4", 1, {48}}, {1, " 4/4 Short", 14, {12, 18, 21, 24}}, {2, " Swg", 5, {24}}}},
    {V4_DRUM_FILL, 9, 0, "Medium Kit Roll", 0, {{1, " 4/4", 18, {24, 48}}, {1, " 4/4 Short", 19, {9, 18, 21, 24}}, {2, " Swg", 10, {24}}}},
    {V4_DRUM_FILL, 10, 0, "Fast Kit Roll", 0, {{1, " 4/4", 7, {48}}, {2, " Swg", 4, {12}}}},
    {V4_DRUM_FILL, 11, 0, "Triplet Kit Roll", 0, {{1, " 4/4", 5, {24}}, {2, " Swg", 10, {24}}}},
    {V4_DRUM_FILL, 12, 0, "Triplet 16th Snare Roll", 1, {{1, " 4/4", 8, {12, 24}}, {2, " Swg", 4, {12}}}},
    {V4_DRUM_FILL, 13, 0, "Triplet 16th Kit Roll", 0, {{1, " 4/4", 8, {12, 24}}, {2, " Swg", 4, {12}}}},
    {V4_DRUM_FILL, 14, 0, "Slow SK Rock", 1, {{1, " 4/4", 11, {48}}, {1, " 4/4 Short", 9, {18, 21, 24}}, {2, " Swg", 4, {24}}}},
    {V4_DRUM_FILL, 15, 0, "Medium SK Rock", 1, {{1, " 4/4", 39, {48}}, {1, " 4/4 Short", 19, {9, 12, 15, 18, 21, 24}}, {2, " Swg", 10, {12, 24, 36}}}},
    {V4_DRUM_FILL, 16, 0, "Fast SK Rock", 1, {{1, " 4/4", 7, {18, 48}}, {2, " Swg", 8, {12}}}},
    {V4_DRUM_FILL, 17, 0, "Triplet SK Rock", 1, {{1, " 4/4", 10, {12, 24, 36}}, {2, " Swg", 10, {12, 24, 36}}}},
    {V4_DRUM_FILL, 18, 0, "Slow Kit Rock", 0, {{1, " 4/4", 11, {48}}, {1, " 4/4 Short", 9, {18, 21, 24}}, {2, " Swg", 4, {24}}}},
    {V4_DRUM_FILL, 19, 0, "Medium Kit Rock", 0, {{1, " 4/4", 39, {48}}, {1, " 4/4 Short", 19, {9, 12, 15, 18, 21, 24}}, {2, " Swg", 10, {12, 24, 36}}}},
    {V4_DRUM_FILL, 20, 0, "Fast Kit Rock", 0, {{1, " 4/4", 7, {18, 48}}, {2, " Swg", 8, {12}}}},
    {V4_DRUM_FILL, 21, 0, "Triplet Kit Rock", 0, {{1, " 4/4", 10, {12, 24, 36}}, {2, " Swg", 10, {12, 24, 36}}}},
    {V4_DRUM_FILL, 22, 0, "Triplet 16th SK Rock", 1, {{1, " 4/4", 12, {12, 24}}, {2, " Swg", 8, {12}}}},
    {V4_DRUM_FILL, 23, 0, "Triplet 16th Kit Rock", 0, {{1, " 4/4", 12, {12, 24}}, {2, " Swg", 8, {12}}}},
    {V4_DRUM_FILL, 24, 0, "Slow Snare Jazz", 1, {{1, " 4/4", 9, {24, 48}}, {2, " Swg", 12, {48}}, {2, " Swg Short", 11, {16, 20, 24, 28}}}},
    {V4_DRUM_FILL, 25, 0, "Medium Snare Jazz", 1, {{1, " 4/4", 9, {24, 48}}, {2, " Swg", 11, {48}}, {2, " Swg Short", 12, {16, 20, 24, 28, 32}}}},
    {V4_DRUM_FILL, 26, 0, "Fast Snare Jazz", 1, {{1, " 4/4", 3, {24, 48}}, {2, " Swg", 6, {24}}}},
    {V4_DRUM_FILL, 27, 0, "Slow Kit Jazz", 0, {{1, " 4/4", 9, {24, 48}}, {2, " Swg", 22, {48}}, {2, " Swg Short", 13, {16, 20, 24, 28, 32}}}},
    {V4_DRUM_FILL, 28, 0, "Medium Kit Jazz", 0, {{1, " 4/4", 9, {24, 48}}, {2, " Swg", 18, {48}}, {2, " Swg Short", 12, {16, 20, 24, 28, 32}}}},
    {V4_DRUM_FILL, 29, 0, "Fast Kit Jazz", 0, {{1, " 4/4", 3, {24, 48}}, {2, " Swg", 6, {24}}}},
    {V4_BASS, 14, 1, "Slow Trans", 0, {{1, " 4/4", 2, {12, 24}}, {2, " Swg", 2, {12, 24}}}},
    {V4_BASS, 15, 1, "Medium Trans", 0, {{1, " 4/4", 4, {6, 12, 18, 24}}, {2, " Swg", 6, {12, 24, 48}}}},
    {V4_BASS, 16, 1, "Fast Trans", 0, {{1, " 4/4", 4, {12, 24}}, {2, " Swg", 5, {24}}}},
    {V4_BASS, 17, 1, "Slow Syncopated Trans", 0, {{1, " 4/4", 1, {48}}, {2, " Swg", 1, {48}}}},
    {V4_BASS, 18, 1, "Funk Trans", 0, {{1, " 4/4", 32, {12, 24}}, {2, " Swg", 3, {12}}}},
    {V4_MELODY, 22, 1, "Slow Trans", 0, {{1, " 4/4", 3, {12, 24, 48}}, {2, " Swg", 3, {12, 24, 48}}}},
    {V4_MELODY, 23, 1, "Fast Trans", 0, {{1, " 4/4", 4, {12, 24}}, {2, " Swg", 5, {24}}}},
    {V4_MELODY, 24, 1, "Blues Shuffle Trans", 0, {{0, "", 37, {36, 48}}}},
    {V4_MELODY, 25, 1, "Medium+ Trans", 0, {{1, " 4/4", 5, {24}}, {2, " Swg", 5, {12, 24}}}},
    {V4_MELODY, 26, 1, "Fast Bends Trans", 0, {{1, " 4/4", 23, {18, 36}}, {2, " Swg", 23, {12, 24}}}},
    {V4_MELODY, 27, 1, "Blues Medium Trans", 0, {{1, " 4/4", 37, {36, 48}}, {2, " Swg", 27, {48}}}},
    {V4_MELODY, 28, 1, "Blues Fast Trans", 0, {{1, " 4/4", 37, {18, 24}}, {2, " Swg", 20, {12, 24}}}},
    {V4_MELODY, 29, 1, "Medium Trans", 0, {{1, " 4/4", 4, {6, 12, 18, 24}}, {2, " Swg", 6, {12, 24, 48}}}},
    {V4_MELODY, 30, 1, "Shred Trans", 0, {{1, " 4/4", 2, {24}}, {2, " Swg", 5, {24}}}},
    {V4_MELODY, 31, 1, "Medium Bends Trans", 0, {{1, " 4/4", 23, {36, 72}}, {2, " Swg", 23, {24, 48}}}},
};
// Rhythm picking families 14-16: index, feel, variant, count, lengths.
const PICKING_SHAPE picking_shapes[] = {
    {14, 1, "", 6, {48}},
    {14, 1, " Hold", 5, {96}},
    {14, 1, " 3 Note", 11, {48}},
    {14, 1, " 4 Note", 11, {48}},
    {14, 1, " Hold 3 Note", 11, {96}},
    {14, 1, " Hold 4 Note", 11, {96}},
    {14, 2, "", 5, {48}},
    {14, 2, " Hold", 7, {96}},
    {14, 2, " 3 Note", 8, {48}},
    {14, 2, " 4 Note", 11, {24, 40, 48}},
    {14, 2, " Hold 3 Note", 15, {96}},
    {14, 2, " Hold 4 Note", 11, {96}},
    {15, 1, "", 4, {96}},
    {15, 1, " Hold", 16, {96}},
    {15, 1, " 3 Note", 11, {18, 24, 48}},
    {15, 1, " 4 Note", 15, {24, 48}},
    {15, 1, " Hold 3 Note", 11, {96}},
    {15, 1, " Hold 4 Note", 15, {96}},
    {15, 2, "", 12, {48}},
    {15, 2, " Hold", 12, {96}},
    {15, 2, " 3 Note", 8, {12, 24}},
    {15, 2, " 4 Note", 15, {24}},
    {15, 2, " Hold 3 Note", 8, {96}},
    {15, 2, " Hold 4 Note", 15, {96}},
    {16, 1, "", 4, {24}},
    {16, 1, " Hold", 14, {96}},
    {16, 1, " 3 Note", 9, {24}},
    {16, 1, " 4 Note", 16, {24}},
    {16, 1, " Hold 3 Note", 9, {96}},
    {16, 1, " Hold 4 Note", 16, {96}},
    {16, 2, "", 6, {48}},
    {16, 2, " Hold", 6, {96}},
    {16, 2, " 3 Note", 9, {16}},
    {16, 2, " 4 Note", 16, {16}},
    {16, 2, " Hold 3 Note", 9, {96}},
    {16, 2, " Hold 4 Note", 16, {96}},
};

using Key = std::pair<uint8_t, uint8_t>;

// The grids live here for the life of the program; families point into it.
std::deque<std::string>& grid_store() {
    // Created on the first call, so it exists before the first grid is kept. Strings must not be
    // erased or edited once stored, because lists hold raw pointers to their characters.
    static std::deque<std::string> store;
    return store;
}

// A deque leaves its existing elements in place when it grows at the end, so earlier c_str()
// pointers stay valid. A vector would move the strings, and short ones that keep their characters
// inside the object would leave dangling pointers.
const char* keep(std::string grid) { return grid_store().emplace_back(std::move(grid)).c_str(); }

// Case-sensitive substring test, so a word matches anywhere in the name: "Half" finds both "Half
// Time" and "Shuffle Half", and "Bend" also finds "Fast Bends Trans".
bool has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// Steps of a grid that start a note: eighths (or sixteenths for busy families) in
// straight feel; the triplet positions of each 12-step beat in swing feel.
bool on_pulse(int s, const std::string& family, bool swing) {
    // Busy families get the finer pulse. The test for "16" covers both "16ths" and "16th", and a
    // groove such as "Funk Master" counts as busy through its name alone.
    const bool busy = has(family, "16") || has(family, "Fast") || has(family, "Funk") || has(family, "Busy") ||
                      has(family, "Double");
    // The name can force triplet positions even when the swing flag is off: "Double Bass Shuffle"
    // in straight feel still pulses on steps 0, 4 and 8 of each beat.
    if (swing || has(family, "Triplet") || has(family, "Shuffle")) {
        const int b = s % 12;
        // The middle triplet is left out unless the family is busy, which gives the long-short
        // swing pair: steps 0, 8, 12, 20 over two beats.
        return b == 0 || b == 8 || (busy && b == 4);
    }
    // With 12 steps to a beat, every 6th step is an eighth and every 3rd a sixteenth.
    return s % (busy ? 3 : 6) == 0;
}

// Deterministic choice for variant v at step s.
bool pick(int v, int s, int one_in) { return ((v * 7 + s * 13 + v * s) % one_in) == 0; }

// Fills the steps after each note with '-' up to the next note (a blank before it for
// cut families).
void hold_notes(std::string& g, bool cut) {
    // Expects a grid of blanks and notes. Blanks ahead of the first note are skipped and stay
    // blank, so a generator that wants sound from the start must put a note on step 0.
    for (std::size_t i = 0; i < g.size(); ++i) {
        if (g[i] == ' ' || g[i] == '-') continue;
        std::size_t j = i + 1;
        while (j < g.size() && g[j] == ' ') ++j;
        // Stretches the note over steps i + 1 to j - 1. With notes on steps 0 and 6, steps 1 to 5
        // become '-', but a cut family keeps step 5 blank. The last note runs to the end of the
        // grid, and a cut family leaves the final step blank too.
        for (std::size_t k = i + 1; k < j; ++k) g[k] = (cut && k + 1 == j) ? ' ' : '-';
        // Continue at the next note; the loop's own increment moves from j - 1 to j.
        i = j - 1;
    }
}

// Starts from a grid full of '-' and overwrites only the steps that sound. Each kind first sets
// its main beats from the family name and then adds variant-dependent extras between them.
std::string drum_grid(uint8_t kind, const std::string& family, bool swing, int len, int v) {
    std::string g(len, '-');
    for (int s = 0; s < len; ++s) {
        // Extras below need a pulse that is not a beat, so they cannot land on a main beat or on
        // one that was deliberately left empty.
        const bool beat = s % 12 == 0, pulse = on_pulse(s, family, swing);
        char c = 0;
        if (kind == V4_KICK) {
            // The first matching word wins, so "Shuffle Half" is treated as Half and gets one hit
            // per bar, and "Double Bass Shuffle" is treated as Double. Reordering these tests
            // changes existing families.
            if (has(family, "Half")) c = s % 48 == 0 ? '#' : 0;
            else if (has(family, "Double")) c = pulse ? (beat ? '#' : '+') : 0;
            else if (has(family, "Offbeat")) c = (s % 12 == 6 || (swing && s % 12 == 8)) ? '#' : (s % 48 == 0 ? '*' : 0);
            else c = s % 24 == 0 ? '#' : 0;
            // Adds hits on free pulses chosen by pick, which depends only on the variant and the
            // step. For "Syncopated", variant 0, straight, the free pulses are 6, 18, 30 and 42;
            // 30 * 13 = 390 divides by 5 and the others do not, so the grid has '#' on 0 and 24
            // and '*' on 30.
            if (!c && pulse && !beat && pick(v, s, 5)) c = has(family, "Jazz") ? '+' : '*';
        } else if (kind == V4_SNARE) {
            // The default backbeat falls on steps 12 and 36, beats two and four of a bar. Half
            // families move it to step 24, beat three.
            if (has(family, "Half")) c = s % 48 == 24 ? '#' : 0;
            else if (has(family, "Double")) c = s % 12 == 6 || (swing && s % 12 == 8) ? '#' : 0;
            else if (has(family, "Quarter")) c = beat ? (s % 24 == 12 ? '#' : '+') : 0;
            else c = s % 24 == 12 ? '#' : 0;
            // Both Skip tests count over two bars. The Skip families use 48-step grids, so "Skip
            // 1st" loses step 12 and "Skip 2nd" loses step 36 on each pass, while a 96-step grid
            // would lose them in its first bar only.
            if (has(family, "Skip 1st") && s % 96 == 12) c = 0;
            if (has(family, "Skip 2nd") && s % 96 == 36) c = 0;
            // Variant 0 gets no 'g' steps, so each snare list opens with its bare beat unless
            // set_first replaces that grid.
            if (!c && pulse && !beat && v > 0 && pick(v, s, 4)) c = 'g';
        } else {  // percussion
            if (pulse) c = beat ? '#' : '+';
            // Replaces the even pulse set above, so a Whole family keeps the bar starts and only
            // those pulses that pick selects.
            if (has(family, "Whole")) c = s % 48 == 0 ? '#' : (pulse && pick(v, s, 6) ? '+' : 0);
            // "Plus" is excluded so that "Half Feel Plus" and "Half Sync Plus" keep the full pulse
            // instead of one hit every two beats.
            if (has(family, "Half") && !has(family, "Plus")) c = s % 24 == 0 ? '#' : 0;
            // Runs last and therefore overrides a '+' on the same step. For "8th Feel", variant 0,
            // straight, over 48 steps, only step 42 qualifies: 7 + 42 * 13 + 42 = 595 divides by
            // 5.
            if (pulse && !beat && pick(v + 1, s, 5)) c = 'a';
        }
        // Zero means no hit, which leaves the '-' already there.
        if (c) g[s] = c;
    }
    if (kind == V4_PERCUSSION && g[0] == '-') g[0] = '#';
    return g;
}

// Starts from blanks rather than '-', because hold_notes has to tell an empty step from a held
// one. The loop places the note starts and the final pass fills in their lengths.
std::string bass_grid(const std::string& family, bool swing, int len, int v) {
    static const char tones[] = "1583165317538";
    std::string g(len, ' ');
    const bool walking = has(family, "Walkin") || has(family, "Jazz") || has(family, "Bluegrass");
    // Starting the tone sequence at the variant number makes each grid enter it at a different
    // point.
    int n = v;
    for (int s = 0; s < len; ++s) {
        const bool beat = s % 12 == 0;
        // Walking families play every beat. The others play beats one and three plus some pulses
        // picked by variant. The two tests after this replace the decision completely instead of
        // adding to it.
        bool note = walking ? beat : (s % 24 == 0 || (on_pulse(s, family, swing) && !beat && pick(v, s, 4)));
        if (has(family, "Simple Man")) note = s % 48 == 0;
        // Offbeat families sound on the off-beat step, 6 in straight and 8 in swing, and also on
        // the first step of each bar.
        if (has(family, "Offbeat")) note = s % 12 == (swing ? 8 : 6) || s % 48 == 0;
        if (!note) continue;
        // Step 0 is '1' and does not advance the sequence. Walkin Jazz variant 1 therefore gives
        // '1' on step 0, then '5', '8' and '3' on steps 12, 24 and 36. The size is reduced by one
        // to keep the terminating zero out of the cycle.
        char c = s == 0 ? '1' : tones[n++ % (sizeof tones - 1)];
        // Pump grids stay on one repeated byte between bar starts. The tone counter has already
        // moved on, but its value is discarded here.
        if (has(family, "Pump") || has(family, "Drivin")) c = (s % 48 == 0) ? '1' : '#';
        if (has(family, "Blues") && s % 48 == 24) c = '\x96';
        g[s] = c;
    }
    // Break families are shortened like the Cut ones, with a blank step before the next note.
    hold_notes(g, has(family, "Cut") || has(family, "Break"));
    return g;
}

// Places only accents, since rhythm grids choose velocities and lengths but no tones. As in
// bass_grid, blanks are turned into held steps at the end.
std::string rhythm_grid(const std::string& family, bool swing, int len, int v) {
    std::string g(len, ' ');
    for (int s = 0; s < len; ++s) {
        const bool beat = s % 12 == 0;
        bool hit = beat;
        // Offbeat and Reggae families give up the beats entirely. Because this is an else-if
        // chain, they also skip the picked extra pulses.
        if (has(family, "Offbeat") || has(family, "Reggae")) hit = s % 12 == (swing ? 8 : 6);
        else if (has(family, "Simple Man")) hit = s % 48 == 0;
        else if (on_pulse(s, family, swing) && !beat) hit = pick(v, s, 3);
        // A pick of one in two comes down to parity: on even steps it holds for even variants and
        // fails for odd ones. Straight Reggae variant 0 thus has '*' on steps 6, 18, 30 and 42,
        // while variant 1 has '+' there.
        if (hit) g[s] = (s % 48 == 0 || (!beat && pick(v, s, 2))) ? '*' : (beat ? '#' : '+');
    }
    // Off-beat patterns leave step 0 empty, and hold_notes would keep the steps up to the first
    // hit blank, so the grid is given an opening hit.
    if (g[0] == ' ') g[0] = '*';
    // Funk is cut here as well, unlike in bass_grid, where only Cut and Break shorten the notes.
    hold_notes(g, has(family, "Cut") || has(family, "Funk") || has(family, "Break"));
    return g;
}

// Walks a tone sequence over the pulses and drops some of them by variant, then lets Blues and
// Bend families replace tones at fixed positions.
std::string melody_grid(const std::string& family, bool swing, int len, int v) {
    static const char tones[] = "13585361328531";
    std::string g(len, ' ');
    const bool blues = has(family, "Blues");
    const bool bends = has(family, "Bend");
    int n = v;
    for (int s = 0; s < len; ++s) {
        // Slow and Hold families move on beats only, whatever the feel; the others follow the
        // pulse.
        const bool slow = has(family, "Slow") || has(family, "Hold");
        const bool note = slow ? s % 12 == 0 : on_pulse(s, family, swing);
        // Here pick removes notes, and step 0 is exempt so the phrase starts at once. Dropped
        // steps do not advance the tone sequence. "Medium" variant 0, straight, sounds on steps 0,
        // 6, 18, 30 and 42 with '1', '3', '5', '8' and '5', because 12, 24 and 36 are dropped.
        if (!note || (s > 0 && pick(v, s, 4))) continue;
        char c = tones[n++ % (sizeof tones - 1)];
        // Blues bytes follow a cycle of three beats, 36 steps, not the bar. In a 48-step grid the
        // fourth beat, if it sounds, has the same byte as the first. Notes between beats keep
        // their sequence tone.
        if (blues) c = s % 36 == 0 ? '\xBF' : (s % 36 == 12 ? '[' : (s % 36 == 24 ? '!' : c));
        // Applied last, so it wins on beats one and three of each bar: '{' on one and '9' on
        // three. A step that was dropped above stays without a note.
        if (bends && s % 24 == 0) c = s % 48 == 0 ? '{' : '9';
        g[s] = c;
    }
    if (g[0] == ' ') g[0] = blues ? '\xBF' : '1';
    hold_notes(g, has(family, "Cut"));
    return g;
}

// Makes a short run that climbs for even variants and falls for odd ones, repeating after four
// notes. Bass and melody transitions both come through here.
std::string transition_grid(const std::string& family, bool swing, int len, int v) {
    static const char up[] = "1358";
    static const char down[] = "8531";
    const char* run = v % 2 ? down : up;
    std::string g(len, ' ');
    int n = 0;
    // Fast and Shred families pass the first test on every step, and in straight feel the second
    // test then keeps the even ones. Slow keeps every sixth step. "Slow Trans" variant 1,
    // straight, has 24 steps and becomes 8-----5-----3-----1-----.
    for (int s = 0; s < len; ++s)
        if (on_pulse(s, family, swing) || has(family, "Fast") || has(family, "Shred"))
            if (s % (has(family, "Slow") ? 6 : 2) == 0 || swing) g[s] = run[n++ % 4];
    if (has(family, "Blues")) g[0] = '\xBF';
    hold_notes(g, false);
    return g;
}

// Lays strokes at a fixed spacing, alternating 'S' and 's', and lets later rules override earlier
// ones on the same step. The order of the assignments in the loop is therefore part of the
// pattern.
std::string fill_grid(const std::string& family, bool swing, int len, int v) {
    std::string g(len, '-');
    // Spacing in steps: 6 is an eighth, 3 a sixteenth and 2 a sixteenth triplet. The Triplet test
    // and then the swing test below can replace this value.
    int step = has(family, "Slow") ? 6 : has(family, "Fast") ? 2 : 3;
    if (has(family, "Triplet")) step = has(family, "16th") ? 2 : 4;
    // Swing puts all non-triplet fills on eighth triplets, so Slow and Fast no longer differ in
    // spacing there.
    if (swing && !has(family, "Triplet")) step = 4;
    static const char toms[] = "TUVW";
    const bool kit = has(family, "Kit");
    int n = 0;
    for (int s = 0; s < len; s += step) {
        char c = (n % 2 == 0) ? 'S' : 's';
        // Kit fills switch to toms in the second half, changing tom each quarter of the grid. With
        // 48 steps and variant 0, steps from 24 give 24 * 4 / 48 - 2 = 0, 'T', and steps from 36
        // give 1, 'U'. The half-way test keeps the index from going negative for the lengths and
        // spacings in use.
        if (kit && s >= len / 2) c = toms[(s * 4 / len - 2 + v) % 4];
        if (has(family, "SK") || has(family, "Rock")) c = (s % 12 == 0) ? 'K' : c;
        if (has(family, "Jazz") && pick(v, s, 3)) c = 'g';
        // Must stay after the other rules so that the fill opens with 'K' even where a Jazz 'g'
        // was picked.
        if (s == 0) c = 'K';
        g[s] = c;
        ++n;
    }
    // Puts '#' on the last stroke the loop placed. If the spacing divides the length this is len -
    // step, for example 42 for 48 steps by 6; otherwise it is the last multiple below the length,
    // for example 18 for 21 steps by 6.
    g[static_cast<std::size_t>(len - len % step == len ? len - step : len - len % step)] = '#';
    return g;
}

// Writes voice digits on plain eighth or swing pulses. The empty family name passed to on_pulse
// rules out the busy and name-forced triplet cases.
std::string picking_grid(const char* variant, bool swing, int len, int v) {
    const std::string var = variant;
    const char* voices = has(var, "4 Note") ? "1324" : has(var, "3 Note") ? "132" : "1323";
    const std::size_t nv = std::strlen(voices);
    std::string g(len, '-');
    // The variant rotates the voice order: for a 3 Note list, variant 1 begins with '3', then '2',
    // then '1'.
    int n = v;
    // Hold lists play every beat but only picked pulses in between. Those pulses are even steps,
    // so even variants keep them and odd variants play the beats alone.
    for (int s = 0; s < len; ++s)
        if (on_pulse(s, "", swing) && (s % 12 == 0 || !has(var, "Hold") || pick(v, s, 2)))
            g[s] = voices[n++ % nv];
    return g;
}

// Chooses the generator for one grid. The exact-name cases come first because Stop and Silence
// must not go through the word rules, which would fill them with notes.
std::string synth_grid(const FAMILY_SHAPE& f, bool swing, int len, int v) {
    const std::string family = f.base;
    // Relies on kick, snare and percussion being the three lowest kind values. Length must be at
    // least 1, or the count of '-' would wrap to a huge size.
    if (family == "Stop" && f.kind <= V4_PERCUSSION) return "#" + std::string(static_cast<std::size_t>(len - 1), '-');
    if (family == "Silence") return std::string(static_cast<std::size_t>(len), '-');
    // Tested before the kind, so that bass and melody transitions do not reach their groove
    // generators.
    if (f.transition) return transition_grid(family, swing, len, v);
    switch (f.kind) {
    case V4_KICK: case V4_SNARE: case V4_PERCUSSION: return drum_grid(f.kind, family, swing, len, v);
    case V4_BASS: return bass_grid(family, swing, len, v);
    case V4_RHYTHM: return rhythm_grid(family, swing, len, v);
    case V4_MELODY: return melody_grid(family, swing, len, v);
    default: return fill_grid(family, swing, len, v);
    }
}

V4_PATTERN_LIST make_list(const FAMILY_SHAPE& f, const LIST_SHAPE& l, bool swing) {
    V4_PATTERN_LIST out{l.ending, {}};
    const int nlen = static_cast<int>(l.lengths.size());
    for (int i = 0; i < l.count; ++i) {
        // Splits the list into consecutive shares, one per length. Ten grids over {24, 48} give 24
        // for 0 to 4 and 48 for 5 to 9; 17 grids over four lengths split 5, 4, 4, 4. As i is below
        // count, the index stays inside the vector.
        const int len = l.lengths[static_cast<std::size_t>(i * nlen / l.count)];
        out.grids.push_back(keep(synth_grid(f, swing, len, i)));
    }
    return out;
}

V4_PATTERN_FAMILY make_family(const FAMILY_SHAPE& f) {
    V4_PATTERN_FAMILY fam;
    fam.base = f.base;
    fam.snare_rewrite = f.snare_rewrite != 0;
    for (const LIST_SHAPE& l : f.lists) {
        if (l.feel != 2) fam.straight.push_back(make_list(f, l, false));
        // A list for both feels is generated twice, and its swing copy is also built with the
        // straight pulse, because only feel 2 sets the flag. Both copies hold the same bytes, so
        // such a family sounds alike in either feel.
        if (l.feel != 1) fam.swing.push_back(make_list(f, l, l.feel == 2));
    }
    return fam;
}

// Makes a family whose single entry is a keyword and not step bytes; the keyword flag lets a
// reader tell the two apart. The pointers must come from string literals, since the text is not
// copied into the store.
V4_PATTERN_FAMILY keyword(const char* base, const char* grid) {
    V4_PATTERN_FAMILY f;
    f.base = base;
    f.straight.push_back({"", {grid}});
    f.swing.push_back({"", {grid}});
    f.keyword = true;
    return f;
}

// The grids the old program is known to have used open their lists.
void set_first(std::map<Key, V4_PATTERN_FAMILY>& m, Key key, const char* grid) {
    // Replaces only the first grid of the first straight list and leaves swing as generated. A
    // missing key or empty list is passed over silently. The new grid may differ in length from
    // the one it replaces, which stays in the store unused.
    auto it = m.find(key);
    if (it != m.end() && !it->second.straight.empty() && !it->second.straight[0].grids.empty())
        it->second.straight[0].grids[0] = keep(grid);
}

// Builds one of the two maps. Shape rows must be loaded first: set_first needs its family to
// exist, and a row loaded afterwards would overwrite the replaced grid.
std::map<Key, V4_PATTERN_FAMILY> build(bool transitions) {
    std::map<Key, V4_PATTERN_FAMILY> m;
    for (const FAMILY_SHAPE& f : family_shapes)
        if ((f.transition != 0) == transitions) m[{f.kind, f.index}] = make_family(f);
    if (transitions) {
        set_first(m, {V4_BASS, 16}, "*-+-+-+-+-+-*-+-+-+-+-+-");
        return m;
    }
    // Keyword families take indexes that the shape table leaves free, so they do not displace a
    // generated family.
    m[{V4_BASS, 27}] = keyword("Stop", "BassStop");
    m[{V4_BASS, 39}] = keyword("Super Simple Man", "BassSuperSimpleMan");
    m[{V4_RHYTHM, 29}] = keyword("Stop", "RhythmStop");
    m[{V4_RHYTHM, 39}] = keyword("Super Simple Man", "RhythmSuperSimpleMan");
    set_first(m, {V4_KICK, 5}, "#-----*-----------------#-----------------------");
    set_first(m, {V4_SNARE, 5},
              "---------g--#-----------------------#-----------------------#-----------------------#-----------");
    set_first(m, {V4_PERCUSSION, 22}, "#-----*-----a--------*-----*-----*--a-----------");
    set_first(m, {V4_BASS, 4}, "1-------------------*---1-----------------------");
    set_first(m, {V4_BASS, 14},
              "1-----[-----&-----------l-----------%-----------]-----------[-----------$-----------%-----------");
    set_first(m, {V4_RHYTHM, 5}, "*-----                  +-----------------------");
    set_first(m, {V4_RHYTHM, 10}, "*------- *  +     +-          +     +     +  +  ");
    set_first(m, {V4_MELODY, 14}, "\xBF-----[-----!-----\xBF-----[-----!-----");
    set_first(m, {V4_MELODY, 17}, "{-----{-----------{-----------------------------");
    set_first(m, {V4_DRUM_FILL, 19}, "Ss----k-----k-----#*----k-----k-----#--*--k-----");
    set_first(m, {V4_DRUM_FILL, 4}, "K-----g--g--#-----k-----g--g--#-----k-----+-----");
    return m;
}

const std::map<Key, V4_PATTERN_FAMILY>& grooves() {
    // Built once, on the first call, and never changed afterwards, so pointers to its families
    // stay valid. It reads family_shapes, which is filled during program start-up, so it must not
    // be called from another source file's static initialiser.
    static const auto m = build(false);
    return m;
}

const std::map<Key, V4_PATTERN_FAMILY>& transitions() {
    static const auto m = build(true);
    return m;
}

}  // namespace

// Returns one more than the highest index in use, not a number of families. Indexes 0 to 3 have no
// family for any kind, and rhythm also has none at 14 to 23, where picking and arpeggio styles are
// looked up instead.
int v4_groove_library_size(uint8_t kind) {
    switch (kind) {
    case V4_KICK: return 28;
    case V4_SNARE: return 34;
    case V4_PERCUSSION: return 34;
    case V4_BASS: return 40;
    case V4_RHYTHM: return 40;
    case V4_MELODY: return 22;
    case V4_DRUM_FILL: return 30;
    default: return 0;
    }
}

// Gives null for an unknown kind, an index past the end or a gap in the numbering, so callers must
// check the result.
const V4_PATTERN_FAMILY* v4_groove_family(uint8_t kind, uint8_t index) {
    if (index >= v4_groove_library_size(kind)) return nullptr;
    const auto it = grooves().find({kind, index});
    return it == grooves().end() ? nullptr : &it->second;
}

const V4_PATTERN_FAMILY* v4_transition_family(uint8_t kind, uint8_t index) {
    // Bass and rhythm share one library.
    const uint8_t lib = kind == V4_RHYTHM ? uint8_t(V4_BASS) : kind;
    // Melody transitions are numbered 22 to 31 and bass transitions 14 to 18.
    const bool melody = lib == V4_MELODY;
    const uint8_t first = melody ? 22 : 14, last = melody ? 31 : 18;
    // An index outside the range falls back to the first family, not the nearest: bass index 40
    // gives 14. Null is still possible, because a drum kind has no rows in this map.
    if (index < first || index > last) index = first;
    const auto it = transitions().find({lib, index});
    return it == transitions().end() ? nullptr : &it->second;
}

// Gives the six lists of a picking style in table order, or an empty vector for an index outside
// 14 to 18. The result is a copy, but its grids and endings point to static storage, so it may
// outlive the call.
std::vector<V4_PATTERN_LIST> v4_picking_families(uint8_t index, bool swing) {
    if (index < 14 || index > 18) return {};
    // Pick T8ths and Pick T16ths play the swing lists of Pick 8ths and Pick 16ths.
    const uint8_t source = index == 17 ? 15 : index == 18 ? 16 : index;
    // Has to happen before the cache key is made, so that styles 17 and 18 share one entry
    // whichever feel the caller asked for.
    if (index >= 17) swing = true;
    static std::map<std::pair<uint8_t, bool>, std::vector<V4_PATTERN_LIST>> cache;
    // Inserts an empty vector if the key is new and otherwise returns the lists built earlier.
    // Nothing locks this cache, so calls must not overlap between threads.
    auto [it, fresh] = cache.try_emplace({index, swing});
    if (!fresh) return it->second;
    // The ending is joined at run time, for example " Swg" and " Hold 3 Note", so the text needs a
    // home that outlives this call. The deque keeps earlier pointers valid as it grows.
    static std::deque<std::string> endings;
    const char* feel = swing ? " Swg" : " 4/4";
    for (const PICKING_SHAPE& p : picking_shapes) {
        // The filter uses source while the cache key uses the requested index, so style 17 makes
        // its own copy of the grids that style 15 has in swing.
        if (p.index != source || p.feel != (swing ? 2 : 1)) continue;
        V4_PATTERN_LIST list{endings.emplace_back(std::string(feel) + p.variant).c_str(), {}};
        const int nlen = static_cast<int>(p.lengths.size());
        for (int i = 0; i < p.count; ++i)
            list.grids.push_back(keep(picking_grid(p.variant, swing, p.lengths[static_cast<std::size_t>(i * nlen / p.count)], i)));
        it->second.push_back(std::move(list));
    }
    // Entry 2 is the " 3 Note" list, so this depends on the row order of picking_shapes. The fixed
    // grid places the three voices on steps 0, 18 and 36, and as a literal it needs no place in
    // the store.
    if (index == 14 && !swing && it->second.size() == 6 && !it->second[2].grids.empty())
        it->second[2].grids[0] = "1-----------------3-----------------2-----------";
    return it->second;
}

bool v4_arpeggio_pattern(uint8_t index, bool swing, const char*& name, const char*& grid) {
    struct Arp { const char* straight_name; const char* straight_grid; const char* swing_name; const char* swing_grid; };
    // Static storage keeps the strings alive after the return. Most grids cover one beat of 12
    // steps; the straight eighths cover two.
    static constexpr Arp arps[5] = {
        {"Arp Quarters 4/4", "#-----------", "Arp Quarters 4/4", "#-----------"},
        {"Arp 8ths 4/4", "#-----*-----*-----*-----", "Arp 8ths Swing", "#---*---*---"},
        {"Arp 16ths 4/4", "#--*--*--*--", "Arp 16ths Swing", "#-*-*-#-*-*-"},
        {"Arp Triplet 8ths 4/4", "#---*---*---", "Arp Triplet 8ths 6/8", "#---*---*---"},
        {"Arp Triplet 16ths 4/4", "#-*-*-#-*-*-", "Arp Triplet 16ths 6/8", "#-*-*-#-*-*-"},
    };
    // Outside 19 to 23 the function returns false and leaves name and grid untouched, so callers
    // must not read them without checking the result.
    if (index < 19 || index > 23) return false;
    const Arp& a = arps[index - 19];
    name = swing ? a.swing_name : a.straight_name;
    grid = swing ? a.swing_grid : a.straight_grid;
    return true;
}
