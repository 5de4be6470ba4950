/*
 * Answers three questions about a song without changing it. Each accepts a null song and then
 * gives an empty name, true for all blank, or false for time code.
 */
#include "gui/app/song_queries.h"

#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"

std::string song_band_style_name_at_position(CSong* song) {
    if (!song) return {};
    const BAND_STYLE* style = song->get_band_style_at(song->m_current_clocks);
    return style ? std::string(style->name) : std::string();
}

bool song_tracks_all_blank(CSong* song) {
    if (!song) return true;
    for (int i = 0; i < song->m_tracks.count(); ++i)
        if (CSongTrack* t = song->m_tracks.get_track(i); t && !t->is_blank()) return false;
    return true;
}

bool song_clock_is_time_code(const CSong* song) { return song && song->m_sync_settings.clock_source == 1; }
