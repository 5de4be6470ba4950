/*
 * Repairs style records in place, walking down from the store to band styles, musicians, their
 * grooves and transitions and the riffs inside them, and from voicing tables to banks and
 * voicings. Each level merges its children's results into one flag, which the store call returns.
 * The flag is combined with | and |=, never ||, because the repairs happen inside the calls and a
 * short circuit would skip them.
 */
#include "core/styles/style_validation.h"

#include <algorithm>

namespace {

// Looks at the last byte only: a field filled to the end loses its final character, while bytes
// after an earlier terminator stay as they are.
template <std::size_t N>
bool terminate(char (&text)[N]) {
    if (text[N - 1] == '\0') return false;
    text[N - 1] = '\0';
    return true;
}

template <class T>
bool set_if_changed(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

bool sanitize_riff(RIFF& r) {
    bool changed = terminate(r.name);
    changed |= set_if_changed(r.ref_root, valid_pitch_class(r.ref_root));
    changed |= set_if_changed(r.ref_chord_type, valid_chord_type(r.ref_chord_type));
    return changed;
}

bool sanitize_voicing(VOICING& v) {
    bool changed = false;
    // The length is capped before the restart index is tested against it: length 12 with restart 9
    // becomes length 8, then restart 0. An empty pattern with restart 0 enters the second branch
    // too, but set_if_changed then reports no change.
    if (v.pattern_length > VOICING_PATTERN_MAX) changed |= set_if_changed<uint8_t>(v.pattern_length, VOICING_PATTERN_MAX);
    if (v.restart_index >= v.pattern_length) changed |= set_if_changed<uint8_t>(v.restart_index, 0);
    return changed;
}

bool sanitize_voicing_table(VOICING_TABLE& t) {
    bool changed = terminate(t.name);
    for (VOICING_BANK& bank : t.banks)
        for (VOICING& v : bank.voicings) changed |= sanitize_voicing(v);
    return changed;
}

bool sanitize_vorbin_style(VORBIN_STYLE& v) {
    bool changed = terminate(v.name);
    for (RIFF& r : v.riffs) changed |= sanitize_riff(r);
    return changed;
}

bool sanitize_musician(MUSICIAN_STYLE& m) {
    bool changed = terminate(m.name) | terminate(m.text) | terminate(m.style_patch) | terminate(m.voicing_table);
    if (m.musician_type >= NUMBER_OF_MUSICIAN_TYPES) changed |= set_if_changed<uint8_t>(m.musician_type, MUSICIAN_DRUMMER);
    if (m.composer_type >= NUMBER_OF_COMPOSER_TYPES) changed |= set_if_changed<uint8_t>(m.composer_type, COMPOSER_DRUMS);
    if (m.track_mode > TRACK_MODE_COMPOSE) changed |= set_if_changed<uint8_t>(m.track_mode, TRACK_MODE_KEEP);
    changed |= set_if_changed<uint8_t>(m.channel, m.channel & 0x0F);
    if (m.word_list_count > MAX_MUSICIAN_WORD_LIST)
        changed |= set_if_changed<uint16_t>(m.word_list_count, MAX_MUSICIAN_WORD_LIST);
    // The change flag for harmony comes from comparing row_intervals with this copy, so it has to
    // be taken before the settings are sanitized in place.
    const HARMONY_COMPOSER_SETTINGS before = m.harmony;
    sanitize_harmony_settings(m.harmony);
    for (int r = 0; r < HARMONY_ROWS; ++r) changed |= before.row_intervals[r] != m.harmony.row_intervals[r];
    for (VORBIN_STYLE& g : m.grooves) changed |= sanitize_vorbin_style(g);
    for (VORBIN_STYLE& t : m.transitions) changed |= sanitize_vorbin_style(t);
    return changed;
}

bool sanitize_band_style(BAND_STYLE& b) {
    bool changed = terminate(b.name) | terminate(b.description);
    if (b.fill_start_count > MAX_FILL_STARTS) changed |= set_if_changed<uint8_t>(b.fill_start_count, MAX_FILL_STARTS);
    changed |= sanitize_progression_settings(b.progression);
    for (MUSICIAN_STYLE& m : b.musicians) changed |= sanitize_musician(m);
    return changed;
}

bool sanitize_style_store(ISR_SONG& store) {
    bool changed = false;
    for (BAND_STYLE& b : store.band_styles) changed |= sanitize_band_style(b);
    for (VOICING_TABLE& t : store.voicing_tables) changed |= sanitize_voicing_table(t);
    for (META_EVENT_STREAM& s : store.meta_event_streams) changed |= terminate(s.name);
    ISR_LEGACY_SETTINGS& legacy = store.legacy_settings;
    changed |= terminate(legacy.name1) | terminate(legacy.user_patch_style_patch);
    changed |= set_if_changed(legacy.key, valid_pitch_class(legacy.key));
    changed |= set_if_changed(legacy.mode, valid_key_mode(legacy.mode));
    return changed;
}
