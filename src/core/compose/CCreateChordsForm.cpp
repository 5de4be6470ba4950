/*
 * Translates the chord-creation settings into text, flags and row numbers that can be edited, and
 * back again. The constructor fixes which track belongs to which row, and load() and store() both
 * convert through that order, so a track added to the song afterwards has no row. load()
 * overwrites every editable field and store() overwrites the settings, so whichever runs last
 * wins; select_all() and set_root_method() therefore store first.
 */
#include "core/compose/CCreateChordsForm.h"

#include "core/compose/create_chords_command.h"
#include "core/model/event32.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"

#include <algorithm>

namespace {
uint8_t note_from_text(const std::string& text, uint8_t previous) {
    return static_cast<uint8_t>(parse_note_name(text, previous));
}
}  // namespace

CCreateChordsForm::CCreateChordsForm(CSong& song, CREATE_CHORDS_SETTINGS& settings)
    : m_song(song), m_settings(settings) {
    for (int i = 0; i < m_song.m_tracks.get_size(); ++i) {
        const CSongTrack* track = m_song.m_tracks.get_at(i);
        // An empty slot gets no row, yet the number in the text counts slots: with slot 1 empty,
        // the track in slot 2 reads "3: ..." but sits in row 1.
        if (!track) continue;
        m_track_ids.push_back(track->m_id);
        m_track_rows.push_back(std::to_string(i + 1) + ": " + track->m_name);
    }
    m_track_selected.assign(m_track_ids.size(), false);
}

int CCreateChordsForm::row_of_track(uint32_t id) const {
    const auto it = std::find(m_track_ids.begin(), m_track_ids.end(), id);
    return it == m_track_ids.end() ? -1 : static_cast<int>(it - m_track_ids.begin());
}

uint32_t CCreateChordsForm::track_of_row(int row) const {
    if (m_track_ids.empty()) return 0;
    // Row -1 (no selection) and rows past the end fall back to the first track, so store() writes
    // a listed track's id whenever there are tracks at all.
    if (row < 0 || row >= static_cast<int>(m_track_ids.size())) row = 0;
    return m_track_ids[static_cast<std::size_t>(row)];
}

void CCreateChordsForm::load() {
    m_from_text = m_song.m_time_sig_list.clocks_to_text(m_settings.from);
    m_thru_text = m_song.m_time_sig_list.clocks_to_text(m_settings.thru);
    m_chord_low = note_name(m_settings.chord_low);
    m_chord_high = note_name(m_settings.chord_high);
    m_bass_low = note_name(m_settings.bass_low);
    m_bass_high = note_name(m_settings.bass_high);
    m_track_selected.assign(m_track_ids.size(), false);
    // An id without a row is passed over here, and the next store() then drops it from the
    // settings.
    for (uint32_t id : m_settings.chord_track_ids) {
        const int row = row_of_track(id);
        if (row >= 0) m_track_selected[static_cast<std::size_t>(row)] = true;
    }
    m_root_method = m_settings.root_method > 2 ? 1 : m_settings.root_method;
    // An unknown bass track shows as row 0, and the next store() makes that first track the bass
    // track.
    m_bass_row = std::max(row_of_track(m_settings.bass_track_id), 0);
    m_score_sevenths = m_settings.score_sevenths != 0;
    m_score_repeated = m_settings.score_repeated != 0;
    m_notes_required = std::clamp<int>(m_settings.notes_required, MIN_NOTES_REQUIRED, MAX_NOTES_REQUIRED);
}

void CCreateChordsForm::store() {
    m_settings.from = m_song.m_time_sig_list.text_to_clocks(m_from_text);
    m_settings.thru = m_song.m_time_sig_list.text_to_clocks(m_thru_text);
    m_settings.chord_low = note_from_text(m_chord_low, m_settings.chord_low);
    m_settings.chord_high = note_from_text(m_chord_high, m_settings.chord_high);
    m_settings.bass_low = note_from_text(m_bass_low, m_settings.bass_low);
    m_settings.bass_high = note_from_text(m_bass_high, m_settings.bass_high);
    m_settings.chord_track_ids.clear();
    for (std::size_t row = 0; row < m_track_ids.size(); ++row)
        if (row < m_track_selected.size() && m_track_selected[row]) m_settings.chord_track_ids.push_back(m_track_ids[row]);
    m_settings.root_method = static_cast<uint8_t>(m_root_method < 0 || m_root_method > 2 ? 1 : m_root_method);
    m_settings.bass_track_id = track_of_row(m_bass_row);
    m_settings.score_sevenths = m_score_sevenths ? 1 : 0;
    m_settings.score_repeated = m_score_repeated ? 1 : 0;
    m_settings.notes_required =
        static_cast<uint8_t>(std::clamp(m_notes_required, MIN_NOTES_REQUIRED, MAX_NOTES_REQUIRED));
}

void CCreateChordsForm::select_all() {
    // Without this store, load() below would replace text and selections not yet stored with the
    // old settings.
    store();
    m_settings.from = 0;
    m_settings.thru = create_chords_last_clock(m_song);
    load();
}

void CCreateChordsForm::set_root_method(int method) {
    // A method of -1 stays -1 in the field while store() writes 1 to the settings, so the two
    // differ until the next load().
    m_root_method = method;
    store();
}
