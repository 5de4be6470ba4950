/*
 * Moves band style, musician and riff records into plain form values and back, so the editing
 * rules need no control on screen. Each load turns record fields into list rows, texts and
 * switches, and the matching store later writes them to the record. Flag bytes are rebuilt from
 * the record's present bits, so bits that a form doesn't show survive a store. The stores for the
 * musician and for the riff's main page also tell the caller whether a follow-up is due: a rebuilt
 * page or a new compilation.
 */
#include "core/styleeditor/style_main_forms.h"

#include "core/grid/event_list_editing.h"
#include "core/midi/style_patches.h"
#include "core/model/chord_types.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "core/song/CTrackList.h"
#include "core/styles/style_item_defaults.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

bool has_bit(std::uint8_t bits, std::uint8_t bit) { return (bits & bit) != 0; }
void put_bit(std::uint8_t& bits, std::uint8_t bit, bool on) {
    bits = static_cast<std::uint8_t>(on ? bits | bit : bits & ~bit);
}

std::vector<std::string> numbers(std::initializer_list<int> values) {
    std::vector<std::string> out;
    for (int v : values) out.push_back(std::to_string(v));
    return out;
}

}  // namespace

int find_item_with_prefix(const std::vector<std::string>& items, const std::string& text) {
    // A comparison over zero characters counts as equal, so without this test an empty text would
    // pick the first item.
    if (text.empty()) return -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].size() >= text.size() && strncasecmp(items[i].c_str(), text.c_str(), text.size()) == 0)
            return static_cast<int>(i);
    return -1;
}

const std::vector<std::string>& time_sig_numerator_items() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> out;
        for (int i = 1; i <= 19; ++i) out.push_back(std::to_string(i));
        return out;
    }();
    return items;
}

const std::vector<std::string>& time_sig_denominator_items() {
    static const std::vector<std::string> items = numbers({2, 4, 8, 16, 32});
    return items;
}

int leading_number_or(const std::string& text, int fallback) {
    // atoi gives 0 when it finds no number, so a text of "0" ends up as the fallback as well.
    const int v = std::atoi(text.c_str());
    return v ? v : fallback;
}

// ---- band style ----------------------------------------------------------------------

void CBandStyleForm::load(const BAND_STYLE& band, const ISR_SONG& store) {
    fill_items.assign(1, "None");
    fill_index = 0;
    for (std::uint16_t i = 0; i < store.band_style_count(); ++i) {
        const BAND_STYLE& other = store.band_styles[i];
        fill_items.emplace_back(other.name);
        // Row 0 is "None", so the band style at index 2 is shown by row 3. The test on fill_index
        // keeps the first match, and an id that no band style has leaves the row at "None".
        if (band.fill_band_style_id && other.id == band.fill_band_style_id && fill_index == 0) fill_index = i + 1;
    }
    use_tempo = band.use_tempo != 0;
    tempo = band.tempo;
    numerator_text = std::to_string(band.time_sig_numerator);
    denominator_text = std::to_string(band.time_sig_denominator);
    convert_major = has_bit(band.flags, BAND_MAJOR_TO_DOMINANT);
    convert_minor6 = has_bit(band.flags, BAND_MINOR6_TO_MAJOR6);
    is_ending = has_bit(band.flags, BAND_IS_ENDING);
    fit_to_key = has_bit(band.flags, BAND_FIT_TO_KEY_SIG);
    // The length is bounded by the array, so a description that fills it without a closing zero is
    // not read past its end.
    description.assign(band.description, strnlen(band.description, sizeof band.description));
}

void CBandStyleForm::store(BAND_STYLE& band, const ISR_SONG& store) {
    band.fill_band_style_id = fill_index >= 1 && fill_index <= store.band_style_count()
                                  ? store.band_styles[static_cast<std::size_t>(fill_index - 1)].id
                                  : 0;
    std::uint8_t flags = band.flags;
    put_bit(flags, BAND_MAJOR_TO_DOMINANT, convert_major);
    put_bit(flags, BAND_MINOR6_TO_MAJOR6, convert_minor6);
    put_bit(flags, BAND_FIT_TO_KEY_SIG, fit_to_key);
    put_bit(flags, BAND_IS_ENDING, is_ending);
    band.flags = flags;
    set_style_text(band.description, description.substr(0, BAND_STYLE_DESCRIPTION_MAX).c_str());
    band.use_tempo = use_tempo ? 1 : 0;
    // The form takes the clamped tempo first, so that it and the record agree afterwards: 500
    // becomes 300 in both, and 5 becomes 20.
    tempo = static_cast<unsigned>(std::clamp<long long>(tempo, BAND_STYLE_TEMPO_MIN, BAND_STYLE_TEMPO_MAX));
    band.tempo = static_cast<std::uint16_t>(tempo);
    // Only list texts reach here, so both numbers are small and the denominator nonzero.
    const int numerator = leading_number_or(numerator_text, 4);
    const int denominator = leading_number_or(denominator_text, 4);
    set_band_style_time_sig(band, numerator, denominator);
}

