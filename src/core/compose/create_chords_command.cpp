/*
 * Prepares the range and tracks for recognizing chords from a song's tracks, and later writes the
 * result back. The settings step works on a copy, so the song's stored settings stay as they were.
 * The paste step changes the song itself: it clears the range, inserts the new chords, then marks
 * the progression style items that govern it. Both ends of the range are inclusive throughout.
 */
#include "core/compose/create_chords_command.h"

#include "core/model/CChordEventList.h"
#include "core/model/event32.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"

#include <algorithm>

namespace {
constexpr uint8_t PROGRESSION_ITEM_KEEP = 0x01;
}

uint32_t create_chords_last_clock(CSong& song) {
    uint32_t last = song.get_last_clock(false);
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        const CEventList& events = song.m_tracks.get_at(i)->m_event_list;
        for (uint32_t k = 0; k < events.count(); ++k) {
            const EVENT32& e = events[k];
            // A note at 960 lasting 480 sounds through 1439. The sum is made in 64 bits and
            // capped, so a note near the top of the clock range cannot wrap to a small value.
            if (is_note_on_status(e.status) && e.dur > 0)
                last = static_cast<uint32_t>(std::max<uint64_t>(last, std::min<uint64_t>(uint64_t(e.clocks) + e.dur - 1u, UINT32_MAX)));
        }
    }
    return last;
}

CREATE_CHORDS_SETTINGS prepare_create_chords_settings(CSong& song) {
    CREATE_CHORDS_SETTINGS working;
    if (song.m_create_chords_settings) working = *song.m_create_chords_settings;
    if (song.has_selection()) {
        working.from = song.get_select_from();
        // The selection's end is exclusive, thru is inclusive.
        working.thru = song.get_select_to() - 1;
    } else {
        working.from = 0;
        working.thru = create_chords_last_clock(song);
    }
    if (song.count_selected_tracks() > 0) {
        working.chord_track_ids.clear();
        bool bass_found = false;
        for (int i = 0; i < song.m_tracks.get_size(); ++i) {
            const CSongTrack* track = song.m_tracks.get_at(i);
            if (!track || !track->m_selected) continue;
            // Only the first selected bass track supplies the roots and stays out of the chord
            // tracks; further bass tracks count as chord tracks.
            if (!bass_found && track->is_bass_track()) {
                bass_found = true;
                working.bass_track_id = track->m_id;
                working.root_method = 2;
                continue;
            }
            working.chord_track_ids.push_back(track->m_id);
        }
        // Method 2 goes with a selected bass track, so a stored 2 cannot stand without one.
        if (!bass_found && working.root_method == 2) working.root_method = 1;
    }
    return working;
}

bool paste_created_chords(CSong& song, const CChordEventList& chords, uint32_t from, uint32_t thru) {
    CChordEventList& map = song.m_chord_list;
    map.remove_range(from, thru, true);
    for (uint32_t i = 0; i < chords.count(); ++i) {
        const EVENT32& ev = chords[i];
        if (ev.status != EV_CHORD || ev.clocks < from || ev.clocks > thru) continue;
        map.insert(ev, true);
    }

    bool kept = false;
    // Without a start item nothing would be in force at `from` to keep.
    CMeasureItemEventList& items = song.m_progression_style_list.items();
    items.ensure_start_item();
    EVENT32* in_force = nullptr;
    for (uint32_t i = 0; i < items.count(); ++i) {
        EVENT32& item = items[i];
        if (item.status != EV_MEASURE_ITEM) continue;
        // Items run in clock order, so the last one at or before from wins. With items at 0, 1920
        // and 3840 and a range of 2000 to 3840, those at 1920 and 3840 are marked.
        if (item.clocks <= from) {
            in_force = &item;
        } else if (item.clocks <= thru) {
            item.flags |= PROGRESSION_ITEM_KEEP;
            kept = true;
        }
    }
    if (in_force) {
        in_force->flags |= PROGRESSION_ITEM_KEEP;
        kept = true;
    }
    return kept;
}
