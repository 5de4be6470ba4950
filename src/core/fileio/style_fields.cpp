/*
 * Maps the members of the style records to token numbers in tagged files, and reads and writes
 * them through those maps. One kind of table finds a member through a small accessor function and
 * names its type; the other uses a byte offset and a width within a plain structure. The span
 * functions hand out the tables. Callers pass an entry or a table, together with the record, to
 * the read and write functions at the end. The reading side expects the token number to have been
 * read already and takes only the value after it. Readers return 0 on success and pass on any
 * error code from the file.
 */
#include "core/fileio/style_fields.h"

#include "core/fileio/CTaggedFile.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

using FT = FieldType;

// The unary plus turns the lambda, which captures nothing, into an ordinary function pointer that
// a constant table can hold. Because expr is pasted into a member access, nested members and array
// elements work as well as plain ones.
#define AT(R, expr) +[](R& r) -> uint8_t* { return reinterpret_cast<uint8_t*>(&(r.expr)); }
// The width in F8, F16 and F32 is stated by hand, not taken from the member. It has to match the
// member's real size, since F32 on a two-byte member would also read and overwrite the two bytes
// after it.
#define F8(R, tok, expr) STYLE_FIELD<R>{tok, FT::u8, 1, 0, AT(R, expr)}
#define F16(R, tok, expr) STYLE_FIELD<R>{tok, FT::u16, 2, 0, AT(R, expr)}
#define F32(R, tok, expr) STYLE_FIELD<R>{tok, FT::u32, 4, 0, AT(R, expr)}
// Several FLAG entries may point at the same byte with different masks. In the file each is a
// token of its own with the value 0 or 1.
#define FLAG(R, tok, expr, bit) STYLE_FIELD<R>{tok, FT::flag, 1, bit, AT(R, expr)}
// The size is that of the whole character array, including the place for the closing NUL, so a
// pointer member cannot be used here.
#define TEXT(R, tok, expr) STYLE_FIELD<R>{tok, FT::text, static_cast<uint16_t>(sizeof(R::expr)), 0, AT(R, expr)}
// The length is given by hand and must not exceed the member, as that many bytes are copied in
// both directions.
#define BLOCK(R, tok, expr, n) STYLE_FIELD<R>{tok, FT::block, n, 0, AT(R, expr)}
// Needs a member called expanded in the record. It has its own type because the writer can replace
// its value.
#define EXPANDED(R, tok) STYLE_FIELD<R>{tok, FT::expanded, 1, 0, AT(R, expanded)}

using I = ISR_SONG;
// The token number identifies a field in the file, not its place in the table, and the entries are
// not in numeric order: 535 stands before 507. Renumbering an entry would cut it off from existing
// files.
const STYLE_FIELD<I> g_isr_fields[] = {
    EXPANDED(I, 502), F8(I, 514, editor_page),
    BLOCK(I, 503, legacy_tables[0], 128), BLOCK(I, 504, legacy_tables[1], 128), BLOCK(I, 505, legacy_tables[2], 128),
    TEXT(I, 506, legacy_settings.name1),
    F8(I, 535, legacy_settings.byte1), F8(I, 507, legacy_settings.key), F8(I, 508, legacy_settings.mode),
    F16(I, 510, legacy_settings.word1),
    F8(I, 511, legacy_settings.byte3), F8(I, 537, legacy_settings.byte2), F8(I, 538, legacy_settings.byte5),
    F8(I, 539, legacy_settings.byte6), F8(I, 540, legacy_settings.byte4), F8(I, 541, legacy_settings.byte7),
    F8(I, 542, legacy_settings.byte8), F32(I, 543, legacy_settings.dword1),
    F8(I, 545, legacy_settings.byte20), F8(I, 546, legacy_settings.byte21), F8(I, 547, legacy_settings.byte22),
    F8(I, 515, legacy_settings.byte9),
    F16(I, 516, legacy_settings.short1), F16(I, 544, legacy_settings.short2), F16(I, 517, legacy_settings.short3),
    F8(I, 518, legacy_settings.user_patch_port), F16(I, 519, legacy_settings.user_patch_bank),
    F8(I, 520, legacy_settings.user_patch_channel), F8(I, 521, legacy_settings.user_patch_program),
    F8(I, 522, legacy_settings.byte13), F8(I, 523, legacy_settings.byte14), F8(I, 524, legacy_settings.byte15),
    F8(I, 525, legacy_settings.byte16), F8(I, 526, legacy_settings.byte18), F8(I, 527, legacy_settings.byte19),
    F16(I, 532, legacy_word), F16(I, 534, legacy_settings.word2), F8(I, 536, legacy_settings.byte17),
};

