#pragma once
// One track of a song: output settings, playback modifiers, its role in the automatic
// accompaniment and its events. A song owns exactly 256 of them; blank ones stand last.
#include "core/model/CEventList.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSong;
class CSongTrack;
struct BAND_STYLE;
struct MUSICIAN_STYLE;

inline constexpr int TRACK_LINK_SLOTS = 16;

enum TrackKind : uint8_t {
    TRACK_KIND_BLANK = 0,
    TRACK_KIND_MIDI = 1,
    TRACK_KIND_AUDIO = 2,
    TRACK_KIND_STYLE = 3,
    TRACK_KIND_OTHER = 4,
};

inline constexpr uint8_t TRACK_NO_CHANNEL = 16;
inline constexpr uint16_t TRACK_NO_BANK = 0x4000;
inline constexpr uint8_t TRACK_NOT_SET = 128;  // patch, fixed note, level, pan, reverb, chorus
inline constexpr uint8_t TRACK_NO_TYPE = 255;  // composer and musician type

// The settings a track takes from its controllers and program changes at clock 0:
// bank select, level, pan, reverb, chorus and program; -1 where none was seen.
struct TRACK_START_SETTINGS {
    // Takes the event's value when it is one of the settings (the last one wins).
    bool take(const EVENT32& ev);
    void apply(CSongTrack& track) const;
    int msb = -1, lsb = -1, level = -1, pan = -1, reverb = -1, chorus = -1, patch = -1;
};

class CSongTrack {
public:
    CSongTrack();
    virtual ~CSongTrack();
    CSongTrack(const CSongTrack&) = delete;
    CSongTrack& operator=(const CSongTrack&) = delete;

    // Every default back (the id stays), events emptied.
    void reset();
    void reset_track() { reset(); }
    void copy_settings(const CSongTrack& other, bool copy_id);
    void copy_from(const CSongTrack& other, bool copy_id);
    void copy_sound_settings(const CSongTrack& other);

    // A track with events of kind 0 turns MIDI here; a kind of 4 or more without events
    // turns 0.
    bool is_blank();
    bool is_in_use() const { return m_kind >= 1 && m_kind <= 4; }
    bool is_midi_track() const { return m_kind == TRACK_KIND_MIDI; }
    bool is_style_track() const { return m_kind == TRACK_KIND_STYLE; }
    bool has_single_channel() const { return m_channel < 16; }
    // Whether the track has a sound of its own to set up (patch, level, pan, reverb or
    // chorus). One without leaves its port and channel to the next track that has: a
    // drum fill track made empty must not keep the drummer's kit from being chosen.
    bool has_start_settings() const {
        return m_patch < TRACK_NOT_SET || m_level < TRACK_NOT_SET || m_pan < TRACK_NOT_SET ||
               m_reverb < TRACK_NOT_SET || m_chorus < TRACK_NOT_SET;
    }
    bool is_drum_track() const;
    bool is_instrument_track() const;
    bool is_bass_track() const;
    int get_device_index() const;

    bool set_kind_if_unset(uint8_t kind);
    void clear_linked_track_ids();
    void validate_linked_tracks();
    void unlink_linked_tracks();
    void add_created_style(uint32_t band_style_id, uint32_t musician_id);
    bool get_created_style(int index, uint32_t& band_style_id, uint32_t& musician_id) const;
    int count_created_styles() const { return static_cast<int>(m_created_band_style_ids.size()); }

    // Sends to the MIDI output; each does nothing when its guard fails. -1 = own setting.
    void send_bank() const;
    void send_patch() const;
    void send_level(int value) const;
    void send_pan(int value) const;
    void send_reverb(int value) const;
    void send_chorus(int value) const;
    void send_settings() const;
    void send_track_vars(uint8_t index) const;
    void send_midi_thru_settings(uint8_t led_track, int8_t song_transpose) const;

    // Bank, level, pan, effects and program from the controllers and program changes at
    // clock 0, which leave the events. True when any was taken.
    bool take_settings_from_events();

    // Compose modes held by the band style (see CSongTrack_band_modes.cpp).
    void detach_from_band_styles();
    uint8_t get_mode_in_band_style(const BAND_STYLE* band_style, uint32_t track_id = 0,
                                   MUSICIAN_STYLE** out_musician = nullptr);
    bool set_mode_in_band_style(uint8_t mode, BAND_STYLE* band_style, uint32_t track_id = 0,
                                MUSICIAN_STYLE** out_musician = nullptr);
    uint8_t get_mode_in_band_style_at(CSong& song, uint32_t clock, uint32_t track_id = 0,
                                      MUSICIAN_STYLE** out_musician = nullptr);
    bool set_mode_in_band_style_at(CSong& song, uint32_t clock, uint8_t mode, uint32_t track_id = 0,
                                   MUSICIAN_STYLE** out_musician = nullptr);
    MUSICIAN_STYLE* find_musician_in_band_style(CSong& song, uint32_t clock, uint32_t track_id = 0);

    uint32_t m_id = 0;
    std::string m_name;
    std::array<uint32_t, TRACK_LINK_SLOTS> m_linked_track_ids{};
    uint8_t m_selected = 0;
    std::string m_style_patch_name;
    uint8_t m_kind = 0;
    uint8_t m_mute = 0;
    uint8_t m_solo = 0;
    uint8_t m_port = 0;
    uint8_t m_channel = TRACK_NO_CHANNEL;
    uint16_t m_bank = TRACK_NO_BANK;
    uint8_t m_patch = TRACK_NOT_SET;
    uint8_t m_fixed_note = TRACK_NOT_SET;
    uint8_t m_level = TRACK_NOT_SET;
    int8_t m_velocity_offset = 0;
    uint8_t m_pan = TRACK_NOT_SET;
    uint8_t m_reverb = TRACK_NOT_SET;
    uint8_t m_chorus = TRACK_NOT_SET;
    int16_t m_time_shift = 0;
    int8_t m_transpose = 0;
    uint8_t m_composer_type = TRACK_NO_TYPE;
    uint8_t m_musician_type = TRACK_NO_TYPE;
    uint8_t m_compose_mode = 0;
    uint8_t m_bender_range = 2;
    CEventList m_event_list{true, EVENT_ALLOC_ARRAY};
    int32_t m_meter_level = 0;
    CSong* m_song = nullptr;
    std::vector<uint32_t> m_created_band_style_ids;
    std::vector<uint32_t> m_created_musician_ids;

private:
    uint32_t effective_id(uint32_t track_id) const { return track_id ? track_id : m_id; }
    bool is_song_drum_fill_track();
};
