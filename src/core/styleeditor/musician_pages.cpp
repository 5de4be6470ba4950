/*
 * Translates between what the musician pages show (list items, control ids, menu commands) and the
 * fields of a MUSICIAN_STYLE. List functions put a default or "none" entry at item 0, so the
 * matching store functions work with item minus 1. On the harmony page a control id first becomes
 * a HARMONY_FIELD, a byte offset with a width, through which harmony_field_value and
 * set_harmony_field reach the settings block. The drum fill tables hold the same kind of offsets
 * for their sliders and note lists. Auditioning is the one part that sends MIDI: it picks a port
 * and channel, prepares the sound there and then sends the key.
 */
#include "core/styleeditor/musician_pages.h"
#include "core/styleeditor/style_main_forms.h"


#include "core/base/ini_text.h"
#include "core/base/settings_values.h"
#include "core/document/CHarmonyPresets.h"
#include "core/midi/port_channel_map.h"
#include "core/midi/style_patch_lookups.h"
#include "core/midi/style_patches.h"
#include "core/model/event32.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "core/song/gm_drum_names.h"
#include "core/song/song_engine.h"
#include "core/styles/style_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The result is cut at 255 characters, which bounds texts built from long track or musician names.
// The arguments go straight to snprintf, so strings must be passed as const char*.
template <class... Args>
std::string format(const char* fmt, Args... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

}  // namespace

// ---- chords page -----------------------------------------------------------------------

std::vector<std::string> voicing_table_items(ISR_SONG* store) {
    std::vector<std::string> items{DEFAULT_VOICING_TABLE_ITEM};
    if (!store) return items;
    for (int t = 0; t < store->voicing_table_count(); ++t) items.emplace_back(get_voicing_table(*store, t)->name);
    return items;
}

int voicing_table_item_of(ISR_SONG* store, const char* name) {
    int item = 0;
    if (!store || !name) return item;
    // There is no break, so a later table of the same name overrides an earlier one: matches at t
    // = 1 and t = 4 give item 5.
    for (int t = 0; t < store->voicing_table_count(); ++t)
        if (strcasecmp(get_voicing_table(*store, t)->name, name) == 0) item = t + 1;
    return item;
}

void store_voicing_table_item(ISR_SONG* store, int item, MUSICIAN_STYLE& musician) {
    // Item 0 becomes -1 and a list's "no selection" of -1 becomes -2; both fail the range test
    // below and clear the name.
    const int table = item - 1;
    if (store && table >= 0 && table < store->voicing_table_count())
        std::snprintf(musician.voicing_table, sizeof musician.voicing_table, "%s", get_voicing_table(*store, table)->name);
    else
        musician.voicing_table[0] = 0;
}

// ---- note range page -------------------------------------------------------------------

int note_range_first_key(const MUSICIAN_STYLE& musician) { return musician.composer_type == COMPOSER_BASS ? 12 : 36; }

// Without a song, a musician or an open channel, the fallback port and channel are returned and
// the fallback bank, patch and level go unused.
AUDITION_PLACE prepare_musician_audition(CSong* song, const MUSICIAN_STYLE* musician, int fallback_port,
                                         int fallback_channel, int fallback_bank, int fallback_patch, int level) {
    AUDITION_PLACE place;
    std::uint8_t port = static_cast<std::uint8_t>(fallback_port), channel = static_cast<std::uint8_t>(fallback_channel);
    std::uint16_t bank = static_cast<std::uint16_t>(fallback_bank);
    std::uint8_t patch = static_cast<std::uint8_t>(fallback_patch);
    // The four locals go in holding the fallbacks and come back holding the place that was found,
    // so the code below reads the same variables in both cases.
    if (song && musician && song->find_open_channel_for_musician(musician, port, channel, bank, patch)) {
        // A temporary track serves only to carry the values to the send functions; it is not added
        // to the song.
        CSongTrack track;
        track.m_port = port;
        track.m_channel = channel;
        track.m_bank = bank;
        track.m_patch = patch;
        track.m_level = static_cast<std::uint8_t>(clamp_7bit(level));
        // The bank goes out before the patch because a MIDI bank select takes effect with the next
        // program change.
        track.send_bank();
        track.send_patch();
        track.send_level(-1);
        place.own_channel = true;
    }
    place.port = port;
    // Cut to four bits so that the channel can be combined with a status byte without changing its
    // upper half.
    place.channel = static_cast<std::uint8_t>(channel & 0x0F);
    return place;
}

