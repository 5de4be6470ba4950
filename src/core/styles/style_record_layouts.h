/*
 * Describes each stored record as a list of names and widths, from which sizes and offsets are
 * computed at compile time. An offset is nowhere written down: it is the sum of the widths before
 * the field, so the order of the entries is as binding as the widths. The asserts at the end
 * compare each total with a fixed size. They catch a missing entry or a wrong width, but not two
 * swapped fields, which leave the total unchanged.
 */
#pragma once
// The stored layout of the style records that hold arrays: every field in order with
// its width in bytes, as the records were laid out by the 32-bit program (packed,
// little-endian, pointers 4 bytes). In memory these records own their arrays and are
// laid out differently; code that reads or writes the stored form goes field by field
// from these tables. Records without arrays (COMPILER_SETUP, the composer settings,
// PROGRESSION_SETTINGS, VOICING, META_EVENT, STYLE_POOL_ENTRY, ISR_LEGACY_SETTINGS)
// are packed in memory exactly as stored; their sizes are asserted where they are declared.
#include <cstddef>
#include <cstdint>
#include <string_view>

// The width covers the whole field, so an array or a nested record is one entry, and its inner
// layout has to be known from elsewhere.
struct STORED_FIELD {
    const char* name;
    uint16_t width;
};

template <std::size_t N>
constexpr std::size_t stored_size(const STORED_FIELD (&fields)[N]) {
    // Summing the widths gives the packed size directly, since the stored form has no padding;
    // sizeof of the in-memory record would give a different number.
    std::size_t n = 0;
    for (const STORED_FIELD& f : fields) n += f.width;
    return n;
}

// Offset of a field in the stored form; -1 when the record has no such field.
template <std::size_t N>
constexpr long stored_offset(const STORED_FIELD (&fields)[N], std::string_view name) {
    // For "id" in the riff table the loop adds 4 + 1 + 33 and returns 38. The match is exact,
    // including case, and a misspelt name gives -1 rather than an error, so test the result before
    // adding it to an address.
    long at = 0;
    for (const STORED_FIELD& f : fields) {
        if (name == f.name) return at;
        at += f.width;
    }
    return -1;
}

// The count is stored ahead of chord_specific, although VOICING_BANK declares chord_specific
// first. The two pointer entries keep their 4 bytes each even in a 64-bit build.
inline constexpr STORED_FIELD VOICING_BANK_STORED_LAYOUT[] = {
    {"voicing_count", 1}, {"chord_specific", 12}, {"lpvoicings", 4}, {"lpvoicings_alloc", 4},
};

// The banks are one field of 84 * 21 = 1764 bytes; bank n starts at 65 + 21 * n. A change to the
// number of chord types or to the bank's layout has to be carried into this product.
inline constexpr STORED_FIELD VOICING_TABLE_STORED_LAYOUT[] = {
    {"name", 65}, {"banks", 84 * 21}, {"low_note", 1}, {"high_note", 1},
};

// The stream_value fields are unaligned in this form: the first starts at 65 + 2 + 4 + 4 + 1 = 76
// and the name's odd length shifts what follows, so use stored_offset instead of counting on
// alignment.
inline constexpr STORED_FIELD META_EVENT_STREAM_STORED_LAYOUT[] = {
    {"name", 65},
    {"meta_event_count", 2}, {"lpmeta_events", 4}, {"lpmeta_events_alloc", 4},
    {"stream_byte", 1}, {"stream_value1", 4}, {"stream_value2", 4}, {"stream_bytes", 7},
    {"stream_tail", 1},
};

// Here the event count comes after the two pointers, at offset 51, while the other records store
// the count first. Code that handles the triples alike for every record would misread this one.
inline constexpr STORED_FIELD RIFF_STORED_LAYOUT[] = {
    {"tree_item", 4}, {"editor_page", 1}, {"name", 33}, {"id", 4}, {"weight", 1},
    {"lpevent32", 4}, {"lpevent32_alloc", 4}, {"event_count", 2},
    {"start", 4}, {"end", 4}, {"leadin_start", 4}, {"leadin_length", 4},
    {"level_offset", 2}, {"ref_root", 1}, {"ref_chord_type", 1}, {"bender_range", 1},
    {"lower_limit_transpose", 1}, {"max_slash_transpose_up", 1}, {"compiler_setup", 15},
    {"channel_count", 1}, {"initial_volume", 1}, {"initial_expression", 1}, {"lowest_note", 1},
    {"lowest_octave_note", 1}, {"lowest_wrap_note", 1}, {"highest_wrap_note", 1},
    {"revoice_max_notes", 1}, {"added_velocity", 1}, {"added_duration", 2},
    {"added_strum_spacing", 2}, {"groove_suspension", 2}, {"groove_reentry_boundary", 2},
    {"start_expression", 1}, {"end_expression", 1}, {"expression_sweep", 2},
    {"flags1", 1}, {"flags2", 1}, {"flags3", 1}, {"trans_alignment_clocks", 4},
    {"riff_bytes", 7}, {"riff_word", 2},
};

