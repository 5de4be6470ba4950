#pragma once
// Reads a Standard MIDI File (format 0 or 1, any division in ticks per quarter note)
// from a file or from the clipboard payload and decodes every track chunk into a
// CMidiImportTrack. Nothing read from the file is trusted: chunk lengths are checked
// against the bytes that remain, variable-length quantities end within four bytes,
// and a truncated or malformed file gives an error code instead of a partial result.
#include "core/fileio/CMidiImportTrack.h"
#include "core/fileio/midi_decode_buffer.h"
#include "core/fileio/midi_open_notes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMidiFileImport {
public:
    CMidiFileImport();
    virtual ~CMidiFileImport();
    CMidiFileImport(const CMidiFileImport&) = delete;
    CMidiFileImport& operator=(const CMidiFileImport&) = delete;

    // Reads the whole of m_file_name. 0, or ERR_USE_ERROR_STRING with the message.
    int read_file();
    // Takes a copy of a block of bytes (the clipboard payload); empty data gives 1 as
    // "%s is an empty file." would, with the name "Clipboard".
    int read_bytes(const uint8_t* data, std::size_t size);
    // 1 when the clipboard held a Standard MIDI File, now in m_file_data.
    int read_clipboard();
    // Decodes m_file_data into m_decoded_tracks. 0, or ERR_USE_ERROR_STRING.
    int parse();

    static uint32_t ticks_to_clocks(uint64_t ticks, uint32_t division, uint32_t clocks_per_quarter);

    std::vector<std::unique_ptr<CMidiImportTrack>> m_decoded_tracks;
    std::string m_file_name;
    std::vector<uint8_t> m_file_data;
    int32_t m_format = -1;
    int32_t m_track_count = -1;
    int32_t m_division = -1;
    int32_t m_take_start_settings = 1;
    // Format 0: the chunk's channel events go to one list per channel as they are
    // decoded (CMidiImportTrack::m_by_channel), for a song that splits the file.
    bool m_split_channels = false;
    // With the split: the settings at clock 0 are taken out of each channel's events
    // (CMidiImportTrack::m_channel_settings), as the song would take them from its tracks.
    bool m_take_channel_settings = false;
    std::string m_last_text;

private:
    // 1 when the chunk decoded exactly to its end, else 0 with the message.
    int decode_track(CMidiImportTrack& track, const uint8_t* end, const uint8_t*& cursor);
    bool routing() const { return m_split_channels && m_format == 0; }
    MidiDecodeBuffer& decoded(uint8_t status) { return routing() ? m_channel_decoded[status & 0x0F] : m_decoded; }
    void add_event(const EVENT32& ev, const uint8_t* at);
    void open_note(const EVENT32& on, const uint8_t* at);
    void close_note(const EVENT32& off);
    void store_decoded(MidiDecodeBuffer& from, CEventList& list);
    void store_channels(CMidiImportTrack& track);
    void finish_track(CMidiImportTrack& track);

    // A chunk's channel events as they are decoded (reused from chunk to chunk), or each
    // channel's when routing(), and the indexes of its note-ons still waiting for their
    // note-offs (in their channel's buffer).
    MidiDecodeBuffer m_decoded;
    std::array<MidiDecodeBuffer, 16> m_channel_decoded;
    MidiOpenNotes<CEventList::MAX_PENDING_NOTES> m_open_notes;
    const uint8_t* m_chunk_begin = nullptr;
    const uint8_t* m_chunk_end = nullptr;
};
