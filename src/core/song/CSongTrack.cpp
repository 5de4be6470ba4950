/*
 * Holds a track's settings in plain fields, classifies the track from them, and turns them into
 * MIDI messages or engine variables. Unset fields carry a value just past their legal range, such
 * as channel 16 or patch 128, so the range checks before sending also filter out what was never
 * set. Port and channel lead to a device, and its kind together with the named style patch decides
 * whether the track counts as drums, instrument or bass. In the other direction, controllers and
 * program changes at clock 0 are gathered into TRACK_START_SETTINGS, written to the fields and
 * removed from the events. Links to other tracks are stored as ids and resolved through m_song, so
 * that pointer must be set before they can be followed.
 */
#include "core/song/CSongTrack.h"

#include "core/base/settings_values.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "core/midi/style_patch_lookups.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, so a char above 127 has to pass through
    // unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Returns null for an empty name without searching the table; callers treat null as "no style
// patch known".
const STYLE_PATCH* lookup_style_patch(const std::string& name) {
    if (name.empty()) return nullptr;
    return find_style_patch(name, g_style_patch_table, 0);
}

// TRACK_NO_CHANNEL is 16, so a track without a channel fails here and the device lookups are
// skipped.
bool valid_port_channel(uint8_t port, uint8_t channel) { return port <= 31 && channel <= 15; }

}  // namespace

CSongTrack::CSongTrack() { reset(); }

CSongTrack::~CSongTrack() = default;

// m_id is left alone, while m_song is cleared, so the owner has to set m_song again before links
// can be resolved or playback detected.
void CSongTrack::reset() {
    m_name.clear();
    m_linked_track_ids.fill(0);
    m_selected = 0;
    m_style_patch_name.clear();
    m_kind = TRACK_KIND_BLANK;
    m_mute = 0;
    m_solo = 0;
    m_port = 0;
    m_channel = TRACK_NO_CHANNEL;
    m_bank = TRACK_NO_BANK;
    m_patch = TRACK_NOT_SET;
    m_fixed_note = TRACK_NOT_SET;
    m_level = TRACK_NOT_SET;
    m_velocity_offset = 0;
    m_pan = TRACK_NOT_SET;
    m_reverb = TRACK_NOT_SET;
    m_chorus = TRACK_NOT_SET;
    m_time_shift = 0;
    m_transpose = 0;
    m_composer_type = TRACK_NO_TYPE;
    m_musician_type = TRACK_NO_TYPE;
    m_compose_mode = 0;
    // The setting is read at this moment and replaces the member's initial 2, even during
    // construction; a later change of the setting does not reach the track until the next reset.
    m_bender_range = static_cast<uint8_t>(g_settings_values.sequencer_default_bender_range_for_reset_controllers);
    m_event_list.free_events();
    m_meter_level = 0;
    m_song = nullptr;
    m_created_band_style_ids.clear();
    m_created_musician_ids.clear();
}

// Leaves out the events, m_song, the meter level and the created style lists. Link ids are copied
// as they are, without checking them against the song of this track.
void CSongTrack::copy_settings(const CSongTrack& other, bool copy_id) {
    if (copy_id) m_id = other.m_id;
    m_name = other.m_name;
    m_style_patch_name = other.m_style_patch_name;
    m_selected = other.m_selected;
    m_kind = other.m_kind;
    copy_sound_settings(other);
    m_time_shift = other.m_time_shift;
    m_composer_type = other.m_composer_type;
    m_musician_type = other.m_musician_type;
    m_compose_mode = other.m_compose_mode;
    m_bender_range = other.m_bender_range;
    m_linked_track_ids = other.m_linked_track_ids;
}

void CSongTrack::copy_from(const CSongTrack& other, bool copy_id) {
    copy_settings(other, copy_id);
    // On a self-copy the event list would be assigned from its own storage, so it stops here.
    if (&other == this) return;
    if (other.m_event_list.count() == 0)
        m_event_list.free_events();
    else
        m_event_list.assign(other.m_event_list.events());
}

void CSongTrack::copy_sound_settings(const CSongTrack& other) {
    m_mute = other.m_mute;
    m_solo = other.m_solo;
    m_port = other.m_port;
    m_channel = other.m_channel;
    m_bank = other.m_bank;
    m_patch = other.m_patch;
    m_fixed_note = other.m_fixed_note;
    m_level = other.m_level;
    m_velocity_offset = other.m_velocity_offset;
    m_pan = other.m_pan;
    m_reverb = other.m_reverb;
    m_chorus = other.m_chorus;
    m_transpose = other.m_transpose;
}