void audition_note_range_key(CSong* song, const MUSICIAN_STYLE* musician, std::intptr_t lparam) {
    if (!song) return;
    const SETTINGS_VALUES& s = g_settings_values;
    const AUDITION_PLACE place = prepare_musician_audition(
        song, musician, s.style_editor_musician_note_range_port, s.style_editor_musician_note_range_channel,
        s.style_editor_musician_note_range_bank, s.style_editor_musician_note_range_patch,
        s.style_editor_musician_note_range_level);
    // The low byte gives note-on or note-off and bits 16 to 22 the key. With lparam 0x3C0090 and
    // channel 3, the status is 0x93 and the note 60.
    const auto status = static_cast<std::uint8_t>((lparam & 0xF0) | place.channel);
    const auto note = static_cast<std::uint8_t>((lparam >> 16) & 0x7F);
    song_engine_send_msg(place.port, status, note, NOTE_RANGE_AUDITION_VELOCITY);
}

// ---- harmony page ----------------------------------------------------------------------

std::vector<int> harmony_voice_controls(int voice) {
    // Voice 1 gives 5559 to 5566 for its weights, then 5546, 5541, 5536, 5507 and 5530. A voice
    // out of range gives an empty list.
    std::vector<int> ids;
    if (voice < 0 || voice >= HARMONY_VOICES) return ids;
    for (int r = 0; r < HARMONY_ROWS; ++r) ids.push_back(HARMONY_WEIGHT_FIRST_IDS[voice] + r);
    for (int first : {HARMONY_VELOCITY_FIRST_ID, HARMONY_TRANSPOSE_FIRST_ID, HARMONY_TIME_SHIFT_FIRST_ID,
                      HARMONY_CUT_FIRST_ID, HARMONY_SKIP_FIRST_ID})
        ids.push_back(first + voice);
    return ids;
}

// The id ranges do not overlap, so the order of the tests does not matter. An id that matches
// nothing gives kind NONE, which reads as 0 and ignores writes.
HARMONY_FIELD harmony_field_of_control(int id) {
    using H = HARMONY_COMPOSER_SETTINGS;
    // The weights lie voice by voice in one run of bytes. Id 5570 is 2 past voice 2's first id,
    // 5568, so its offset is 2 * 8 + 2 = 18 into row_weights. A voice's switch id, such as 5558,
    // comes just after its eight weights and falls through.
    for (int v = 0; v < HARMONY_VOICES; ++v) {
        const int row = id - HARMONY_WEIGHT_FIRST_IDS[v];
        if (row >= 0 && row < HARMONY_ROWS)
            return {HARMONY_FIELD::SLIDER, offsetof(H, row_weights) + std::size_t(v * HARMONY_ROWS + row)};
    }
    const auto in_row = [id](int first) { return id >= first && id < first + HARMONY_VOICES; };
    if (in_row(HARMONY_VELOCITY_FIRST_ID))
        return {HARMONY_FIELD::EDIT, offsetof(H, velocity_offset) + std::size_t(id - HARMONY_VELOCITY_FIRST_ID)};
    if (in_row(HARMONY_TRANSPOSE_FIRST_ID))
        return {HARMONY_FIELD::EDIT, offsetof(H, transpose) + std::size_t(id - HARMONY_TRANSPOSE_FIRST_ID)};
    // Each time shift takes two bytes, hence the doubling: id 5537 is voice 2 and lies 4 bytes
    // into time_shift.
    if (in_row(HARMONY_TIME_SHIFT_FIRST_ID))
        return {HARMONY_FIELD::EDIT, offsetof(H, time_shift) + 2 * std::size_t(id - HARMONY_TIME_SHIFT_FIRST_ID), true};
    if (in_row(HARMONY_CUT_FIRST_ID))
        return {HARMONY_FIELD::SLIDER, offsetof(H, cut_duration_pct) + std::size_t(id - HARMONY_CUT_FIRST_ID), false,
                true};
    if (in_row(HARMONY_SKIP_FIRST_ID))
        return {HARMONY_FIELD::SLIDER, offsetof(H, skip_pct) + std::size_t(id - HARMONY_SKIP_FIRST_ID), false, true};
    switch (id) {
        case HARMONY_CHORD_NOTES_ID: return {HARMONY_FIELD::SLIDER, offsetof(H, chord_notes_weight)};
        case HARMONY_PENTATONIC_ID: return {HARMONY_FIELD::SLIDER, offsetof(H, pentatonic_weight)};
        case HARMONY_MAJOR_SCALE_ID: return {HARMONY_FIELD::SLIDER, offsetof(H, major_scale_weight)};
        case HARMONY_SCALE_CHANGE_ID: return {HARMONY_FIELD::SLIDER, offsetof(H, scale_change_pct), false, true};
        case HARMONY_FIT_TO_KEY_ID: return {HARMONY_FIELD::SLIDER, offsetof(H, fit_to_key_sig_pct), false, true};
        case HARMONY_LOW_NOTE_ID: return {HARMONY_FIELD::EDIT, offsetof(H, low_note)};
        case HARMONY_HIGH_NOTE_ID: return {HARMONY_FIELD::EDIT, offsetof(H, high_note)};
        default: return {};
    }
}