using B = BAND_STYLE;
// The id and the GUID are separate fields with tokens of their own. The GUID entry is spelled out
// because it is the only one of its type and has no macro; its 16 is the size of a GUID in bytes.
const STYLE_FIELD<B> g_band_head[] = {
    EXPANDED(B, 1002), F8(B, 1019, editor_page), TEXT(B, 1003, name), TEXT(B, 1022, description),
    F32(B, 1016, id), STYLE_FIELD<B>{1026, FT::guid, 16, 0, AT(B, guid)},
    F8(B, 1018, use_tempo), F16(B, 1004, tempo), F32(B, 1005, measure_clocks),
    F8(B, 1007, time_sig_numerator), F8(B, 1008, time_sig_denominator),
    F32(B, 1017, fill_band_style_id), F32(B, 1010, fill_length),
};
// Four tokens share the byte flags, one mask each. Reading one of them leaves the other bits as
// they were, so their order in a file does not matter.
const STYLE_FIELD<B> g_band_tail[] = {
    F32(B, 1023, fill_boundary_threshold), F8(B, 1013, no_play_through_fill),
    FLAG(B, 1020, flags, BAND_MAJOR_TO_DOMINANT), FLAG(B, 1021, flags, BAND_MINOR6_TO_MAJOR6),
    FLAG(B, 1027, flags, BAND_FIT_TO_KEY_SIG), FLAG(B, 1024, flags, BAND_IS_ENDING),
};