// Two triples follow each other, riffs at offset 76 and the pool at 86, each taking 2 + 4 + 4 = 10
// bytes.
inline constexpr STORED_FIELD VORBIN_STYLE_STORED_LAYOUT[] = {
    {"tree_item", 4}, {"expanded", 1}, {"editor_page", 1}, {"name", 65}, {"id", 4}, {"weight", 1},
    {"riff_count", 2}, {"lpriffs", 4}, {"lpriffs_alloc", 4},
    {"riff_pool_count", 2}, {"lpriff_pool", 4}, {"lpriff_pool_alloc", 4},
    {"flags", 1},
};

// Fields that style_records.h marks as not saved, such as max_riff_channels, are listed as well,
// because leaving one out would shift the offsets of all that follow. lpvoicing_banks takes two
// 4-byte entries here but is a single unowned pointer in memory. The word list has its full 17 * 2
// = 34 bytes whatever word_list_count says.
inline constexpr STORED_FIELD MUSICIAN_STYLE_STORED_LAYOUT[] = {
    {"tree_item", 4}, {"expanded", 1}, {"editor_page", 1}, {"name", 65}, {"text", 260},
    {"id", 4}, {"old_id", 4}, {"linked_musician_id", 4},
    {"word_list_count", 2}, {"word_list", 34},
    {"style_patch", 65}, {"max_riff_channels", 1}, {"port", 1}, {"channel", 1}, {"bank", 2},
    {"patch", 1}, {"channel_sharing", 1}, {"mix_settings", 10},
    {"style_level_offset", 2}, {"level_offset_2", 2}, {"transpose", 2},
    {"pan", 1}, {"reverb", 1}, {"chorus", 1},
    {"musician_type", 1}, {"composer_type", 1}, {"force_drum_note", 1},
    {"groove_count", 2}, {"lpgrooves", 4}, {"lpgrooves_alloc", 4},
    {"groove_pool_count", 2}, {"lpgroove_pool", 4}, {"lpgroove_pool_alloc", 4},
    {"transition_count", 2}, {"lptransitions", 4}, {"lptransitions_alloc", 4},
    {"trans_pool_count", 2}, {"lptrans_pool", 4}, {"lptrans_pool_alloc", 4},
    {"groove_note_low", 1}, {"groove_note_high", 1}, {"voicing_note_low", 1}, {"voicing_note_high", 1},
    {"chord_change_notes_pct", 1}, {"options", 1}, {"voicing_table", 65},
    {"lpvoicing_banks", 4}, {"lpvoicing_banks_alloc", 4},
    {"voicing_drift_absolute", 1}, {"voicing_drift_relative", 1}, {"last_voicing_top", 1},
    {"orchestration", 4}, {"block32", 32}, {"scale_weights", 11},
    {"trans_into_notes_pct", 1}, {"trans_into_chords_pct", 1}, {"trans_into_riff_pct", 1},
    {"trans_max_length", 4}, {"trans_max_start_interval", 1}, {"trans_blank_space", 4},
    {"trans_original_duration", 1}, {"trans_staccato_duration", 1}, {"trans_slap_duration", 1},
    {"trans_hold_pct", 1},
    {"groove_cascade_pct", 1}, {"groove_change_direction_pct", 1}, {"groove_third_roll_up_pct", 1},
    {"trans_cascade_pct", 1}, {"trans_change_direction_pct", 1}, {"trans_third_roll_up_pct", 1},
    {"trans_alignment_clocks", 4},
    {"cadence_linear", 1}, {"cadence_cascade", 1}, {"cadence_five_of_one", 1},
    {"cadence_tritonic", 1}, {"cadence_chromatic", 1},
    {"trans_min_length", 4}, {"trans_allow_shortening", 1}, {"trans_allow_joining", 1},
    {"trans_approach_below_pct", 1},
    {"bender", 59}, {"expression", 19},
    {"track_id", 4}, {"track_mode", 1}, {"sub_pattern_length", 4}, {"remove_from_drum_fills", 1},
    {"fill_mode_converted", 1}, {"main_melody", 1},
    {"harmony", 100}, {"drum_fill", 25},
    {"wildcard_tonic_pct", 1}, {"strum_chords_pct", 1}, {"strum_spacing", 2},
    {"power_chords_pct", 1}, {"scale_change_pct", 1}, {"random_jump_pct", 1}, {"all_wildcards", 1},
};

