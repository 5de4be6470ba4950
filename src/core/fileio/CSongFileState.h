#pragma once
// What the song file code keeps for each song beside the song's own members: the
// song's token stream, the settings taken over from songs of the previous file
// generations, and whether the song was written or read in the native format.
// It lives in CSong::m_tagged_file, made on first use.
#include "core/fileio/CTaggedFile.h"

#include <cstdint>
#include <vector>

class CSong;

struct SONG_CONVERTED_SETTINGS {
    uint32_t setting_97 = 0;
    uint32_t setting_96 = 0;
    std::vector<uint32_t> setting_86;  // track ids
    uint8_t setting_95 = 1;
    uint32_t setting_94 = 0;           // a track id
    uint8_t setting_93 = 3;
    uint8_t setting_92 = 1;
    uint8_t setting_91 = 0;
    uint8_t setting_90 = 0;
    uint8_t setting_89 = 127;
    uint8_t setting_88 = 0;
    uint8_t setting_87 = 127;

    bool operator==(const SONG_CONVERTED_SETTINGS&) const = default;
};

class CSongFileState {
public:
    explicit CSongFileState(CSong* song) { m_stream.set_owner(song); }
    CSongFileState(const CSongFileState&) = delete;
    CSongFileState& operator=(const CSongFileState&) = delete;

    CTaggedFile m_stream;
    SONG_CONVERTED_SETTINGS m_converted_settings;
    uint8_t m_native_format = 0;  // 1 once written or read in this format
};

// The song's file state, made when first asked for.
CSongFileState& song_file_state(CSong& song);
// Shorthands.
inline SONG_CONVERTED_SETTINGS& converted_settings(CSong& song) { return song_file_state(song).m_converted_settings; }