using M = MUSICIAN_STYLE;
// The options byte is divided between this table and the tail: the masks 0x01, 0x10, 0x20, 0x40
// and 0x80 are here, 0x02, 0x04 and 0x08 there. Together they use all eight bits, so a further
// option needs another member. The scale weights run in step with their tokens, weight i being
// token 1586 + i.
const STYLE_FIELD<M> g_musician_head[] = {
    F8(M, 1620, fill_mode_converted), EXPANDED(M, 1502), F8(M, 1547, editor_page), F32(M, 1503, id),
    TEXT(M, 1504, style_patch), TEXT(M, 1539, name), TEXT(M, 1621, text),
    F8(M, 1505, port), F8(M, 1506, channel), F16(M, 1507, bank), F8(M, 1508, patch), F8(M, 1509, channel_sharing),
    F16(M, 1510, style_level_offset), F16(M, 1511, level_offset_2), F16(M, 1512, transpose),
    F8(M, 1513, pan), F8(M, 1514, reverb), F8(M, 1515, chorus), F8(M, 1516, musician_type),
    F8(M, 1517, groove_note_low), F8(M, 1518, groove_note_high),
    F8(M, 1549, voicing_note_low), F8(M, 1550, voicing_note_high),
    FLAG(M, 1526, options, 0x01), F8(M, 1609, chord_change_notes_pct),
    FLAG(M, 1528, options, 0x20), FLAG(M, 1529, options, 0x40), FLAG(M, 1530, options, 0x80),
    TEXT(M, 1531, voicing_table), F8(M, 1532, voicing_drift_relative), F8(M, 1540, voicing_drift_absolute),
    BLOCK(M, 1533, block32, 32), BLOCK(M, 1548, orchestration, 4), FLAG(M, 1608, options, 0x10),
    F8(M, 1586, scale_weights[0]), F8(M, 1587, scale_weights[1]), F8(M, 1588, scale_weights[2]),
    F8(M, 1589, scale_weights[3]), F8(M, 1590, scale_weights[4]), F8(M, 1591, scale_weights[5]),
    F8(M, 1592, scale_weights[6]), F8(M, 1593, scale_weights[7]), F8(M, 1594, scale_weights[8]),
    F8(M, 1595, scale_weights[9]), F8(M, 1596, scale_weights[10]),
    F8(M, 1534, trans_into_notes_pct), F8(M, 1535, trans_into_chords_pct), F8(M, 1536, trans_into_riff_pct),
    F32(M, 1541, linked_musician_id),
};
// Tokens 1560 to 1562 lead to the same three members as 1534 to 1536 in the head table. Writing
// both tables stores these values twice, and on reading the token that comes later in the file
// decides.
const STYLE_FIELD<M> g_musician_tail[] = {
    FLAG(M, 1544, options, 0x02), FLAG(M, 1545, options, 0x04), FLAG(M, 1597, options, 0x08),
    F8(M, 1546, last_voicing_top), F8(M, 1551, composer_type), F8(M, 1618, force_drum_note),
    F16(M, 1552, mix_settings.value1), F8(M, 1553, mix_settings.pan), F8(M, 1554, mix_settings.reverb),
    F8(M, 1555, mix_settings.chorus), F8(M, 1556, mix_settings.byte2), F8(M, 1557, mix_settings.byte1),
    F8(M, 1558, mix_settings.byte3), F16(M, 1559, mix_settings.value2),
    F8(M, 1560, trans_into_notes_pct), F8(M, 1561, trans_into_chords_pct), F8(M, 1562, trans_into_riff_pct),
    F32(M, 1563, trans_max_length), F8(M, 1564, trans_max_start_interval), F32(M, 1565, trans_blank_space),
    F8(M, 1566, trans_original_duration), F8(M, 1567, trans_staccato_duration), F8(M, 1568, trans_slap_duration),
    F8(M, 1569, trans_hold_pct),
    F8(M, 1570, groove_cascade_pct), F8(M, 1571, groove_change_direction_pct), F8(M, 1572, groove_third_roll_up_pct),
    F8(M, 1573, trans_cascade_pct), F8(M, 1574, trans_change_direction_pct), F8(M, 1575, trans_third_roll_up_pct),
    F32(M, 1598, trans_alignment_clocks),
    F8(M, 1576, cadence_linear), F8(M, 1577, cadence_cascade), F8(M, 1578, cadence_five_of_one),
    F8(M, 1579, cadence_tritonic), F8(M, 1580, cadence_chromatic),
    F32(M, 1581, trans_min_length), F8(M, 1582, trans_allow_shortening), F8(M, 1583, trans_allow_joining),
    F8(M, 1585, trans_approach_below_pct),
    F32(M, 1599, track_id), F8(M, 1600, track_mode), F32(M, 1601, sub_pattern_length),
    F8(M, 1602, remove_from_drum_fills), F8(M, 1603, main_melody),
    F8(M, 1610, wildcard_tonic_pct), F8(M, 1612, strum_chords_pct), F16(M, 1617, strum_spacing),
    F8(M, 1614, power_chords_pct), F8(M, 1615, scale_change_pct), F8(M, 1616, random_jump_pct),
    F8(M, 1619, all_wildcards),
};

using V = VORBIN_STYLE;
// The muted and solo states are two bits of one flags byte, written as two separate tokens.
const STYLE_FIELD<V> g_vorbin[] = {
    EXPANDED(V, 2004), F8(V, 2010, editor_page), TEXT(V, 2005, name), F32(V, 2011, id), F8(V, 2006, weight),
    FLAG(V, 2008, flags, VORBIN_MUTED), FLAG(V, 2009, flags, VORBIN_SOLO),
};

