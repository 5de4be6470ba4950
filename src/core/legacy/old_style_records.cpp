/*
 * Translates names, type codes, track modes, time signatures and chord types of old style records
 * into newer values through fixed tables. Each lookup is independent and shares no changing state,
 * so calls need no set order except around patch names: the fills flag must be asked for with the
 * stored name, before it is converted. Codes outside a table give a fallback instead of an error:
 * 255, 0, an empty string, 4/4 time or the unchanged name. The groove and transition functions
 * share pattern numbers, so the caller decides which meaning applies.
 */
#include "core/legacy/old_style_records.h"

#include <strings.h>

namespace {

// One row serves two lookups, so the new name and the fills flag of a stored name cannot drift
// apart.
struct PATCH_RENAME {
    const char* stored;
    const char* renamed;
    uint8_t remove_from_fills;
};

// Shared target of all drum rows. Many stored names lead to it, so the original voice cannot be
// recovered from the converted name.
constexpr const char* DRUM_KIT = "Standard Drum Kit";

// Eleven instrument names come first, then the drum voices. The fills flag is set per voice and
// does not follow from the family: Hi Timbale has 1 while Lo Timbale has 0.
constexpr PATCH_RENAME PATCH_RENAMES[] = {
    {"Slap Bass 1", "Slap Bass (percussive)", 0},
    {"Synth Bass 1", "Slap Bass (smooth)", 0},
    {"Synth Bass 2", "Synth Bass (smooth)", 0},
    {"Acoustic Grand", "Acoustic Grand Piano", 0},
    {"Electric Piano", "Electric Piano (rhodes)", 0},
    {"Chorused Electric Piano", "Electric Piano (chorused)", 0},
    {"Nylon String", "Acoustic Guitar (nylon)", 0},
    {"Steel String", "Acoustic Guitar (steel)", 0},
    {"Clean Electric", "Electric Guitar (clean)", 0},
    {"Jazz Electric", "Electric Guitar (jazz)", 0},
    {"String Ensemble", "Strings (fast attack)", 0},
    {"Bell Tree", DRUM_KIT, 0},
    {"Cabasa", DRUM_KIT, 0},
    {"Castanets", DRUM_KIT, 0},
    {"Chinese Cymbal", DRUM_KIT, 1},
    {"Claves", DRUM_KIT, 0},
    {"Closed Hi Hat", DRUM_KIT, 1},
    {"Cowbell", DRUM_KIT, 1},
    {"Hand Clap", DRUM_KIT, 0},
    {"Hi Agogo", DRUM_KIT, 0},
    {"Hi Bongo", DRUM_KIT, 0},
    {"Hi Crash Cymbal", DRUM_KIT, 1},
    {"Hi Floor Tom", DRUM_KIT, 1},
    {"Hi Mid Tom", DRUM_KIT, 1},
    {"Hi Q", DRUM_KIT, 0},
    {"Hi Ride Cymbal", DRUM_KIT, 1},
    {"Hi Timbale", DRUM_KIT, 1},
    {"Hi Tom", DRUM_KIT, 1},
    {"Hi Wood Block", DRUM_KIT, 0},
    {"Jingle Bell", DRUM_KIT, 0},
    {"Lo Agogo", DRUM_KIT, 0},
    {"Lo Bongo", DRUM_KIT, 0},
    {"Lo Conga", DRUM_KIT, 0},
    {"Lo Crash Cymbal", DRUM_KIT, 1},
    {"Lo Floor Tom", DRUM_KIT, 1},
    {"Lo Mid Tom", DRUM_KIT, 1},
    {"Lo Ride Cymbal", DRUM_KIT, 1},
    {"Lo Timbale", DRUM_KIT, 0},
    {"Lo Tom", DRUM_KIT, 1},
    {"Lo Wood Block", DRUM_KIT, 0},
    {"Long Guiro", DRUM_KIT, 0},
    {"Long Whistle", DRUM_KIT, 0},
    {"Loose Kick", DRUM_KIT, 1},
    {"Loose Snare", DRUM_KIT, 1},
    {"Maracas", DRUM_KIT, 0},
    {"Metronome Bell", DRUM_KIT, 0},
    {"Metronome Click", DRUM_KIT, 0},
    {"Mute Cuica", DRUM_KIT, 0},
    {"Mute Hi Conga", DRUM_KIT, 0},
    {"Mute Triangle", DRUM_KIT, 0},
    {"Muted Surdo", DRUM_KIT, 0},
    {"Open Cuica", DRUM_KIT, 0},
    {"Open Hi Conga", DRUM_KIT, 0},
    {"Open Hi Hat", DRUM_KIT, 1},
    {"Open Surdo", DRUM_KIT, 0},
    {"Open Triangle", DRUM_KIT, 0},
    {"Pedal Hi Hat", DRUM_KIT, 1},
    {"Ride Bell", DRUM_KIT, 1},
    {"Scratch Pull", DRUM_KIT, 0},
    {"Scratch Push", DRUM_KIT, 0},
    {"Shaker", DRUM_KIT, 0},
    {"Short Guiro", DRUM_KIT, 0},
    {"Short Whistle", DRUM_KIT, 0},
    {"Side Stick", DRUM_KIT, 1},
    {"Slap", DRUM_KIT, 0},
    {"Splash Cymbal", DRUM_KIT, 1},
    {"Square Click", DRUM_KIT, 0},
    {"Sticks", DRUM_KIT, 0},
    {"Tambourine", DRUM_KIT, 0},
    {"Tight Kick", DRUM_KIT, 1},
    {"Tight Snare", DRUM_KIT, 1},
    {"Vibraslap", DRUM_KIT, 0},
};
// Stops the build when a row is added or lost without this count being changed as well.
static_assert(sizeof PATCH_RENAMES / sizeof PATCH_RENAMES[0] == 72);

// A linear search that ignores case but needs the whole name to match. The row returned lives in
// the static table, and null means the name is not listed.
const PATCH_RENAME* find_rename(const std::string& stored) {
    for (const PATCH_RENAME& row : PATCH_RENAMES)
        if (strcasecmp(row.stored, stored.c_str()) == 0) return &row;
    return nullptr;
}

// Counts eighth notes per measure for each time code: 2/2 gives 8 at code 0, 4/4 gives 8 at code
// 3, and 12/8 gives 12 at code 21. The entries must agree with time_sig_from_code.
constexpr uint8_t SLOTS_BY_CODE[22] = {8, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Indexed by the old chord type. Several old types share a result, as 18 and 25 both give 42, so
// the mapping cannot be reversed.
constexpr uint8_t CHORD_TYPES[62] = {0,  1,  19, 20, 21, 22, 23, 24, 25, 26, 29, 30, 45, 47, 50, 53,
                                     54, 39, 42, 41, 72, 73, 12, 77, 56, 42, 78, 57, 80, 31, 32, 61,
                                     80, 55, 66, 44, 83, 4,  6,  5,  7,  11, 2,  3,  13, 40, 46, 48,
                                     49, 51, 52, 57, 58, 59, 60, 65, 66, 67, 71, 70, 68, 69};

}  // namespace

// A name without a row comes back unchanged. No new name is also a stored name, so converting
// twice gives the same result as converting once.
std::string convert_old_style_patch_name(const std::string& stored) {
    const PATCH_RENAME* row = find_rename(stored);
    return row ? std::string(row->renamed) : stored;
}

// Needs the name as stored. After conversion "Closed Hi Hat" has become "Standard Drum Kit", which
// has no row, and the answer would change from 1 to 0.
uint8_t old_style_patch_remove_from_fills(const std::string& stored) {
    const PATCH_RENAME* row = find_rename(stored);
    return row ? row->remove_from_fills : 0;
}

// Kinds 0-2 fold into one type, as do 6 and 7, so the old kind must be kept if the groove names
// are still needed. Kind 56, like any other unlisted one, gives 255.
uint8_t map_old_composer_type(uint8_t old_kind) {
    switch (old_kind) {
    case 0: case 1: case 2: return 0;
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    case 6: case 7: return 4;
    case 57: return 5;
    default: return 255;
    }
}

// The three modes change places rather than keep their numbers: 0, 1, 2 become 1, 2, 0. Applying
// it twice therefore gives a wrong mode, and 255 marks an unknown one.
uint8_t map_old_track_mode(uint8_t old_mode) {
    switch (old_mode) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 0;
    default: return 255;
    }
}

