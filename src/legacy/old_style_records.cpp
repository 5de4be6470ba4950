/*
 * Translates the patch names and numeric codes of old style records into the present ones. The
 * functions keep no state: they look a value up in a constant table or a switch. The two patch
 * functions share find_rename, so name and fill flag come from the same row. Unknown input is not
 * reported as an error but yields a fallback, which is the unchanged name, 0, 8, 4/4 or 255
 * depending on the function.
 */
#include "legacy/old_style_records.h"

#include <strings.h>

namespace {

// One old patch name with its replacement. The flag is separate from the renaming and is read only
// by old_style_patch_remove_from_fills.
struct PATCH_RENAME {
    const char* stored;
    const char* renamed;
    uint8_t remove_from_fills;
};

constexpr const char* DRUM_KIT = "Standard Drum Kit";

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
// Stops the build when a row is added or lost without this count being changed too.
static_assert(sizeof PATCH_RENAMES / sizeof PATCH_RENAMES[0] == 72);

// Compares whole names without regard to case, so "slap" finds the row "Slap" and not "Slap Bass
// 1". The result points into the constant table and needs no freeing.
const PATCH_RENAME* find_rename(const std::string& stored) {
    for (const PATCH_RENAME& row : PATCH_RENAMES)
        if (strcasecmp(row.stored, stored.c_str()) == 0) return &row;
    return nullptr;
}

// Numbers of 60-clock slots per measure, indexed by the codes of time_sig_from_code: code 2 is
// 3/4, 3 * 120 / 60 = 6, and code 12 is 3/8, 3 * 60 / 60 = 3.
constexpr uint8_t SLOTS_BY_CODE[22] = {8, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Several old types share a new one, such as 18 and 25, which both give 42, so the mapping cannot
// be reversed.
constexpr uint8_t CHORD_TYPES[62] = {0,  1,  19, 20, 21, 22, 23, 24, 25, 26, 29, 30, 45, 47, 50, 53,
                                     54, 39, 42, 41, 72, 73, 12, 77, 56, 42, 78, 57, 80, 31, 32, 61,
                                     80, 55, 66, 44, 83, 4,  6,  5,  7,  11, 2,  3,  13, 40, 46, 48,
                                     49, 51, 52, 57, 58, 59, 60, 65, 66, 67, 71, 70, 68, 69};

}  // namespace

std::string convert_old_style_patch_name(const std::string& stored) {
    const PATCH_RENAME* row = find_rename(stored);
    return row ? std::string(row->renamed) : stored;
}

uint8_t old_style_patch_remove_from_fills(const std::string& stored) {
    const PATCH_RENAME* row = find_rename(stored);
    return row ? row->remove_from_fills : 0;
}

// Kinds 0 to 2 fall together, as do 6 and 7. Kind 56 has no counterpart and gives 255 like any
// unknown kind.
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

// The numbering is rotated, so an old mode must not be used unmapped: 2 becomes 0.
uint8_t map_old_track_mode(uint8_t old_mode) {
    switch (old_mode) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 0;
    default: return 255;
    }
}

OLD_TIME_SIG time_sig_from_code(uint8_t code) {
    if (code == 0) return {2, 2, 240};
    // Codes 1 to 11 give 2/4 to 12/4, and 12 to 21 give 3/8 to 12/8: code 3 is 4/4 and code 15 is
    // 6/8. The third value is the length of one beat in clocks.
    if (code <= 11) return {static_cast<uint8_t>(code + 1), 4, 120};
    if (code <= 21) return {static_cast<uint8_t>(code - 9), 8, 60};
    return {4, 4, 120};
}

// The fallback of 8 slots fits the 4/4 that time_sig_from_code returns for the same unknown codes.
uint32_t old_time_code_slots(uint8_t code) { return code < 22 ? SLOTS_BY_CODE[code] : 8; }

// Types from 62 on would read past the table and give 0 instead, the same result as type 0.
uint8_t map_old_chord_type(uint8_t old_type) { return old_type < 62 ? CHORD_TYPES[old_type] : 0; }
