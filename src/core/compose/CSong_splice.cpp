// Writing a composed list into the song: only inside the splice range, only where the
// track's mode items say Compose (erasing where they say Erase), spread over the style
// track and its voice tracks by MIDI channel, with the controller state restored at
// the edges of every written or erased stretch.
#include "core/compose/compose_driver.h"

#include "core/base/settings_values.h"
#include "core/midi/style_patch_lookups.h"
#include "core/model/channel_context.h"
#include "core/song/CSong.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

using CONTEXTS = std::array<CHANNEL_CONTEXT, 16>;

struct MODE_ITEM {
    uint32_t clock;
    uint8_t mode;
};

// A target without a channel of its own is restored channel by channel; one with a
// channel takes the state of all its events and is restored on its channel.
int context_channel(const CSongTrack& target) {
    return target.m_channel >= 16 ? CONTEXT_ALL_CHANNELS : CONTEXT_ANY_CHANNEL;
}

CONTEXTS state_before(const CEventList& list, uint32_t clock, int channel) {
    CONTEXTS c{};
    init_channel_contexts(c.data(), channel);
    list.chase_contexts(c.data(), clock, channel);
    return c;
}

void write_changes(CSongTrack& target, const CONTEXTS& in_force, const CONTEXTS& wanted, uint32_t clock,
                   bool clean = false) {
    const int channel = context_channel(target);
    target.m_event_list.write_context_changes(in_force.data(), wanted.data(), clock, channel == CONTEXT_ALL_CHANNELS,
                                              target.m_channel, clean);
}

uint32_t plus_one(uint32_t clock) { return clock == 0xFFFFFFFFu ? clock : clock + 1; }

// Whether the list holds an event (its End Of Track aside) at or after the clock.
bool has_events_from(const CEventList& list, uint32_t from) {
    for (uint32_t i = 0; i < list.count(); ++i) {
        const EVENT32& ev = list[i];
        if (ev.status != EV_END_OF_TRACK && ev.clocks >= from) return true;
    }
    return false;
}

// Removes the target's events of [a, b); later events keep their times.
void erase_stretch(CSongTrack& target, uint32_t a, uint32_t b) {
    CEventList& list = target.m_event_list;
    if (list.is_empty() || b <= a) return;
    if (!g_settings_values.composer_use_controller_context_when_punching) {
        list.remove_range(a, b - 1, true);
        return;
    }
    const int channel = context_channel(target);
    const CONTEXTS before = state_before(list, a, channel);
    const CONTEXTS after = state_before(list, plus_one(b), channel);
    list.remove_range(a, b - 1, true);
    if (has_events_from(list, b)) write_changes(target, before, after, b);
}

// Writes the voice list's events of [a, b) over the target's.
void write_stretch(CSongTrack& target, const CEventList& voice, const CEventList& composed, uint32_t a, uint32_t b) {
    CEventList& list = target.m_event_list;
    const bool restore = g_settings_values.composer_use_controller_context_when_punching != 0;
    const int channel = context_channel(target);
    CONTEXTS before{}, after{}, composer{};
    if (restore) {
        before = state_before(list, a, channel);
        after = state_before(list, plus_one(b), channel);
        composer = state_before(composed, a, channel);
    }
    list.paste(voice.events(), a, b - 1, a, 1, true);
    if (!restore) return;
    write_changes(target, before, composer, a);
    // The state is handed back to the music after the stretch; where the track has none,
    // nothing is written there, so that the song does not reach into a measure past its end.
    if (!has_events_from(list, b)) return;
    const CONTEXTS written = state_before(list, b, channel);
    write_changes(target, written, after, b, true);
}

CSongTrack* make_voice_track(CSong& song, CSongTrack* track, int voice) {
    const int index = song.index_of_track_id(track->m_id);
    if (index < 0) return nullptr;
    CSongTrack* t = nullptr;
    for (int k = index + 1; k < song.m_tracks.get_size() && !t; ++k)
        if (song.m_tracks.get_at(k)->is_blank()) t = song.m_tracks.get_at(k);
    if (!t) return nullptr;
    t->copy_settings(*track, false);
    char name[512];
    std::snprintf(name, sizeof name, "%s Voice %i", track->m_name.c_str(), voice + 1);
    t->m_name = name;
    t->m_composer_type = TRACK_NO_TYPE;
    t->m_musician_type = TRACK_NO_TYPE;
    t->m_compose_mode = 0;
    t->clear_linked_track_ids();
    t->m_channel = TRACK_NO_CHANNEL;
    if (const STYLE_PATCH* patch = find_style_patch(t->m_style_patch_name, g_style_patch_table, 1)) {
        uint8_t channel = TRACK_NO_CHANNEL;
        if (song.m_tracks.find_free_channel(t->m_port, patch->channels, channel)) t->m_channel = channel;
    }
    track->m_linked_track_ids[static_cast<std::size_t>(voice)] = t->m_id;
    song.m_style_tracks_added = 1;
    return t;
}

