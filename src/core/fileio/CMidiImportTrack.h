#pragma once
// One decoded track chunk of a Standard MIDI File: channel events at 120 clocks per
// quarter note with their note lengths paired, the tempo, signature and text meta
// events in lists of their own, and the settings found at clock 0.
#include "core/model/CEventList.h"
#include "core/model/CKeySigEventList.h"
#include "core/model/CTextEventList.h"
#include "core/song/CSongTrack.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMidiImportTrack {
public:
    // The meta events of a track. Most tracks have none, so the lists are made with the
    // first one: a file of many small tracks pays for one list a track.
    struct Meta {
        Meta() { key_sig_events.set_hold(true); }   // held: no start key signature is ever added
        bool has_content() const;
        CEventList tempo_events;
        CEventList time_sig_events;
        CKeySigEventList key_sig_events;
        CTextEventList texts;
        CTextEventList markers;
        CTextEventList rights_notices;
        CTextEventList instrument_names;
        CTextEventList cue_points;
        CTextEventList lyrics;
    };

    CMidiImportTrack() = default;
    CMidiImportTrack(const CMidiImportTrack&) = delete;
    CMidiImportTrack& operator=(const CMidiImportTrack&) = delete;

    // True when any of the ten lists holds something (a name alone does not count).
    bool has_content() const;
    bool has_channel_events() const;
    Meta& meta();   // made on first use

    CEventList m_channel_events;
    // A chunk split by channel as it was decoded: one list per channel (null: none),
    // each closed by its End Of Track, and m_channel_events empty. Empty otherwise.
    std::vector<std::unique_ptr<CEventList>> m_by_channel;
    // With m_by_channel, when the settings at clock 0 were taken out of the channels'
    // events as they were decoded: each channel's. Empty otherwise.
    std::vector<TRACK_START_SETTINGS> m_channel_settings;
    std::unique_ptr<Meta> m_meta;   // null: no meta event
    std::string m_track_name;
    uint8_t m_start_program = 255;
    uint8_t m_channel_used = 255;  // 0-15 one channel, 16 several, 255 none
    uint8_t m_start_bank_lsb = 255;
    uint8_t m_start_bank_msb = 255;
    uint8_t m_start_volume = 255;
    uint8_t m_start_pan = 255;
    uint8_t m_start_reverb = 255;
    uint8_t m_start_chorus = 255;
    uint8_t m_port_prefix = 255;  // port modulo 32, plus 1
};
