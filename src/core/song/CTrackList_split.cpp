// Splitting a track into blank tracks by channel or by note, and merging the selected
// tracks into the first blank one. Nothing changes when the blank tracks do not suffice.
#include "core/song/CTrackList.h"

#include "core/base/app_services.h"
#include "core/base/settings_values.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "core/song/gm_drum_names.h"

#include <cstdio>
#include <memory>

namespace {

// The pattern must take the string first and at most one integer after it; snprintf ignores the
// spare argument when the pattern has no %i. Results longer than 511 characters are cut, not
// overrun.
std::string format(const char* pattern, const std::string& a, int n) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, a.c_str(), n);
    return buffer;
}

// Name and channel are left to the caller, as they differ per target. The events move over
// unadjusted, so time shift and transpose must come along as settings; merge_selected_tracks
// instead works them into the events.
void take_source_settings(CSongTrack& target, const CSongTrack& source) {
    target.m_kind = TRACK_KIND_MIDI;
    target.m_port = source.m_port;
    target.m_bank = source.m_bank;
    target.m_patch = source.m_patch;
    target.m_level = source.m_level;
    target.m_pan = source.m_pan;
    target.m_reverb = source.m_reverb;
    target.m_chorus = source.m_chorus;
    target.m_time_shift = source.m_time_shift;
    target.m_transpose = source.m_transpose;
    target.m_compose_mode = 0;
}

// Fills the list with the source's events that `bucket` sends to it, End Of Track excluded.
// Counted first, so that each list is allocated once.
template <class Bucket>
std::vector<std::unique_ptr<CEventList>> distribute(const CEventList& source, std::size_t lists, Bucket bucket) {
    // The bucket function runs twice per event, here and in the filling pass. It must return the
    // same value both times, below `lists`, or the writes leave the arrays sized from these
    // counts.
    std::vector<uint32_t> counts(lists, 0);
    for (uint32_t i = 0; i < source.count(); ++i)
        if (source[i].status != EV_END_OF_TRACK) ++counts[bucket(source[i])];
    std::vector<std::unique_ptr<CEventList>> out(lists);
    std::vector<EVENT32*> next(lists, nullptr);
    // Each array gets one slot more than its count: three events allocate four slots, the fourth
    // for End Of Track. Buckets without events stay null, which callers must test. The list holds
    // the array before it is filled; `next` stays as the raw write position.
    for (std::size_t b = 0; b < lists; ++b) {
        if (counts[b] == 0) continue;
        out[b] = std::make_unique<CEventList>(true, EVENT_ALLOC_ARRAY);
        next[b] = out[b]->allocate_events(counts[b] + 1);
        out[b]->set_events(next[b], counts[b] + 1, counts[b] + 1);
    }
    // Copying in source order keeps the events of each list in their original order. Afterwards
    // next[b] points at the spare last slot, so next[b][-1] is the last copied event, whose time
    // the End Of Track takes.
    for (uint32_t i = 0; i < source.count(); ++i)
        if (source[i].status != EV_END_OF_TRACK) *next[bucket(source[i])]++ = source[i];
    // The arrays are uninitialised: the End Of Track is written whole.
    for (std::size_t b = 0; b < lists; ++b)
        if (counts[b]) {
            *next[b] = EVENT32{};
            make_end_of_track(*next[b], next[b][-1].clocks);
        }
    return out;
}

std::size_t count_filled(const std::vector<std::unique_ptr<CEventList>>& lists) {
    std::size_t n = 0;
    for (const auto& l : lists) n += l && l->count() > 0 ? 1 : 0;
    return n;
}

}  // namespace

// The song's last track is never offered, even when blank. Fewer than `limit` tracks may come
// back, so callers compare the size with what they need before changing a track.
std::vector<CSongTrack*> CTrackList::collect_blank_after(int index, std::size_t limit) {
    std::vector<CSongTrack*> out;
    for (int i = index + 1; i < get_size() - 1 && out.size() < limit; ++i)
        if (get_at(i)->is_blank()) out.push_back(get_at(i));
    return out;
}

bool CTrackList::split_by_channel(int index) {
    // With 256 tracks the accepted indexes are 0 to 254.
    if (index < 0 || index > get_size() - 2) return false;
    // Status 0x93 goes to list 3; an event whose status carries no channel goes to list 16, hence
    // 17 lists.
    auto lists = distribute(get_at(index)->m_event_list, 17,
                            [](const EVENT32& ev) { return status_has_channel(ev.status) ? ev.status & 0x0F : 16; });
    return take_channel_lists(index, lists);
}

bool CTrackList::take_channel_lists(int index, std::vector<std::unique_ptr<CEventList>>& lists) {
    if (index < 0 || index > get_size() - 2) return false;
    // Playback stops before event arrays are replaced, and it stays stopped even when the call
    // then returns false for lack of blank tracks.
    app_stop_playback();
    CSongTrack* source = get_at(index);
    const std::vector<CSongTrack*> blanks = collect_blank_after(index, 17);
    // This test has to precede the loop: it guarantees that blanks[next++] stays in range and that
    // a refusal leaves no half-finished split.
    if (blanks.size() < count_filled(lists)) return false;
    const std::string base = source->m_name.empty() ? "Split events" : source->m_name;
    std::size_t next = 0;
    // `c` is the channel while `next` counts the targets used, so empty channels take up no track.
    // With events on channels 0 and 9 only, the first two blanks become "channel 1" and "channel
    // 10".
    for (std::size_t c = 0; c < lists.size() && c <= 16; ++c) {
        auto& list = lists[c];
        if (!list || list->count() == 0) continue;
        CSongTrack* target = blanks[next++];
        // The target's own events are freed first, so the swap leaves the caller's list with
        // nothing but the emptied storage.
        target->m_event_list.free_events();
        target->m_event_list.swap_events(*list);   // both arrays are new[] ones
        take_source_settings(*target, *source);
        target->m_name = c < 16 ? format("%s - channel %i", base, int(c) + 1) : format("%s - non channel events", base, 0);
        // For list 16 this stores 16, outside the 0-15 range that the rest of this code takes as a
        // real channel.
        target->m_channel = static_cast<uint8_t>(c);
        target->validate_linked_tracks();
    }
    return true;
}

