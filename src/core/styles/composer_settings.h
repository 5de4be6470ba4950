#pragma once
// The four settings records every musician carries for the composers that act on its
// notes: bender profile, expression profile, harmony composer and drum-fill composer.
// All are packed, copied whole with the musician and laid out exactly as stored.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// Pitch-bend articulations, read by the bender composer (59 bytes).
struct BENDER_PROFILE {
    uint32_t min_held_duration;            // clocks; notes this long or longer are held notes
    uint32_t slide_rate_pct;               // scales every slide and bend length
    uint8_t last_note_match_direction_pct; // not used
    uint8_t last_note_different_pct;
    uint8_t next_note_different_pct;
    uint8_t next_2_notes_same_direction_pct;
    uint8_t slide_into_held_pct;
    uint8_t bend_into_held_pct;
    uint8_t linear_bend_weight;
    uint32_t linear_bend_duration_ms;      // not used; 250 for a new musician
    uint8_t sine_bend_weight;
    uint32_t sine_bend_multiplier;         // not used
    uint8_t medium_taper_bend_weight;
    uint32_t medium_taper_bend_multiplier; // not used
    uint8_t long_taper_bend_weight;
    uint32_t long_taper_bend_multiplier;   // not used
    uint8_t inverted_taper_bend_weight;
    uint32_t inverted_taper_bend_multiplier;  // not used
    uint8_t held_note_vibrato_pct;
    uint8_t slide_into_transition_pct;
    uint8_t bend_into_transition_pct;
    uint8_t slide_between_transition_pct;
    uint8_t hammer_on_pull_off_pct;
    uint8_t transition_note_vibrato_pct;
    uint8_t trailing_slide_pct;
    uint8_t trailing_bend_pct;
    uint32_t vibrato_period_ms;
    uint16_t vibrato_depth;                // bend units, 1..0x3FFF
    uint16_t vibrato_depth_after_bend;
    uint8_t modulation_pct;                // not used
    uint16_t min_mod_note_duration;        // not used
    uint8_t modulation_depth;              // not used
};

// Expression swell, read by the composers' swell pass (19 bytes). No editor page.
struct EXPRESSION_PROFILE {
    uint8_t swell_pct;         // chance that a qualifying note gets the swell
    uint16_t min_duration;     // clocks; shorter notes get none
    uint32_t attack_ms;
    uint32_t rise_ms;
    uint32_t settle_ms;
    uint8_t start_level;
    uint8_t attack_level;
    uint8_t peak_level;
    uint8_t settle_level;
};

inline constexpr int HARMONY_VOICES = 5;
inline constexpr int HARMONY_ROWS = 8;
inline constexpr uint8_t HARMONY_MAX_ROW_INTERVAL = 36;

// Harmony composer settings (100 bytes). Voice v is 0-4, row r is 0-7.
struct HARMONY_COMPOSER_SETTINGS {
    uint32_t source_musician_id;                     // 0 none
    uint32_t source_track_id;                        // used when no source musician; 0 none
    uint8_t row_weights[HARMONY_VOICES][HARMONY_ROWS];
    uint8_t voice_on[HARMONY_VOICES];
    int8_t velocity_offset[HARMONY_VOICES];
    int8_t transpose[HARMONY_VOICES];                // semitones
    int16_t time_shift[HARMONY_VOICES];              // clocks
    uint8_t cut_duration_pct[HARMONY_VOICES];
    uint8_t skip_pct[HARMONY_VOICES];
    uint8_t chord_notes_weight;
    uint8_t pentatonic_weight;
    uint8_t major_scale_weight;
    uint8_t high_note;
    uint8_t low_note;
    uint8_t fit_to_key_sig_pct;
    uint8_t scale_change_pct;
    uint8_t row_intervals[HARMONY_ROWS];             // interval kind 0-36 of each row
    uint8_t copy_all_events;                         // 0: MIDI notes only
    uint8_t force_drum_note;                         // 0 off, else every harmony note gets it
};

