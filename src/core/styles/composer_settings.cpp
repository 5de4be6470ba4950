/*
 * Builds the starting values of the musician's composer records and holds harmony row intervals to
 * their limit. Each builder zero-fills its record first, so a field it does not name starts at 0.
 * Sanitizing changes the record itself, while the row getter limits only the value it returns.
 */
#include "core/styles/composer_settings.h"

#include "core/styles/style_settings.h"

#include <algorithm>

BENDER_PROFILE new_bender_profile() {
    BENDER_PROFILE b{};
    b.linear_bend_duration_ms = 250;
    return b;
}

EXPRESSION_PROFILE new_expression_profile() { return EXPRESSION_PROFILE{}; }

HARMONY_COMPOSER_SETTINGS new_harmony_settings() {
    HARMONY_COMPOSER_SETTINGS h{};
    h.high_note = 127;
    return h;
}

DRUM_FILL_COMPOSER_SETTINGS new_drum_fill_settings() {
    DRUM_FILL_COMPOSER_SETTINGS d{};
    // The settings are read at the time of the call, so changing them later does not touch records
    // already made.
    d.random_roll_hang_pct = setting_default_random_roll_hang_pct();
    d.keep_crashes_pct = 100;
    d.end_crash_pct = 100;
    d.snare_note = DRUM_NOTE_FROM_STYLE_PATCH;
    for (int i = 0; i < 4; ++i) d.tom_notes[i] = DRUM_NOTE_FROM_STYLE_PATCH;
    d.crash1_note = DRUM_NOTE_FROM_STYLE_PATCH;
    d.crash2_note = DRUM_NOTE_FROM_STYLE_PATCH;
    d.splash_note = DRUM_NOTE_FROM_STYLE_PATCH;
    d.china_note = DRUM_NOTE_FROM_STYLE_PATCH;
    d.crash1_weight = setting_drum_fill_default_crash1_weight();
    d.crash2_weight = setting_drum_fill_default_crash2_weight();
    d.splash_weight = setting_drum_fill_default_splash_weight();
    d.china_weight = setting_drum_fill_default_china_weight();
    d.crash_velocity = setting_drum_fill_default_crash_velocity();
    return d;
}

uint8_t harmony_row_interval(const HARMONY_COMPOSER_SETTINGS& h, int row) {
    // A row outside 0-7 reads as 0 instead of reaching past the array.
    if (row < 0 || row >= HARMONY_ROWS) return 0;
    return std::min(h.row_intervals[row], HARMONY_MAX_ROW_INTERVAL);
}

void sanitize_harmony_settings(HARMONY_COMPOSER_SETTINGS& h) {
    for (int r = 0; r < HARMONY_ROWS; ++r)
        h.row_intervals[r] = std::min(h.row_intervals[r], HARMONY_MAX_ROW_INTERVAL);
}

// Tokens are not in byte order: 51212 stands fourth and byte 0 comes eleventh, under 51210. Token
// 51211 is left out because it is the end token. Each of the 25 bytes appears once.
const DRUM_FILL_TOKEN g_drum_fill_token_order[sizeof(DRUM_FILL_COMPOSER_SETTINGS)] = {
    {51201, 1},  {51202, 2},  {51203, 3},  {51212, 4},  {51204, 5},  {51205, 6},  {51206, 7},
    {51207, 8},  {51208, 9},  {51209, 10}, {51210, 0},  {51213, 11}, {51214, 12}, {51215, 13},
    {51216, 14}, {51217, 15}, {51218, 16}, {51219, 17}, {51220, 18}, {51221, 19}, {51222, 20},
    {51223, 21}, {51224, 22}, {51225, 23}, {51226, 24},
};