// ---- musician ------------------------------------------------------------------------

const std::vector<std::string>& composer_type_items() {
    static const std::vector<std::string> items = {"Drums", "Bass", "Rhythm", "Melody", "Harmony", "Drum Fill"};
    return items;
}

const std::vector<std::string>& musician_type_items() {
    static const std::vector<std::string> items = {"Drummer",  "Percussionist", "Bass",     "Rhythm 1",
                                                   "Rhythm 2", "Rhythm 3",      "Rhythm 4", "Melody"};
    return items;
}

const std::vector<std::string>& forced_drum_note_items() {
    static const std::vector<std::string> items = [] {
        // The leading text takes row 0, which shifts each table entry to its index plus 1;
        // forced_drum_note_row and forced_drum_note_of_row rely on that shift.
        std::vector<std::string> out{DRUM_NOTE_FROM_RIFFS};
        for (const DRUM_PIECE_NOTE& d : drum_piece_note_table) out.emplace_back(d.piece);
        return out;
    }();
    return items;
}

int forced_drum_note_row(std::uint8_t note) {
    if (note == 0) return 0;
    for (int i = 0; i < DRUM_PIECE_NOTE_COUNT; ++i)
        if (drum_piece_note_table[i].note == note) return i + 1;
    return 0;
}

std::uint8_t forced_drum_note_of_row(int row) {
    // Keeps the table index in bounds; a row of -1 turns into 0 and so into no forced note.
    row = std::clamp(row, 0, DRUM_PIECE_NOTE_COUNT);
    return row == 0 ? 0 : drum_piece_note_table[row - 1].note;
}

// Drum sounds are left out while the order of style_patch_names is kept, so a row here need not be
// the patch's index in the full list.
std::vector<std::string> musician_style_patch_items() {
    std::vector<std::string> out;
    for (const std::string& name : style_patch_names())
        if (!is_drum_piece_name(name)) out.push_back(name);
    return out;
}

// Drums get the drum sounds and the options; bass, rhythm and melody the options and the
// wildcards; harmony the options alone; and a drum fill musician none of the three.
MUSICIAN_PAGE_CONTROLS musician_page_controls(int composer_type) {
    MUSICIAN_PAGE_CONTROLS c;
    c.drum_sounds = composer_type == COMPOSER_DRUMS;
    c.options = composer_type != COMPOSER_DRUM_FILL;
    c.wildcards = composer_type == COMPOSER_BASS || composer_type == COMPOSER_RHYTHM || composer_type == COMPOSER_MELODY;
    return c;
}

std::string musician_track_assignment(CSong& song, BAND_STYLE& band, const MUSICIAN_STYLE& musician) {
    auto assigned = [&](const CSongTrack* track) {
        char text[256];
        std::snprintf(text, sizeof text, "Assigned to track %i: %s", song.m_tracks.index_of(track) + 1,
                      track->m_name.c_str());
        return std::string(text);
    };
    // A drum fill musician's track is looked up in the track list and not by its track_id, so this
    // case is settled before the band style's use and the track_id are looked at.
    if (musician.composer_type == COMPOSER_DRUM_FILL) {
        // The test compares addresses, so `musician` must be the band style's own record and not a
        // copy.
        if (CSong::find_drum_fill_musician(&band) != &musician)
            return "Not assigned to a track because only the 1st drum fill musician is used";
        if (const CSongTrack* track = song.m_tracks.find_drum_fill_track(false)) return assigned(track);
        return "Not assigned to a track. A new drum fill track will be created when composing";
    }
    if (!song.is_band_style_used(&band)) return "Not assigned to a track because the band style is not assigned to a measure";
    const CSongTrack* track = musician.track_id ? song.find_track_by_id(musician.track_id) : nullptr;
    if (track && track->is_style_track()) return assigned(track);
    return "Not assigned to a track";
}

