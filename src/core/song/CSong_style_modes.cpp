// Progression style items (where the progression composer writes or keeps chords) and
// the track modes of style tracks.
#include "core/song/CSong.h"

#include "core/song/CSongTrack.h"
#include "core/song/song_undo_hook.h"

// Starts out null, and set_progression_to_keep then skips the undo step without an error.
void (*g_song_add_undo_item)(CUndoManager* manager, CSong* song, int type, const char* name) = nullptr;

// The start item is ensured before the search, so that a position ahead of the first user item has
// something to find. The result points into the list, so changes to the list can make it stale.
EVENT32* CSong::get_current_progression_style() {
    CMeasureItemEventList& items = m_progression_style_list.items();
    items.ensure_start_item();
    return items.find_prev_of_kind(m_current_clocks, EV_MEASURE_ITEM);
}

int CSong::delete_progression_style_at(uint32_t clock) {
    CMeasureItemEventList& items = m_progression_style_list.items();
    items.ensure_start_item();
    EVENT32* item = items.find_prev_of_kind(clock, EV_MEASURE_ITEM);
    if (!item) return 0;
    m_progression_style_list.remove_style(static_cast<int>(items.index_of(item)));
    return 1;
}

// Returns the changed item, or null when there is none at the current position. The flag is added
// to the item's other flags, which stay.
EVENT32* CSong::set_progression_to_keep(bool record_undo, bool send_hint_after) {
    EVENT32* item = get_current_progression_style();
    if (!item) return nullptr;
    if (record_undo && m_undo_manager && g_song_add_undo_item) {
        // The position is remembered because the undo hook may leave the old pointer stale.
        const uint32_t index = m_progression_style_list.items().index_of(item);
        g_song_add_undo_item(m_undo_manager, this, UNDO_SET_PROGRESSION_TO_KEEP, "Set Progression Composer to Keep");
        item = &m_progression_style_list.items()[index];  // look it up again after the song was copied
    }
    item->flags |= 0x01;
    if (send_hint_after) send_hint(nullptr, HINT_PROGRESSION_STYLES_CHANGED, nullptr);
    return item;
}

// The filters add up: a style track is taken when any one of them matches. Blank tracks and other
// kinds are passed over even with all set. Returns 1 when at least one track reported a change.
int CSong::set_style_track_mode(uint8_t mode, bool all_band_styles, bool drum, bool instrument, bool current,
                                bool selected, bool all) {
    CSongTrack* current_track = current ? get_current_track() : nullptr;
    bool changed = false;
    for (int i = 0; i < m_tracks.get_size(); ++i) {
        CSongTrack* track = m_tracks.get_at(i);
        if (!track || track->is_blank() || !track->is_style_track()) continue;
        const bool chosen = all || (current && track == current_track) || (selected && track->m_selected) ||
                            (drum && track->is_drum_track()) || (instrument && track->is_instrument_track());
        if (!chosen) continue;
        if (all_band_styles) {
            // Every band style is visited for every chosen track, so a change in one does not end
            // the loop. Otherwise only the band style at the current position is set.
            for (BAND_STYLE& b : m_isr_song->band_styles)
                if (track->set_mode_in_band_style(mode, &b)) changed = true;
        } else if (track->set_mode_in_band_style(mode, get_band_style_at(m_current_clocks))) {
            changed = true;
        }
    }
    return changed ? 1 : 0;
}
