#pragma once
// The presets of the Event Filter dialog: each sets a whole EVENT_FILTER. The Copy
// dialog's track-event presets set their filters through the same table.
#include "core/model/CEventList.h"

#include <string>
#include <vector>

enum EVENT_FILTER_PRESET : int {
    FILTER_PRESET_PROMPT = 0,                // "--- Click to select preset ---": no change
    FILTER_PRESET_ALL_EVENTS = 1,
    FILTER_PRESET_NO_EVENTS = 2,
    FILTER_PRESET_ONLY_NOTES = 3,
    FILTER_PRESET_ALL_BUT_NOTES = 4,
    FILTER_PRESET_ALL_CONTROLLERS = 5,
    FILTER_PRESET_PATCH_CHANGES = 6,
    FILTER_PRESET_BANK_CHANGES = 7,
    FILTER_PRESET_BANK_AND_PATCH_CHANGES = 8,
    FILTER_PRESET_COUNT = 22,
};

// The preset combo's texts, the prompt first.
std::vector<std::string> event_filter_preset_texts();
// Presets 1-21 replace the whole filter; the prompt and unknown rows change nothing.
// False when nothing changed.
bool apply_event_filter_preset(EVENT_FILTER& filter, int preset);
