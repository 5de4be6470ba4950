/*
 * Holds a song's tracks as owned pointers in display order and runs the operations that span
 * several of them: ids, selection, mute and solo, links, and port and channel assignment. Tracks
 * are found by id, so index_of and what builds on it need ids that are unique and not 0. Removing
 * a track only takes it out of the list, while delete_all and the destructor also free it. Style
 * patches supply a style track's port, channel, bank and program, and channels already taken by
 * other tracks steer that choice.
 */
#include "core/song/CTrackList.h"

#include "core/base/app_services.h"
#include "core/base/settings_values.h"
#include "core/midi/style_patch_lookups.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"

#include <strings.h>

#include <array>
#include <unordered_map>

ClickModifierReader g_click_modifier_reader = nullptr;

namespace {

// tm_year counts from 1900 and tm_mon from 0, so this is 1 January 1999, 01:01:01 local time. The
// -1 lets mktime work out daylight saving itself.
std::time_t drum_fills_epoch() {
    std::tm t{};
    t.tm_year = 99;
    t.tm_mon = 0;
    t.tm_mday = 1;
    t.tm_hour = 1;
    t.tm_min = 1;
    t.tm_sec = 1;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Searches from the top, so a patch that allows 9 and 15 gives 15. The result is -1 when no
// channel is allowed.
int highest_allowed_channel(const uint8_t channels[16]) {
    for (int c = 15; c >= 0; --c)
        if (channels[c]) return c;
    return -1;
}

}  // namespace

CTrackList::CTrackList() : m_drum_fills_created(drum_fills_epoch()) {}

CTrackList::~CTrackList() {
    delete_all();
    m_linked_ids.clear();
}

// Checks all tracks instead of stopping at the first problem, so that the caller gets a full list;
// problems may be null. Messages count tracks from 1: the ids 4, 7, 4 give "Track 3 has the id 4
// of track 1".
bool CTrackList::validate_ids(std::vector<std::string>* problems) const {
    bool valid = true;
    std::unordered_map<uint32_t, int> first;
    for (int i = 0; i < get_size(); ++i) {
        const uint32_t id = get_at(i)->m_id;
        std::string problem;
        if (id == 0) {
            problem = "Track " + std::to_string(i + 1) + " has the id 0";
        } else if (const auto [at, inserted] = first.emplace(id, i); !inserted) {
            problem = "Track " + std::to_string(i + 1) + " has the id " + std::to_string(id) + " of track " +
                      std::to_string(at->second + 1);
        }
        if (problem.empty()) continue;
        valid = false;
        if (problems) problems->push_back(problem);
    }
    return valid;
}

// next_id holds the last id given out, not the next free one: with 12 on entry, the track gets 13.
// The 0 that validate_ids rejects is thus never given out when counting starts at 0.
int CTrackList::add_track(CSongTrack* track, uint32_t& next_id) {
    track->m_id = ++next_id;
    m_tracks.push_back(track);
    return get_size() - 1;
}

// Keeps the id the track already has, so the caller is responsible for it being unique.
int CTrackList::append(CSongTrack* track) {
    m_tracks.push_back(track);
    return get_size() - 1;
}

void CTrackList::insert_track(int index, CSongTrack* track, uint32_t& next_id, int /*count*/) {
    // The list owns its records: one record goes in once, whatever count a caller asks
    // for, since several slots holding one pointer would delete it several times.
    track->m_id = ++next_id;
    // An index outside the list is moved to the nearest end and not refused.
    if (index < 0) index = 0;
    if (index > get_size()) index = get_size();
    m_tracks.insert(m_tracks.begin() + index, track);
}

// Takes the pointers out without deleting the tracks, so the caller must hold on to them or free
// them. A range past the end is cut off: with 5 tracks, remove_at(3, 10) takes out tracks 3 and 4.
void CTrackList::remove_at(int index, int count) {
    if (index < 0 || index >= get_size() || count <= 0) return;
    const int end = std::min(get_size(), index + count);
    m_tracks.erase(m_tracks.begin() + index, m_tracks.begin() + end);
}

void CTrackList::delete_all() {
    while (!m_tracks.empty()) {
        CSongTrack* track = m_tracks.front();
        // The track is reset while it is still in the list, and leaves the list before it is
        // deleted, so the list never holds a freed pointer.
        track->reset();
        m_tracks.erase(m_tracks.begin());
        delete track;
    }
}

void CTrackList::free_all_events() {
    for (CSongTrack* t : m_tracks) t->m_event_list.free_events();
}

// Compares ids, not pointers, so a copy of a track is found at the place of its original. With
// duplicate ids the first one wins.
int CTrackList::index_of(const CSongTrack* track) const {
    if (!track) return -1;
    for (int i = 0; i < get_size(); ++i)
        if (m_tracks[static_cast<std::size_t>(i)]->m_id == track->m_id) return i;
    return -1;
}

// ---- selection --------------------------------------------------------------------

void CTrackList::deselect_all() {
    m_select_anchor = -1;
    for (CSongTrack* t : m_tracks) t->m_selected = 0;
}

// Only adds to the selection: with non_blank_only set, a blank track that is already selected
// stays selected.
void CTrackList::select_all(bool non_blank_only) {
    for (CSongTrack* t : m_tracks)
        if (!non_blank_only || !t->is_blank()) t->m_selected = 1;
}

int CTrackList::count_selected() const {
    int n = 0;
    for (const CSongTrack* t : m_tracks) n += t->m_selected ? 1 : 0;
    return n;
}

bool CTrackList::has_selected() const {
    for (const CSongTrack* t : m_tracks)
        if (t->m_selected) return true;
    return false;
}

int CTrackList::count_trailing_blank_tracks() {
    int n = 0;
    for (int i = get_size() - 1; i >= 0 && get_at(i)->is_blank(); --i) ++n;
    return n;
}

// ---- output -----------------------------------------------------------------------

void CTrackList::send_settings_once_per_port_channel() {
    const SongEngineSendBatch batch;
    std::array<std::array<bool, 16>, 32> sent{};
    for (CSongTrack* t : m_tracks) {
        // The range checks also protect the 32 by 16 table from a track without a channel. The
        // first track in list order speaks for its port and channel, and later ones on the same
        // pair are skipped.
        if (t->m_kind == 0 || t->m_port > 31 || t->m_channel > 15 || sent[t->m_port][t->m_channel]) continue;
        t->send_settings();
        sent[t->m_port][t->m_channel] = true;
    }
}

// ---- mute and solo ----------------------------------------------------------------

bool CTrackList::apply_click_modifiers(CSongTrack* clicked, uint8_t CSongTrack::*flag) {
    // Expects the click to have toggled the clicked track's flag already, and spreads that new
    // value to other tracks. Passing the flag as a member pointer lets mute and solo share the
    // code. The result tells whether the loops wrote to any track, even if the value was the same.
    if (!clicked) return false;
    const CLICK_MODIFIERS keys = g_click_modifier_reader ? g_click_modifier_reader() : CLICK_MODIFIERS{};
    bool any = false;
    // Ctrl without Alt passes the value on to the tracks that share the clicked track's port and
    // channel. Shift also clears the flag on all other non-blank tracks.
    if (keys.ctrl && !keys.alt) {
        const uint8_t value = clicked->*flag;
        for (CSongTrack* t : m_tracks) {
            if (t == clicked || t->is_blank()) continue;
            if (t->m_port == clicked->m_port && t->m_channel == clicked->m_channel) {
                t->*flag = value;
                any = true;
            } else if (keys.shift) {
                t->*flag = 0;
                any = true;
            }
        }
        return any;
    }
    if (!keys.alt) return false;
    // The click's toggle is undone; the group loop below sets the clicked track again
    // when it belongs to the group.
    const uint8_t value = clicked->*flag;
    // Ctrl+Alt picks the drum tracks, Alt alone the instrument tracks. If solo is switched on with
    // Ctrl+Alt on an instrument track, that track goes back to 0 and the drum tracks get 1.
    clicked->*flag = value ? 0 : 1;
    const bool drums = keys.ctrl;
    for (CSongTrack* t : m_tracks) {
        if (t->is_blank()) continue;
        if (drums ? t->is_drum_track() : t->is_instrument_track()) {
            t->*flag = value;
            any = true;
        } else if (keys.shift) {
            t->*flag = 0;
            any = true;
        }
    }
    return any;
}

bool CTrackList::apply_solo_click_modifiers(CSongTrack* clicked) {
    return apply_click_modifiers(clicked, &CSongTrack::m_solo);
}

bool CTrackList::apply_mute_click_modifiers(CSongTrack* clicked) {
    return apply_click_modifiers(clicked, &CSongTrack::m_mute);
}

void CTrackList::mute_all() {
    for (CSongTrack* t : m_tracks)
        if (!t->is_blank()) t->m_mute = 1;
}
void CTrackList::unmute_all() {
    for (CSongTrack* t : m_tracks)
        if (!t->is_blank()) t->m_mute = 0;
}
void CTrackList::solo_all() {
    for (CSongTrack* t : m_tracks)
        if (!t->is_blank()) t->m_solo = 1;
}
void CTrackList::unsolo_all() {
    for (CSongTrack* t : m_tracks)
        if (!t->is_blank()) t->m_solo = 0;
}
// The group methods only switch flags on and leave the other tracks as they are. To hear nothing
// but the drums, call unsolo_all before solo_drum_tracks.
void CTrackList::mute_instrument_tracks() {
    for (CSongTrack* t : m_tracks)
        if (!t->is_blank() && t->is_instrument_track()) t->m_mute = 1;
}
void CTrackList::mute_drum_tracks() {
    for (CSongTrack* t : m_tracks)
        if (!t->is_blank() && t->is_drum_track()) t->m_mute = 1;
}
void CTrackList::mute_selected_tracks() {
    for (CSongTrack* t : m_tracks)
        if (!t->is_blank() && t->m_selected) t->m_mute = 1;
}
void CTrackList::solo_instrument_tracks() {
    for (CSongTrack* t : m_tracks)
        if (!t->is_blank() && t->is_instrument_track()) t->m_solo = 1;
}
void CTrackList::solo_drum_tracks() {
    for (CSongTrack* t : m_tracks)
        if (!t->is_blank() && t->is_drum_track()) t->m_solo = 1;
}
void CTrackList::solo_selected_tracks() {
    for (CSongTrack* t : m_tracks)
        if (!t->is_blank() && t->m_selected) t->m_solo = 1;
}

// ---- style tracks and links -------------------------------------------------------

void CTrackList::validate_links() {
    for (CSongTrack* t : m_tracks) t->validate_linked_tracks();
}

void CTrackList::rebuild_linked_id_set() {
    // Built up from nothing, so ids whose links are gone drop out. Only the links held by style
    // tracks count.
    m_linked_ids.clear();
    for (const CSongTrack* t : m_tracks) {
        if (!t->is_style_track()) continue;
        for (uint32_t id : t->m_linked_track_ids)
            if (id) m_linked_ids.insert(id);
    }
}

bool CTrackList::apply_style_patch_output(CSongTrack* track) {
    if (!track || !track->is_style_track()) return false;
    const STYLE_PATCH* patch = track->m_style_patch_name.empty()
                                   ? nullptr
                                   : find_style_patch(track->m_style_patch_name, g_style_patch_table, 0);
    if (!patch) return false;
    track->m_port = patch->port;
    // The channel is released before the search. find_free_channel looks at every track, this one
    // included, so its own old channel would otherwise count as taken.
    track->m_channel = TRACK_NO_CHANNEL;
    if (patch->is_drum) {
        // Drum patches take the highest allowed channel even if other tracks use it. Other patches
        // take the lowest allowed channel that is free on the port, and stay without a channel
        // when there is none.
        const int c = highest_allowed_channel(patch->channels);
        if (c >= 0) track->m_channel = static_cast<uint8_t>(c);
    } else {
        uint8_t c = 0;
        if (find_free_channel(patch->port, patch->channels, c)) track->m_channel = c;
    }
    // A larger bank becomes TRACK_NO_BANK and a larger program becomes 128, so that neither wraps
    // around when stored in the narrower field.
    track->m_bank = static_cast<uint16_t>(patch->bank > TRACK_NO_BANK ? TRACK_NO_BANK : patch->bank);
    track->m_patch = patch->program > 128 ? 128 : patch->program;
    return true;
}

void CTrackList::apply_style_patch_outputs(std::vector<CSongTrack*>& out) {
    // With any track selected, only selected ones are handled, otherwise all. List order matters,
    // because each track takes its channel before the next one searches. Only tracks that found a
    // patch are added to out, which is not emptied first.
    const bool only_selected = has_selected();
    for (CSongTrack* t : m_tracks)
        if ((!only_selected || t->m_selected) && apply_style_patch_output(t)) out.push_back(t);
}

// Blank tracks occupy their channel here too, unlike in is_port_channel_used. out_channel is
// written only on success.
bool CTrackList::find_free_channel(int port, const uint8_t allowed[16], uint8_t& out_channel) const {
    for (int c = 0; c < 16; ++c) {
        if (!allowed[c]) continue;
        bool used = false;
        for (const CSongTrack* t : m_tracks)
            if (t->m_port == port && t->m_channel == c) {
                used = true;
                break;
            }
        if (!used) {
            out_channel = static_cast<uint8_t>(c);
            return true;
        }
    }
    return false;
}

bool CTrackList::is_port_channel_used(int port, int channel) {
    for (CSongTrack* t : m_tracks)
        if (!t->is_blank() && t->m_port == port && t->m_channel == channel) return true;
    return false;
}

// Even a plain lookup writes: the track that is found gets its composer and musician types set
// again. The name is compared without regard to case.
CSongTrack* CTrackList::find_drum_fill_track(bool create) {
    for (CSongTrack* t : m_tracks) {
        if (t->is_style_track() && strcasecmp(t->m_name.c_str(), DRUM_FILL_TRACK_NAME) == 0) {
            t->m_composer_type = 5;
            t->m_musician_type = 0;
            return t;
        }
    }
    if (!create) return nullptr;
    // No track is added to the list. The first blank one is turned into the fills track, and the
    // result is null when none is left.
    for (CSongTrack* t : m_tracks) {
        if (!t->is_blank()) continue;
        m_drum_fills_created = std::time(nullptr);
        t->m_name = DRUM_FILL_TRACK_NAME;
        t->m_kind = TRACK_KIND_BLANK;
        t->set_kind_if_unset(TRACK_KIND_STYLE);
        t->m_composer_type = 5;
        t->m_musician_type = 0;
        const std::string& name = g_settings_values.composer_drum_fills_default_style_patch;
        const STYLE_PATCH* patch = name.empty() ? nullptr : find_style_patch(name, g_style_patch_table, 0);
        if (patch) {
            t->m_port = patch->port;
            t->m_style_patch_name = patch->name;
            const int c = highest_allowed_channel(patch->channels);
            // Channel 9, counted from 0, is the General MIDI drum channel. It serves when the
            // patch allows no channel, and below when there is no patch.
            t->m_channel = static_cast<uint8_t>(c >= 0 ? c : 9);
        } else {
            t->m_port = 0;
            t->m_channel = 9;
        }
        return t;
    }
    return nullptr;
}

// Gives a track without a channel the one its events use, provided they all agree. Events with
// status 0x92 and 0xB2 give channel 2; 0x92 and 0x93 disagree, so the track is left as it is.
// Tracks that are no style tracks also lose their compose mode.
void CTrackList::normalize_tracks() {
    for (CSongTrack* t : m_tracks) {
        if (!t->is_style_track()) t->m_compose_mode = 0;
        if (t->m_channel <= 15) continue;
        int channel = -1;
        bool mixed = false;
        const CEventList& list = t->m_event_list;
        for (uint32_t i = 0; i < list.count() && !mixed; ++i) {
            const uint8_t status = list[i].status;
            if (!status_has_channel(status)) continue;
            const int c = status & 0x0F;
            if (channel < 0)
                channel = c;
            else if (c != channel)
                mixed = true;
        }
        if (channel >= 0 && !mixed) t->m_channel = static_cast<uint8_t>(channel);
    }
}

void CTrackList::get_modes_in_band_style(const BAND_STYLE* band_style, std::vector<uint8_t>& out) {
    // The result has one entry per track in list order, and entries not filled in stay 0. Without
    // a band style, all of them are 0.
    out.assign(m_tracks.size(), 0);
    if (!band_style) return;
    for (CSongTrack* t : m_tracks) {
        const int index = index_of(t);
        if (index >= 0) out[static_cast<std::size_t>(index)] = t->get_mode_in_band_style(band_style);
    }
}
