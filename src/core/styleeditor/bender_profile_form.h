#pragma once
// The fields of a musician's bender profile as the "Bender Profile / Effects" dialog
// shows them: which control shows each, its range, and reading a profile into control
// values and back.
#include "core/styles/composer_settings.h"

#include <cstddef>
#include <vector>

enum class BENDER_CONTROL { PERCENT, WEIGHT, SLIDE_RATE, CLOCKS, NUMBER, DEPTH };

struct BENDER_FIELD {
    int id;              // the control
    std::size_t offset;  // in BENDER_PROFILE
    std::size_t width;   // bytes: 1, 2 or 4
    BENDER_CONTROL kind;
    bool hidden;         // the control exists but is not shown
};
const std::vector<BENDER_FIELD>& bender_profile_fields();

// The range a control of the kind reads into; the slide rate's comes from the settings.
struct BENDER_RANGE {
    int min, max;
};
BENDER_RANGE bender_field_range(BENDER_CONTROL kind);

// One value per field of bender_profile_fields(), in its order.
std::vector<int> bender_profile_values(const BENDER_PROFILE& profile);
// The values into the profile, each clamped to its control's range and its width.
void store_bender_profile(BENDER_PROFILE& profile, const std::vector<int>& values);
