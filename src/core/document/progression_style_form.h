#pragma once
// What the progression style form does to its record apart from the window: the
// slider of each weight, the time signature texts, the name's length, the preset file
// of a typed name, and the song's record of the progression style item at a clock.
#include "core/styles/progression_settings.h"

#include <array>
#include <cstdint>
#include <string>

class CSong;
struct EVENT32;

struct PROGRESSION_SLIDER {
    int id;
    const char* label;
    std::uint8_t PROGRESSION_SETTINGS::*field;
    bool percent_sign;
};
inline constexpr std::size_t PROGRESSION_SLIDER_COUNT = 18;   // one per weight and percentage of the record
const std::array<PROGRESSION_SLIDER, PROGRESSION_SLIDER_COUNT>& progression_sliders();

// The number a time signature list shows; 0 (or no number) stores 4.
int time_sig_text_value(const std::string& text);
// The name cut to the record's 63 bytes at a character boundary.
void set_progression_name(PROGRESSION_SETTINGS& settings, const std::string& name);
// Blanks off both ends.
std::string trim_blanks(const std::string& text);
// The preset file of a name: one safe file name in the folder, with ".prog".
std::string progression_preset_path(const std::string& folder, const std::string& name);

// The item that starts exactly at the clock, else null.
EVENT32* progression_item_at(CSong& song, std::uint32_t clock);
// Its record; null when there is no such item or its record is missing.
PROGRESSION_SETTINGS* progression_settings_at(CSong& song, std::uint32_t clock);
// "Time: <start> to <next item>" or "Time: <start> to end".
std::string progression_item_time_text(CSong& song, std::uint32_t clock);
