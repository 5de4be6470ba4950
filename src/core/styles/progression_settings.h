#pragma once
// One progression style: how the progression composer writes chords. A plain packed
// record copied whole; it lives in every band style, in each item of a song's
// progression style list, in ".prog" presets and in the global default.
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t PROGRESSION_NAME_SIZE = 64;  // at most 63 characters and the NUL

#pragma pack(push, 1)
struct PROGRESSION_SETTINGS {
    char name[PROGRESSION_NAME_SIZE];
    uint8_t syncopated_chords_pct;        // 0-100
    uint8_t swing;                        // 0/1: odd eighths on the triplet eighth
    uint8_t ts_numerator;                 // 1-19
    uint8_t ts_denominator;               // 2, 4, 8, 16, 32
    uint8_t use_measure_key_and_time_sig; // 1: the song's maps; 0: key, mode and ts_* below
    uint8_t key;                          // tonic pitch class 0-11
    uint8_t mode;                         // 0-6, numbered as a key signature's mode
    uint8_t slow_weight;
    uint8_t medium_slow_weight;
    uint8_t medium_weight;
    uint8_t medium_fast_weight;
    uint8_t fast_weight;
    uint8_t start_on_tonic_pct;
    uint8_t end_on_tonic_weight;
    uint8_t end_on_fifth_weight;
    uint8_t end_on_other_weight;
    uint8_t mono_diatonic_weight;
    uint8_t mono_multi_weight;
    uint8_t diatonic_weight;
    uint8_t multi_weight;
    uint8_t pop_weight;
    uint8_t breezy_weight;
    uint8_t blues_weight;
    uint8_t jazz_weight;
};
#pragma pack(pop)
static_assert(sizeof(PROGRESSION_SETTINGS) == 88);
static_assert(offsetof(PROGRESSION_SETTINGS, jazz_weight) == 87);

inline constexpr const char* NEW_PROGRESSION_NAME = "New Progression";

// The record with the defaults every new progression style starts from.
constexpr PROGRESSION_SETTINGS default_progression_settings() {
    PROGRESSION_SETTINGS p{};
    const char* n = NEW_PROGRESSION_NAME;
    for (std::size_t i = 0; n[i] != '\0' && i + 1 < PROGRESSION_NAME_SIZE; ++i) p.name[i] = n[i];
    p.ts_numerator = 4;
    p.ts_denominator = 4;
    p.use_measure_key_and_time_sig = 1;
    p.slow_weight = 20;
    p.medium_slow_weight = 20;
    p.start_on_tonic_pct = 50;
    p.end_on_tonic_weight = 20;
    p.end_on_fifth_weight = 20;
    p.end_on_other_weight = 10;
    p.diatonic_weight = 20;
    p.pop_weight = 20;
    return p;
}

// The global default "New Progression": new band styles, new progression style items
// and the buffer a preset is loaded into all start as a copy of it.
extern PROGRESSION_SETTINGS g_new_progression;

// Initialises g_new_progression: a copy of `source`, or the defaults when null.
void set_progression_defaults(const PROGRESSION_SETTINGS* source = nullptr);

// Sets the name, cut to 63 bytes at a UTF-8 character boundary.
void set_progression_name(PROGRESSION_SETTINGS& p, const char* name);

// Brings fields that index tables or divide into range, for records read from files:
// key beyond 11 is taken modulo 12, a mode above 6 becomes 0 (Major), a numerator
// outside 1-19 is clamped, a denominator other than 2, 4, 8, 16, 32 becomes 4, and the
// name is terminated. Returns true when anything changed.
bool sanitize_progression_settings(PROGRESSION_SETTINGS& p);

// Texts of the own key and mode as the editor shows them; out-of-range values give "".
const char* progression_key_name(int key);
const char* progression_mode_name(int mode);

// Token form: string token 50003 for the name (none for an empty name), one u8 token per
// one-byte field in this order, then u8 token 50027 holding ':'. A ".prog" preset is u8
// token 50000 holding ':', the token form, then the end-of-object token 64002.
inline constexpr uint16_t PROGRESSION_NAME_TOKEN = 50003;
inline constexpr uint16_t PROGRESSION_END_TOKEN = 50027;
inline constexpr uint16_t PROGRESSION_PRESET_START_TOKEN = 50000;
inline constexpr uint16_t BAND_STYLE_PROGRESSION_TOKEN = 1025;
inline constexpr uint16_t END_OF_OBJECT_TOKEN = 64002;
inline constexpr int PROGRESSION_BYTE_FIELDS = 24;

struct PROGRESSION_TOKEN {
    uint16_t token;
    uint8_t offset;  // offset of the one-byte field in PROGRESSION_SETTINGS
};
extern const PROGRESSION_TOKEN g_progression_token_order[PROGRESSION_BYTE_FIELDS];