// The offset must come from harmony_field_of_control, as it is applied to the raw bytes of the
// block unchecked.
int harmony_field_value(const HARMONY_COMPOSER_SETTINGS& block, const HARMONY_FIELD& field) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&block) + field.offset;
    if (field.kind == HARMONY_FIELD::NONE) return 0;
    if (field.wide) {
        std::int16_t v;
        // Copying the bytes avoids reading them through a pointer of another type, which the
        // language does not allow in general.
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }
    // The velocity offsets and transposes are signed bytes.
    const std::size_t o = field.offset;
    // This relies on the order of the struct: velocity_offset and transpose must stay in front of
    // time_shift, with no unsigned byte field between them. A transpose byte of 0xF4 reads as -12,
    // while the same byte in a weight reads as 244.
    const bool is_signed = (o >= offsetof(HARMONY_COMPOSER_SETTINGS, velocity_offset) &&
                            o < offsetof(HARMONY_COMPOSER_SETTINGS, time_shift));
    return is_signed ? static_cast<std::int8_t>(*bytes) : *bytes;
}

// Nothing is clamped here: only the low 8 or 16 bits are kept, so the caller must pass a value
// that fits the field. A transpose of -12 is stored as 0xF4 and harmony_field_value returns -12
// again.
void set_harmony_field(HARMONY_COMPOSER_SETTINGS& block, const HARMONY_FIELD& field, int value) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(&block) + field.offset;
    if (field.kind == HARMONY_FIELD::NONE) return;
    if (field.wide) {
        const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
        std::memcpy(bytes, &v, sizeof v);
    } else {
        *bytes = static_cast<std::uint8_t>(value);
    }
}

// Gives 55 ids: 40 weights, a cut and a skip for each of the five voices, and the five single
// sliders. A slider added to the form needs an entry here and in harmony_field_of_control.
std::vector<int> harmony_slider_ids() {
    std::vector<int> ids;
    for (int v = 0; v < HARMONY_VOICES; ++v)
        for (int r = 0; r < HARMONY_ROWS; ++r) ids.push_back(HARMONY_WEIGHT_FIRST_IDS[v] + r);
    for (int v = 0; v < HARMONY_VOICES; ++v) {
        ids.push_back(HARMONY_CUT_FIRST_ID + v);
        ids.push_back(HARMONY_SKIP_FIRST_ID + v);
    }
    for (int id : {HARMONY_CHORD_NOTES_ID, HARMONY_PENTATONIC_ID, HARMONY_MAJOR_SCALE_ID, HARMONY_SCALE_CHANGE_ID,
                   HARMONY_FIT_TO_KEY_ID})
        ids.push_back(id);
    return ids;
}