using R = RIFF;
// The switches of a riff are spread over flags1, flags2, flags3 and two flag bytes inside
// compiler_setup, so the mask of an entry has to belong to the byte named beside it. Bits of the
// same byte are not grouped together in the table. The elements of riff_bytes follow their tokens,
// element i being token 2565 + i.
const STYLE_FIELD<R> g_riff[] = {
    F8(R, 2515, editor_page), TEXT(R, 2502, name), F32(R, 2539, id), F8(R, 2503, weight),
    F32(R, 2504, start), F32(R, 2505, end), F32(R, 2506, leadin_start), F32(R, 2507, leadin_length),
    F16(R, 2511, level_offset), F8(R, 2512, ref_root), F8(R, 2513, ref_chord_type),
    F8(R, 2514, lower_limit_transpose), F8(R, 2517, max_slash_transpose_up), F8(R, 2518, revoice_max_notes),
    FLAG(R, 2590, flags1, RIFF_F1_NO_REVOICING), FLAG(R, 2520, flags1, RIFF_F1_BEST_FIT_VOICINGS),
    FLAG(R, 2524, flags2, RIFF_F2_MUTED), FLAG(R, 2525, flags2, RIFF_F2_SOLO),
    FLAG(R, 2528, flags2, 0x20), FLAG(R, 2533, flags2, 0x40), FLAG(R, 2534, flags2, 0x80),
    F8(R, 2538, added_velocity), F8(R, 2540, channel_count), F8(R, 2541, bender_range),
    F16(R, 2542, added_duration), F16(R, 2543, added_strum_spacing),
    F16(R, 2561, groove_suspension), F16(R, 2562, groove_reentry_boundary),
    F8(R, 2586, start_expression), F8(R, 2587, end_expression), F16(R, 2588, expression_sweep),
    FLAG(R, 2546, flags1, RIFF_F1_BYPASS_EXPRESSION), FLAG(R, 2547, flags2, RIFF_F2_GROOVE_OVERLAPS_ADDED),
    FLAG(R, 2548, flags1, RIFF_F1_FULL_VOICING), FLAG(R, 2591, flags1, RIFF_F1_RINGING_NOTES),
    FLAG(R, 2549, flags2, RIFF_F2_ODD_BOUNDARY), FLAG(R, 2557, flags1, RIFF_F1_COMPILED),
    FLAG(R, 2578, flags3, RIFF_F3_BLUES), FLAG(R, 2582, flags3, RIFF_F3_LEADIN_ONCE),
    FLAG(R, 2579, flags1, RIFF_F1_ALIGN_TO_CHORD_CHANGES), FLAG(R, 2583, flags2, RIFF_F2_SEAT_TOP_VOICE),
    FLAG(R, 2584, flags3, RIFF_F3_SLASH_BASS), FLAG(R, 2585, flags3, RIFF_F3_CHORD_SPECIFIC_VOICINGS),
    F32(R, 2589, trans_alignment_clocks),
    FLAG(R, 2563, compiler_setup.compile_flags, CSF_COMPILE_NOTES),
    FLAG(R, 2564, compiler_setup.compile_flags, CSF_COMPILE_PITCH_BENDS),
    F8(R, 2550, compiler_setup.compile_kind), F16(R, 2551, compiler_setup.note_glitch_clocks),
    F16(R, 2552, compiler_setup.bend_glitch_clocks), F16(R, 2553, compiler_setup.bend_spike_amplitude),
    FLAG(R, 2554, compiler_setup.compile_flags, CSF_ABSOLUTE_OFFSETS),
    FLAG(R, 2556, compiler_setup.compile_flags, CSF_MINOR_MAJOR_6),
    FLAG(R, 2573, compiler_setup.compile_flags, CSF_MINOR_7_FOR_6),
    FLAG(R, 2555, compiler_setup.compile_flags, CSF_ABSOLUTE_PITCH_BENDS),
    F16(R, 2574, compiler_setup.pitch_holding_clocks), F16(R, 2575, compiler_setup.pitch_in_motion_clocks),
    F16(R, 2576, compiler_setup.bend_slope_threshold),
    FLAG(R, 2577, compiler_setup.compile_flags, CSF_SLASH_BASS_NOTES),
    FLAG(R, 2580, compiler_setup.compile_flags, CSF_CHROMATIC_PITCH_BENDS),
    FLAG(R, 2581, compiler_setup.voicing_flags, CSV_ONE_VOICING_PER_RIFF),
    F8(R, 2565, riff_bytes[0]), F8(R, 2566, riff_bytes[1]), F8(R, 2567, riff_bytes[2]), F8(R, 2568, riff_bytes[3]),
    F8(R, 2569, riff_bytes[4]), F8(R, 2570, riff_bytes[5]), F8(R, 2571, riff_bytes[6]), F16(R, 2572, riff_word),
};

using T = VOICING_TABLE;
const STYLE_FIELD<T> g_voicing_table[] = {TEXT(T, 3502, name), F8(T, 3504, low_note), F8(T, 3505, high_note)};