void CMusicianStyleForm::load(const MUSICIAN_STYLE& m) {
    musician_type = m.musician_type;
    composer_type = m.composer_type;
    play_through_leadins = has_bit(m.options, MUSICIAN_PLAY_THROUGH_LEADINS);
    play_through_fill = has_bit(m.options, MUSICIAN_PLAY_THROUGH_FILL);
    note_at_fill_start = has_bit(m.options, MUSICIAN_NOTE_AT_FILL_START);
    let_notes_ring = has_bit(m.options, MUSICIAN_LET_NOTES_RING);
    align_to_chords = has_bit(m.options, MUSICIAN_ALIGN_TO_CHORD_CHANGES);
    channel_sharing = m.channel_sharing != 0;
    for (int i = 0; i < 4; ++i) orchestration[i] = m.orchestration[i] != 0;
    main_melody = m.main_melody != 0;
    remove_from_drum_fills = m.remove_from_drum_fills != 0;
    all_wildcards = m.all_wildcards != 0;
    transpose = m.transpose;
    // The record's length is unsigned and can exceed an int. Capping it here matters for the way
    // back, since store turns a negative length into 0.
    sub_pattern_length = static_cast<int>(std::min<std::uint32_t>(m.sub_pattern_length, INT_MAX));
    patch_items = musician_style_patch_items();
    // Stays -1 when the musician's patch isn't in the filtered list, as with a patch named like a
    // drum sound; otherwise the first match wins, whatever its case.
    patch_row = -1;
    for (std::size_t i = 0; i < patch_items.size(); ++i)
        if (strcasecmp(patch_items[i].c_str(), m.style_patch) == 0) {
            patch_row = static_cast<int>(i);
            break;
        }
    drum_note_row = forced_drum_note_row(m.force_drum_note);
}

bool CMusicianStyleForm::store(MUSICIAN_STYLE& m) {
    // Kept before the record changes, because it decides both the result and whether the drum note
    // row is written. A musician that turns from drums to bass still gets the row stored, while
    // one that turns into a drummer keeps its forced note in this call.
    const int old_composer = m.composer_type;
    // A value out of range, such as the -1 a form starts with, leaves the record's type as it was;
    // composer_type below follows the same rule.
    if (musician_type >= 0 && musician_type < NUMBER_OF_MUSICIAN_TYPES) m.musician_type = static_cast<std::uint8_t>(musician_type);
    std::uint8_t options = m.options;
    put_bit(options, MUSICIAN_PLAY_THROUGH_LEADINS, play_through_leadins);
    put_bit(options, MUSICIAN_NOTE_AT_FILL_START, note_at_fill_start);
    put_bit(options, MUSICIAN_PLAY_THROUGH_FILL, play_through_fill);
    put_bit(options, MUSICIAN_ALIGN_TO_CHORD_CHANGES, align_to_chords);
    put_bit(options, MUSICIAN_LET_NOTES_RING, let_notes_ring);
    m.options = options;
    m.channel_sharing = channel_sharing ? 1 : 0;
    if (composer_type >= 0 && composer_type < NUMBER_OF_COMPOSER_TYPES) m.composer_type = static_cast<std::uint8_t>(composer_type);
    for (int i = 0; i < 4; ++i) m.orchestration[i] = orchestration[i] ? 1 : 0;
    m.main_melody = main_melody ? 1 : 0;
    m.remove_from_drum_fills = remove_from_drum_fills ? 1 : 0;
    // The limits are those of 8 bits although the field is wider: 200 is stored as 127.
    m.transpose = static_cast<std::int16_t>(std::clamp(transpose, -128, 127));
    m.sub_pattern_length = static_cast<std::uint32_t>(std::max(sub_pattern_length, 0));
    m.all_wildcards = all_wildcards ? 1 : 0;
    const bool changed = m.composer_type != old_composer;
    // Runs just at the moment of the change, so storing a musician that already was a drum fill
    // leaves its track fields alone.
    if (changed && m.composer_type == COMPOSER_DRUM_FILL) {
        m.track_id = 0;
        m.track_mode = TRACK_MODE_COMPOSE;
    }
    // The list was there only while the musician was a drummer.
    if (old_composer == COMPOSER_DRUMS) m.force_drum_note = forced_drum_note_of_row(drum_note_row);
    return changed;
}

void choose_musician_style_patch(MUSICIAN_STYLE& musician, const std::string& patch, bool rename) {
    set_style_text(musician.style_patch, patch.c_str());
    if (rename) set_style_text(musician.name, musician.style_patch);
}

// ---- riff main page ------------------------------------------------------------------

const std::vector<std::string>& riff_root_items() {
    static const std::vector<std::string> items = {"C", "C# / Db", "D",       "D# / Eb", "E",       "F",
                                                   "F# / Gb", "G", "G# / Ab", "A",       "A# / Bb", "B"};
    return items;
}

