/*
 * Finds the band style in force at a position, walks the song's band style list and pairs each
 * change bearing that id with its one-based measure. The position lookup and the text form both
 * rely on the walk by id, so they agree on order and numbering.
 */
#include "core/stylebuilder/band_style_placements.h"

#include "core/song/CSong.h"

std::vector<BAND_STYLE_PLACEMENT> band_style_placements(CSong& song, std::uint32_t position) {
    std::vector<BAND_STYLE_PLACEMENT> places;
    CCompEventList& list = song.m_band_style_list;
    const EVENT32* in_force = list.count() ? list.find_prev_of_kind(position, EV_BAND_STYLE) : nullptr;
    // A change whose id the store does not hold gives no placements.
    if (!in_force || in_force->clocks > position || !song.find_band_style(event_id(*in_force))) return places;
    return band_style_placements_of(song, event_id(*in_force));
}

std::vector<BAND_STYLE_PLACEMENT> band_style_placements_of(CSong& song, std::uint32_t id) {
    std::vector<BAND_STYLE_PLACEMENT> places;
    CCompEventList& list = song.m_band_style_list;
    for (std::uint32_t i = 0; i < list.count(); ++i) {
        const EVENT32& ev = list.events()[i];
        // The walk stops at the end-of-track event even when the count reaches further.
        if (ev.status == EV_END_OF_TRACK) break;
        if (ev.status == EV_BAND_STYLE && event_id(ev) == id)
            places.push_back({ev.clocks, song.m_time_sig_list.measure_at(ev.clocks) + 1});
    }
    return places;
}

std::string band_style_measures_text(CSong& song, std::uint32_t band_style_id) {
    std::string text;
    for (const BAND_STYLE_PLACEMENT& place : band_style_placements_of(song, band_style_id)) {
        if (!text.empty()) text += ", ";
        text += std::to_string(place.measure);
    }
    return text.empty() ? "Not assigned" : text;
}