// Gives 17 ids, three for each voice and the two note limits; harmony_field_of_control returns
// kind EDIT for these same ids.
std::vector<int> harmony_edit_ids() {
    std::vector<int> ids;
    for (int v = 0; v < HARMONY_VOICES; ++v)
        for (int first : {HARMONY_VELOCITY_FIRST_ID, HARMONY_TRANSPOSE_FIRST_ID, HARMONY_TIME_SHIFT_FIRST_ID})
            ids.push_back(first + v);
    ids.push_back(HARMONY_LOW_NOTE_ID);
    ids.push_back(HARMONY_HIGH_NOTE_ID);
    return ids;
}

std::string forced_drum_note_text(std::uint8_t note) {
    if (note == 0) return "Click here to force all output to a drum note";
    for (const DRUM_PIECE_NOTE& row : drum_piece_note_table)
        if (row.note == note) return format("Force all output to %s", row.piece);
    return format("Force all output to note number %i", int(note));
}

std::vector<std::string> harmony_drum_note_items() {
    std::vector<std::string> items = forced_drum_note_items();
    // Only the text of the first row is replaced, so the row numbers still fit
    // forced_drum_note_of_item.
    items.front() = "-- Do not force a drum note";
    return items;
}

std::uint8_t forced_drum_note_of_item(int item) {
    // The range test comes first, so row 0, no selection and a row past the list all give 0, the
    // value for no forced note.
    return item >= 1 && item <= DRUM_PIECE_NOTE_COUNT ? forced_drum_note_of_row(item) : 0;
}

bool apply_harmony_preset(const CHarmonyPresets& presets, std::string_view name, HARMONY_COMPOSER_SETTINGS& block) {
    // The low_note entry stands for the whole preset: without it nothing is read and the block
    // stays as it was.
    if (!presets.find_entry(name, "low_note")) return false;
    // The preset is read into a separate zeroed block, so the musician's settings change in one
    // assignment, after the kept fields are copied over and the values sanitized.
    HARMONY_COMPOSER_SETTINGS read{};
    presets.read_preset(name, read);
    read.source_musician_id = block.source_musician_id;
    read.source_track_id = block.source_track_id;
    read.copy_all_events = block.copy_all_events;
    read.force_drum_note = 0;
    // A hand-edited file may name interval kinds the composer does not have.
    sanitize_harmony_settings(read);
    block = read;
    return true;
}

bool harmony_preset_exists(const CHarmonyPresets& presets, std::string_view name) {
    return presets.find_entry(name, "voice_1_enabled") != nullptr;
}

// Trims the caller's string in place, also when the answer is not GOOD. Blankness is tested after
// the trimming, so a name of spaces alone is BLANK.
PRESET_NAME_CHECK check_harmony_preset_name(std::string& name) {
    name = ini_text::trimmed(name);
    if (name.empty()) return PRESET_NAME_CHECK::BLANK;
    // The file's reader ends a section name at the first "]" and a line at a break.
    if (name.find_first_of("]\r\n") != std::string::npos) return PRESET_NAME_CHECK::CUT_ON_READING;
    return PRESET_NAME_CHECK::GOOD;
}

namespace {

// The musician's own track and its linked musician are never its source.
void drop_own_sources(MUSICIAN_STYLE& m) {
    if (m.harmony.source_track_id && m.harmony.source_track_id == m.track_id) m.harmony.source_track_id = 0;
    if (m.harmony.source_musician_id && m.harmony.source_musician_id == m.linked_musician_id)
        m.harmony.source_musician_id = 0;
}

}  // namespace