const std::vector<std::string>& riff_chord_type_items() {
    static const std::vector<std::string> items = [] {
        // These two words stand in for the suffixes of the table's first two entries. The loop
        // starts at 2 to match, so a row equals its chord type's index.
        std::vector<std::string> out{"major", "minor"};
        for (int i = 2; i < NUMBER_OF_CHORD_TYPES_DEFINED; ++i) out.emplace_back(chord_type_table[i].suffix);
        return out;
    }();
    return items;
}

const std::vector<std::string>& riff_voicing_items() {
    // The row order is the coding of CRiffForm's voicing: 0 for neither voicing flag, 1 for the
    // chord specific flag, 2 for the best fit flag.
    static const std::vector<std::string> items = {"Use any voicing", "Use chord specific voicings",
                                                   "Use voicings that best fit the riff"};
    return items;
}

void CRiffForm::load(const RIFF& riff) {
    // Two flags in different bytes become one choice. If both are set, best fit wins.
    voicing = has_bit(riff.flags1, RIFF_F1_BEST_FIT_VOICINGS)          ? 2
              : has_bit(riff.flags3, RIFF_F3_CHORD_SPECIFIC_VOICINGS) ? 1
                                                                     : 0;
    start = riff.start;
    length = riff.end - riff.start;
    leadin = riff.leadin_length;
    level_offset_text = std::to_string(riff.level_offset);
    lower_limit_text = std::to_string(riff.lower_limit_transpose);
    max_slash_transpose_up = riff.max_slash_transpose_up;
    root = riff.ref_root;
    chord_type = riff.ref_chord_type;
    bender_range = riff.bender_range;
    align_to_chords = has_bit(riff.flags1, RIFF_F1_ALIGN_TO_CHORD_CHANGES);
    blues = has_bit(riff.flags3, RIFF_F3_BLUES);
    leadin_once = has_bit(riff.flags3, RIFF_F3_LEADIN_ONCE);
    slash_bass = has_bit(riff.flags3, RIFF_F3_SLASH_BASS);
    solo = has_bit(riff.flags2, RIFF_F2_SOLO);
    transition_align = riff.trans_alignment_clocks;
}

// Only a changed reference root, chord type or bender range takes the compiled mark off; other
// edits, such as a new start or voicing, leave it. The method isn't const, since it may shorten
// the form's leadin.
bool CRiffForm::store(RIFF& riff, bool shown_solo) {
    if (solo != shown_solo) {
        std::uint8_t f2 = riff.flags2;
        put_bit(f2, RIFF_F2_SOLO, solo);
        riff.flags2 = f2;
    }
    std::uint8_t f1 = riff.flags1, f3 = riff.flags3;
    put_bit(f1, RIFF_F1_BEST_FIT_VOICINGS, voicing == 2);
    put_bit(f3, RIFF_F3_CHORD_SPECIFIC_VOICINGS, voicing == 1);
    riff.start = start;
    riff.end = start + length;
    // The leadin can't begin before 0. With start 100 and leadin 240 it shrinks to 100 and
    // leadin_start becomes 0; without this the unsigned subtraction below would wrap to a huge
    // number.
    if (start < leadin) leadin = start;
    riff.leadin_length = leadin;
    riff.leadin_start = start - leadin;
    riff.level_offset = static_cast<std::int16_t>(leading_int(level_offset_text));
    riff.max_slash_transpose_up = static_cast<std::uint8_t>(max_slash_transpose_up);
    riff.lower_limit_transpose = static_cast<std::int8_t>(leading_int(lower_limit_text));

    bool was_compiled = false;
    // Writes a field only when its value differs. The first difference notes whether the compiled
    // bit was set and then clears it; a second one finds the bit already clear, so was_compiled is
    // combined with its earlier value to stay true.
    auto changed = [&](std::uint8_t& field, long long value) {
        if (value == field) return;
        field = static_cast<std::uint8_t>(value);
        was_compiled = was_compiled || has_bit(f1, RIFF_F1_COMPILED);
        put_bit(f1, RIFF_F1_COMPILED, false);
    };
    std::uint8_t ref_root = riff.ref_root, ref_type = riff.ref_chord_type, range = riff.bender_range;
    changed(ref_root, std::clamp(root, 0, 11));
    changed(ref_type, std::clamp(chord_type, 0, NUMBER_OF_CHORD_TYPES_DEFINED - 1));
    // The record holds 8 bits; a typed 300 would otherwise store 44.
    changed(range, std::min<unsigned>(bender_range, RIFF_BENDER_RANGE_MAX));
    riff.ref_root = ref_root;
    riff.ref_chord_type = ref_type;
    riff.bender_range = range;

    put_bit(f1, RIFF_F1_ALIGN_TO_CHORD_CHANGES, align_to_chords);
    put_bit(f3, RIFF_F3_BLUES, blues);
    put_bit(f3, RIFF_F3_LEADIN_ONCE, leadin_once);
    put_bit(f3, RIFF_F3_SLASH_BASS, slash_bass);
    // f1 may go back only now, after the calls to changed, which clear the compiled bit in this
    // copy and not in the riff.
    riff.flags1 = f1;
    riff.flags3 = f3;
    riff.trans_alignment_clocks = transition_align;
    return was_compiled;
}

