/*
 * Works out which measures and tracks of the song a riff is taken from. The measure range has to
 * be set before collect_track_flags runs with check_range, because that reads the stored range.
 * Both measures are inclusive and count from 0.
 */
#include "core/stylebuilder/CWizardStyleData.h"

#include "core/song/CSong.h"

#include <cstdint>

void CWizardStyleData::set_measures_from_selection(CSong& song) {
    if (!song.has_selection()) {
        m_riff_from_measure = 0;
        m_riff_to_measure = 1;
        return;
    }
    CTimeSigEventList& times = song.m_time_sig_list;
    m_riff_from_measure = times.measure_at(song.get_select_from());
    // The selection end is exclusive: one clock less keeps a selection that ends on a bar line
    // from taking in the next measure.
    m_riff_to_measure = times.measure_at(song.get_select_to() - 1);
    if (m_riff_to_measure < m_riff_from_measure) m_riff_to_measure = m_riff_from_measure;
}

void CWizardStyleData::collect_track_flags(CSong& song, bool check_range, bool all_if_none) {
    const int count = song.m_tracks.get_size();
    int selected = 0;
    m_track_flags.fill(0);
    for (int i = 0; i < count; ++i) {
        const CSongTrack* track = song.m_tracks.get_at(i);
        const int on = track && track->m_selected ? 1 : 0;
        selected += on;
        if (i < static_cast<int>(m_track_flags.size())) m_track_flags[static_cast<std::size_t>(i)] = on;
    }
    // This also sets flags beyond the end of the track list; the loop below clears them again,
    // along with tracks that have no events.
    if (all_if_none && selected == 0) m_track_flags.fill(1);

    CTimeSigEventList& times = song.m_time_sig_list;
    const uint32_t from = times.measure_to_clocks(m_riff_from_measure);
    // The start of the measure after the last one closes the range, so measures 0 to 1 cover two
    // full measures.
    const uint32_t to = times.measure_to_clocks(m_riff_to_measure + 1);
    for (int i = 0; i < static_cast<int>(m_track_flags.size()); ++i) {
        int& flag = m_track_flags[static_cast<std::size_t>(i)];
        if (!flag) continue;
        CSongTrack* track = i < count ? song.m_tracks.get_at(i) : nullptr;
        if (!track)
            flag = 0;
        else if (check_range)
            flag = track->m_event_list.has_events_in(from, to, false) ? 1 : 0;
        else
            flag = track->is_blank() || !track->m_event_list.has_events_in(0, UINT32_MAX, false) ? 0 : 1;
    }
}