using O = VOICING;
// The pattern is stored as eight bytes whatever pattern_length says, so unused places are written
// too.
const STYLE_FIELD<O> g_voicing[] = {
    F8(O, 4506, voicing_byte0), F8(O, 4502, restart_index), F8(O, 4503, octave_step),
    F8(O, 4504, pattern_length), BLOCK(O, 4505, pattern, 8), F8(O, 4507, voicing_byte4),
};

using S = META_EVENT_STREAM;
// The first seven tokens after the name hold stream_bytes in order, element i being token 5003 +
// i. The numbers after that have gaps.
const STYLE_FIELD<S> g_meta_stream[] = {
    TEXT(S, 5002, name),
    F8(S, 5003, stream_bytes[0]), F8(S, 5004, stream_bytes[1]), F8(S, 5005, stream_bytes[2]),
    F8(S, 5006, stream_bytes[3]), F8(S, 5007, stream_bytes[4]), F8(S, 5008, stream_bytes[5]),
    F8(S, 5009, stream_bytes[6]), F8(S, 5011, stream_byte), F32(S, 5012, stream_value1),
    F32(S, 5014, stream_value2), F8(S, 5016, stream_tail),
};

using E = META_EVENT;
// The elements of bytes do not follow the token order: element 0 is token 5113 and element 1 is
// 5108. Match them by entry, not by counting.
const STYLE_FIELD<E> g_meta_event[] = {
    F8(E, 5101, kind), F32(E, 5105, value), F32(E, 5110, band_style_id), F8(E, 5113, bytes[0]),
    F8(E, 5108, bytes[1]), F16(E, 5111, value2), F16(E, 5112, value3), F8(E, 5114, bytes[2]), F8(E, 5115, bytes[3]),
};

// Width and offset come from the structure itself, so moving a member needs no change here. Both
// are narrowed to a byte, so a member must start within the first 256 bytes and be at most 255
// bytes long. A BF member should be 1, 2 or 4 bytes wide, because the value functions treat any
// other width as 4.
#define BF(tok, type, field) BLOCK_FIELD{tok, static_cast<uint8_t>(sizeof(type::field)), static_cast<uint8_t>(offsetof(type, field)), false}
// Marks an array member. It is written as one block of raw bytes, with no conversion of its
// elements.
#define BB(tok, type, field) BLOCK_FIELD{tok, static_cast<uint8_t>(sizeof(type::field)), static_cast<uint8_t>(offsetof(type, field)), true}

using BP = BENDER_PROFILE;
// Each entry takes its width from its member, so changing a member's type here also changes the
// kind of token written for it.
const BLOCK_FIELD g_bender[] = {
    BF(51001, BP, min_held_duration), BF(51002, BP, slide_rate_pct),
    BF(51003, BP, last_note_match_direction_pct), BF(51004, BP, last_note_different_pct),
    BF(51005, BP, next_note_different_pct), BF(51006, BP, next_2_notes_same_direction_pct),
    BF(51007, BP, slide_into_held_pct), BF(51008, BP, bend_into_held_pct),
    BF(51009, BP, linear_bend_weight), BF(51010, BP, linear_bend_duration_ms),
    BF(51011, BP, sine_bend_weight), BF(51012, BP, sine_bend_multiplier),
    BF(51013, BP, medium_taper_bend_weight), BF(51014, BP, medium_taper_bend_multiplier),
    BF(51015, BP, long_taper_bend_weight), BF(51016, BP, long_taper_bend_multiplier),
    BF(51017, BP, inverted_taper_bend_weight), BF(51018, BP, inverted_taper_bend_multiplier),
    BF(51019, BP, held_note_vibrato_pct), BF(51020, BP, slide_into_transition_pct),
    BF(51021, BP, bend_into_transition_pct), BF(51022, BP, slide_between_transition_pct),
    BF(51023, BP, hammer_on_pull_off_pct), BF(51024, BP, transition_note_vibrato_pct),
    BF(51025, BP, trailing_slide_pct), BF(51026, BP, trailing_bend_pct),
    BF(51027, BP, vibrato_period_ms), BF(51028, BP, vibrato_depth), BF(51029, BP, vibrato_depth_after_bend),
    BF(51030, BP, modulation_pct), BF(51031, BP, min_mod_note_duration), BF(51032, BP, modulation_depth),
};

