// Old band style records to band styles, their composer records to musicians.
#include "core/legacy/COldFormatConverter.h"
#include "core/styles/style_validation.h"

#include "core/base/error_codes.h"
#include "core/base/settings_values.h"
#include "core/legacy/old_style_records.h"
#include "core/legacy/old_text.h"
#include "core/legacy/v4_pattern_grids.h"
#include "core/legacy/v4_pattern_riffs.h"
#include "core/midi/style_patch_lookups.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// These names mark musicians to drop: convert_musician_records deletes each musician whose name
// still equals one of the first two after conversion. The progression musician keeps its mark
// because its settings move into the band style. The drum fill musician is renamed "Drum Fills" on
// the way and so stays.
constexpr const char* PROGRESSION_PLACEHOLDER = "*** Version 4 Progression Composer";
constexpr const char* DRUM_FILL_PLACEHOLDER = "*** Version 4 Drum Fill Composer";
constexpr const char* UNKNOWN_COMPOSER = "*** Version 4 Unknown Composer";
constexpr const char* DRUM_KIT = "Standard Drum Kit";

uint16_t get_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before the shift, so a top byte of 128 or more does not run
// into the sign bit of int. Reading byte by byte also works at unaligned offsets.
uint32_t get_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Clears the whole field, then copies at most size - 1 bytes, so the text is cut if too long and
// the field still ends in a zero. The size must be at least 1, as size - 1 would wrap at 0.
void copy_text(char* field, std::size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// The compare includes the terminating zero, so a longer text that merely starts with the marker
// does not match.
bool marker_is(const uint8_t* field, const char* marker) {
    return std::memcmp(field, marker, std::strlen(marker) + 1) == 0;
}

// A name missing from the style patch table counts as not a drum patch.
bool is_drum_style_patch(const std::string& name) {
    const STYLE_PATCH* patch = find_style_patch(name, g_style_patch_table, 0);
    return patch && patch->is_drum;
}

bool style_patch_exists(const std::string& name) { return find_style_patch(name, g_style_patch_table, 0) != nullptr; }

// Scale weights in the musician's order.
enum : int { SCALE_CHROMATIC, SCALE_CHORD_TONES, SCALE_PENTATONIC = 5, SCALE_HEPTATONIC = 7, SCALE_MINOR_BLUES,
             // The gaps are deliberate indexes into scale_weights: chromatic is 0, chord tones 1,
             // pentatonic 5, heptatonic 7, minor blues 8 and major blues 9.
             SCALE_MAJOR_BLUES };

// Byte offsets into a composer record, not values. Callers fill them by position, so the order of
// the fields matters; a negative trailing offset means that the record kind has no such byte.
struct BENDER_BYTES {
    int bend_pct, held_low, held_high, linear_low, linear_high, mod_pct, mod_depth, mod_low, mod_high, trailing;
};

// Bass and melody records hold the same bender values at different offsets, which `at` supplies.
// The single old bend percentage feeds both the held-note and the transition setting. Two-byte
// values are stored low byte first: low 44 and high 1 give 44 + 256 = 300.
void fill_bender(BENDER_PROFILE& p, const uint8_t* c, const BENDER_BYTES& at, uint32_t tempo) {
    p = BENDER_PROFILE{};
    p.slide_rate_pct = 100;
    p.linear_bend_weight = 20;
    p.min_held_duration = c[at.held_low] + 256u * c[at.held_high];
    p.linear_bend_duration_ms = clocks_to_ms(c[at.linear_low] + 256u * c[at.linear_high], tempo, 120);
    p.bend_into_held_pct = c[at.bend_pct];
    p.bend_into_transition_pct = c[at.bend_pct];
    p.modulation_pct = c[at.mod_pct];
    p.modulation_depth = c[at.mod_depth];
    p.min_mod_note_duration = static_cast<uint16_t>(c[at.mod_low] + 256u * c[at.mod_high]);
    if (at.trailing >= 0) p.trailing_slide_pct = c[at.trailing];
}

// The old format has one value where the current musician has separate groove and transition
// settings, so these three helpers write the same value to both.
void set_cascade(MUSICIAN_STYLE& m, uint8_t v) { m.groove_cascade_pct = m.trans_cascade_pct = v; }
void set_direction(MUSICIAN_STYLE& m, uint8_t v) { m.groove_change_direction_pct = m.trans_change_direction_pct = v; }
void set_third_roll(MUSICIAN_STYLE& m, uint8_t v) { m.groove_third_roll_up_pct = m.trans_third_roll_up_pct = v; }

// The bass, rhythm and melody fields of the second settings block (and the melody's
// scale weights of the first).
void convert_line_fields(BAND_STYLE& band, const uint8_t* b, MUSICIAN_STYLE& m, const uint8_t* c, uint8_t kind) {
    // The length bytes below count steps of this many units: a stored 4 becomes 240 without swing
    // and 160 with it.
    const uint32_t unit = b[V4_BAND_SWING] ? 40 : 60;
    const uint16_t band_tempo = get_u16(b + 351);
    // A tempo outside 20 to 300, such as a stored 0, is replaced by 120 for the bender's
    // clock-to-millisecond conversion only; band.tempo keeps the stored number.
    const uint32_t tempo = (band_tempo >= 20 && band_tempo <= 300) ? band_tempo : 120;
    m.groove_note_high = m.voicing_note_high = c[217];
    m.groove_note_low = m.voicing_note_low = c[218];
    m.trans_blank_space = c[223] * unit;
    m.trans_max_length = c[224] * unit;
    m.trans_into_chords_pct = c[225];
    m.trans_into_notes_pct = c[226];
    m.trans_min_length = c[227] * unit;
    m.trans_original_duration = c[233];
    m.trans_staccato_duration = c[234];
    m.trans_slap_duration = c[235];
    // Only this one option bit is replaced, from the low bit of the byte; the musician's other
    // options stay as they were.
    m.options = static_cast<uint8_t>((m.options & ~MUSICIAN_ALIGN_TO_CHORD_CHANGES) |
                                     ((c[251] & 1) ? MUSICIAN_ALIGN_TO_CHORD_CHANGES : 0));
    m.chord_change_notes_pct = c[252];
    m.trans_into_riff_pct = 0;
    // Each kind stores this byte at another offset. Every branch must set it, and also call
    // set_cascade, before the ending cadences are worked out after the branches.
    uint8_t chromatic_ending = 0;
    if (kind == 3) {
        set_cascade(m, c[219]);
        // The cap keeps 100 - hepta from wrapping below zero. A stored 70 gives weights 70 and 30;
        // a stored 130 gives 100 and 0.
        const uint8_t hepta = std::min<uint8_t>(c[220], 100);
        m.scale_weights[SCALE_HEPTATONIC] = hepta;
        m.scale_weights[SCALE_PENTATONIC] = static_cast<uint8_t>(100 - hepta);
        set_direction(m, c[222]);
        fill_bender(m.bender, c, {236, 237, 238, 239, 240, 241, 242, 243, 244, -1}, tempo);
        m.wildcard_tonic_pct = c[247];
        chromatic_ending = c[248];
        set_third_roll(m, c[249]);
        // The flag belongs to the whole band style and is only switched on here, so one bass or
        // melody musician that asks for it sets it for the band.
        if (c[250]) band.flags |= BAND_FIT_TO_KEY_SIG;
        m.trans_approach_below_pct = c[253];
    } else if (kind == 4) {
        m.strum_chords_pct = c[237];
        set_third_roll(m, c[244]);
        set_cascade(m, c[245]);
        chromatic_ending = c[246];
        m.power_chords_pct = c[247];
        m.trans_hold_pct = c[253];
        m.scale_weights[SCALE_CHORD_TONES] = 20;
    } else {
        chromatic_ending = c[231];
        set_third_roll(m, c[232]);
        m.random_jump_pct = c[236];
        set_direction(m, c[237]);
        set_cascade(m, c[238]);
        fill_bender(m.bender, c, {239, 240, 241, 242, 243, 244, 245, 246, 247, 253}, tempo);
        // The stored order differs from the musician's order, with major blues ahead of minor
        // blues and chromatic last, so the weights are assigned one by one and cannot be block
        // copied.
        m.scale_weights[SCALE_CHORD_TONES] = c[186];
        m.scale_weights[SCALE_PENTATONIC] = c[187];
        m.scale_weights[SCALE_HEPTATONIC] = c[188];
        m.scale_weights[SCALE_MAJOR_BLUES] = c[189];
        m.scale_weights[SCALE_MINOR_BLUES] = c[190];
        m.scale_weights[SCALE_CHROMATIC] = c[191];
        if (c[192]) band.flags |= BAND_FIT_TO_KEY_SIG;
        m.scale_change_pct = c[193];
    }
    // Ending cadences in single precision, truncated, as the old program weighed them.
    const float rest = 100.0f - static_cast<float>(chromatic_ending);
    // The part left by the chromatic weight is split by the cascade percentage. With chromatic 25
    // and cascade 33, the rest is 75, cascade is 24.75 cut to 24 and linear is 50.25 cut to 50.
    // The three weights may therefore add up to 99.
    const float cascade = static_cast<float>(m.trans_cascade_pct) / 100.0f * rest;
    m.cadence_chromatic = chromatic_ending;
    m.cadence_cascade = static_cast<uint8_t>(static_cast<int>(cascade));
    m.cadence_linear = static_cast<uint8_t>(static_cast<int>(rest - cascade));
}

}  // namespace

