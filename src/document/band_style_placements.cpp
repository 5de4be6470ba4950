/*
 * Looks up the band style change in force at a position, then walks the list from its start and
 * collects the clocks of the changes that carry the same id.
 */
#include "document/band_style_placements.h"

#include "song/CSong.h"

std::vector<std::uint32_t> band_style_placements(CSong& song, std::uint32_t position) {
    std::vector<std::uint32_t> clocks;
    CCompEventList& list = song.m_band_style_list;
    const EVENT32* in_force = list.count() ? list.find_prev_of_kind(position, EV_BAND_STYLE) : nullptr;
    // A change later than the position, or one whose id the song cannot resolve to a band style,
    // counts as none in force.
    if (!in_force || in_force->clocks > position || !song.find_band_style(event_id(*in_force))) return clocks;
    const std::uint32_t id = event_id(*in_force);
    for (std::uint32_t i = 0; i < list.count(); ++i) {
        const EVENT32& ev = list.events()[i];
        if (ev.status == EV_END_OF_TRACK) break;
        if (ev.status == EV_BAND_STYLE && event_id(ev) == id) clocks.push_back(ev.clocks);
    }
    return clocks;
}
