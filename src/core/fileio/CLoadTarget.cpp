/*
 * Keeps the destinations of one load and works out the current kind from which pointers are set,
 * so no separate state has to follow the nesting of records.
 */
#include "core/fileio/CLoadTarget.h"

#include <algorithm>

void CLoadTarget::clear() {
    m_song = nullptr;
    m_isr_song = nullptr;
    m_explicit_kind = 0;
    m_track_list = nullptr;
    m_band_styles = {};
    m_musician_styles = {};
    m_vorbin_styles = {};
    m_riffs = {};
    m_riff_events = {};
    m_voicing_tables = {};
    m_voicing_banks = {};
    m_voicings = {};
    m_meta_event_streams = {};
    m_meta_events = {};
}

bool CLoadTarget::remove_expected(uint32_t id) {
    auto it = std::find(m_expected_tokens.begin(), m_expected_tokens.end(), id);
    if (it == m_expected_tokens.end()) return false;
    m_expected_tokens.erase(it);
    return true;
}

// A valid explicit kind wins even when no song is set. Otherwise the innermost pointer that is set
// decides, and the style pairs count only once m_isr_song is set: band and musician styles without
// vorbin styles give 4.
int CLoadTarget::get_kind() const {
    if (m_explicit_kind != 0) return (m_explicit_kind >= 14 && m_explicit_kind <= 19) ? m_explicit_kind : 0;
    if (!m_song) return LOAD_KIND_NONE;
    if (m_track_list) return LOAD_KIND_TRACKS;
    if (!m_isr_song) return LOAD_KIND_SONG;
    if (m_band_styles.ptr) {
        if (!m_musician_styles.ptr) return LOAD_KIND_BAND_STYLE;
        if (!m_vorbin_styles.ptr) return LOAD_KIND_MUSICIAN;
        if (!m_riffs.ptr) return LOAD_KIND_VORBIN;
        return m_riff_events.ptr ? LOAD_KIND_RIFF_EVENTS : LOAD_KIND_RIFF;
    }
    if (m_voicing_tables.ptr) {
        if (!m_voicing_banks.ptr) return LOAD_KIND_VOICING_TABLE;
        return m_voicings.ptr ? LOAD_KIND_VOICING : LOAD_KIND_VOICING_BANK;
    }
    if (m_meta_event_streams.ptr) return m_meta_events.ptr ? LOAD_KIND_META_EVENT : LOAD_KIND_META_STREAM;
    return LOAD_KIND_ISR_SONG;
}

// The argument is returned even when it is ignored: with 14 in force, a call with 17 changes
// nothing until a call with 0 has cleared it.
int CLoadTarget::set_explicit_kind(int kind) {
    if (kind == 0)
        m_explicit_kind = 0;
    else if (kind >= 14 && kind <= 19 && m_explicit_kind == 0)
        m_explicit_kind = kind;
    return kind;
}
