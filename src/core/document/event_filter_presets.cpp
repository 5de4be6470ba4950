/*
 * Holds a fixed table of filter presets and applies one row to an EVENT_FILTER. The row number is
 * the preset number, so the combo texts, the EVENT_FILTER_PRESET values and the table must keep
 * the same order. Applying a row replaces the filter completely instead of adding to it.
 */
#include "core/document/event_filter_presets.h"

#include <cstring>

namespace {

// Both markers are negative so that they can't collide with controller numbers, which start at 0.
constexpr int ALL_CONTROLLERS = -2;   // in a controller list: every one of the 128
constexpr int END = -1;

struct PRESET {
    const char* text;
    std::uint8_t kinds;
    std::uint8_t song_kinds_lo;
    std::uint8_t song_kinds_hi;
    // Eight slots just hold the longest row, seven numbers and END. Slots after END are zero,
    // which would read as controller 0, so each row needs its END.
    int controllers[8];   // numbers up to END
};

// Row 8 says "band" for "bank": the text stays as users know it.
constexpr PRESET PRESETS[FILTER_PRESET_COUNT] = {
    {"--- Click to select preset ---", 0, 0, 0, {END}},
    {"Include all events", 0x3F, 0, 0, {ALL_CONTROLLERS, END}},
    {"Include no events", 0, 0, 0, {END}},
    {"Include only notes", EF_NOTES, 0, 0, {END}},
    {"Include everything except notes", 0xFE, 0xFF, 0x7F, {ALL_CONTROLLERS, END}},
    {"Include all controllers", EF_CONTROLLERS, 0, 0, {ALL_CONTROLLERS, END}},
    {"Include patch change events", EF_PATCH, 0, 0, {END}},
    {"Include bank change events", EF_CONTROLLERS, 0, 0, {0, 32, END}},
    {"Include band and patch change events", EF_PATCH | EF_CONTROLLERS, 0, 0, {0, 32, END}},
    {"Include pitch wheel events", EF_PITCH_BEND, 0, 0, {END}},
    {"Include modulation controllers", EF_CONTROLLERS, 0, 0, {1, END}},
    {"Include volume controllers", EF_CONTROLLERS, 0, 0, {7, END}},
    {"Include pan controllers", EF_CONTROLLERS, 0, 0, {10, END}},
    {"Include volume and pan controllers", EF_CONTROLLERS, 0, 0, {7, 10, END}},
    {"Include reverb controllers", EF_CONTROLLERS, 0, 0, {91, END}},
    {"Include chorus controllers", EF_CONTROLLERS, 0, 0, {93, END}},
    {"Include reverb and chorus controllers", EF_CONTROLLERS, 0, 0, {91, 93, END}},
    {"Include all mix and effects controllers", EF_PATCH | EF_CONTROLLERS, 0, 0, {0, 1, 7, 10, 32, 91, 93, END}},
    {"Include hold pedal events", EF_CONTROLLERS, 0, 0, {64, END}},
    {"Include key after touch events", EF_KEY_AFTERTOUCH, 0, 0, {END}},
    {"Include channel after touch events", EF_CHANNEL_AFTERTOUCH, 0, 0, {END}},
    {"Include all after touch events", EF_KEY_AFTERTOUCH | EF_CHANNEL_AFTERTOUCH, 0, 0, {END}},
};

}  // namespace

std::vector<std::string> event_filter_preset_texts() {
    std::vector<std::string> texts;
    for (const PRESET& p : PRESETS) texts.emplace_back(p.text);
    return texts;
}

bool apply_event_filter_preset(EVENT_FILTER& filter, int preset) {
    // Rejects the prompt and out-of-range rows before the filter is touched.
    if (preset <= FILTER_PRESET_PROMPT || preset >= FILTER_PRESET_COUNT) return false;
    const PRESET& p = PRESETS[preset];
    // Clears what an earlier preset or the user had set, since the loop below only switches
    // controllers on. Preset 13 thus leaves just controllers 7 and 10 set.
    std::memset(&filter, 0, sizeof filter);
    filter.kinds = p.kinds;
    filter.program_kinds_lo = p.song_kinds_lo;
    filter.program_kinds_hi = p.song_kinds_hi;
    for (int c : p.controllers) {
        if (c == END) break;
        if (c == ALL_CONTROLLERS)
            std::memset(filter.controllers, 1, sizeof filter.controllers);
        else
            filter.controllers[c] = 1;
    }
    return true;
}