// The seven name parts joined with " - " after each non-empty part of the first six.
std::string old_band_style_name(const uint8_t* record) {
    // Offset and width of each name part in the band record. The gap between 351 and 357 is not
    // text: the tempo sits at 351.
    static constexpr uint32_t PARTS[7][2] = {{292, 33}, {325, 11}, {336, 15}, {357, 33},
                                             {390, 65}, {455, 65}, {520, 65}};
    std::string name;
    for (int i = 0; i < 7; ++i) {
        const std::string part = old_field_text(record + PARTS[i][0], PARTS[i][1]);
        name += part;
        // An empty part adds no separator, so "Rock", "" and "Fast" give "Rock - Fast". When every
        // part after "Rock" is empty, "Rock - " remains and the trim below removes its tail.
        if (i < 6 && !part.empty()) name += " - ";
    }
    if (name.size() >= 3 && name.compare(name.size() - 3, 3, " - ") == 0) name.resize(name.size() - 3);
    return name;
}

int COldFormatConverter::convert_band_style_records(CCompEventList* changes) {
    // Old records carry raw bytes (interval types, progression key, mode and time
    // signature) that index tables later: bring what was converted into range, also
    // when a later record failed, since the styles converted before it stay.
    const int result = convert_band_style_records_raw(changes);
    sanitize_style_store(*m_song->m_isr_song);
    return result;
}

