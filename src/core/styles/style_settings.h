#pragma once
// The program settings that the style records read when new items are made, narrowed
// to the width of the field they fill (a value outside it is clamped, never wrapped).
#include <cstdint>

uint8_t setting_default_weight();                          // "default_weight"
uint8_t setting_default_riff_bender_range();               // "style_editor_default_riff_bender_range"
uint8_t setting_default_random_roll_hang_pct();            // "composer_default_random_roll_hang_pct"
uint8_t setting_drum_fill_default_crash1_weight();         // "composer_drum_fill_default_crash1_weight"
uint8_t setting_drum_fill_default_crash2_weight();         // "composer_drum_fill_default_crash2_weight"
uint8_t setting_drum_fill_default_splash_weight();         // "composer_drum_fill_default_splash_weight"
uint8_t setting_drum_fill_default_china_weight();          // "composer_drum_fill_default_china_weight"
uint8_t setting_drum_fill_default_crash_velocity();        // "composer_drum_fill_default_crash_velocity"
uint8_t setting_default_trans_starting_interval_max();     // "composer_default_musician_trans_starting_interval_max"
uint32_t setting_default_trans_alignment_clocks();         // "composer_default_trans_alignment_clocks"
uint16_t setting_default_auto_chord_strum_spacing_clocks();  // "composer_default_auto_chord_strum_spacing_clocks"