void compose_segment_into_voices(CSong& song, CEventList& composed, uint32_t cur, uint32_t seg_end, CSongTrack* track) {
    // Voice lists: one per channel when the composed list uses several and splitting is on.
    CEventListArray owned;
    std::array<const CEventList*, TRACK_LINK_SLOTS> voices{};
    if (composed.count_channels() > 1 && g_settings_values.composer_split_multi_channel_riffs_to_separate_tracks) {
        composed.split_by_channel(owned);
        for (int v = 0; v < TRACK_LINK_SLOTS && v < owned.get_size(); ++v)
            voices[static_cast<std::size_t>(v)] = owned.get_at(v);
    } else {
        voices[0] = &composed;
    }

    std::array<bool, TRACK_LINK_SLOTS> written{};
    for (int v = 0; v < TRACK_LINK_SLOTS; ++v) {
        const CEventList* voice = voices[static_cast<std::size_t>(v)];
        if (!voice || voice->is_empty()) continue;
        CSongTrack* target = v == 0 ? track : song.find_track_by_id(track->m_linked_track_ids[static_cast<std::size_t>(v)]);
        if (!target) target = make_voice_track(song, track, v);
        if (!target) continue;  // no blank track left after the style track
        written[static_cast<std::size_t>(v)] = true;
        write_stretch(*target, *voice, composed, cur, seg_end);
    }
    for (int v = 0; v < TRACK_LINK_SLOTS; ++v) {
        if (written[static_cast<std::size_t>(v)]) continue;
        CSongTrack* target = v == 0 ? track : song.find_track_by_id(track->m_linked_track_ids[static_cast<std::size_t>(v)]);
        if (!target || target->m_event_list.is_empty()) continue;
        if (v > 0 && target->m_compose_mode == TRACK_MODE_KEEP) continue;
        erase_stretch(*target, cur, seg_end);
    }
}

}  // namespace

void CSong::splice_composed_events(CEventList& composed, CEventList& modes, uint32_t from, uint32_t to,
                                   CSongTrack* track) {
    if (!track || to <= from) return;
    std::vector<MODE_ITEM> items;
    for (uint32_t i = 0; i < modes.count(); ++i)
        if (modes[i].status != EV_END_OF_TRACK) items.push_back({modes[i].clocks, modes[i].data1});
    // The mode in force at `from`: the last item at or before it.
    std::size_t i = items.size();
    for (std::size_t k = 0; k < items.size() && items[k].clock <= from; ++k) i = k;
    if (i == items.size()) return;

    const bool has_composed = has_events_from(composed, from);
    const auto style_track_targets = [&] {
        std::vector<CSongTrack*> out{track};
        for (int v = 1; v < TRACK_LINK_SLOTS; ++v) {
            CSongTrack* t = find_track_by_id(track->m_linked_track_ids[static_cast<std::size_t>(v)]);
            if (t && t != track && t->is_style_track() && t->m_compose_mode != TRACK_MODE_KEEP &&
                std::find(out.begin(), out.end(), t) == out.end())
                out.push_back(t);
        }
        return out;
    };
    const auto erase_all = [&](uint32_t a, uint32_t b) {
        for (CSongTrack* t : style_track_targets()) erase_stretch(*t, a, b);
    };

    uint32_t cur = from;
    while (cur < to && i < items.size()) {
        std::size_t j = i;
        while (j + 1 < items.size() && items[j + 1].mode == items[i].mode) ++j;
        const uint32_t seg_end = j + 1 < items.size() ? std::min(items[j + 1].clock, to) : to;
        if (seg_end > cur) {
            const uint8_t mode = items[i].mode;
            if (mode == TRACK_MODE_ERASE || (mode == TRACK_MODE_COMPOSE && !has_composed)) {
                erase_all(cur, seg_end);
            } else if (mode == TRACK_MODE_COMPOSE) {
                compose_segment_into_voices(*this, composed, cur, seg_end, track);
            }
            cur = seg_end;
        }
        i = j + 1;
    }
}

void CSong::remove_orphan_band_style_changes(uint32_t from, uint32_t thru) {
    m_band_style_list.clear_marks_and_remove([&](const EVENT32& ev) {
        return ev.status == EV_BAND_STYLE && ev.clocks >= from && ev.clocks <= thru && !find_band_style(event_id(ev));
    });
}
