// The song's doors to the voicing tables and the style pools of its store: they keep
// the result as the song's last error and read the sample-compose restriction.
#include "core/song/CSong.h"

#include "core/styles/style_pools.h"
#include "core/styles/voicing_tables.h"

// The leading :: picks the free function of the same name; without it, the name would resolve to
// this member. Like the other methods here that store an error, it clears the last one first, so a
// success leaves no old error behind.
int CSong::add_voicing_table(const char* name) {
    clear_error();
    return m_error_code = ::add_voicing_table(*m_isr_song, name);
}

int CSong::copy_voicing_table(int source_index, const char* name) {
    clear_error();
    return m_error_code = ::copy_voicing_table(*m_isr_song, source_index, name);
}

int CSong::delete_voicing_table(int index) {
    clear_error();
    return m_error_code = ::delete_voicing_table(*m_isr_song, index);
}

// Works on the store passed in, which need not be this song's, and leaves the last error alone.
int CSong::voicing_table_exists(const ISR_SONG* store, const char* name) {
    return ::voicing_table_exists(store, name) ? 1 : 0;
}

void CSong::rename_voicing_table_references(ISR_SONG* store, const char* old_name, const char* new_name) {
    ::rename_voicing_table_references(store, old_name, new_name);
}

int CSong::add_voicing(VOICING_BANK* bank) {
    clear_error();
    return m_error_code = ::add_voicing(bank);
}

int CSong::delete_voicing(VOICING_BANK* bank, int index) {
    clear_error();
    return m_error_code = ::delete_voicing(bank, index);
}

void CSong::fit_voicing_octave(VOICING& voicing) { ::fit_voicing_octave(voicing); }

void CSong::fix_voicing_table_note_ranges() { ::fix_voicing_table_note_ranges(*m_isr_song); }

// A null musician gives 0 and is never dereferenced; the store is passed on unchecked.
int CSong::bind_musician_voicing_table(ISR_SONG* store, MUSICIAN_STYLE* musician) {
    return musician ? ::bind_musician_voicing_table(store, *musician) : 0;
}

void CSong::expand_voicing_tables() { ::expand_voicing_tables(*m_isr_song); }

void CSong::expand_voicing_table(VOICING_TABLE& table) { ::expand_voicing_table(table); }

// The index is checked here first, so one that is out of range gives null and never reaches the
// free function.
VOICING_TABLE* CSong::get_voicing_table(int table) {
    if (table < 0 || table >= m_isr_song->voicing_table_count()) return nullptr;
    return ::get_voicing_table(*m_isr_song, table);
}

// Going through get_voicing_table reuses its range check on the table. The chord type must lie
// below VOICING_BANKS_PER_TABLE.
VOICING_BANK* CSong::get_voicing_bank(int table, int chord_type) {
    if (!get_voicing_table(table) || chord_type < 0 || chord_type >= VOICING_BANKS_PER_TABLE) return nullptr;
    return ::get_voicing_bank(*m_isr_song, table, chord_type);
}

// Each level checks its own index, so a bad table, chord type or voicing index all end in null.
// The pointer refers into the bank's own array, so adding or deleting voicings can make it stale.
VOICING* CSong::get_voicing(int table, int chord_type, int index) {
    VOICING_BANK* bank = get_voicing_bank(table, chord_type);
    if (!bank || index < 0 || index >= bank->voicing_count()) return nullptr;
    return &bank->voicings[static_cast<std::size_t>(index)];
}

// Null means success. On failure the result points to the song's own error location, which the
// caller must not free and which a later failure overwrites. The three forced ids are passed along
// as the restriction for the build.
STYLE_ERROR_LOCATION* CSong::build_style_pools() {
    clear_error();
    const STYLE_POOL_RESTRICTION restriction{m_forced_vorbin_style_id, m_forced_riff_id, m_forced_musician_id};
    STYLE_POOL_FAILURE failure{};
    if (::build_style_pools(*m_isr_song, restriction, failure)) return nullptr;
    set_error_location(failure.band_style_index, failure.musician_index, failure.vorbin_index, failure.riff_index,
                       failure.kind, failure.code);
    return &m_error_location;
}

// A rebuild for one musician, using the same forced groove id as the full build. The result is an
// error code here, not a location.
int CSong::build_groove_pool(MUSICIAN_STYLE* musician) {
    clear_error();
    if (!musician) return m_error_code = ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR;
    return m_error_code = ::build_groove_pool(*musician, m_forced_vorbin_style_id);
}

int CSong::build_trans_pool(MUSICIAN_STYLE* musician) {
    clear_error();
    if (!musician) return m_error_code = ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR;
    return m_error_code = ::build_trans_pool(*musician, m_forced_vorbin_style_id);
}

// Only the forced riff id matters at this level, since the caller has already picked the groove or
// transition.
int CSong::build_riff_pool(VORBIN_STYLE* vorbin_style) {
    clear_error();
    if (!vorbin_style) return m_error_code = ERR_UNABLE_TO_RETRIEVE_GROOVE_STYLE_PTR;
    return m_error_code = ::build_riff_pool(*vorbin_style, m_forced_riff_id);
}

int CSong::has_playable_riffs(const VORBIN_STYLE* vorbin_style) { return ::has_playable_riffs(vorbin_style); }
