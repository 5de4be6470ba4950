// A style track's compose mode lives with the musician of the band style that plays
// it; a track without such a musician uses its own m_compose_mode.
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"

#include <strings.h>

namespace {

// Reads and writes the compose mode a style track has in one band style. The song's drum fill
// track is matched to its musician by composer type, other tracks by track id. The methods that
// take a clock look up the band style in force there and pass it on to the same getter and setter,
// and the musician search is the getter called for its out parameter. Detaching a track clears the
// ids this matching relies on.
MUSICIAN_STYLE* musician_for_track(const BAND_STYLE* band_style, uint32_t track_id) {
    if (!band_style) return nullptr;
    auto* bs = const_cast<BAND_STYLE*>(band_style);
    for (MUSICIAN_STYLE& m : bs->musicians)
        if (m.track_id == track_id && m.composer_type < COMPOSER_DRUM_FILL) return &m;
    return nullptr;
}

}  // namespace

// The name alone does not decide: the track must also be the one the song's own lookup returns, so
// a second style track of the same name is handled like an ordinary one.
bool CSongTrack::is_song_drum_fill_track() {
    if (!is_style_track() || strcasecmp(m_name.c_str(), DRUM_FILL_TRACK_NAME) != 0 || !m_song) return false;
    return m_song->m_tracks.find_drum_fill_track(false) == this;
}

// Musicians in every band style of the song lose their reference before the track's own role and
// patch name are reset. Without m_song only the track itself is changed.
void CSongTrack::detach_from_band_styles() {
    if (m_song) {
        for (BAND_STYLE& bs : m_song->m_isr_song->band_styles)
            for (MUSICIAN_STYLE& m : bs.musicians)
                if (m.track_id == m_id) m.track_id = 0;
    }
    validate_linked_tracks();
    m_composer_type = TRACK_NO_TYPE;
    m_musician_type = TRACK_NO_TYPE;
    m_style_patch_name.clear();
}

uint8_t CSongTrack::get_mode_in_band_style(const BAND_STYLE* band_style, uint32_t track_id,
                                           MUSICIAN_STYLE** out_musician) {
    if (!band_style) return m_compose_mode;
    MUSICIAN_STYLE* musician = nullptr;
    if (is_song_drum_fill_track())
        musician = CSong::find_drum_fill_musician(const_cast<BAND_STYLE*>(band_style));
    else
        musician = musician_for_track(band_style, effective_id(track_id));
    if (!musician) return m_compose_mode;
    // Written only when a musician is found, so a caller must initialise its pointer first.
    if (out_musician) *out_musician = musician;
    return musician->track_mode;
}

bool CSongTrack::set_mode_in_band_style(uint8_t mode, BAND_STYLE* band_style, uint32_t track_id,
                                        MUSICIAN_STYLE** out_musician) {
    if (!is_style_track()) return false;
    if (band_style) {
        if (is_song_drum_fill_track()) {
            MUSICIAN_STYLE* fill = CSong::find_drum_fill_musician(band_style);
            // A band style without a fill musician makes the call fail; the track's own mode is
            // not used instead.
            if (!fill) return false;
            fill->track_mode = mode;
            if (out_musician) *out_musician = fill;
            return true;
        }
        if (MUSICIAN_STYLE* musician = musician_for_track(band_style, effective_id(track_id))) {
            musician->track_mode = mode;
            if (out_musician) *out_musician = musician;
            return true;
        }
    }
    // The track's own field only records whether the mode is TRACK_MODE_KEEP: 1 if so, 0 for any
    // other mode.
    m_compose_mode = mode == TRACK_MODE_KEEP ? 1 : 0;
    return true;
}

uint8_t CSongTrack::get_mode_in_band_style_at(CSong& song, uint32_t clock, uint32_t track_id,
                                              MUSICIAN_STYLE** out_musician) {
    return get_mode_in_band_style(song.get_band_style_at(clock), track_id, out_musician);
}

bool CSongTrack::set_mode_in_band_style_at(CSong& song, uint32_t clock, uint8_t mode, uint32_t track_id,
                                           MUSICIAN_STYLE** out_musician) {
    return set_mode_in_band_style(mode, song.get_band_style_at(clock), track_id, out_musician);
}

MUSICIAN_STYLE* CSongTrack::find_musician_in_band_style(CSong& song, uint32_t clock, uint32_t track_id) {
    MUSICIAN_STYLE* musician = nullptr;
    BAND_STYLE* band_style = song.get_band_style_at(clock);
    if (!band_style) return nullptr;
    get_mode_in_band_style(band_style, track_id, &musician);
    return musician;
}
