/*
 * Turns setting names and numbers from the style text into assignments on MUSICIAN_STYLE and RIFF
 * records. Musician settings go through a table whose entries pair the written field name with a
 * setter generated by macro, so the text uses the C++ field names themselves. Riff options use
 * short names of their own, with fixed ranges for numbers and a table of bits for switches.
 * Unknown names and values out of range end in line.fail, which reports the text line.
 */
#include "musician_fields.h"

#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>

namespace content {

namespace {

using VALUES = std::vector<long>;

// Narrows a parsed number to the type of the field that receives it. For an int8_t field the
// limits are -128 and 127, so 200 is refused here, while a plain cast would have stored -56.
template <class T>
T checked(long v, const TEXT_LINE& line) {
    if (v < static_cast<long>(std::numeric_limits<T>::min()) || v > static_cast<long>(std::numeric_limits<T>::max()))
        line.fail("value " + std::to_string(v) + " does not fit '" + line.word(1) + "'");
    return static_cast<T>(v);
}

// One settable field. The name is the field expression as written in the macro call, so renaming a
// field in MUSICIAN_STYLE also renames the setting, and style texts that use the old name stop
// loading.
struct MUSICIAN_FIELD {
    const char* name;
    std::size_t count;  // values the field takes
    // Expects between 1 and count values; set_musician_field tests this before the call, and the
    // setters rely on it.
    std::function<void(MUSICIAN_STYLE&, const VALUES&, const TEXT_LINE&)> set;
};

// Packed fields cannot be bound to references: every field is assigned through its
// own expression, element by element for arrays.
#define SCALAR(field)                                                                         \
    MUSICIAN_FIELD{#field, 1, [](MUSICIAN_STYLE& m, const VALUES& v, const TEXT_LINE& line) { \
                       m.field = checked<std::remove_cvref_t<decltype(m.field)>>(v[0], line); \
                   }}
// The element count comes from sizeof, which evaluates nothing, so it follows the array's declared
// size. For a two-dimensional field the caller names one row, as in harmony.row_weights[0], and
// the count is that of the row. The setter writes as many elements as there are values: three
// values for an array of five leave the last two as they were.
#define ARRAY(field)                                                                              \
    MUSICIAN_FIELD{#field, sizeof(MUSICIAN_STYLE{}.field) / sizeof(MUSICIAN_STYLE{}.field[0]),     \
                   [](MUSICIAN_STYLE& m, const VALUES& v, const TEXT_LINE& line) {                \
                       for (std::size_t i = 0; i < v.size(); ++i)                                 \
                           m.field[i] = checked<std::remove_cvref_t<decltype(m.field[0])>>(v[i], line); \
                   }}

const std::vector<MUSICIAN_FIELD>& musician_fields() {
    // Built once, on the first call, and shared afterwards. A new setting needs just one more
    // SCALAR or ARRAY entry here; the type and its limits are deduced from the field.
    static const std::vector<MUSICIAN_FIELD> fields = {
        SCALAR(style_level_offset), SCALAR(level_offset_2), SCALAR(transpose), SCALAR(pan), SCALAR(reverb),
        SCALAR(chorus), SCALAR(force_drum_note), SCALAR(groove_note_low), SCALAR(groove_note_high),
        SCALAR(voicing_note_low), SCALAR(voicing_note_high), SCALAR(chord_change_notes_pct), SCALAR(options),
        SCALAR(voicing_drift_absolute), SCALAR(voicing_drift_relative), ARRAY(scale_weights),
        SCALAR(trans_into_notes_pct), SCALAR(trans_into_chords_pct), SCALAR(trans_into_riff_pct),
        SCALAR(trans_max_length), SCALAR(trans_max_start_interval), SCALAR(trans_hold_pct),
        SCALAR(groove_cascade_pct), SCALAR(groove_change_direction_pct), SCALAR(trans_cascade_pct),
        SCALAR(trans_change_direction_pct), SCALAR(trans_alignment_clocks), SCALAR(cadence_linear),
        SCALAR(cadence_cascade), SCALAR(cadence_five_of_one), SCALAR(cadence_tritonic), SCALAR(cadence_chromatic),
        SCALAR(trans_min_length), SCALAR(trans_approach_below_pct), SCALAR(sub_pattern_length),
        SCALAR(remove_from_drum_fills), SCALAR(wildcard_tonic_pct), SCALAR(strum_chords_pct),
        SCALAR(strum_spacing), SCALAR(power_chords_pct), SCALAR(scale_change_pct), SCALAR(random_jump_pct),
        // Bender profile.
        SCALAR(bender.min_held_duration), SCALAR(bender.slide_rate_pct), SCALAR(bender.last_note_different_pct),
        SCALAR(bender.next_note_different_pct), SCALAR(bender.next_2_notes_same_direction_pct),
        SCALAR(bender.slide_into_held_pct), SCALAR(bender.bend_into_held_pct), SCALAR(bender.linear_bend_weight),
        SCALAR(bender.sine_bend_weight), SCALAR(bender.medium_taper_bend_weight),
        SCALAR(bender.long_taper_bend_weight), SCALAR(bender.inverted_taper_bend_weight),
        SCALAR(bender.held_note_vibrato_pct), SCALAR(bender.slide_into_transition_pct),
        SCALAR(bender.bend_into_transition_pct), SCALAR(bender.slide_between_transition_pct),
        SCALAR(bender.hammer_on_pull_off_pct), SCALAR(bender.transition_note_vibrato_pct),
        SCALAR(bender.trailing_slide_pct), SCALAR(bender.trailing_bend_pct), SCALAR(bender.vibrato_period_ms),
        SCALAR(bender.vibrato_depth), SCALAR(bender.vibrato_depth_after_bend),
        // Expression swell.
        SCALAR(expression.swell_pct), SCALAR(expression.min_duration), SCALAR(expression.attack_ms),
        SCALAR(expression.rise_ms), SCALAR(expression.settle_ms), SCALAR(expression.start_level),
        SCALAR(expression.attack_level), SCALAR(expression.peak_level), SCALAR(expression.settle_level),
        // Harmony: voices 0-4, rows 0-7.
        ARRAY(harmony.row_weights[0]), ARRAY(harmony.row_weights[1]), ARRAY(harmony.row_weights[2]),
        ARRAY(harmony.row_weights[3]), ARRAY(harmony.row_weights[4]), ARRAY(harmony.voice_on),
        ARRAY(harmony.velocity_offset), ARRAY(harmony.transpose), ARRAY(harmony.time_shift),
        ARRAY(harmony.cut_duration_pct), ARRAY(harmony.skip_pct), SCALAR(harmony.chord_notes_weight),
        SCALAR(harmony.pentatonic_weight), SCALAR(harmony.major_scale_weight), SCALAR(harmony.high_note),
        SCALAR(harmony.low_note), SCALAR(harmony.fit_to_key_sig_pct), SCALAR(harmony.scale_change_pct),
        ARRAY(harmony.row_intervals),
        // Drum fills.
        SCALAR(drum_fill.snare_hang_pct), SCALAR(drum_fill.tom_hang_pct), SCALAR(drum_fill.random_roll_hang_pct),
        SCALAR(drum_fill.start_crash_pct), SCALAR(drum_fill.keep_crashes_pct), SCALAR(drum_fill.end_crash_pct),
        SCALAR(drum_fill.circular_rolls_weight), SCALAR(drum_fill.interlaced_rolls_weight),
        SCALAR(drum_fill.random_rolls_weight), SCALAR(drum_fill.crash1_weight), SCALAR(drum_fill.crash2_weight),
        SCALAR(drum_fill.splash_weight), SCALAR(drum_fill.china_weight), SCALAR(drum_fill.crash_velocity),
    };
    return fields;
}

#undef SCALAR
#undef ARRAY

// The field's written name without spaces: "harmony.row_weights[0]".
std::string plain(const char* name) {
    std::string s;
    for (const char* p = name; *p; ++p)
        if (*p != ' ') s += *p;
    return s;
}

}  // namespace

