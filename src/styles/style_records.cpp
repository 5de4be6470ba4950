/*
 * Looks up voicings in a song's style store, classifies events and musicians, and puts the store
 * back to its defaults. The voicing lookups return pointers into the store and check no index, so
 * callers pass valid ones and drop the pointers once the store is reset.
 */
#include "styles/style_records.h"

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

// Returns the voicing chosen for a root from 0 to 11, or -1. In a bank of 4 voicings a stored 3
// gives 3, while 4 or 255 gives -1.
int chord_specific_voicing(const VOICING_BANK& bank, int root) {
    if (root < 0 || root >= 12) return -1;
    const uint8_t choice = bank.chord_specific[root];
    return choice < bank.voicing_count() ? choice : -1;
}

void reset_legacy_settings(ISR_LEGACY_SETTINGS& s) {
    s = ISR_LEGACY_SETTINGS{};
    // Needs 21 bytes in name1, counting the final zero.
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

void reset_style_store(ISR_SONG& store) {
    store.meta_event_streams.clear();
    store.band_styles.clear();
    store.voicing_tables.clear();
    std::memset(store.legacy_tables, 0xFF, sizeof store.legacy_tables);
    store.legacy_word = 0;
    store.legacy_word2 = 0xFFFF;
    store.legacy_byte = 3;
    reset_legacy_settings(store.legacy_settings);
}