// Each record is appended as a new band style, filled, given its musicians and time signature, and
// only then matched against the change events. An error ends the loop at once and leaves the
// styles added so far in the store, including the unfinished one.
int COldFormatConverter::convert_band_style_records_raw(CCompEventList* changes) {
    CSong& song = *m_song;
    // One mark per change event, so that an event is renamed at most once. If old id 7 becomes new
    // id 3, a later record whose old id is 3 would otherwise catch the same event again.
    std::vector<bool> remapped(changes ? changes->count() : 0, false);
    const uint32_t count = static_cast<uint32_t>(m_band_records.size()) & 0xFFFF;
    for (uint32_t b = 0; b < count; ++b) {
        const OLD_BAND_ENTRY& entry = m_band_records[b];
        const uint8_t* r = entry.record.data();
        if (int err = song.add_band_styles(1)) return err;
        ISR_SONG& store = *song.m_isr_song;
        // Taken after the add, so it refers to the style just appended at the end of the store.
        BAND_STYLE& band = store.band_styles[store.band_style_count() - 1u];
        // Must be set before the musicians are converted: the progression composer resets the
        // progression settings and carries over only this value.
        band.progression.swing = r[V4_BAND_SWING] ? 1 : 0;
        const std::string name = old_band_style_name(r);
        copy_text(band.name, 257, name);
        copy_text(band.description, 256, name);
        band.tempo = get_u16(r + 351);
        band.flags = static_cast<uint8_t>((band.flags & ~BAND_MAJOR_TO_DOMINANT) | (r[585] & 1));
        if (int err = convert_musician_records(entry, band)) return err;
        // A kind 56 composer has written its time signature into the band by now. If the
        // denominator is still zero, the style becomes 4/4.
        if (band.time_sig_denominator == 0)
            set_band_style_time_sig(band, 4, 4);
        else
            set_band_style_time_sig(band, band.time_sig_numerator, band.time_sig_denominator);
        if (changes) {
            const uint32_t old_id = get_u32(r + V4_BAND_OLD_ID);
            for (uint32_t i = 0; i < changes->count() && i < remapped.size(); ++i) {
                EVENT32& ev = (*changes)[i];
                if (ev.status != EV_BAND_STYLE || remapped[i] || event_id(ev) != old_id) continue;
                set_event_id(ev, band.id);
                remapped[i] = true;
            }
        }
    }
    return 0;
}