// Word 1 of the line is the setting's name and the words from 2 on are its values. The table is
// searched from the start, and the first entry whose name matches exactly, case included, handles
// the line.
void set_musician_field(MUSICIAN_STYLE& m, const TEXT_LINE& line) {
    const std::string& name = line.word(1);
    for (const MUSICIAN_FIELD& f : musician_fields()) {
        if (plain(f.name) != name) continue;
        VALUES values;
        // These bounds are just the outer ones, spanning signed and unsigned 32-bit numbers; the
        // narrower limits of the field itself are applied by checked inside the setter.
        for (std::size_t i = 2; i < line.words.size(); ++i)
            values.push_back(parse_number(line, line.words[i], std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<uint32_t>::max()));
        // Tested before the setter runs, so a wrong number of values leaves the musician
        // unchanged. A value that does not fit is found later, element by element, when earlier
        // elements of an array are already stored.
        if (values.empty() || values.size() > f.count)
            line.fail("'" + name + "' takes 1.." + std::to_string(f.count) + " values");
        f.set(m, values, line);
        return;
    }
    line.fail("unknown musician setting '" + name + "'");
}

namespace {

// A switch of the riff: the pointer to member selects which flag byte of RIFF holds it, and bit is
// the mask within that byte.
struct RIFF_FLAG {
    const char* name;
    uint8_t RIFF::*byte;
    uint8_t bit;
};

// A name must be paired with the byte its RIFF_F1, RIFF_F2 or RIFF_F3 constant belongs to; the
// compiler cannot notice a mismatch, since the masks are plain numbers.
const RIFF_FLAG riff_flags[] = {
    {"align-to-chords", &RIFF::flags1, RIFF_F1_ALIGN_TO_CHORD_CHANGES},
    {"best-fit-voicings", &RIFF::flags1, RIFF_F1_BEST_FIT_VOICINGS},
    {"full-voicing", &RIFF::flags1, RIFF_F1_FULL_VOICING},
    {"ringing-notes", &RIFF::flags1, RIFF_F1_RINGING_NOTES},
    {"no-revoicing", &RIFF::flags1, RIFF_F1_NO_REVOICING},
    {"bypass-expression", &RIFF::flags1, RIFF_F1_BYPASS_EXPRESSION},
    {"odd-boundary", &RIFF::flags2, RIFF_F2_ODD_BOUNDARY},
    {"seat-top-voice", &RIFF::flags2, RIFF_F2_SEAT_TOP_VOICE},
    {"blues", &RIFF::flags3, RIFF_F3_BLUES},
    {"leadin-once", &RIFF::flags3, RIFF_F3_LEADIN_ONCE},
    {"slash-bass", &RIFF::flags3, RIFF_F3_SLASH_BASS},
    {"chord-specific-voicings", &RIFF::flags3, RIFF_F3_CHORD_SPECIFIC_VOICINGS},
};

}  // namespace

