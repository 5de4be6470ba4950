/*
 * Hands out defaults for new items, each getter reading the global settings afresh through s() and
 * clamping the value with narrow, so a changed setting shows at the next call and nothing is
 * cached.
 */
#include "core/styles/style_settings.h"

#include "core/base/settings_values.h"

#include <algorithm>
#include <cstdint>

namespace {

template <class T>
T narrow(std::int64_t v) {
    // ~T{} cast back to T is the largest value of an unsigned T, 255 for uint8_t, so -5 gives 0
    // and 300 gives 255. T must be unsigned and at most 32 bits wide: with 64 bits the upper bound
    // would become -1 in int64_t, below the lower bound.
    return static_cast<T>(std::clamp<std::int64_t>(v, 0, static_cast<std::int64_t>(static_cast<T>(~T{}))));
}

const SETTINGS_VALUES& s() { return g_settings_values; }

}  // namespace

uint8_t setting_default_weight() { return narrow<uint8_t>(s().default_weight); }
uint8_t setting_default_riff_bender_range() { return narrow<uint8_t>(s().style_editor_default_riff_bender_range); }
uint8_t setting_default_random_roll_hang_pct() { return narrow<uint8_t>(s().composer_default_random_roll_hang_pct); }
uint8_t setting_drum_fill_default_crash1_weight() { return narrow<uint8_t>(s().composer_drum_fill_default_crash1_weight); }
uint8_t setting_drum_fill_default_crash2_weight() { return narrow<uint8_t>(s().composer_drum_fill_default_crash2_weight); }
uint8_t setting_drum_fill_default_splash_weight() { return narrow<uint8_t>(s().composer_drum_fill_default_splash_weight); }
uint8_t setting_drum_fill_default_china_weight() { return narrow<uint8_t>(s().composer_drum_fill_default_china_weight); }
uint8_t setting_drum_fill_default_crash_velocity() { return narrow<uint8_t>(s().composer_drum_fill_default_crash_velocity); }
uint8_t setting_default_trans_starting_interval_max() {
    return narrow<uint8_t>(s().composer_default_musician_trans_starting_interval_max);
}
uint32_t setting_default_trans_alignment_clocks() {
    return narrow<uint32_t>(s().composer_default_trans_alignment_clocks);
}
uint16_t setting_default_auto_chord_strum_spacing_clocks() {
    return narrow<uint16_t>(s().composer_default_auto_chord_strum_spacing_clocks);
}