// All musicians are added before the first is converted, because a harmony musician may name its
// source by position in the band, even one that comes later. Deleting placeholders waits until the
// end for the same reason: positions must match the stored numbers during conversion.
int COldFormatConverter::convert_musician_records(const OLD_BAND_ENTRY& entry, BAND_STYLE& band) {
    const uint16_t count = entry.composer_count();
    if (count == 0) return 0;
    CSong& song = *m_song;
    if (int err = song.add_musicians(&band, count, 255, -1)) return err;
    // The new musicians are the last `count` of the band. With 2 present before and 3 composers
    // added, the total is 5 and the first new one is at index 2.
    const uint32_t first = band.musician_count() - count;
    for (uint32_t i = 0; i < count; ++i)
        if (int err = convert_musician_record(band, entry, band.musicians[first + i], entry.composer(i))) return err;
    // Runs from the end down, so a deletion does not shift the musicians still to be checked.
    for (uint32_t i = band.musician_count(); i-- > 0;) {
        const char* name = band.musicians[i].name;
        if (std::strcmp(name, PROGRESSION_PLACEHOLDER) == 0 || std::strcmp(name, DRUM_FILL_PLACEHOLDER) == 0)
            if (int err = song.delete_musician(&band, i)) return err;
    }
    return 0;
}