// Codes 1-11 are quarter-note meters from 2/4 to 12/4, and codes 12-21 are eighth-note meters from
// 3/8 to 12/8. Code 5 gives 6/4 and code 15 gives 6/8. The third value halves whenever the lower
// number doubles, so it is the length of one beat on a scale where a quarter is 120.
OLD_TIME_SIG time_sig_from_code(uint8_t code) {
    if (code == 0) return {2, 2, 240};
    if (code <= 11) return {static_cast<uint8_t>(code + 1), 4, 120};
    if (code <= 21) return {static_cast<uint8_t>(code - 9), 8, 60};
    return {4, 4, 120};
}

// An unknown code gives 8, which fits the 4/4 that time_sig_from_code returns for the same code.
uint32_t old_time_code_slots(uint8_t code) { return code < 22 ? SLOTS_BY_CODE[code] : 8; }

// Types from 62 up give 0, the same result as old type 0, so a caller cannot tell the two apart.
uint8_t map_old_chord_type(uint8_t old_type) { return old_type < 62 ? CHORD_TYPES[old_type] : 0; }

namespace {
// In this and the following groove tables the index is the stored pattern number, so the order is
// fixed. Entries 0-3 are the custom patterns. The stated size must match the list: with too few
// names the remaining pointers would be null.
constexpr const char* KICK_GROUPS[28] = {
    "Kick Custom Pattern 1",
    "Kick Custom Pattern 2",
    "Kick Custom Pattern 3",
    "Kick Custom Pattern 4",
    "Kick Straight",
    "Kick Straight Heavy",
    "Kick Straight Funk",
    "Kick Syncopated",
    "Kick Syncopated Heavy",
    "Kick Syncopated Funk",
    "Kick Shuffle 8ths",
    "Kick Shuffle 16ths",
    "Kick Shuffle Half",
    "Kick Reggae",
    "Kick Double",
    "Kick Double Funk",
    "Kick Half",
    "Kick Half Heavy",
    "Kick Half Funk",
    "Kick R and B",
    "Kick Double Bass",
    "Kick Double Bass Shuffle",
    "Kick Offbeat Heavy",
    "Kick Offbeat Funk",
    "Kick Jazz Light",
    "Kick Jazz Medium",
    "Kick Stop",
    "Kick Silence",
};
constexpr const char* SNARE_GROUPS[34] = {
    "Snare Custom Pattern 1",
    "Snare Custom Pattern 2",
    "Snare Custom Pattern 3",
    "Snare Custom Pattern 4",
    "Snare Straight",
    "Snare Straight Plus",
    "Snare Syncopated",
    "Snare Syncopated Plus",
    "Snare Double",
    "Snare Double Plus",
    "Snare Half",
    "Snare Half Plus",
    "Snare Skip First",
    "Snare Skip First Plus",
    "Snare Skip Second",
    "Snare Skip Second Plus",
    "Snare Half Sync",
    "Snare Half Sync Plus",
    "Snare Skip First Sync",
    "Snare Skip First Sync Plus",
    "Snare Skip Second Sync",
    "Snare Skip Second Sync Plus",
    "Snare Busy",
    "Snare Light Jazz",
    "Snare Turn Around",
    "Snare Turn Around Plus",
    "Snare Quarter Feel",
    "Snare Quarter Feel Plus",
    "Snare 2 Bar Beat On 4",
    "Snare 2 Bar Beat On 8",
    "Snare 2 Bar Beat On 3",
    "Snare 2 Bar Beat On 6",
    "Snare Stop",
    "Snare Silence",
};
constexpr const char* PERCUSSION_GROUPS[34] = {
    "Percussion Custom Pattern 1",
    "Percussion Custom Pattern 2",
    "Percussion Custom Pattern 3",
    "Percussion Custom Pattern 4",
    "Percussion Whole",
    "Percussion Half",
    "Percussion Slow",
    "Percussion Medium",
    "Percussion Fast",
    "Percussion 8th Triplet",
    "Percussion 16th Triplet",
    "Percussion Slow Offbeat",
    "Percussion Medium Offbeat",
    "Percussion Whole Plus",
    "Percussion Bossanova",
    "Percussion Cha Cha",
    "Percussion Lambada",
    "Percussion Mambo",
    "Percussion Meringue",
    "Percussion Half Plus",
    "Percussion Rhumba",
    "Percussion Stop",
    "Percussion Samba",
    "Percussion Tango",
    "Percussion Swing",
    "Percussion Jazz Ride",
    "Percussion Half Sync",
    "Percussion Half Sync Plus",
    "Percussion Slow Plus",
    "Percussion Medium Plus",
    "Percussion Slow Offbeat Sync",
    "Percussion 8th Triplet Plus",
    "Percussion Shuffle",
    "Percussion Silence",
};
// The reserved names hold positions 36-38, so that "Bass Super Simple Man" stays at 39.
constexpr const char* BASS_GROUPS[40] = {
    "Bass Custom Pattern 1",
    "Bass Custom Pattern 2",
    "Bass Custom Pattern 3",
    "Bass Custom Pattern 4",
    "Bass Straight Hold",
    "Bass Straight Cut",
    "Bass Syncopated Hold",
    "Bass Syncopated Cut",
    "Bass Straight Pump",
    "Bass Drivin Pump",
    "Bass Cool Funk",
    "Bass Funk Master",
    "Bass Easy Blues",
    "Bass Cruisin Blues",
    "Bass Walkin Jazz",
    "Bass Jazz Cat",
    "Bass Simple Man",
    "Bass Latin",
    "Bass Country",
    "Bass Country Half",
    "Bass Shuffle",
    "Bass R and B",
    "Bass Slow Offbeat",
    "Bass Slow Offbeat Sync",
    "Bass Medium Offbeat",
    "Bass Medium Offbeat Funk",
    "Bass Simple Man 1 Bar",
    "Bass Stop",
    "Bass Break Simple",
    "Bass Break Heavy",
    "Bass Break Funk",
    "Bass Silence",
    "Bass Bluegrass",
    "Bass Bluegrass Half",
    "Bass Straight Rock",
    "Bass Sync Rock",
    "Bass Reserved 4",
    "Bass Reserved 3",
    "Bass Reserved 2",
    "Bass Super Simple Man",
};
// Parallel to the bass list only in part: pattern 12 is "Bass Easy Blues" there but "Rhythm Simple
// Man" here, so the two tables cannot stand in for each other.
constexpr const char* RHYTHM_GROUPS[40] = {
    "Rhythm Custom Pattern 1",
    "Rhythm Custom Pattern 2",
    "Rhythm Custom Pattern 3",
    "Rhythm Custom Pattern 4",
    "Rhythm Straight Hold",
    "Rhythm Straight Cut",
    "Rhythm Syncopated Hold",
    "Rhythm Syncopated Cut",
    "Rhythm Straight Pump",
    "Rhythm Drivin Pump",
    "Rhythm Cool Funk",
    "Rhythm Funk Master",
    "Rhythm Simple Man",
    "Rhythm Reggae",
    "Rhythm Pick Slow",
    "Rhythm Pick Medium",
    "Rhythm Pick Fast",
    "Rhythm Pick Triplet 8ths",
    "Rhythm Pick Triplet 16ths",
    "Rhythm Arp Slow",
    "Rhythm Arp Medium",
    "Rhythm Arp Fast",
    "Rhythm Arp Triplet 8ths",
    "Rhythm Arp Triplet 16ths",
    "Rhythm Offbeat Slow",
    "Rhythm Offbeat Slow Sync",
    "Rhythm Offbeat Medium",
    "Rhythm Offbeat Jazz",
    "Rhythm Simple Man 1 Bar",
    "Rhythm Stop",
    "Rhythm Break Simple",
    "Rhythm Break Heavy",
    "Rhythm Break Funk",
    "Rhythm Silence",
    "Rhythm Reserved 5",
    "Rhythm Reserved 4",
    "Rhythm Reserved 3",
    "Rhythm Reserved 2",
    "Rhythm Reserved 1",
    "Rhythm Super Simple Man",
};
// Ends at pattern 21; melody numbers from 22 up are transitions and have their own table.
constexpr const char* MELODY_GROUPS[22] = {
    "Melody Custom Pattern 1",
    "Melody Custom Pattern 2",
    "Melody Custom Pattern 3",
    "Melody Custom Pattern 4",
    "Melody Slow Hold",
    "Melody Slow Cut",
    "Melody Medium Hold",
    "Melody Medium Cut",
    "Melody Fast Hold",
    "Melody Fast Cut",
    "Melody Triplet 8ths Hold",
    "Melody Triplet 8ths Cut",
    "Melody Triplet 16ths Hold",
    "Melody Triplet 16ths Cut",
    "Melody Blues Triplet 8ths",
    "Melody Blues Triplet 8ths Hold",
    "Melody Blues Shuffle",
    "Melody Blues Triplet 16ths",
    "Melody Blues Triplet 16ths Hold",
    "Melody Blues Slow Hold",
    "Melody Rock 8ths",
    "Melody Rock 16ths",
};
constexpr const char* DRUM_FILL_GROUPS[30] = {
    "Drum Fill Custom Pattern 1",
    "Drum Fill Custom Pattern 2",
    "Drum Fill Custom Pattern 3",
    "Drum Fill Custom Pattern 4",
    "Drum Fill Slow Snare Roll",
    "Drum Fill Medium Snare Roll",
    "Drum Fill Fast Snare Roll",
    "Drum Fill Triplet Snare Roll",
    "Drum Fill Slow Kit Roll",
    "Drum Fill Medium Kit Roll",
    "Drum Fill Fast Kit Roll",
    "Drum Fill Triplet Kit Roll",
    "Drum Fill Triplet 16th Snare Roll",
    "Drum Fill Triplet 16th Kit Roll",
    "Drum Fill Slow Snare Kick Rock",
    "Drum Fill Medium Snare Kick Rock",
    "Drum Fill Fast Snare Kick Rock",
    "Drum Fill Triplet Snare Kick Rock",
    "Drum Fill Slow Kit Rock",
    "Drum Fill Medium Kit Rock",
    "Drum Fill Fast Kit Rock",
    "Drum Fill Triplet Kit Rock",
    "Drum Fill Triplet 16th Snare Kick Rock",
    "Drum Fill Triplet 16th Kit Rock",
    "Drum Fill Slow Snare Jazz",
    "Drum Fill Medium Snare Jazz",
    "Drum Fill Fast Snare Jazz",
    "Drum Fill Slow Kit Jazz",
    "Drum Fill Medium Kit Jazz",
    "Drum Fill Fast Kit Jazz",
};
// Entry 0 belongs to pattern 14, because old_transition_name subtracts 14 for bass and rhythm.
constexpr const char* BASS_TRANSITIONS[5] = {
    "Bass Slow Transitions",
    "Bass Medium Transitions",
    "Bass Fast Transitions",
    "Bass Slow Sync Transitions",
    "Bass Funk Transitions",
};
constexpr const char* RHYTHM_TRANSITIONS[5] = {
    "Rhythm Slow Transitions",
    "Rhythm Medium Transitions",
    "Rhythm Fast Transitions",
    "Rhythm Slow Sync Transitions",
    "Rhythm Funk Transitions",
};
// Entry 0 belongs to pattern 22, the first number after the melody grooves.
constexpr const char* MELODY_TRANSITIONS[10] = {
    "Melody Slow Transitions",
    "Melody Fast Transitions",
    "Melody Blues Shuffle Transitions",
    "Melody Medium+ Transitions",
    "Melody Fast Bends Transitions",
    "Melody Blues Medium Transitions",
    "Melody Blues Fast Transitions",
    "Melody Medium Transitions",
    "Melody Shred Transitions",
    "Melody Medium Bends Transitions",
};

// Carries the length beside the pointer, since a pointer to the names no longer knows the size of
// its array.
struct GROUP_TABLE {
    const char* const* names;
    uint32_t count;
};

// Expects the old kind, the same number map_old_composer_type takes, not its result: bass is 3
// here but 1 after mapping. The counts repeat the array sizes and must change with them. Kinds 6
// and 7 have no groove table.
GROUP_TABLE groups_of(uint8_t kind) {
    switch (kind) {
    case 0: return {KICK_GROUPS, 28};
    case 1: return {SNARE_GROUPS, 34};
    case 2: return {PERCUSSION_GROUPS, 34};
    case 3: return {BASS_GROUPS, 40};
    case 4: return {RHYTHM_GROUPS, 40};
    case 5: return {MELODY_GROUPS, 22};
    case 57: return {DRUM_FILL_GROUPS, 30};
    default: return {nullptr, 0};
    }
}

}  // namespace

uint32_t old_groove_count(uint8_t kind) { return groups_of(kind).count; }

// The check against count also covers unknown kinds: their count is 0, so the null table is never
// read. The text returned is static and must not be freed.
const char* old_groove_name(uint8_t kind, uint32_t pattern) {
    const GROUP_TABLE t = groups_of(kind);
    return pattern < t.count ? t.names[pattern] : "";
}

// Bass and rhythm patterns 14-18 have a meaning in both functions: for bass, 14 is "Bass Walkin
// Jazz" as a groove and "Bass Slow Transitions" here. Melody numbers do not overlap, so 22 gives
// an empty string as a groove and "Melody Slow Transitions" here.
const char* old_transition_name(uint8_t kind, uint32_t pattern) {
    if ((kind == 3 || kind == 4) && pattern >= 14 && pattern <= 18)
        return (kind == 3 ? BASS_TRANSITIONS : RHYTHM_TRANSITIONS)[pattern - 14];
    if (kind == 5 && pattern >= 22 && pattern <= 31) return MELODY_TRANSITIONS[pattern - 22];
    return "";
}