bool CTrackList::split_by_note(int index) {
    if (index < 0 || index > get_size() - 2) return false;
    app_stop_playback();
    CSongTrack* source = get_at(index);
    // There are 129 lists: one for each note 0-127, and 128 for everything that is not a note-on.
    auto lists = distribute(source->m_event_list, 129, [](const EVENT32& ev) -> std::size_t {
        return is_note_on_status(ev.status) ? ev.data1 & 0x7F : 128;
    });
    const std::vector<CSongTrack*> blanks = collect_blank_after(index, 129);
    if (blanks.size() < count_filled(lists)) return false;

    // Port and channel are range-checked before the lookup. A track without a single channel gets
    // no device, so its targets are named by note alone.
    const MIDI_DEVICE* device =
        source->m_port <= 31 && source->m_channel <= 15 ? get_port_channel_device(source->m_port, source->m_channel)
                                                        : nullptr;
    const bool drum_device = device && device->kind == DEVICE_DRUM;
    const char(*kit_names)[PATCH_NAME_SIZE] =
        drum_device ? get_drum_note_names(source->m_port, source->m_channel, source->m_bank, source->m_patch) : nullptr;

    std::size_t next = 0;
    for (int k = 0; k <= 128; ++k) {
        auto& list = lists[static_cast<std::size_t>(k)];
        if (!list || list->count() == 0) continue;
        CSongTrack* target = blanks[next++];
        target->m_event_list.free_events();
        target->m_event_list.swap_events(*list);   // both arrays are new[] ones
        take_source_settings(*target, *source);
        target->m_channel = source->m_channel;
        if (k == 128) {
            target->m_name = "Non note events";
        } else {
            char note[20];
            format_note_name(note, sizeof note, k, 0);
            std::string drum_name;
            if (drum_device) {
                // Names from the device's kit win; the General MIDI ones serve only when there is
                // no kit table, and only for notes 27-87. A kit entry may fill its whole field
                // without a terminator, so its length is bounded.
                if (kit_names)
                    drum_name.assign(kit_names[k], strnlen(kit_names[k], PATCH_NAME_SIZE));
                else if (k >= 27 && k <= 87)
                    drum_name = gm_drum_note_name(k);
            }
            char name[512];
            if (!drum_name.empty())
                std::snprintf(name, sizeof name, "%s - %s (%i)", drum_name.c_str(), note, k);
            else
                std::snprintf(name, sizeof name, "%s (%i)", note, k);
            target->m_name = name;
        }
        target->validate_linked_tracks();
    }
    // The source keeps its events, so unmuted it would sound each note together with the new
    // tracks.
    source->m_mute = 1;
    return true;
}

bool CTrackList::merge_selected_tracks() {
    CSongTrack* target = nullptr;
    for (CSongTrack* t : m_tracks)
        if (t->is_blank()) {
            target = t;
            break;
        }
    // False means no blank track exists; having nothing selected counts as success and merges
    // nothing.
    if (!target) return false;
    if (!has_selected()) return true;

    // Port, bank and patch come from the first selected track, the channel from the first one that
    // has a channel. If the first has port 2 and no channel and the second has channel 5, the
    // target gets port 2 and channel 5. Selected tracks without events count here too.
    const CSongTrack* first = nullptr;
    const CSongTrack* first_with_channel = nullptr;
    for (CSongTrack* t : m_tracks) {
        if (!t->m_selected || t == target) continue;
        if (!first) first = t;
        if (!first_with_channel && t->m_channel <= 15) first_with_channel = t;
        if (t->m_event_list.count() == 0) continue;
        // The track's shift, velocity offset and transpose are applied to a copy, so the selected
        // tracks keep their events and settings. They must be worked in before merging, because
        // one target cannot hold different settings per source.
        CEventList copy(true, EVENT_ALLOC_ARRAY);
        copy.assign(t->m_event_list.events());
        const bool single = t->m_channel <= 15;
        copy.adjust_range(0, 0xFFFFFFFFu, t->m_time_shift, t->m_velocity_offset, t->m_transpose, 100, single,
                          single ? t->m_channel : 0, false, 0);
        if (target->m_event_list.count() == 0)
            target->m_event_list.assign(copy.events());
        else
            target->m_event_list.merge(copy.events(), false);
    }
    target->m_name = g_settings_values.editing_combine_selected_tracks_track_name;
    target->m_channel = first_with_channel ? first_with_channel->m_channel : TRACK_NO_CHANNEL;
    if (first) {
        target->m_port = first->m_port;
        target->m_bank = first->m_bank;
        target->m_patch = first->m_patch;
    }
    target->is_blank();  // a target with events becomes a MIDI track
    return true;
}