// Sets one option from its text value. Numeric options are tried first and the switches last, so a
// switch named like a numeric option would never be reached.
void set_riff_field(RIFF& r, const std::string& name, const std::string& value, const TEXT_LINE& line) {
    // The ranges given to num lie within the target types, so the casts below lose nothing.
    // Widening a range means checking the field's type as well: weight stops at 100, and its
    // uint8_t could hold 255 at most.
    auto num = [&](long low, long high) { return parse_number(line, value, low, high); };
    if (name == "weight") r.weight = static_cast<uint8_t>(num(0, 100));
    else if (name == "level") r.level_offset = static_cast<int16_t>(num(-127, 127));
    else if (name == "added-velocity") r.added_velocity = static_cast<uint8_t>(num(0, 127));
    else if (name == "added-duration") r.added_duration = static_cast<uint16_t>(num(0, 65535));
    else if (name == "added-strum-spacing") r.added_strum_spacing = static_cast<uint16_t>(num(0, 65535));
    else if (name == "groove-suspension") r.groove_suspension = static_cast<uint16_t>(num(0, 65535));
    else if (name == "reentry-boundary") r.groove_reentry_boundary = static_cast<uint16_t>(num(0, 65535));
    else if (name == "revoice-max") r.revoice_max_notes = static_cast<uint8_t>(num(0, 20));
    else if (name == "lower-limit-transpose") r.lower_limit_transpose = static_cast<int8_t>(num(-127, 127));
    else if (name == "max-slash-up") r.max_slash_transpose_up = static_cast<uint8_t>(num(0, 11));
    else if (name == "trans-alignment") r.trans_alignment_clocks = static_cast<uint32_t>(num(0, 1 << 20));
    else if (name == "bender-range") r.bender_range = static_cast<uint8_t>(num(1, 24));
    else {
        for (const RIFF_FLAG& f : riff_flags) {
            if (name != f.name) continue;
            const long on = num(0, 1);
            // Touches the one bit and keeps its neighbours: with mask 4, a byte of 5 becomes 1 for
            // value 0 and stays 5 for value 1. The cast is needed because the bit operators work
            // on int.
            r.*f.byte = static_cast<uint8_t>(on ? (r.*f.byte | f.bit) : (r.*f.byte & ~f.bit));
            return;
        }
        line.fail("unknown riff option '" + name + "'");
    }
}

}  // namespace content