// Checks the record, fills the settings common to most kinds, then branches on the kind. Kinds 56,
// 57 and unknown ones return from the switch; the others go on to get their patterns, composer
// type and track mode. The musician must already belong to the band.
int COldFormatConverter::convert_musician_record(BAND_STYLE& band, const OLD_BAND_ENTRY& entry,
                                                 MUSICIAN_STYLE& m, const uint8_t* c) {
    if (!marker_is(c + 4, "VW Beg MusSty")) return ERR_FILE_INVALID_MUSICIAN_STYLE_STARTING_VALIDATION;
    // The marker takes 14 bytes with its zero, so it fills the record exactly up to its size of
    // 900. A mismatch suggests that the record is damaged or read from the wrong position.
    if (!marker_is(c + 886, "VW End MusSty")) return ERR_FILE_INVALID_MUSICIAN_STYLE_ENDING_VALIDATION;
    const uint8_t* b = entry.record.data();
    const uint8_t kind = c[V4_COMPOSER_KIND];
    const uint8_t track = c[V4_COMPOSER_TRACK];
    // The name before conversion is kept, because the drum cases further down look up their note
    // by the old sound name.
    const std::string stored = old_field_text(c + V4_COMPOSER_PATCH_NAME, 65);
    if (kind == 56 || kind == 57) {
        copy_text(m.style_patch, sizeof m.style_patch, DRUM_KIT);
        m.channel_sharing = 1;
    } else {
        // A track number beyond the song's track count leaves track_id as it was and is not an
        // error.
        if (track < m_song->m_tracks.count()) m.track_id = m_song->m_tracks.get_at(track)->m_id;
        const std::string patch = convert_old_style_patch_name(stored);
        copy_text(m.style_patch, sizeof m.style_patch, patch);
        // When the patch turns into the standard kit, the musician keeps the old sound name, which
        // would otherwise be lost.
        copy_text(m.name, sizeof m.name, strcasecmp(patch.c_str(), DRUM_KIT) == 0 ? stored : patch);
        m.remove_from_drum_fills = c[151];
        m.main_melody = c[152];
        m.channel_sharing = (kind <= 2 || is_drum_style_patch(patch)) ? 1 : 0;
        m.voicing_drift_absolute = static_cast<uint8_t>(g_settings_values.v4_musician_max_voicing_absolute_drift);
        m.voicing_drift_relative = static_cast<uint8_t>(g_settings_values.v4_musician_max_voicing_relative_drift);
        // The wider alignment of 180 applies only when byte 587 is set and the band has no swing.
        m.trans_alignment_clocks = (b[587] && !b[V4_BAND_SWING]) ? 180 : 120;
        set_direction(m, static_cast<uint8_t>(g_settings_values.v4_musician_default_cascade_pct));
        m.trans_allow_shortening = 1;
        m.trans_allow_joining = 1;
        m.trans_max_start_interval = static_cast<uint8_t>(g_settings_values.v4_musician_default_trans_starting_interval_max);
        m.scale_change_pct = static_cast<uint8_t>(g_settings_values.v4_musician_default_scale_change_on_note_pct);
        // For a patch found in the table this may replace the byte read from offset 151. A renamed
        // patch takes its value from the old name, and a drum patch that kept its name gets 1. In
        // the remaining cases the stored byte stands.
        if (style_patch_exists(patch)) {
            if (strcasecmp(patch.c_str(), stored.c_str()) != 0) m.remove_from_drum_fills = old_style_patch_remove_from_fills(stored);
            else if (is_drum_style_patch(patch)) m.remove_from_drum_fills = 1;
        }
    }
    copy_text(m.voicing_table, sizeof m.voicing_table, g_settings_values.v4_default_voicing_table_name);
    bool drum_patch = false;
    switch (kind) {
    // Kinds 0 and 1 are forced out of drum fills, whereas kind 2 keeps the value worked out above.
    // All three play the standard kit, whatever patch was stored.
    case 0: case 1:
        m.remove_from_drum_fills = 1;
        [[fallthrough]];
    case 2:
        copy_text(m.style_patch, sizeof m.style_patch, DRUM_KIT);
        m.musician_type = MUSICIAN_DRUMMER;
        break;
    case 3: case 4: case 5:
        m.musician_type = kind == 3 ? MUSICIAN_BASS : kind == 4 ? MUSICIAN_RHYTHM_1 : MUSICIAN_MELODY;
        convert_line_fields(band, b, m, c, kind);
        break;
    case 6: case 7:
        if (kind == 6) convert_duplicator_musician(band, m, c);
        else convert_harmony_musician(band, m, c);
        // Both converters set the melody type, so the result is only remembered here and the
        // change to a drummer is made after the switch.
        drum_patch = is_drum_style_patch(m.style_patch);
        break;
    case 56: {
        // The signature goes into the band's own fields, where convert_band_style_records_raw
        // picks it up after all musicians are done.
        const OLD_TIME_SIG sig = time_sig_from_code(c[158]);
        band.time_sig_numerator = sig.numerator;
        band.time_sig_denominator = sig.denominator;
        copy_text(m.name, sizeof m.name, PROGRESSION_PLACEHOLDER);
        convert_progression_composer(band, c);
        return 0;
    }
    case 57:
        copy_text(m.name, sizeof m.name, DRUM_FILL_PLACEHOLDER);
        return convert_drum_fill_composer(band, entry, m, c);
    default:
        // An unknown kind does not stop the load; the musician stays in the band under this name,
        // without patterns.
        copy_text(m.name, sizeof m.name, UNKNOWN_COMPOSER);
        return 0;
    }
    // Patterns have to exist before the drum patch case below, which rewrites the notes of their
    // events.
    if (int err = add_pattern_grooves(band, entry, m, c)) return err;
    if (int err = add_pattern_transitions(band, entry, m, c)) return err;
    m.composer_type = map_old_composer_type(kind);
    m.track_mode = map_old_track_mode(b[V4_BAND_TRACK_MODES + track]);
    m.sub_pattern_length = b[588] * 60u;
    if (kind == 3 && is_drum_style_patch(m.style_patch)) {
        // A bass part played on a drum patch becomes a drummer on its stored sound.
        m.composer_type = COMPOSER_DRUMS;
        m.musician_type = MUSICIAN_DRUMMER;
        m.remove_from_drum_fills = 1;
        copy_text(m.name, sizeof m.name, stored);
        // One note, found from the old sound name, replaces the pitch of every event before the
        // end-of-track mark in all riffs of both grooves and transitions, since a drum sound is
        // chosen by its note.
        const uint8_t note = grid_drum_note(2, stored.c_str());
        for (auto* groups : {&m.grooves, &m.transitions})
            for (VORBIN_STYLE& group : *groups)
                for (RIFF& riff : group.riffs)
                    for (EVENT32& ev : riff.events) {
                        if (ev.status == EV_END_OF_TRACK) break;
                        ev.data1 = note;
                        ev.ctype = 0x40;
                        ev.cval = note;
                    }
    } else if (drum_patch) {
        m.remove_from_drum_fills = 1;
        m.musician_type = MUSICIAN_DRUMMER;
        copy_text(m.name, sizeof m.name, stored);
        m.harmony.force_drum_note = grid_drum_note(2, stored.c_str());
    }
    // Has to come after the track mode mapping above, which it overrides for melody musicians in a
    // library conversion.
    if (m_library_conversion && kind == 5) m.track_mode = TRACK_MODE_ERASE;
    return 0;
}

