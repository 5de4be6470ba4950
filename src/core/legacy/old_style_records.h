#pragma once
// Tables of the old band style and composer records: style patch renames and code maps.
#include <cstdint>
#include <string>

// Offsets inside V4_BAND_RECORD.
inline constexpr uint32_t V4_BAND_OLD_ID = 27;
inline constexpr uint32_t V4_BAND_TRACK_MODES = 36;
inline constexpr uint32_t V4_BAND_NAME_PART_5 = 390;
inline constexpr uint32_t V4_BAND_SWING = 586;
inline constexpr uint32_t V4_BAND_COMPOSER_COUNT = 589;
inline constexpr uint32_t V4_BAND_COMPOSER_POINTER = 591;

// Offsets inside V4_COMPOSER.
inline constexpr uint32_t V4_COMPOSER_TRACK = 18;
inline constexpr uint32_t V4_COMPOSER_PATCH_NAME = 21;
inline constexpr uint32_t V4_COMPOSER_KIND = 153;
inline constexpr uint32_t V4_COMPOSER_SETTINGS_1 = 154;
inline constexpr uint32_t V4_COMPOSER_SETTINGS_2 = 214;
inline constexpr uint32_t V4_COMPOSER_GRIDS = 274;
inline constexpr uint32_t V4_COMPOSER_GRID_SIZE = 145;

// The name of an old band record: its seven name parts joined with " - ".
std::string old_band_style_name(const uint8_t* record);
// The current name of an old style patch name (case-insensitive), or the name unchanged.
std::string convert_old_style_patch_name(const std::string& stored);
// The remove-from-drum-fills flag of an old drum sound name's rename row (0 when none).
uint8_t old_style_patch_remove_from_fills(const std::string& stored);

// Old composer kind to composer_type; 255 for the progression composer and unknown codes.
uint8_t map_old_composer_type(uint8_t old_kind);
// Old per-track mode (0 keep, 1 compose, 2 erase) to track_mode; 255 for unknown codes.
uint8_t map_old_track_mode(uint8_t old_mode);

struct OLD_TIME_SIG {
    uint8_t numerator;
    uint8_t denominator;
    uint16_t clocks_per_beat;
};
OLD_TIME_SIG time_sig_from_code(uint8_t code);

// Eighth-note chord slots of a measure of the given time signature code (code 0-21;
// other codes count as 4/4).
uint32_t old_time_code_slots(uint8_t code);

// Old chord type (0-61) to the current chord table's type.
uint8_t map_old_chord_type(uint8_t old_type);

// Grooves made from the old built-in patterns: pattern k of a composer kind (0-5, 57)
// is named by row k of the kind's table; its weight is composer byte 154 + k.
uint32_t old_groove_count(uint8_t kind);
const char* old_groove_name(uint8_t kind, uint32_t pattern);
// Transitions: bass and rhythm patterns 14-18 (weights at 214 + k), melody patterns
// 22-31 (weights at 154 + k); "" for any other.
const char* old_transition_name(uint8_t kind, uint32_t pattern);
