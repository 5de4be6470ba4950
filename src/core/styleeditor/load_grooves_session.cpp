/*
 * Adds groove or transition files to the end of one musician's list and can take them off again.
 * The constructor records the list's length and its mute and solo bits; later steps treat an index
 * below that length as old and one from it on as added. A run goes from load to prepare_added,
 * with mute_existing for hearing the new items alone, and remove_added undoes it. The musician is
 * looked up by id at each step, and a step does nothing or returns an error when it is gone.
 */
#include "core/styleeditor/load_grooves_session.h"

#include "core/base/error_codes.h"
#include "core/styleeditor/style_editor_rules.h"
#include "core/fileio/style_files.h"
#include "core/model/compiled_note_types.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <algorithm>

namespace {

constexpr std::uint8_t MUTE_BIT = 0x01, SOLO_BIT = 0x02;

template <class LIST>
int count_of(const LIST& list) {
    return static_cast<int>(list.count());
}

}  // namespace

// A null musician leaves both the id and the count at 0, so musician() gives null and the run
// changes nothing.
CLoadGroovesSession::CLoadGroovesSession(CSong& song, MUSICIAN_STYLE* musician, bool transitions)
    : m_song(song), m_musician_id(musician ? musician->id : 0), m_transitions(transitions) {
    if (!musician) return;
    const auto& list = transitions ? musician->transitions : musician->grooves;
    m_existing_count = count_of(list);
    for (const VORBIN_STYLE& v : list) {
        m_saved_mute.push_back(v.flags & MUTE_BIT);
        m_saved_solo.push_back(v.flags & SOLO_BIT);
    }
}

MUSICIAN_STYLE* CLoadGroovesSession::musician() const {
    int level = 0;
    // The item counts only when the lookup reports the musician level, since the cast from void*
    // would be wrong for a record of another level.
    void* item = m_musician_id ? m_song.find_style_item_by_id(m_musician_id, &level, nullptr) : nullptr;
    return level == STYLE_LEVEL_MUSICIAN ? static_cast<MUSICIAN_STYLE*>(item) : nullptr;
}

BAND_STYLE* CLoadGroovesSession::band_style() const {
    MUSICIAN_STYLE* m = musician();
    return m ? m_song.find_band_style_of_musician(m) : nullptr;
}

int CLoadGroovesSession::remove_added() {
    MUSICIAN_STYLE* m = musician();
    if (!m) return 0;
    auto& list = m_transitions ? m->transitions : m->grooves;
    int code = 0;
    if (count_of(list) > m_existing_count) {
        std::vector<std::uint8_t> marks(list.count(), 0);
        // The marks run parallel to the list, 1 meaning delete: 3 old items and 2 added give 0, 0,
        // 0, 1, 1.
        std::fill(marks.begin() + m_existing_count, marks.end(), 1);
        code = m_transitions ? m_song.delete_transitions(m, marks.data()) : m_song.delete_grooves(m, marks.data());
    }
    // A failed deletion leaves added items in the list, and they have no saved flags, so the loop
    // stops at the shorter of the two lengths.
    const std::size_t kept = std::min<std::size_t>(list.count(), m_saved_mute.size());
    for (std::size_t i = 0; i < kept; ++i)
        list[i].flags = static_cast<std::uint8_t>((list[i].flags & ~(MUTE_BIT | SOLO_BIT)) | m_saved_mute[i] |
                                                  m_saved_solo[i]);
    return code;
}

int CLoadGroovesSession::load(const std::vector<std::string>& paths, std::vector<std::string>* failures) {
    MUSICIAN_STYLE* m = musician();
    BAND_STYLE* band = band_style();
    if (!m || !band) return ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR;
    const std::size_t before = failures ? failures->size() : 0;
    const int code = load_vorbin_style_files(m_song, paths, band, m, m_transitions, true, failures);
    // The load may have moved the records, so m is not used again and the musician is looked up
    // anew.
    if (MUSICIAN_STYLE* now = musician())
        m_loaded_any = m_loaded_any || count_of(m_transitions ? now->transitions : now->grooves) > m_existing_count;
    // Only messages added by this call count, so a vector that already held some does not hide the
    // error code.
    return failures && failures->size() > before ? 0 : code;
}

void CLoadGroovesSession::mute_existing() {
    MUSICIAN_STYLE* m = musician();
    if (!m) return;
    auto& list = m_transitions ? m->transitions : m->grooves;
    for (int i = 0; i < std::min(m_existing_count, count_of(list)); ++i)
        list[std::size_t(i)].flags = static_cast<std::uint8_t>((list[std::size_t(i)].flags | MUTE_BIT) & ~SOLO_BIT);
}

void CLoadGroovesSession::prepare_added(std::uint8_t drum_note, const LOAD_GROOVES_DEFAULTS& defaults) {
    MUSICIAN_STYLE* m = musician();
    if (!m) return;
    auto& list = m_transitions ? m->transitions : m->grooves;
    for (std::size_t i = std::size_t(m_existing_count); i < list.count(); ++i) {
        VORBIN_STYLE& v = list[i];
        v.weight = static_cast<std::uint8_t>(std::clamp(defaults.weight, 0, 127));
        v.flags = static_cast<std::uint8_t>(v.flags & ~(MUTE_BIT | SOLO_BIT));
        if (!m_transitions && m->composer_type == COMPOSER_DRUMS && drum_note > 0)
            for (RIFF& r : v.riffs) force_riff_drum_notes(r, drum_note);
    }
    // One non-zero percentage is enough to leave all three as they are. The flag stays set until
    // take_transition_pct_set reads it.
    if (m_transitions && !m->trans_into_chords_pct && !m->trans_into_riff_pct && !m->trans_into_notes_pct) {
        m->trans_into_chords_pct = static_cast<std::uint8_t>(std::clamp(defaults.into_chord, 0, 100));
        m->trans_into_riff_pct = static_cast<std::uint8_t>(std::clamp(defaults.into_riff, 0, 100));
        m->trans_into_notes_pct = static_cast<std::uint8_t>(std::clamp(defaults.into_note, 0, 100));
        m_transition_pct_set = true;
    }
}

bool CLoadGroovesSession::take_transition_pct_set() {
    const bool set = m_transition_pct_set;
    m_transition_pct_set = false;
    return set;
}

// Zeroes the percentages whoever set them, so call it only after take_transition_pct_set has
// reported that the defaults went in.
void CLoadGroovesSession::clear_transition_pct() {
    if (MUSICIAN_STYLE* m = musician()) m->trans_into_chords_pct = m->trans_into_riff_pct = m->trans_into_notes_pct = 0;
}

void force_riff_drum_notes(RIFF& riff, std::uint8_t note) {
    for (EVENT32& e : riff.events) {
        // Events behind the end-of-track mark keep their notes.
        if (e.status == EV_END_OF_TRACK) break;
        if (is_note_on_status(e.status) && (e.ctype == CNT_DRUM_SYSTEM || e.ctype == CNT_DRUM_ABSOLUTE)) {
            e.data1 = note;
            e.cval = note;
        }
    }
}