// ---- riff revoicing page -------------------------------------------------------------

void CRiffRevoicingForm::load(const RIFF& riff, int composer_type) {
    velocity = std::min<unsigned>(riff.added_velocity, 127);
    duration = riff.added_duration;
    strum = riff.added_strum_spacing;
    suspension = riff.groove_suspension;
    reentry = riff.groove_reentry_boundary;
    end_expression = riff.end_expression;
    start_expression = riff.start_expression;
    sweep = riff.expression_sweep;
    odd_boundary = has_bit(riff.flags2, RIFF_F2_ODD_BOUNDARY);
    groove_overlap = has_bit(riff.flags2, RIFF_F2_GROOVE_OVERLAPS_ADDED);
    bypass_expression = has_bit(riff.flags1, RIFF_F1_BYPASS_EXPRESSION);
    seat_top_voice = has_bit(riff.flags2, RIFF_F2_SEAT_TOP_VOICE);
    // For a bass the form shows full voicing as off whatever the flag says, and a later store then
    // clears the flag.
    full_voicing = composer_type != COMPOSER_BASS && has_bit(riff.flags1, RIFF_F1_FULL_VOICING);
    max_notes = riff.revoice_max_notes;
    no_revoicing = has_bit(riff.flags1, RIFF_F1_NO_REVOICING);
    ringing_notes = has_bit(riff.flags1, RIFF_F1_RINGING_NOTES);
    solo = has_bit(riff.flags2, RIFF_F2_SOLO);
}

void CRiffRevoicingForm::store(RIFF& riff, bool shown_solo) const {
    std::uint8_t f1 = riff.flags1, f2 = riff.flags2;
    if (solo != shown_solo) put_bit(f2, RIFF_F2_SOLO, solo);
    // Clamping comes before the cast: 70000 is stored as 65535, where the cast alone would leave
    // 4464, and a negative length becomes 0.
    auto length16 = [](int v) { return static_cast<std::uint16_t>(std::clamp(v, 0, RIFF_NOTE_LENGTH_MAX)); };
    riff.added_velocity = static_cast<std::uint8_t>(std::min<unsigned>(velocity, 127));
    riff.added_duration = length16(duration);
    riff.added_strum_spacing = length16(strum);
    riff.groove_suspension = length16(suspension);
    riff.groove_reentry_boundary = length16(reentry);
    riff.start_expression = static_cast<std::uint8_t>(std::min<unsigned>(start_expression, 127));
    riff.end_expression = static_cast<std::uint8_t>(std::min<unsigned>(end_expression, 127));
    riff.expression_sweep = static_cast<std::uint16_t>(std::min<unsigned>(sweep, RIFF_NOTE_LENGTH_MAX));
    put_bit(f2, RIFF_F2_ODD_BOUNDARY, odd_boundary);
    put_bit(f2, RIFF_F2_GROOVE_OVERLAPS_ADDED, groove_overlap);
    put_bit(f1, RIFF_F1_BYPASS_EXPRESSION, bypass_expression);
    put_bit(f1, RIFF_F1_FULL_VOICING, full_voicing);
    riff.revoice_max_notes = static_cast<std::uint8_t>(std::min<unsigned>(max_notes, RIFF_MAX_REVOICE_NOTES));
    put_bit(f1, RIFF_F1_NO_REVOICING, no_revoicing);
    put_bit(f1, RIFF_F1_RINGING_NOTES, ringing_notes);
    put_bit(f2, RIFF_F2_SEAT_TOP_VOICE, seat_top_voice);
    riff.flags1 = f1;
    riff.flags2 = f2;
}

REVOICING_ENABLING revoicing_enabling(bool no_revoicing, bool full_voicing, int composer_type) {
    REVOICING_ENABLING e;
    if (no_revoicing) return e;
    e.full_voicing = composer_type != COMPOSER_BASS;
    // With full voicing on, neither the note limit nor ringing notes can be edited. For a bass the
    // two stay available as long as the caller passes the full_voicing that load set to false.
    e.max_notes = e.ringing_notes = !full_voicing;
    return e;
}
