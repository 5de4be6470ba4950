#pragma once
// The option records of the range-edit dialogs (each begins with RANGE_EDIT_HEAD), the
// values they start from on first use, their presets, and their OK operations without
// a window: each runs its list operation over the chosen tracks as one undo item
// (apply_range_edit, document/range_edit.h).
#include "core/document/range_edit.h"
#include "core/model/CEventList.h"

#include <array>
#include <cstdint>

struct ADJUST_OPTIONS {
    RANGE_EDIT_HEAD head;
    std::int32_t time_shift = 0;
    std::int32_t velocity_offset = 0;
    std::int32_t transpose = 0;
    std::int32_t duration_percent = 0;
    std::int32_t set_channel = 0;
    std::int32_t channel = 0;
    std::int32_t set_duration = 0;
    std::int32_t duration = 0;
};
// First use: 100 % and 120 clocks.
void prepare_adjust_options(ADJUST_OPTIONS& o);
// "&Reset": everything but the range and the track choice.
void reset_adjust_options(ADJUST_OPTIONS& o);
void adjust_events(CEventList& events, std::uint32_t from, std::uint32_t to, const ADJUST_OPTIONS& o);
RangeEditResult run_adjust(CSong& song, const ADJUST_OPTIONS& o);

struct QUANTIZE_OPTIONS {
    RANGE_EDIT_HEAD head;
    std::int32_t grid = 0;
    std::int32_t strength = 0;
    std::int32_t sensitivity = 0;
    std::int32_t offset = 0;
    std::int32_t quantize_starts = 0;
    std::int32_t quantize_durations = 0;
    std::int32_t early_full_strength = 0;
    std::int32_t use_filter = 0;
    EVENT_FILTER filter{};
};
// First use: an 8th-note grid at full strength and sensitivity, starts only, notes only.
void prepare_quantize_options(QUANTIZE_OPTIONS& o);
// With the record's filter switched on (or off) for the call; a grid below 1 counts as 1.
void quantize_events(CEventList& events, std::uint32_t from, std::uint32_t to, const QUANTIZE_OPTIONS& o);
RangeEditResult run_quantize(CSong& song, const QUANTIZE_OPTIONS& o);

struct HUMANIZE_OPTIONS {
    RANGE_EDIT_HEAD head;
    std::int32_t direction_change_percent = 0;
    std::int32_t drift_min = 0;
    std::int32_t drift_max = 0;
    std::int32_t drift_rate = 0;
    std::int32_t time_variance = 0;
    std::int32_t velocity_variance = 0;
};
// What the dialog's edits allow.
inline constexpr int HUMANIZE_DRIFT_LIMIT = 10000;
inline constexpr int HUMANIZE_VARIANCE_LIMIT = 10000;
void prepare_humanize_options(HUMANIZE_OPTIONS& o);
void humanize_events(CEventList& events, std::uint32_t from, std::uint32_t to, const HUMANIZE_OPTIONS& o);
RangeEditResult run_humanize(CSong& song, const HUMANIZE_OPTIONS& o);

struct VELOCITY_SCALE_OPTIONS {
    RANGE_EDIT_HEAD head;
    std::int32_t range_start = 0;
    std::int32_t range_end = 0;
    std::int32_t percentages = 0;
};
// First use: a fade out in percentages.
void prepare_velocity_scale_options(VELOCITY_SCALE_OPTIONS& o);
struct VELOCITY_SCALE_PRESET {
    const char* text;
    int range_start;
    int range_end;
};
inline constexpr std::array<VELOCITY_SCALE_PRESET, 6> VELOCITY_SCALE_PRESETS = {{
    {"Fade In", 0, 100},
    {"Fade Out", 100, 0},
    {"Fade Louder", 100, 143},
    {"Fade Softer", 100, 70},
    {"Softer", 85, 85},
    {"Louder", 115, 115},
}};
// Row 1.. of the preset combo (row 0 is the prompt, and changes nothing).
void choose_velocity_scale_preset(VELOCITY_SCALE_OPTIONS& o, int row);
void scale_velocity_events(CEventList& events, std::uint32_t from, std::uint32_t to, const VELOCITY_SCALE_OPTIONS& o);
RangeEditResult run_velocity_scale(CSong& song, const VELOCITY_SCALE_OPTIONS& o);

struct VELOCITY_COMPRESSOR_OPTIONS {
    RANGE_EDIT_HEAD head;
    std::int32_t offset = 0;
    std::int32_t center = 0;
    std::int32_t strength = 0;
};
void prepare_velocity_compressor_options(VELOCITY_COMPRESSOR_OPTIONS& o);
struct VELOCITY_COMPRESSOR_PRESET {
    const char* text;
    int strength;
};
inline constexpr std::array<VELOCITY_COMPRESSOR_PRESET, 6> VELOCITY_COMPRESSOR_PRESETS = {{
    {"Light Compression", 10},
    {"Medium Compression", 30},
    {"Heavy Compression", 60},
    {"Light Expansion", -10},
    {"Medium Expansion", -30},
    {"Heavy Expansion", -60},
}};
void choose_velocity_compressor_preset(VELOCITY_COMPRESSOR_OPTIONS& o, int row);
void compress_velocity_events(CEventList& events, std::uint32_t from, std::uint32_t to,
                              const VELOCITY_COMPRESSOR_OPTIONS& o);
RangeEditResult run_velocity_compressor(CSong& song, const VELOCITY_COMPRESSOR_OPTIONS& o);

struct CONTROLLER_FILL_OPTIONS {
    RANGE_EDIT_HEAD head;
    std::int32_t controller = 0;
    std::int32_t channel = 0;
    std::int32_t start_value = 0;
    std::int32_t end_value = 0;
    std::int32_t interval = 0;
};
// First use: volume from 90 to 0, an event every clock.
void prepare_controller_fill_options(CONTROLLER_FILL_OPTIONS& o);
inline constexpr int CONTROLLER_FILL_PRESET_COUNT = 16;
// The preset texts, "Fade out from 127" .. "Fade in to 127" (index 0-15).
const char* controller_fill_preset_text(int index);
// Row 1-16: the two values; the controller becomes volume unless `keep_controller`
// (Control held while choosing).
void choose_controller_fill_preset(CONTROLLER_FILL_OPTIONS& o, int row, bool keep_controller);
void fill_controller_events(CEventList& events, std::uint32_t from, std::uint32_t to,
                            const CONTROLLER_FILL_OPTIONS& o);
RangeEditResult run_controller_fill(CSong& song, const CONTROLLER_FILL_OPTIONS& o);

inline constexpr const char* PRESET_PROMPT_TEXT = "--- Click to select preset ---";
