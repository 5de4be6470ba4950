#pragma once
// A band style placed at the start of a song, with one bass musician per given track.
#include "song/CSong.h"

#include <gtest/gtest.h>

#include <vector>

namespace tracks_test {

inline BAND_STYLE* add_band_style_for(CSong& song, const std::vector<CSongTrack*>& tracks, bool placed = true) {
    const int index = song.m_isr_song->band_style_count();
    if (song.add_band_styles(1) != 0) return nullptr;
    BAND_STYLE* band = &song.m_isr_song->band_styles[index];
    if (song.add_musicians(band, uint32_t(tracks.size()), MUSICIAN_BASS, -1) != 0) return nullptr;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        tracks[i]->m_kind = TRACK_KIND_STYLE;
        band->musicians[i].track_id = tracks[i]->m_id;
        band->musicians[i].composer_type = COMPOSER_BASS;
        band->musicians[i].track_mode = TRACK_MODE_KEEP;
    }
    if (placed) {
        song.m_band_style_list.append_band_style(0, band->id);
        song.m_band_style_list.fix_end_of_track();
    }
    return band;
}

}  // namespace tracks_test
