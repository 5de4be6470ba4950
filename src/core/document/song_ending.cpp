#include "core/document/song_ending.h"

#include "core/song/CSong.h"

namespace {

// The last event of the kind in the list, or null.
EVENT32* last_of_kind(CEventList& list, uint8_t status) {
    for (uint32_t i = list.count(); i > 0; --i)
        if (list[i - 1].status == status) return &list[i - 1];
    return nullptr;
}

// The fill in the measure before `from` goes to the measure before `to`, unless one
// lies there already.
void move_fill_leading_in(CSong& song, uint32_t from, uint32_t to) {
    if (from == 0 || to == 0) return;
    const EVENT32* fill = song.get_drum_fill_at(from - 1);
    if (!fill || song.get_drum_fill_at(to - 1)) return;
    EVENT32 moved = *fill;
    song.remove_drum_fill(from - 1);
    moved.clocks = song.m_time_sig_list.measure_start_at(to - 1);
    song.m_drum_fill_list.insert(moved, false);
}

}  // namespace

SONG_ENDING find_song_ending(CSong& song) {
    SONG_ENDING out;
    const EVENT32* change = last_of_kind(song.m_band_style_list, EV_BAND_STYLE);
    const BAND_STYLE* band = change ? song.find_band_style(event_id(*change)) : nullptr;
    if (!band || !(band->flags & BAND_IS_ENDING)) return out;
    CTimeSigEventList& ts = song.m_time_sig_list;
    const uint32_t end = ts.measure_to_clocks(ts.measure_at(change->clocks) + 1);
    const EVENT32* chord = last_of_kind(song.m_chord_list, EV_CHORD);
    if (chord && chord->clocks >= end) return out;   // the song goes on after it
    out = {true, change->clocks, end};
    return out;
}

bool follow_song_end(CSong& song, const SONG_ENDING& before) {
    const EVENT32* chord = last_of_kind(song.m_chord_list, EV_CHORD);
    if (!before.found || !chord || !takes_ending_along(before, chord->clocks)) return false;
    CCompEventList& list = song.m_band_style_list;
    EVENT32* change = list.find_next_of_kind(before.clock, EV_BAND_STYLE);
    if (!change || change->clocks != before.clock) return false;
    CTimeSigEventList& ts = song.m_time_sig_list;
    EVENT32 moved = *change;
    moved.clocks = ts.measure_start_at(chord->clocks);
    const uint32_t end = ts.measure_to_clocks(ts.measure_at(moved.clocks) + 1);
    list.remove_at(list.index_of(change));
    list.insert(moved, false);
    move_fill_leading_in(song, before.clock, moved.clocks);
    // Through the setters, which tell the views (the transport's read-outs among them).
    if (song.m_punch_out + 1 == before.measure_end) song.set_punch_out(end - 1, true);
    if (song.m_loop_to + 1 == before.measure_end) song.set_loop_to(end - 1, true, true, true);
    return true;
}
