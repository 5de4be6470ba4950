/*
 * Holds the global default progression record and the helpers that name, repair and describe such
 * records. Records are plain bytes without padding, so they can be copied, compared and addressed
 * by offset as a whole. The token table at the end ties each one-byte field to its token and fixes
 * their order in the token form.
 */
#include "core/styles/progression_settings.h"

#include <algorithm>
#include <cstring>

// Constant-initialised, so code that runs before start-up already sees the defaults.
PROGRESSION_SETTINGS g_new_progression = default_progression_settings();

void set_progression_defaults(const PROGRESSION_SETTINGS* source) {
    g_new_progression = source ? *source : default_progression_settings();
}

void set_progression_name(PROGRESSION_SETTINGS& p, const char* name) {
    std::size_t n = name ? std::strlen(name) : 0;
    if (n > PROGRESSION_NAME_SIZE - 1) {
        // With a two-byte character in bytes 62 and 63, name[63] is a continuation byte, so n
        // drops to 62 and the character is left out whole.
        n = PROGRESSION_NAME_SIZE - 1;
        // Back up over continuation bytes so no character is cut in half.
        while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    }
    // Clearing the whole field leaves no bytes of an older, longer name behind the new one. It
    // also means `name` must not point into p.name.
    std::memset(p.name, 0, sizeof p.name);
    if (n) std::memcpy(p.name, name, n);
}

bool sanitize_progression_settings(PROGRESSION_SETTINGS& p) {
    const PROGRESSION_SETTINGS before = p;
    p.name[PROGRESSION_NAME_SIZE - 1] = '\0';
    p.key = static_cast<uint8_t>(p.key % 12);
    if (p.mode > 6) p.mode = 0;
    p.ts_numerator = std::clamp<uint8_t>(p.ts_numerator, 1, 19);
    switch (p.ts_denominator) {
        case 2: case 4: case 8: case 16: case 32: break;
        default: p.ts_denominator = 4;
    }
    // The packed record has no padding, so a byte comparison sees exactly the repairs, such as key
    // 14 becoming 2 or numerator 0 becoming 1.
    return std::memcmp(&before, &p, sizeof p) != 0;
}

const char* progression_key_name(int key) {
    static const char* const names[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    return key >= 0 && key < 12 ? names[key] : "";
}

const char* progression_mode_name(int mode) {
    static const char* const names[7] = {"Major", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Minor", "Locrian"};
    return mode >= 0 && mode < 7 ? names[mode] : "";
}

#define PROG_FIELD(token, field) {token, static_cast<uint8_t>(offsetof(PROGRESSION_SETTINGS, field))}
// The order is not numeric: 50028 comes second. One byte is enough for an offset because the
// record is 88 bytes long.
const PROGRESSION_TOKEN g_progression_token_order[PROGRESSION_BYTE_FIELDS] = {
    PROG_FIELD(50004, syncopated_chords_pct),
    PROG_FIELD(50028, swing),
    PROG_FIELD(50005, ts_numerator),
    PROG_FIELD(50006, ts_denominator),
    PROG_FIELD(50007, use_measure_key_and_time_sig),
    PROG_FIELD(50008, key),
    PROG_FIELD(50009, mode),
    PROG_FIELD(50010, slow_weight),
    PROG_FIELD(50011, medium_slow_weight),
    PROG_FIELD(50012, medium_weight),
    PROG_FIELD(50013, medium_fast_weight),
    PROG_FIELD(50014, fast_weight),
    PROG_FIELD(50015, start_on_tonic_pct),
    PROG_FIELD(50016, end_on_tonic_weight),
    PROG_FIELD(50017, end_on_fifth_weight),
    PROG_FIELD(50018, end_on_other_weight),
    PROG_FIELD(50019, mono_diatonic_weight),
    PROG_FIELD(50020, mono_multi_weight),
    PROG_FIELD(50021, diatonic_weight),
    PROG_FIELD(50022, multi_weight),
    PROG_FIELD(50023, pop_weight),
    PROG_FIELD(50024, breezy_weight),
    PROG_FIELD(50025, blues_weight),
    PROG_FIELD(50026, jazz_weight),
};
#undef PROG_FIELD