using EP = EXPRESSION_PROFILE;
// Uses the same offset and width scheme as the bender table, with tokens from 51101 on.
const BLOCK_FIELD g_expression[] = {
    BF(51101, EP, swell_pct), BF(51102, EP, min_duration), BF(51103, EP, attack_ms), BF(51104, EP, rise_ms),
    BF(51105, EP, settle_ms), BF(51106, EP, start_level), BF(51107, EP, attack_level),
    BF(51108, EP, peak_level), BF(51109, EP, settle_level),
};

using H = HARMONY_COMPOSER_SETTINGS;
// Single values come first and arrays after them. Tokens 51169 and 51170 are single values and
// stand before the arrays despite their higher numbers.
const BLOCK_FIELD g_harmony[] = {
    BF(51151, H, source_musician_id), BF(51152, H, source_track_id),
    BF(51153, H, chord_notes_weight), BF(51154, H, pentatonic_weight), BF(51155, H, major_scale_weight),
    BF(51156, H, high_note), BF(51157, H, low_note), BF(51158, H, fit_to_key_sig_pct),
    BF(51159, H, scale_change_pct), BF(51169, H, copy_all_events), BF(51170, H, force_drum_note),
    BB(51160, H, row_weights), BB(51161, H, voice_on), BB(51162, H, velocity_offset), BB(51163, H, transpose),
    BB(51164, H, time_shift), BB(51165, H, cut_duration_pct), BB(51166, H, skip_pct), BB(51167, H, row_intervals),
};

// Turns the drum fill token list into the common entry form, so that the block functions can serve
// it as well. Each entry is a one-byte value at the offset given in the list, and the order of the
// list is kept.
std::vector<BLOCK_FIELD> make_drum_fill() {
    std::vector<BLOCK_FIELD> out;
    for (const DRUM_FILL_TOKEN& t : g_drum_fill_token_order) out.push_back(BLOCK_FIELD{t.token, 1, t.byte, false});
    return out;
}

