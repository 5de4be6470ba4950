#pragma once
// One track of a Standard MIDI File export: a copy of the events with the playback
// settings of its song track or riff. Made with new and handed to CMidiFileExport,
// which owns it from then on.
#include "core/model/CEventList.h"
#include "core/Sequencer32/engine_records.h"

#include <cstdint>
#include <string>

class CMidiExportTrack {
public:
    CMidiExportTrack() {
        m_events.set_growth(128, 1u << 24);
        reset();
    }
    CMidiExportTrack(const CMidiExportTrack&) = delete;
    CMidiExportTrack& operator=(const CMidiExportTrack&) = delete;

    void reset();

    std::string m_name;
    uint8_t m_port = 32;        // 0-31; 32 = no port meta event; 255 = the count-in track
    uint16_t m_bank = 0xFFFF;   // 0x4000 or more = none
    uint8_t m_patch = 255;      // 128 or more = none
    uint8_t m_channel = 16;     // 16 = events keep their own channels
    uint8_t m_level = 128;      // 128 = not set, 255 = not exported
    int8_t m_velocity_offset = 0;
    uint8_t m_pan = 128;
    uint8_t m_reverb = 128;
    uint8_t m_chorus = 128;
    int32_t m_time_shift = 0;
    uint8_t m_bend_range = 2;
    int8_t m_transpose = 0;
    EVENT32* m_cursor = nullptr;  // next event to write
    CEventList m_events;
    TRACK_CONTEXT m_context{};
    int32_t m_track_level_offset = 0;
    int32_t m_style_level_offset = 0;
    int32_t m_riff_level_offset = 0;
    int32_t m_level_scale = 127;
    int32_t m_channel_level[16]{};
};
