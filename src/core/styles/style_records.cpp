/*
 * Small operations on the style records: direct access to voicings, the riff edits that decide
 * whether a riff must be compiled again, and the reset of a whole store. The riff setters share
 * one rule: a real change clears RIFF_F1_COMPILED, and build_riff_pool then skips the riff until
 * that bit is set again.
 */
#include "core/styles/style_records.h"

#include <algorithm>
#include <cstring>

VOICING_TABLE* get_voicing_table(ISR_SONG& store, int table) { return &store.voicing_tables[table]; }

VOICING_BANK* get_voicing_bank(ISR_SONG& store, int table, int chord_type) {
    return &store.voicing_tables[table].banks[chord_type];
}

VOICING* get_voicing(ISR_SONG& store, int table, int chord_type, int index) {
    return &store.voicing_tables[table].banks[chord_type].voicings[index];
}

bool is_band_style_meta_event(const META_EVENT* ev) { return ev && (ev->kind == 3 || ev->kind == 4); }

bool is_drum_composer_musician(const MUSICIAN_STYLE* musician) {
    return musician && (musician->composer_type == COMPOSER_DRUMS || musician->composer_type == COMPOSER_DRUM_FILL);
}

// With 3 voicings, a choice of 2 is returned and a choice of 3 gives -1. 255 is never a voicing,
// as the count itself cannot exceed 255.
int chord_specific_voicing(const VOICING_BANK& bank, int root) {
    if (root < 0 || root >= 12) return -1;
    const uint8_t choice = bank.chord_specific[root];
    return choice < bank.voicing_count() ? choice : -1;
}

// If a record arrives with both bits set, chord specific wins.
RiffVoicingMode riff_voicing_mode(const RIFF& r) {
    if (r.flags3 & RIFF_F3_CHORD_SPECIFIC_VOICINGS) return RiffVoicingMode::chord_specific;
    if (r.flags1 & RIFF_F1_BEST_FIT_VOICINGS) return RiffVoicingMode::best_fit;
    return RiffVoicingMode::any;
}

void set_riff_voicing_mode(RIFF& r, RiffVoicingMode mode) {
    r.flags1 = static_cast<uint8_t>(r.flags1 & ~RIFF_F1_BEST_FIT_VOICINGS);
    r.flags3 = static_cast<uint8_t>(r.flags3 & ~RIFF_F3_CHORD_SPECIFIC_VOICINGS);
    if (mode == RiffVoicingMode::best_fit) r.flags1 |= RIFF_F1_BEST_FIT_VOICINGS;
    if (mode == RiffVoicingMode::chord_specific) r.flags3 |= RIFF_F3_CHORD_SPECIFIC_VOICINGS;
}

void set_riff_reference_chord(RIFF& r, uint8_t root, uint8_t chord_type) {
    // Both values are normalized before the comparison, so that it is made against what would
    // actually be stored.
    root = valid_pitch_class(root);
    chord_type = valid_chord_type(chord_type);
    if (root == r.ref_root && chord_type == r.ref_chord_type) return;
    r.ref_root = root;
    r.ref_chord_type = chord_type;
    r.flags1 = static_cast<uint8_t>(r.flags1 & ~RIFF_F1_COMPILED);
}

void set_riff_bender_range(RIFF& r, uint8_t semitones) {
    if (semitones == r.bender_range) return;
    r.bender_range = semitones;
    r.flags1 = static_cast<uint8_t>(r.flags1 & ~RIFF_F1_COMPILED);
}

// Only compares and never stores the events, so call it while the riff still holds the old ones;
// afterwards the two lists would be equal.
void note_riff_events_edit(RIFF& r, const EVENT32* edited, std::size_t count) {
    const auto same = [](const EVENT32& a, const EVENT32& b) {
        EVENT32 x = a, y = b;
        x.flags &= static_cast<uint8_t>(~EVF_SELECTED);
        y.flags &= static_cast<uint8_t>(~EVF_SELECTED);
        return std::memcmp(&x, &y, sizeof x) == 0;
    };
    // The counts are compared first because std::equal reads `count` events from the riff's array.
    if (count == r.events.count() && std::equal(edited, edited + count, r.events.begin(), same)) return;
    r.flags1 = static_cast<uint8_t>(r.flags1 & ~RIFF_F1_COMPILED);
}

void reset_legacy_settings(ISR_LEGACY_SETTINGS& s) {
    // Zeroes everything first, so only the nonzero reset values are set below.
    s = ISR_LEGACY_SETTINGS{};
    std::strcpy(s.name1, "Acoustic Grand Piano");
    s.word1 = 120;
    s.byte6 = 1;
    s.byte8 = 1;
    s.dword1 = 120;
    s.byte13 = 80;
    s.byte14 = 64;
    s.byte15 = 25;
    s.byte18 = 2;
}

// tree_item, expanded and editor_page keep their values.
void reset_style_store(ISR_SONG& store) {
    store.meta_event_streams.clear();
    store.band_styles.clear();
    store.voicing_tables.clear();
    std::memset(store.legacy_tables, 0xFF, sizeof store.legacy_tables);
    store.legacy_word = 0;
    store.legacy_word2 = 0xFFFF;
    store.legacy_byte = 3;
    reset_legacy_settings(store.legacy_settings);
    store.realign_on_chords = 0;
    store.realign_on_time_sigs = 0;
    store.realign_measures = 0;
}
