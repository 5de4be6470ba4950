/*
 * Each function returns one constant and touches no state, so calls can come at any time and in
 * any order. The byte-sized results limit a changed value to 0 to 255; the two clock counts have
 * wider types.
 */
#include "styles/style_settings.h"

uint8_t setting_default_weight() { return 50; }
uint8_t setting_default_riff_bender_range() { return 12; }
uint8_t setting_default_random_roll_hang_pct() { return 70; }
uint8_t setting_drum_fill_default_crash1_weight() { return 40; }
uint8_t setting_drum_fill_default_crash2_weight() { return 40; }
uint8_t setting_drum_fill_default_splash_weight() { return 0; }
uint8_t setting_drum_fill_default_china_weight() { return 0; }
uint8_t setting_drum_fill_default_crash_velocity() { return 100; }
uint8_t setting_default_trans_starting_interval_max() { return 5; }
uint32_t setting_default_trans_alignment_clocks() { return 120; }
uint16_t setting_default_auto_chord_strum_spacing_clocks() { return 10; }