// The track source is cleared even when the new id is refused, so choosing the musician itself or
// its linked musician leaves no source at all.
void set_harmony_source_musician(MUSICIAN_STYLE& m, std::uint32_t id) {
    m.harmony.source_musician_id = id == m.id ? 0 : id;
    m.harmony.source_track_id = 0;
    drop_own_sources(m);
}

// As with a musician source, a refused track leaves the harmony without a source; the earlier
// musician source does not come back.
void set_harmony_source_track(MUSICIAN_STYLE& m, std::uint32_t id) {
    m.harmony.source_track_id = id;
    m.harmony.source_musician_id = 0;
    drop_own_sources(m);
}

void clear_harmony_source(MUSICIAN_STYLE& m) {
    m.harmony.source_musician_id = 0;
    m.harmony.source_track_id = 0;
}

// The positions count from 0 and the texts from 1. A source id that is no longer found keeps the
// general text and position -1, and does not move the check mark.
HARMONY_SOURCE_MENU harmony_source_menu(const CSong& song, const BAND_STYLE* band_style,
                                        const MUSICIAN_STYLE& musician) {
    HARMONY_SOURCE_MENU menu;
    menu.musician_text = "Harmonize other musician...";
    menu.track_text = "Harmonize track...";
    if (band_style && musician.harmony.source_musician_id) {
        const int index = CSong::find_musician_index(band_style, musician.harmony.source_musician_id);
        if (index >= 0) {
            menu.musician_position = index;
            menu.musician_text = format("Harmonize musician %i - %s", index + 1,
                                        band_style->musicians[std::size_t(index)].name);
            menu.checked = HARMONY_MENU_MUSICIAN;
        }
    }
    // Tested after the musician, so if both ids were set and found, the check mark would go to the
    // track.
    if (musician.harmony.source_track_id) {
        const int index = song.index_of_track_id(musician.harmony.source_track_id);
        if (index >= 0) {
            menu.track_position = index;
            menu.track_text =
                format("Harmonize track %i - %s", index + 1, song.m_tracks.get_at(index)->m_name.c_str());
            menu.checked = HARMONY_MENU_TRACK;
        }
    }
    return menu;
}

// Items follow the order of the band style, so an item's index equals the musician_position of
// harmony_source_menu.
std::vector<std::string> harmony_source_musician_items(const BAND_STYLE& band_style) {
    std::vector<std::string> items;
    for (int i = 0; i < band_style.musician_count(); ++i)
        items.push_back(format("Musician %i - %s", i + 1, band_style.musicians[std::size_t(i)].name));
    return items;
}

// Items follow the track list, so an item's index equals track_position in the source menu.
std::vector<std::string> harmony_source_track_items(const CSong& song) {
    std::vector<std::string> items;
    for (int i = 0; i < song.m_tracks.count(); ++i)
        items.push_back(format("Track %i - %s", i + 1, song.m_tracks.get_at(i)->m_name.c_str()));
    return items;
}

// Turns the menu id into one mark for each voice: 503 marks index 3, voice 4, for a full clear;
// 508 marks index 2, voice 3, for its weights only. The "all" ids, 505 and 511, end the
// single-voice ranges and so are excluded from them. An unknown id returns before the musician is
// touched.
bool clear_harmony_command(MUSICIAN_STYLE& musician, int command) {
    std::uint8_t marks[HARMONY_VOICES] = {};
    bool weights_only = false;
    if (command >= HARMONY_CLEAR_VOICE_FIRST && command < HARMONY_CLEAR_ALL_VOICES) {
        marks[command - HARMONY_CLEAR_VOICE_FIRST] = 1;
    } else if (command >= HARMONY_CLEAR_WEIGHTS_FIRST && command < HARMONY_CLEAR_ALL_WEIGHTS) {
        marks[command - HARMONY_CLEAR_WEIGHTS_FIRST] = 1;
        weights_only = true;
    } else if (command == HARMONY_CLEAR_ALL_VOICES || command == HARMONY_CLEAR_ALL_WEIGHTS) {
        std::fill(std::begin(marks), std::end(marks), std::uint8_t{1});
        weights_only = command == HARMONY_CLEAR_ALL_WEIGHTS;
    } else {
        return false;
    }
    CSong::clear_harmony_voices(&musician, marks, weights_only);
    return true;
}