// Asking can change the track: the kind is brought in line with the events before the answer is
// given, which is why this is not const.
bool CSongTrack::is_blank() {
    if (m_event_list.count() > 0) {
        if (m_kind == TRACK_KIND_BLANK) {
            m_kind = TRACK_KIND_MIDI;
            // A track that becomes MIDI because it holds events has no part in the accompaniment,
            // so no compose mode is kept.
            m_compose_mode = 0;
        }
        return false;
    }
    if (m_kind >= 4) m_kind = TRACK_KIND_BLANK;
    return m_kind == TRACK_KIND_BLANK;
}

// A drum device settles the answer at once, but another kind of device does not: the style patch
// can still make it a drum track, either by its drum flag or by instrument type 1 or 2.
bool CSongTrack::is_drum_track() const {
    if (m_kind != TRACK_KIND_MIDI && m_kind != TRACK_KIND_STYLE) return false;
    if (valid_port_channel(m_port, m_channel)) {
        const MIDI_DEVICE* device = get_port_channel_device(m_port, m_channel);
        if (device && device->kind == DEVICE_DRUM) return true;
    }
    const STYLE_PATCH* patch = lookup_style_patch(m_style_patch_name);
    if (!patch) return false;
    return patch->is_drum || patch->instrument_type == 1 || patch->instrument_type == 2;
}

bool CSongTrack::is_instrument_track() const {
    if (m_kind == TRACK_KIND_BLANK) return false;
    // Kinds other than MIDI and style count as instrument tracks without looking at device or
    // patch.
    if (m_kind != TRACK_KIND_MIDI && m_kind != TRACK_KIND_STYLE) return true;
    const MIDI_DEVICE* device =
        valid_port_channel(m_port, m_channel) ? get_port_channel_device(m_port, m_channel) : nullptr;
    // Here a known device has the last word, and the style patch matters just when there is none.
    // With neither, the track is taken as an instrument.
    if (device) return device->kind == DEVICE_INSTRUMENT;
    const STYLE_PATCH* patch = lookup_style_patch(m_style_patch_name);
    return !patch || !patch->is_drum;
}

// Goes from the strongest evidence to the weakest: style patch, then the device's name for the
// current bank and patch, then the track's own name. A drum patch or a device that is not an
// instrument ends the search with false, so a drum track named "Bass Drum" with such a patch is
// not a bass.
bool CSongTrack::is_bass_track() const {
    if (m_kind != TRACK_KIND_MIDI && m_kind != TRACK_KIND_STYLE) return false;
    if (const STYLE_PATCH* patch = lookup_style_patch(m_style_patch_name)) {
        if (patch->is_drum) return false;
        if (patch->instrument_type == 3) return true;
    }
    const MIDI_DEVICE* device =
        valid_port_channel(m_port, m_channel) ? get_port_channel_device(m_port, m_channel) : nullptr;
    if (device) {
        if (device->kind != DEVICE_INSTRUMENT) return false;
        uint32_t index = 0;
        if (find_device_patch_index(*device, m_bank, m_patch, index) && index < device->patches.size() &&
            lower(device->patches[index].name).find("bass") != std::string::npos)
            return true;
    }
    return lower(m_name).find("bass") != std::string::npos;
}

int CSongTrack::get_device_index() const {
    if (!valid_port_channel(m_port, m_channel)) return -1;
    uint16_t index = 0;
    // -1 is outside the uint16_t range of real indexes, so it cannot be confused with a device.
    if (!get_port_channel_device_index(m_port, m_channel, index)) return -1;
    return index;
}

// Compose mode and links are dropped for a track that is not a style track even when its kind then
// stays. Calling this with 3 on a MIDI track returns false and leaves kind 1, but its links are
// gone. The test uses the old kind, so it has to come before the assignment.
bool CSongTrack::set_kind_if_unset(uint8_t kind) {
    if (!is_style_track()) {
        m_compose_mode = 0;
        unlink_linked_tracks();
    }
    if (m_kind == 0 || m_kind > 4) {
        m_kind = kind;
        return true;
    }
    return false;
}

void CSongTrack::clear_linked_track_ids() { m_linked_track_ids.fill(0); }

void CSongTrack::validate_linked_tracks() {
    if (!is_style_track()) {
        clear_linked_track_ids();
        return;
    }
    for (uint32_t& id : m_linked_track_ids) {
        if (!id) continue;
        // Without a song no id can be resolved, so every link is cleared. A link also goes when
        // its target is missing, is this track, shares its id or is no longer a style track.
        CSongTrack* linked = m_song ? m_song->find_track_by_id(id) : nullptr;
        if (!linked || linked == this || linked->m_id == m_id || !linked->is_style_track()) id = 0;
    }
}