// fill_starts has room for all eight 4-byte values, used or not, so fill_boundary_threshold stays
// at offset 692; fill_start_count tells how many of them are valid.
inline constexpr STORED_FIELD BAND_STYLE_STORED_LAYOUT[] = {
    {"tree_item", 4}, {"expanded", 1}, {"editor_page", 1}, {"progression", 88},
    {"name", 257}, {"description", 256}, {"id", 4}, {"old_id", 4}, {"guid", 16},
    {"musician_count", 2}, {"lpmusicians", 4}, {"lpmusicians_alloc", 4},
    {"use_tempo", 1}, {"tempo", 2}, {"time_sig_numerator", 1}, {"time_sig_denominator", 1},
    {"flags", 1}, {"measure_clocks", 4}, {"fill_band_style_id", 4}, {"fill_length", 4},
    {"fill_start_count", 1}, {"fill_starts", 32}, {"fill_boundary_threshold", 4},
    {"no_play_through_fill", 1},
};

// The realign_* members of ISR_SONG have no entry here, so stored_offset returns -1 for them.
// legacy_tables is the 3 * 128 bytes as one run.
inline constexpr STORED_FIELD ISR_SONG_STORED_LAYOUT[] = {
    {"tree_item", 4}, {"expanded", 1}, {"editor_page", 1},
    {"meta_event_stream_count", 2}, {"lpmeta_event_streams", 4}, {"lpmeta_event_streams_alloc", 4},
    {"legacy_tables", 384},
    {"band_style_count", 2}, {"lpband_styles", 4}, {"lpband_styles_alloc", 4},
    {"legacy_word", 2}, {"legacy_word2", 2}, {"legacy_byte", 1},
    {"voicing_table_count", 2}, {"lpvoicing_tables", 4}, {"lpvoicing_tables_alloc", 4},
    {"legacy_settings", 170},
};

inline constexpr std::size_t VOICING_BANK_STORED_SIZE = stored_size(VOICING_BANK_STORED_LAYOUT);
inline constexpr std::size_t VOICING_TABLE_STORED_SIZE = stored_size(VOICING_TABLE_STORED_LAYOUT);
inline constexpr std::size_t META_EVENT_STREAM_STORED_SIZE = stored_size(META_EVENT_STREAM_STORED_LAYOUT);
inline constexpr std::size_t RIFF_STORED_SIZE = stored_size(RIFF_STORED_LAYOUT);
inline constexpr std::size_t VORBIN_STYLE_STORED_SIZE = stored_size(VORBIN_STYLE_STORED_LAYOUT);
inline constexpr std::size_t MUSICIAN_STYLE_STORED_SIZE = stored_size(MUSICIAN_STYLE_STORED_LAYOUT);
inline constexpr std::size_t BAND_STYLE_STORED_SIZE = stored_size(BAND_STYLE_STORED_LAYOUT);
inline constexpr std::size_t ISR_SONG_STORED_SIZE = stored_size(ISR_SONG_STORED_LAYOUT);

// When a table is changed on purpose, its total here has to change with it. The voicing table's is
// written as a sum, so it follows a change in the bank size by itself only if the 84 * 21 entry is
// adjusted too.
static_assert(VOICING_BANK_STORED_SIZE == 21);
static_assert(VOICING_TABLE_STORED_SIZE == 65 + 84 * VOICING_BANK_STORED_SIZE + 2);
static_assert(META_EVENT_STREAM_STORED_SIZE == 92);
static_assert(RIFF_STORED_SIZE == 128);
static_assert(VORBIN_STYLE_STORED_SIZE == 97);
static_assert(MUSICIAN_STYLE_STORED_SIZE == 903);
static_assert(BAND_STYLE_STORED_SIZE == 697);
static_assert(ISR_SONG_STORED_SIZE == 595);