// ---- drum fills page -------------------------------------------------------------------

#define DF(field) offsetof(DRUM_FILL_COMPOSER_SETTINGS, field)
// Each row ties a control id to a byte of the drum fill settings, with its limits and whether a
// percent sign is shown. The crash velocity starts at 1, as a MIDI note-on with velocity 0 counts
// as a note-off.
const DRUM_FILL_SLIDER DRUM_FILL_SLIDERS[DRUM_FILL_SLIDER_COUNT] = {
    {5733, DF(repeat_pattern_pct), 0, 100, true},     {5734, DF(snare_hang_pct), 0, 100, true},
    {5736, DF(tom_hang_pct), 0, 100, true},           {5731, DF(random_roll_hang_pct), 0, 100, true},
    {5735, DF(start_crash_pct), 0, 100, true},        {5729, DF(keep_crashes_pct), 0, 100, true},
    {5728, DF(end_crash_pct), 0, 100, true},          {5726, DF(circular_rolls_weight), 0, 100, false},
    {5730, DF(interlaced_rolls_weight), 0, 100, false}, {5732, DF(random_rolls_weight), 0, 100, false},
    {5737, DF(crash1_weight), 0, 100, false},         {5738, DF(crash2_weight), 0, 100, false},
    {5739, DF(splash_weight), 0, 100, false},         {5740, DF(china_weight), 0, 100, false},
    {5741, DF(crash_velocity), 1, 127, false},
};
// The four tom lists share the tom_notes array; the added 1 to 3 are byte steps, one for each
// note.
const DRUM_FILL_NOTE_LIST DRUM_FILL_NOTE_LISTS[DRUM_FILL_NOTE_LIST_COUNT] = {
    {6211, DF(snare_note)},      {5371, DF(tom_notes)},       {5372, DF(tom_notes) + 1},
    {5373, DF(tom_notes) + 2},   {5374, DF(tom_notes) + 3},   {5375, DF(crash1_note)},
    {5376, DF(crash2_note)},     {5377, DF(splash_note)},     {5378, DF(china_note)},
};
#undef DF

// Item 0 is the style patch entry, so note n is item n + 1, the numbering drum_fill_note_of_item
// undoes. Kit names are shown as given; the fallback names are trimmed, and a blank one leaves
// just the number.
std::vector<std::string> drum_fill_note_items(const char (*kit)[PATCH_NAME_SIZE]) {
    std::vector<std::string> items{STYLE_PATCH_DRUM_NOTES_ITEM};
    for (int note = 0; note < 128; ++note) {
        if (kit) {
            items.push_back(format("%i. %s", note, kit[note]));
            continue;
        }
        const std::string name = ini_text::trimmed(gm_drum_note_name(note));
        items.push_back(name.empty() ? format("Note %i", note) : format("Note %i. %s", note, name.c_str()));
    }
    return items;
}

const char (*drum_fill_kit_names(CSong* song, const MUSICIAN_STYLE& musician))[PATCH_NAME_SIZE] {
    if (!song) return nullptr;
    // A drum fill track settles the answer: its result is returned whatever it is, and the style
    // patch is not tried.
    if (const CSongTrack* track = song->m_tracks.find_drum_fill_track(false))
        return get_drum_note_names(track->m_port, track->m_channel, track->m_bank, track->m_patch);
    if (!g_style_patch_table.has_array()) return nullptr;
    const STYLE_PATCH* patch = find_style_patch(musician.style_patch, g_style_patch_table, 0);
    if (!patch) return nullptr;
    // The first channel marked in the patch is used. With none marked it stays at 9, which counted
    // from 0 is MIDI channel 10, the General MIDI drum channel.
    int channel = 9;
    for (int c = 0; c < 16; ++c)
        if (patch->channels[c]) {
            channel = c;
            break;
        }
    return get_drum_note_names(patch->port, channel, patch->bank, patch->program);
}