// Drum-fill composer settings (25 bytes), used when the musician's composer type is 5.
// A note field with bit 7 set (255 as stored) means "use the style patch's drum notes".
struct DRUM_FILL_COMPOSER_SETTINGS {
    uint8_t disabled;
    uint8_t repeat_pattern_pct;   // kept and saved; the editor hides it
    uint8_t snare_hang_pct;
    uint8_t tom_hang_pct;
    uint8_t random_roll_hang_pct;
    uint8_t start_crash_pct;
    uint8_t keep_crashes_pct;
    uint8_t end_crash_pct;
    uint8_t circular_rolls_weight;    // 0-100
    uint8_t interlaced_rolls_weight;  // 0-100
    uint8_t random_rolls_weight;      // 0-100
    uint8_t snare_note;
    uint8_t tom_notes[4];
    uint8_t crash1_note;
    uint8_t crash2_note;
    uint8_t splash_note;
    uint8_t china_note;
    uint8_t crash1_weight;   // 0-100
    uint8_t crash2_weight;   // 0-100
    uint8_t splash_weight;   // 0-100
    uint8_t china_weight;    // 0-100
    uint8_t crash_velocity;  // 1-127
};

#pragma pack(pop)

static_assert(sizeof(BENDER_PROFILE) == 59);
static_assert(offsetof(BENDER_PROFILE, linear_bend_duration_ms) == 15);
static_assert(offsetof(BENDER_PROFILE, held_note_vibrato_pct) == 39);
static_assert(offsetof(BENDER_PROFILE, vibrato_period_ms) == 47);
static_assert(offsetof(BENDER_PROFILE, modulation_depth) == 58);
static_assert(sizeof(EXPRESSION_PROFILE) == 19);
static_assert(offsetof(EXPRESSION_PROFILE, settle_level) == 18);
static_assert(sizeof(HARMONY_COMPOSER_SETTINGS) == 100);
static_assert(offsetof(HARMONY_COMPOSER_SETTINGS, voice_on) == 48);
static_assert(offsetof(HARMONY_COMPOSER_SETTINGS, time_shift) == 63);
static_assert(offsetof(HARMONY_COMPOSER_SETTINGS, chord_notes_weight) == 83);
static_assert(offsetof(HARMONY_COMPOSER_SETTINGS, row_intervals) == 90);
static_assert(offsetof(HARMONY_COMPOSER_SETTINGS, force_drum_note) == 99);
static_assert(sizeof(DRUM_FILL_COMPOSER_SETTINGS) == 25);
static_assert(offsetof(DRUM_FILL_COMPOSER_SETTINGS, snare_note) == 11);
static_assert(offsetof(DRUM_FILL_COMPOSER_SETTINGS, crash_velocity) == 24);

inline constexpr uint8_t DRUM_NOTE_FROM_STYLE_PATCH = 255;

// The values a new musician gets.
BENDER_PROFILE new_bender_profile();          // linear bend duration 250 ms, all else 0
EXPRESSION_PROFILE new_expression_profile();  // all 0
HARMONY_COMPOSER_SETTINGS new_harmony_settings();  // high note 127, all else 0
DRUM_FILL_COMPOSER_SETTINGS new_drum_fill_settings();  // the drum-fill defaults of the settings

// Interval kind of a row as the harmony composer reads it: above 36 reads as 36.
uint8_t harmony_row_interval(const HARMONY_COMPOSER_SETTINGS& h, int row);

// Brings a harmony record read from a file into range: row intervals above 36 become 36.
void sanitize_harmony_settings(HARMONY_COMPOSER_SETTINGS& h);

// Whether a drum-fill note field asks for the style patch's drum note.
inline bool drum_fill_note_uses_style_patch(uint8_t note) { return (note & 0x80) != 0; }

// The drum-fill editor's note choices: choice 0 is "Use style patch drum notes",
// choice k >= 1 is note k - 1.
inline int drum_fill_note_choice(uint8_t note) { return drum_fill_note_uses_style_patch(note) ? 0 : note + 1; }
inline uint8_t drum_fill_note_of_choice(int choice) {
    return choice <= 0 || choice > 128 ? DRUM_NOTE_FROM_STYLE_PATCH : static_cast<uint8_t>(choice - 1);
}

// Token order of the drum-fill record in song and style files: one byte per token.
struct DRUM_FILL_TOKEN {
    uint16_t token;
    uint8_t byte;  // offset in DRUM_FILL_COMPOSER_SETTINGS
};
extern const DRUM_FILL_TOKEN g_drum_fill_token_order[sizeof(DRUM_FILL_COMPOSER_SETTINGS)];
inline constexpr uint16_t DRUM_FILL_SETTINGS_END_TOKEN = 51211;  // holds ':' (58)
inline constexpr uint8_t RECORD_END_MARK = 58;