// Fields keep the host's representation: copied through a value of their width.
uint32_t native_get(const uint8_t* p, int width) {
    // A width other than 1 or 2 is read as four bytes, so callers must pass only 1, 2 or 4.
    if (width == 1) return *p;
    if (width == 2) {
        uint16_t v;
        // memcpy is used because p is only a byte address and need not be aligned for a wider
        // type.
        std::memcpy(&v, p, 2);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void native_set(uint8_t* p, uint32_t v, int width) {
    if (width == 1) {
        *p = static_cast<uint8_t>(v);
    } else if (width == 2) {
        // Only the low 16 bits are kept: 0x12345 would be stored as 0x2345.
        const auto w = static_cast<uint16_t>(v);
        std::memcpy(p, &w, 2);
    } else {
        std::memcpy(p, &v, 4);
    }
}

// Reads a value of the given width into the field and returns 0 or the file's error code. The
// wider values are read into a local first, so an error there leaves the field as it was; a single
// byte is read straight into place.
int read_value(CTaggedFile& file, uint8_t* p, int width) {
    if (width == 1) return file.read_byte(*p);
    if (width == 2) {
        uint16_t v = 0;
        if (int e = file.read_word(v)) return e;
        native_set(p, v, 2);
        return 0;
    }
    uint32_t v = 0;
    if (int e = file.read_dword(v)) return e;
    native_set(p, v, 4);
    return 0;
}

// Chooses the token kind by width. The field is turned into a number first, so the byte order in
// the file is the concern of the token writer and not of this code.
void write_value(CTaggedFile& file, uint16_t token, const uint8_t* p, int width) {
    if (width == 1)
        file.write_byte_token(token, *p);
    else if (width == 2)
        file.write_word_token(token, static_cast<uint16_t>(native_get(p, 2)));
    else
        file.write_dword_token(token, native_get(p, 4));
}

// A text field written as stored; a field without its NUL is cut so that it fits again.
std::string field_text(const uint8_t* p, std::size_t size) {
    const char* c = reinterpret_cast<const char*>(p);
    // One byte is kept free for the NUL, so a 32-byte field gives at most 31 characters. The test
    // for zero stops the unsigned subtraction from wrapping round to a huge limit.
    const std::size_t limit = size > 0 ? size - 1 : 0;
    // The search stops at the limit, so a field without a NUL is not read past its end. If n
    // reaches the limit, p[n] is the last byte of the field: a NUL there means the text fits
    // exactly, and anything else means it is being cut.
    std::size_t n = strnlen(c, limit);
    // A text cut here ends at a character boundary.
    if (n == limit && n < size && (p[n] & 0xC0) == 0x80)
        while (n > 0 && (p[n] & 0xC0) == 0x80) --n;
    // In a four-byte field holding 41 42 E2 82, the limit is 3 and the byte left out, 82,
    // continues a UTF-8 character. The loop steps back to E2, so n becomes 2 and the result is
    // "AB" without half a character.
    return std::string(c, n);
}

}  // namespace

// The spans refer to constant tables that last as long as the program, so callers may keep them.
std::span<const STYLE_FIELD<ISR_SONG>> isr_song_fields() { return g_isr_fields; }
// Band styles and musicians have two tables each. Code that handles the whole record has to go
// through both head and tail.
std::span<const STYLE_FIELD<BAND_STYLE>> band_style_fields_head() { return g_band_head; }
std::span<const STYLE_FIELD<BAND_STYLE>> band_style_fields_tail() { return g_band_tail; }
std::span<const STYLE_FIELD<MUSICIAN_STYLE>> musician_fields_head() { return g_musician_head; }
std::span<const STYLE_FIELD<MUSICIAN_STYLE>> musician_fields_tail() { return g_musician_tail; }
std::span<const STYLE_FIELD<VORBIN_STYLE>> vorbin_fields() { return g_vorbin; }
std::span<const STYLE_FIELD<RIFF>> riff_fields() { return g_riff; }
std::span<const STYLE_FIELD<VOICING_TABLE>> voicing_table_fields() { return g_voicing_table; }
std::span<const STYLE_FIELD<VOICING>> voicing_fields() { return g_voicing; }
std::span<const STYLE_FIELD<META_EVENT_STREAM>> meta_stream_fields() { return g_meta_stream; }
std::span<const STYLE_FIELD<META_EVENT>> meta_event_fields() { return g_meta_event; }
std::span<const BLOCK_FIELD> bender_fields() { return g_bender; }
std::span<const BLOCK_FIELD> expression_fields() { return g_expression; }
std::span<const BLOCK_FIELD> harmony_fields() { return g_harmony; }
std::span<const BLOCK_FIELD> drum_fill_fields() {
    // Built on the first call and kept from then on. The vector is not changed afterwards, so the
    // returned span stays valid.
    static const std::vector<BLOCK_FIELD> fields = make_drum_fill();
    return fields;
}

// Writes one field as a token, in the form its type asks for. The record is only read, but it
// cannot be const because the accessor takes a plain reference. fixed_expanded matters to fields
// of type expanded and is ignored for the rest.
template <class Rec>
void write_style_field(CTaggedFile& file, const STYLE_FIELD<Rec>& f, Rec& record, int fixed_expanded) {
    uint8_t* p = f.at(record);
    switch (f.type) {
    case FT::u8: file.write_byte_token(f.token, *p); break;
    case FT::expanded:
        // A value of 0 or more is written in place of the stored one, and a negative value means
        // write what the record holds. The record itself is not changed.
        file.write_byte_token(f.token, fixed_expanded >= 0 ? static_cast<uint8_t>(fixed_expanded) : *p);
        break;
    case FT::u16: write_value(file, f.token, p, 2); break;
    case FT::u32: write_value(file, f.token, p, 4); break;
    // The bit's position is not stored: a byte of 0x20 tested with mask 0x20 is written as 1.
    case FT::flag: file.write_byte_token(f.token, (*p & f.mask) ? 1 : 0); break;
    // The text passes through field_text, so what is written will fit a field of the same size
    // when read back.
    case FT::text: file.write_string_token(f.token, field_text(p, f.size)); break;
    case FT::block: file.write_block_token(f.token, p, f.size); break;
    case FT::guid: file.write_guid_token(f.token, *reinterpret_cast<const GUID*>(p)); break;
    }
}

// Reads the value of a token that has already been matched to f, and stores it in the record. It
// returns 0 or the error code of the file.
template <class Rec>
int read_style_field(CTaggedFile& file, const STYLE_FIELD<Rec>& f, Rec& record) {
    uint8_t* p = f.at(record);
    switch (f.type) {
    case FT::u8:
    // An expanded state is read like any other byte; the override exists only when writing.
    case FT::expanded: return file.read_byte(*p);
    case FT::u16: return read_value(file, p, 2);
    case FT::u32: return read_value(file, p, 4);
    case FT::flag: {
        // Only bit 0 of the stored byte counts, so 1 sets the flag and 2 clears it. With the field
        // at 0x05 and mask 0x02, a 1 gives 0x07 and a 0 leaves 0x05. The other flags in the byte
        // survive either way, and an error leaves the field untouched.
        uint8_t b = 0;
        if (int e = file.read_byte(b)) return e;
        *p = static_cast<uint8_t>((*p & ~f.mask) | ((b & 1) ? f.mask : 0));
        return 0;
    }
    // f.size is the whole room in the record, including the place for the NUL.
    case FT::text: return file.read_string_into(reinterpret_cast<char*>(p), f.size);
    case FT::block: return file.read_block(p, f.size);
    case FT::guid: {
        // Read into a local first, so the record's GUID is replaced only after a complete read.
        GUID g{};
        if (int e = file.read_guid(g)) return e;
        std::memcpy(p, &g, sizeof g);
        return 0;
    }
    }
    // Reached only for a type that no case handles. The value is skipped so that reading can go on
    // at the next token.
    return file.skip_token();
}

// The two template bodies are in this source file, so other files can link only against the record
// types instantiated here. A new record type needs its own line below, or its callers fail to
// link.
#define INSTANTIATE(Rec)                                                                           \
    template void write_style_field<Rec>(CTaggedFile&, const STYLE_FIELD<Rec>&, Rec&, int);       \
    template int read_style_field<Rec>(CTaggedFile&, const STYLE_FIELD<Rec>&, Rec&);
INSTANTIATE(ISR_SONG)
INSTANTIATE(BAND_STYLE)
INSTANTIATE(MUSICIAN_STYLE)
INSTANTIATE(VORBIN_STYLE)
INSTANTIATE(RIFF)
INSTANTIATE(VOICING_TABLE)
INSTANTIATE(VOICING)
INSTANTIATE(META_EVENT_STREAM)
INSTANTIATE(META_EVENT)

void write_block_fields(CTaggedFile& file, std::span<const BLOCK_FIELD> fields, const void* record) {
    // The record arrives without its type, so the caller must pair it with the table made for that
    // structure; the compiler cannot notice a mismatch. The offsets are counted from this address.
    const auto* base = static_cast<const uint8_t*>(record);
    // Every entry is written, in table order and without regard to its value, so zero values are
    // stored too.
    for (const BLOCK_FIELD& f : fields) {
        if (f.is_block)
            file.write_block_token(f.token, base + f.offset, f.width);
        else
            write_value(file, f.token, base + f.offset, f.width);
    }
}

// Finds the entry for a token that has already been read and stores the value that follows it. The
// fields can therefore arrive in any order, and a field missing from the file keeps what the
// record held before, so defaults must be set beforehand.
int read_block_field(CTaggedFile& file, std::span<const BLOCK_FIELD> fields, void* record, uint16_t token) {
    auto* base = static_cast<uint8_t*>(record);
    for (const BLOCK_FIELD& f : fields) {
        // A plain search from the front. If a token number appeared twice in a table, only the
        // first entry would be filled.
        if (f.token != token) continue;
        // The member's full size is passed as the length, as it was on writing, so changing the
        // length of such an array affects files already written.
        if (f.is_block) return file.read_block(base + f.offset, f.width);
        return read_value(file, base + f.offset, f.width);
    }
    // A token that is not in the table has its value skipped, which keeps the file position at the
    // start of the next token.
    return file.skip_token();
}