// The stored number is a track index when a song is loading and otherwise a position in the band.
// Either is turned into an id, which stays valid when placeholders are deleted later. An index
// past the last track gives id 0; a position past the last musician leaves the source id as the
// caller's reset left it.
void COldFormatConverter::set_harmony_source(BAND_STYLE& band, MUSICIAN_STYLE& m, uint8_t number) {
    if (m_loading_song) {
        m.harmony.source_musician_id = 0;
        m.harmony.source_track_id = number < m_song->m_tracks.count() ? m_song->m_tracks.get_at(number)->m_id : 0;
    } else {
        m.harmony.source_track_id = 0;
        if (number < band.musician_count()) m.harmony.source_musician_id = band.musicians[number].id;
    }
}

// The settings are reset first, so the source must be set after that. The name is built from the
// style patch, which convert_musician_record has already filled in.
void COldFormatConverter::convert_harmony_musician(BAND_STYLE& band, MUSICIAN_STYLE& m, const uint8_t* c) {
    HARMONY_COMPOSER_SETTINGS& h = m.harmony;
    h = HARMONY_COMPOSER_SETTINGS{};
    copy_text(m.name, sizeof m.name, std::string(m.style_patch, strnlen(m.style_patch, sizeof m.style_patch)) + " harmony");
    m.musician_type = MUSICIAN_MELODY;
    for (int v = 0; v < HARMONY_VOICES; ++v) {
        // Offsets and transpositions are signed bytes: a stored 244 means -12.
        h.velocity_offset[v] = static_cast<int8_t>(c[216 + v]);
        h.transpose[v] = static_cast<int8_t>(c[221 + v]);
        h.voice_on[v] = c[240 + v];
        // Each voice has its row of weights 8 bytes after the previous one, so voice 2 starts at
        // 154 + 16 = 170.
        std::memcpy(h.row_weights[v], c + 154 + 8 * v, HARMONY_ROWS);
    }
    h.high_note = static_cast<uint8_t>(clamp_7bit(c[214]));
    h.low_note = static_cast<uint8_t>(clamp_7bit(c[215]));
    h.chord_notes_weight = c[226];
    h.pentatonic_weight = c[227];
    h.major_scale_weight = c[228];
    h.fit_to_key_sig_pct = c[229];
    h.scale_change_pct = c[230];
    h.copy_all_events = 1;
    std::memcpy(h.row_intervals, c + 246, HARMONY_ROWS);
    set_harmony_source(band, m, c[245]);
}

