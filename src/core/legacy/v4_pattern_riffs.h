#pragma once
// Version-4 patterns to riffs: a converted musician's groove or transition is filled with
// one riff per grid of its old pattern (built-in family or the composer's custom grid),
// named, weighted and set up for playback without the riff compiler.
#include "core/legacy/v4_pattern_grids.h"

#include <cstdint>
#include <string>
#include <vector>

class CSong;
struct BAND_STYLE;
struct MUSICIAN_STYLE;
struct VORBIN_STYLE;

// Byte offsets in the composer and band records read here.
inline constexpr std::size_t V4C_RHYTHM_CUSTOM_MODE = 236;
inline constexpr std::size_t V4C_PICKING_SINGLE_PCT = 238;
inline constexpr std::size_t V4C_PICKING_SHORT_PCT = 239;
inline constexpr std::size_t V4C_ARPEGGIO_WEIGHTS = 240;  // u8[4]
inline constexpr std::size_t V4C_CUSTOM_GRIDS = 274;      // char[4][145]
inline constexpr std::size_t V4C_CUSTOM_GRID_SIZE = 145;
inline constexpr std::size_t V4B_SWING_FEEL = 586;
inline constexpr std::size_t V4B_COMPOUND_TIME = 587;

struct V4_PATTERN_JOB : V4_GRID_JOB {
    BAND_STYLE* band_style = nullptr;
    MUSICIAN_STYLE* musician = nullptr;
    VORBIN_STYLE* group = nullptr;
    uint8_t pattern_index = 0;
};

// Fill the group with the pattern's riffs; 0 or the first failing add_riffs code.
int build_v4_groove_riffs(CSong& song, V4_PATTERN_JOB& job);
int build_v4_transition_riffs(CSong& song, V4_PATTERN_JOB& job);

// Appends one riff made from the grid to the job's group.
int make_riff_from_grid(CSong& song, V4_PATTERN_JOB& job, const char* grid, const std::string& name, uint8_t weight);

int build_v4_picking_riffs(CSong& song, V4_PATTERN_JOB& job, const std::string& base, bool swing, bool stretch);
int build_v4_arpeggio_riffs(CSong& song, V4_PATTERN_JOB& job, const char* grid, const std::string& name, bool stretch);

// Every two steps become three (compound time); an odd last byte stays alone.
std::string stretch_grid_to_compound_time(const char* grid);
void map_fill_grid_to_snare(std::string& grid);
bool is_v4_blues_pattern(uint8_t composer_kind, uint8_t pattern_index);
// The four picking weight classes (plain, Hold, 3/4 Note, Hold 3/4 Note) from the two
// shares and the riff count of each class.
std::vector<int> v4_picking_weights(int single_pct, int short_pct, const int counts[4], int max_weight);
