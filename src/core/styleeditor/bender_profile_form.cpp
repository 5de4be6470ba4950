/*
 * Maps the bender profile's fields to dialog controls through one table, which gives each field's
 * control id, byte offset, width, kind and visibility. Reading and storing both walk that table,
 * so a value's position in the vector is what ties it to its field. Loading widens a field to int,
 * and storing clamps it to its kind's range and then to its width before writing the bytes back.
 */
#include "core/styleeditor/bender_profile_form.h"

#include "core/base/settings_values.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// Expands to two initialisers, the offset and the width of a BENDER_FIELD, so both come from the
// struct itself and follow a change of a field's type.
#define BENDER_AT(field) offsetof(BENDER_PROFILE, field), sizeof(BENDER_PROFILE::field)

}  // namespace

const std::vector<BENDER_FIELD>& bender_profile_fields() {
    using K = BENDER_CONTROL;
    // Values are matched to fields by position, so code that picks a value by index depends on
    // this order. Hidden fields are listed too and take up a position like the others.
    static const std::vector<BENDER_FIELD> fields = {
        {5025, BENDER_AT(min_held_duration), K::CLOCKS, false},
        {5045, BENDER_AT(slide_rate_pct), K::SLIDE_RATE, false},
        {5031, BENDER_AT(last_note_match_direction_pct), K::PERCENT, true},
        {5030, BENDER_AT(last_note_different_pct), K::PERCENT, false},
        {5041, BENDER_AT(next_note_different_pct), K::PERCENT, false},
        {5042, BENDER_AT(next_2_notes_same_direction_pct), K::PERCENT, false},
        {5026, BENDER_AT(slide_into_held_pct), K::PERCENT, false},
        {5024, BENDER_AT(bend_into_held_pct), K::PERCENT, false},
        {5033, BENDER_AT(linear_bend_weight), K::WEIGHT, false},
        {5032, BENDER_AT(linear_bend_duration_ms), K::NUMBER, true},
        {5044, BENDER_AT(sine_bend_weight), K::WEIGHT, false},
        {5043, BENDER_AT(sine_bend_multiplier), K::NUMBER, true},
        {5037, BENDER_AT(medium_taper_bend_weight), K::WEIGHT, false},
        {5036, BENDER_AT(medium_taper_bend_multiplier), K::NUMBER, true},
        {5035, BENDER_AT(long_taper_bend_weight), K::WEIGHT, false},
        {5034, BENDER_AT(long_taper_bend_multiplier), K::NUMBER, true},
        {5029, BENDER_AT(inverted_taper_bend_weight), K::WEIGHT, false},
        {5028, BENDER_AT(inverted_taper_bend_multiplier), K::NUMBER, true},
        {5027, BENDER_AT(held_note_vibrato_pct), K::PERCENT, false},
        {5051, BENDER_AT(slide_into_transition_pct), K::PERCENT, false},
        {5048, BENDER_AT(bend_into_transition_pct), K::PERCENT, false},
        {5050, BENDER_AT(slide_between_transition_pct), K::PERCENT, false},
        {5049, BENDER_AT(hammer_on_pull_off_pct), K::PERCENT, false},
        {5052, BENDER_AT(transition_note_vibrato_pct), K::PERCENT, false},
        {5047, BENDER_AT(trailing_slide_pct), K::PERCENT, false},
        {5046, BENDER_AT(trailing_bend_pct), K::PERCENT, false},
        {5055, BENDER_AT(vibrato_period_ms), K::NUMBER, false},
        {5053, BENDER_AT(vibrato_depth), K::DEPTH, false},
        {5054, BENDER_AT(vibrato_depth_after_bend), K::DEPTH, false},
        {5040, BENDER_AT(modulation_pct), K::PERCENT, true},
        {5039, BENDER_AT(min_mod_note_duration), K::NUMBER, true},
        {5038, BENDER_AT(modulation_depth), K::NUMBER, true},
    };
    return fields;
}

BENDER_RANGE bender_field_range(BENDER_CONTROL kind) {
    switch (kind) {
        case BENDER_CONTROL::PERCENT:
        case BENDER_CONTROL::WEIGHT: return {0, 100};
        case BENDER_CONTROL::SLIDE_RATE:
            // The maximum is raised to the minimum when the settings have them reversed, since
            // std::clamp needs an ordered pair: settings of 50 and 20 give 50 to 50.
            return {g_settings_values.bender_profile_dlg_slide_rate_min,
                    std::max(g_settings_values.bender_profile_dlg_slide_rate_min,
                             g_settings_values.bender_profile_dlg_slide_rate_max)};
        case BENDER_CONTROL::DEPTH: return {1, 16383};
        case BENDER_CONTROL::CLOCKS:
        case BENDER_CONTROL::NUMBER: break;
    }
    return {0, INT_MAX};
}

std::vector<int> bender_profile_values(const BENDER_PROFILE& profile) {
    std::vector<int> values;
    // Fields are reached as bytes at their offsets. Wider ones are copied with memcpy, which
    // avoids reading through a pointer of the wrong type or alignment.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&profile);
    for (const BENDER_FIELD& f : bender_profile_fields()) {
        std::uint32_t v = 0;
        if (f.width == 1) v = bytes[f.offset];
        else if (f.width == 2) {
            std::uint16_t w;
            std::memcpy(&w, bytes + f.offset, 2);
            v = w;
        } else {
            std::memcpy(&v, bytes + f.offset, 4);
        }
        // A 4-byte field can hold more than an int; it is capped at INT_MAX, as a plain conversion
        // could turn it negative.
        values.push_back(static_cast<int>(std::min<std::uint32_t>(v, INT_MAX)));
    }
    return values;
}

void store_bender_profile(BENDER_PROFILE& profile, const std::vector<int>& values) {
    auto* bytes = reinterpret_cast<unsigned char*>(&profile);
    const std::vector<BENDER_FIELD>& fields = bender_profile_fields();
    // Stops at the shorter of the two lists, so with too few values the remaining fields keep what
    // they had.
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
        const BENDER_FIELD& f = fields[i];
        const BENDER_RANGE r = bender_field_range(f.kind);
        // The range can change a value that was merely read and stored again: a DEPTH of 0 comes
        // back as 1, its minimum.
        long long v = std::clamp<long long>(values[i], r.min, r.max);
        if (f.width == 1) v = std::min<long long>(v, UINT8_MAX);
        // Capping at the width keeps a large number large: 70000 in a 2-byte field becomes 65535,
        // where plain truncation would leave 4464.
        if (f.width == 2) v = std::min<long long>(v, UINT16_MAX);
        const auto u = static_cast<std::uint32_t>(v);
        if (f.width == 1) bytes[f.offset] = static_cast<unsigned char>(u);
        else if (f.width == 2) {
            const auto w = static_cast<std::uint16_t>(u);
            std::memcpy(bytes + f.offset, &w, 2);
        } else {
            std::memcpy(bytes + f.offset, &u, 4);
        }
    }
}