// Expressed as a harmony with a single voice: only voice 0 is set up, with a weight on its first
// row alone and the full note range of 0 to 127. Time shift, shortening and skipping then make up
// the difference from the source.
void COldFormatConverter::convert_duplicator_musician(BAND_STYLE& band, MUSICIAN_STYLE& m, const uint8_t* c) {
    HARMONY_COMPOSER_SETTINGS& h = m.harmony;
    h = HARMONY_COMPOSER_SETTINGS{};
    copy_text(m.name, sizeof m.name, std::string(m.style_patch, strnlen(m.style_patch, sizeof m.style_patch)) + " duplicator");
    m.musician_type = MUSICIAN_MELODY;
    h.row_weights[0][0] = 20;
    h.voice_on[0] = 1;
    h.velocity_offset[0] = static_cast<int8_t>(c[251]);
    h.transpose[0] = static_cast<int8_t>(c[252]);
    int16_t shift = static_cast<int16_t>(get_u16(c + 244));
    // The shift is stored as a size plus a separate sign byte: 96 with the byte set becomes -96.
    if (c[243]) shift = static_cast<int16_t>(-shift);
    h.time_shift[0] = shift;
    // The stored value is the percentage kept and the new one is the percentage cut, so 80 becomes
    // 20. Values above 100 count as 100 and cut nothing.
    h.cut_duration_pct[0] = static_cast<uint8_t>(100 - std::min<uint8_t>(c[250], 100));
    h.skip_pct[0] = c[249];
    h.high_note = 127;
    h.low_note = 0;
    h.major_scale_weight = 20;
    h.copy_all_events = 1;
    set_harmony_source(band, m, c[253]);
}

void COldFormatConverter::convert_progression_composer(BAND_STYLE& band, const uint8_t* c) {
    PROGRESSION_SETTINGS& p = band.progression;
    // Saved across the reset, because swing comes from the band record and not from this composer
    // record.
    const uint8_t swing = p.swing;
    p = PROGRESSION_SETTINGS{};
    copy_text(p.name, sizeof p.name, "Progression Composer (v4)");
    p.syncopated_chords_pct = c[233];
    p.swing = swing;
    const OLD_TIME_SIG sig = time_sig_from_code(c[158]);
    p.ts_numerator = sig.numerator;
    p.ts_denominator = sig.denominator;
    // The user setting decides first: 0 forces the option on, 1 forces it off, and other values
    // leave it to the stored byte.
    const int use = g_settings_values.v4_prog_use_msr_key_and_time_sigs_0_always_1_never_2_use_style;
    p.use_measure_key_and_time_sig = use == 0 ? 1 : use == 1 ? 0 : c[167];
    p.key = c[159];
    p.mode = c[160];
    static constexpr uint16_t CLOSING[17] = {161, 162, 163, 164, 165, 217, 218, 219, 220,
                                             224, 226, 227, 225, 234, 235, 236, 237};
    // Writes 17 consecutive byte fields starting at slow_weight, so those fields must stay
    // adjacent and in this order in PROGRESSION_SETTINGS. The source offsets are not in rising
    // order: entry 11 reads byte 227 and entry 12 reads byte 225.
    uint8_t* out = &p.slow_weight;
    for (int i = 0; i < 17; ++i) out[i] = c[CLOSING[i]];
}

int COldFormatConverter::add_pattern_group(BAND_STYLE& band, const OLD_BAND_ENTRY& entry, MUSICIAN_STYLE& m,
                                           const uint8_t* c, uint32_t pattern, uint8_t weight, bool transition) {
    const uint8_t kind = c[V4_COMPOSER_KIND];
    if (int err = transition ? m_song->add_transitions(&m, 1) : m_song->add_grooves(&m, 1)) return err;
    // Fetched after the add, so it is the group just appended. The job below only holds pointers
    // to this group, the musician and the records, so they must stay in place until the build call
    // returns.
    VORBIN_STYLE& group = transition ? m.transitions[m.transition_count() - 1u] : m.grooves[m.groove_count() - 1u];
    group.weight = weight;
    copy_text(group.name, sizeof group.name, transition ? old_transition_name(kind, pattern) : old_groove_name(kind, pattern));
    V4_PATTERN_JOB job;
    job.band_record = entry.record.data();
    job.composer = c;
    job.loading_song = m_loading_song != 0;
    job.old_style_patch_names = &m_old_style_patch_names;
    job.band_style = &band;
    job.musician = &m;
    job.group = &group;
    job.pattern_index = static_cast<uint8_t>(pattern);
    return transition ? build_v4_transition_riffs(*m_song, job) : build_v4_groove_riffs(*m_song, job);
}

