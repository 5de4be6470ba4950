#pragma once
// The program settings that the style records read when new items are made. They
// are settings of the application's settings registry; until the style code reads
// the registry's bound globals, each accessor returns the key's default.
#include <cstdint>

// TODO settings: "default_weight" (default 50)
uint8_t setting_default_weight();
// TODO settings: "style_editor_default_riff_bender_range" (default 12)
uint8_t setting_default_riff_bender_range();
// TODO settings: "composer_default_random_roll_hang_pct", section "Composer" (default 70)
uint8_t setting_default_random_roll_hang_pct();
// TODO settings: "composer_drum_fill_default_crash1_weight", section "Composer" (default 40)
uint8_t setting_drum_fill_default_crash1_weight();
// TODO settings: "composer_drum_fill_default_crash2_weight", section "Composer" (default 40)
uint8_t setting_drum_fill_default_crash2_weight();
// TODO settings: "composer_drum_fill_default_splash_weight", section "Composer" (default 0)
uint8_t setting_drum_fill_default_splash_weight();
// TODO settings: "composer_drum_fill_default_china_weight", section "Composer" (default 0)
uint8_t setting_drum_fill_default_china_weight();
// TODO settings: "composer_drum_fill_default_crash_velocity", section "Composer" (default 100)
uint8_t setting_drum_fill_default_crash_velocity();
// TODO settings: "composer_default_musician_trans_starting_interval_max", section "Composer" (default 5)
uint8_t setting_default_trans_starting_interval_max();
// TODO settings: "composer_default_trans_alignment_clocks", section "Composer" (default 120)
uint32_t setting_default_trans_alignment_clocks();
// TODO settings: "composer_default_auto_chord_strum_spacing_clocks", section "Composer" (default 10)
uint16_t setting_default_auto_chord_strum_spacing_clocks();