// Affects the other tracks too: each one found is turned into a MIDI track and loses its own
// links. This track keeps its kind.
void CSongTrack::unlink_linked_tracks() {
    if (m_song) {
        for (uint32_t id : m_linked_track_ids) {
            if (!id) continue;
            CSongTrack* linked = m_song->find_track_by_id(id);
            if (!linked || linked == this) continue;
            linked->m_kind = TRACK_KIND_MIDI;
            linked->clear_linked_track_ids();
        }
    }
    // Cleared last because the loop above still reads these ids.
    clear_linked_track_ids();
}

// The two lists run in parallel: entry n of one belongs to entry n of the other, so they must grow
// together.
void CSongTrack::add_created_style(uint32_t band_style_id, uint32_t musician_id) {
    m_created_band_style_ids.push_back(band_style_id);
    m_created_musician_ids.push_back(musician_id);
}

bool CSongTrack::get_created_style(int index, uint32_t& band_style_id, uint32_t& musician_id) const {
    // The sign is tested before the cast, since a negative index would become a huge unsigned one.
    // On false both outputs keep their former values.
    if (index < 0 || static_cast<std::size_t>(index) >= m_created_band_style_ids.size() ||
        static_cast<std::size_t>(index) >= m_created_musician_ids.size())
        return false;
    band_style_id = m_created_band_style_ids[static_cast<std::size_t>(index)];
    musician_id = m_created_musician_ids[static_cast<std::size_t>(index)];
    return true;
}

// ---- sending ----------------------------------------------------------------------

void CSongTrack::send_bank() const {
    if (!g_settings_values.tracks_send_midi_bank_changes) return;
    // TRACK_NO_BANK is 0x4000, one above the largest 14-bit bank, so an unset bank is never sent.
    if (g_devices.empty() || !valid_port_channel(m_port, m_channel) || m_bank > 0x3FFF) return;
    uint16_t device_index = 0;
    if (!get_port_channel_device_index(m_port, m_channel, device_index) || device_index >= g_devices.size()) return;
    const uint8_t control = static_cast<uint8_t>(0xB0 | m_channel);
    // Splits the 14-bit bank into two 7-bit values: bank 300 gives msb 2 and lsb 44, as 2 * 128 +
    // 44 = 300.
    const uint8_t msb = static_cast<uint8_t>(m_bank / 128), lsb = static_cast<uint8_t>(m_bank % 128);
    switch (g_devices[device_index].bank_select_method) {
        case 0:
            song_engine_send_msg(m_port, control, 0, msb);
            song_engine_send_msg(m_port, control, 32, lsb);
            break;
        case 1: song_engine_send_msg(m_port, control, 0, lsb); break;
        case 2: song_engine_send_msg(m_port, control, 32, lsb); break;
        // This method selects the bank with a program change, so the real patch has to follow it.
        case 3: song_engine_send_msg(m_port, static_cast<uint8_t>(0xC0 | m_channel), lsb, 0); break;
        default: break;
    }
}

void CSongTrack::send_patch() const {
    if (!g_settings_values.tracks_send_midi_patch_changes) return;
    if (!valid_port_channel(m_port, m_channel) || m_patch > 127) return;
    song_engine_send_msg(m_port, static_cast<uint8_t>(0xC0 | m_channel), m_patch, 0);
}

namespace {

void send_controller(const CSongTrack& t, int enabled, uint8_t number, int value, uint8_t own) {
    if (!enabled || t.m_port > 31 || t.m_channel > 15) return;
    // An unset own value is 128 and so is dropped by the range check below; nothing is sent for
    // it.
    if (value == -1) value = own;
    if (value < 0 || value > 127) return;
    song_engine_send_msg(t.m_port, static_cast<uint8_t>(0xB0 | t.m_channel), number, static_cast<uint8_t>(value));
}

}  // namespace

void CSongTrack::send_level(int value) const {
    if (!g_settings_values.tracks_send_midi_level_changes) return;
    // During playback of this song the engine is told which track to update and the value passed
    // in is not used. Otherwise the level goes out directly as controller 7.
    if (m_song && m_song->is_this_song_playing()) {
        const int index = m_song->m_tracks.index_of(this);
        if (index >= 0) song_engine_send_playback_track_level(static_cast<uint16_t>(index), 0);
        return;
    }
    send_controller(*this, 1, 7, value, m_level);
}

void CSongTrack::send_pan(int value) const {
    send_controller(*this, g_settings_values.tracks_send_midi_pan_changes, 10, value, m_pan);
}