int COldFormatConverter::add_pattern_grooves(BAND_STYLE& band, const OLD_BAND_ENTRY& entry, MUSICIAN_STYLE& m,
                                             const uint8_t* c) {
    const uint32_t count = old_groove_count(c[V4_COMPOSER_KIND]);
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t weight = c[V4_COMPOSER_SETTINGS_1 + k];
        // A pattern with weight zero gets no group, but the others keep their old number. Weights
        // 0, 30, 0, 10 give two groups, for patterns 1 and 3.
        if (weight == 0) continue;
        if (int err = add_pattern_group(band, entry, m, c, k, weight, false)) return err;
    }
    return 0;
}

int COldFormatConverter::add_pattern_transitions(BAND_STYLE& band, const OLD_BAND_ENTRY& entry, MUSICIAN_STYLE& m,
                                                 const uint8_t* c) {
    const uint8_t kind = c[V4_COMPOSER_KIND];
    uint32_t first = 0, last = 0, weights = 0;
    // The transition weights follow no common layout: bass and rhythm keep patterns 14 to 18 in
    // the second settings block, melody keeps 22 to 31 in the first. Both ends are included, and
    // other kinds have no transitions.
    if (kind == 3 || kind == 4) {
        first = 14;
        last = 18;
        weights = V4_COMPOSER_SETTINGS_2;
    } else if (kind == 5) {
        first = 22;
        last = 31;
        weights = V4_COMPOSER_SETTINGS_1;
    } else {
        return 0;
    }
    for (uint32_t k = first; k <= last; ++k) {
        const uint8_t weight = c[weights + k];
        if (weight == 0) continue;
        if (int err = add_pattern_group(band, entry, m, c, k, weight, true)) return err;
    }
    return 0;
}

// Unlike the progression composer, this one remains a musician of the band. It returns past the
// common ending of convert_musician_record, so it sets its own composer type, track mode and
// sub-pattern length.
int COldFormatConverter::convert_drum_fill_composer(BAND_STYLE& band, const OLD_BAND_ENTRY& entry, MUSICIAN_STYLE& m,
                                                    const uint8_t* c) {
    DRUM_FILL_COMPOSER_SETTINGS& d = m.drum_fill;
    d = DRUM_FILL_COMPOSER_SETTINGS{};
    m.musician_type = MUSICIAN_DRUMMER;
    d.repeat_pattern_pct = c[224];
    d.snare_hang_pct = c[227];
    d.tom_hang_pct = c[228];
    d.random_roll_hang_pct = static_cast<uint8_t>(g_settings_values.v4_default_drum_fill_random_roll_hang_pct);
    d.start_crash_pct = c[232];
    d.keep_crashes_pct = c[233];
    d.end_crash_pct = c[234];
    d.circular_rolls_weight = c[229];
    d.interlaced_rolls_weight = c[230];
    d.random_rolls_weight = c[231];
    // 255 lies outside the MIDI note range of 0 to 127, so none of these fields names a real drum
    // note yet.
    d.snare_note = 255;
    std::memset(d.tom_notes, 255, sizeof d.tom_notes);
    d.crash1_note = d.crash2_note = d.splash_note = d.china_note = 255;
    // The cymbal weights and the crash velocity are taken from the user settings, not from the old
    // record.
    d.crash1_weight = static_cast<uint8_t>(g_settings_values.composer_drum_fill_default_crash1_weight);
    d.crash2_weight = static_cast<uint8_t>(g_settings_values.composer_drum_fill_default_crash2_weight);
    d.splash_weight = static_cast<uint8_t>(g_settings_values.composer_drum_fill_default_splash_weight);
    d.china_weight = static_cast<uint8_t>(g_settings_values.composer_drum_fill_default_china_weight);
    d.crash_velocity = static_cast<uint8_t>(g_settings_values.composer_drum_fill_default_crash_velocity);
    // Replaces the placeholder name, which would otherwise make convert_musician_records delete
    // this musician.
    copy_text(m.name, sizeof m.name, "Drum Fills");
    if (int err = add_pattern_grooves(band, entry, m, c)) return err;
    m.composer_type = COMPOSER_DRUM_FILL;
    m.track_mode = TRACK_MODE_COMPOSE;
    m.sub_pattern_length = entry.record[588] * 60u;
    return 0;
}