void CSongTrack::send_reverb(int value) const {
    send_controller(*this, g_settings_values.tracks_send_midi_reverb_changes, 91, value, m_reverb);
}

void CSongTrack::send_chorus(int value) const {
    send_controller(*this, g_settings_values.tracks_send_midi_chorus_changes, 93, value, m_chorus);
}

void CSongTrack::send_settings() const {
    // Bank goes before patch because a MIDI bank select takes effect with the next program change.
    send_bank();
    send_patch();
    send_level(-1);
    send_pan(-1);
    send_reverb(-1);
    send_chorus(-1);
}

void CSongTrack::send_track_vars(uint8_t index) const {
    TRACK_VARS vars{};
    vars.port = m_port;
    vars.channel = m_channel;
    vars.velocity_offset = m_velocity_offset;
    vars.transpose = m_transpose;
    vars.time_shift = m_time_shift;
    // The engine gets 255 for "no fixed note", while the track stores 128; any value from 128 up
    // is mapped.
    vars.fixed_note = m_fixed_note >= 128 ? 255 : m_fixed_note;
    // Drum notes pick a sound rather than a pitch, so transposing the song would swap the
    // instruments.
    vars.ignore_song_transpose = is_drum_track() ? 1 : 0;
    song_engine_set_track_vars(index, vars);
}

void CSongTrack::send_midi_thru_settings(uint8_t led_track, int8_t song_transpose) const {
    // The track's offsets and those for MIDI input add up: a track at -5 with an input transpose
    // of 12 plays thru at 7.
    const int transpose = m_transpose + g_settings_values.midi_input_transpose;
    const int velocity = m_velocity_offset + g_settings_values.midi_input_velocity_offset;
    song_engine_set_midi_thru(static_cast<uint8_t>(g_settings_values.enable_midi_thru), led_track, m_channel, m_port,
                              static_cast<int8_t>(transpose), static_cast<int8_t>(velocity),
                              is_drum_track() ? 1 : 0, song_transpose);
}

// The channel nibble of the status is masked off, so the event's channel plays no part. False
// means the event is no start setting and should stay in the list.
bool TRACK_START_SETTINGS::take(const EVENT32& ev) {
    const uint8_t kind = static_cast<uint8_t>(ev.status & 0xF0);
    if (kind == 0xC0 && ev.data1 < 128) {
        patch = ev.data1;
        return true;
    }
    if (kind != 0xB0 || ev.data2 >= 128) return false;
    switch (ev.data1) {
        case 0: msb = ev.data2; return true;
        case 32: lsb = ev.data2; return true;
        case 7: level = ev.data2; return true;
        case 10: pan = ev.data2; return true;
        case 91: reverb = ev.data2; return true;
        case 93: chorus = ev.data2; return true;
        default: return false;
    }
}

void TRACK_START_SETTINGS::apply(CSongTrack& t) const {
    // One half of the bank is enough, with the other counted as 0: msb 2 alone gives bank 256, lsb
    // 5 alone gives 5. With neither, the track keeps its bank.
    if (msb >= 0 || lsb >= 0) t.m_bank = static_cast<uint16_t>((msb >= 0 ? msb * 128 : 0) + (lsb >= 0 ? lsb : 0));
    auto set = [](uint8_t& field, int value) {
        // -1 means the setting was not seen, so the field keeps what it had.
        if (value >= 0) field = static_cast<uint8_t>(value);
    };
    set(t.m_level, level);
    set(t.m_pan, pan);
    set(t.m_reverb, reverb);
    set(t.m_chorus, chorus);
    set(t.m_patch, patch);
}

bool CSongTrack::take_settings_from_events() {
    if (m_channel > 15) return false;
    if (m_event_list.count() == 0 || m_event_list[0].clocks != 0) return false;
    TRACK_START_SETTINGS taken;
    bool used = false;
    uint32_t i = 0;
    // Only the events at clock 0 are read, and marked where taken: a long track is not
    // read through.
    for (; i < m_event_list.count(); ++i) {
        EVENT32& ev = m_event_list[i];
        if (ev.clocks != 0 || ev.status == EV_END_OF_TRACK) break;
        // Marks left from an earlier selection are cleared first, otherwise the removal below
        // would delete events that were not taken.
        ev.flags &= static_cast<uint8_t>(~EVF_SELECTED);
        if (taken.take(ev)) {
            ev.flags |= EVF_SELECTED;
            used = true;
        }
    }
    taken.apply(*this);
    if (!used) return false;
    // i is the number of events looked at, so the removal stays within the clock 0 events and
    // selected ones further on survive.
    m_event_list.remove_selected_among_first(i);
    return true;
}
