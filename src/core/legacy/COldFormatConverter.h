#pragma once
// Reader of songs written by the earlier generations of the program (file versions 0-4,
// files that begin with the C string "CMP"). The file is read into fixed-layout images
// (the version 3/4 header, measure blocks, track data, band and tempo records) and then
// converted into the current song model. Old formats are read, never written.
//
// The song keeps its own style store; the converter is made on demand by the loader and
// parked in CSong::m_old_format_converter.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CFile;
class CSong;
class CCompEventList;
struct BAND_STYLE;
struct MUSICIAN_STYLE;

inline constexpr uint32_t OLD_HEADER_SIZE = 41401;
inline constexpr uint32_t OLD_MEASURE_BLOCK_SIZE = 256;
inline constexpr uint32_t OLD_MAX_MEASURE_BLOCKS = 15000;
inline constexpr uint32_t OLD_TRACK_COUNT = 256;
inline constexpr uint32_t OLD_EVENT_RECORD_SIZE = 9;
inline constexpr uint32_t OLD_TEMPO_RECORD_SIZE = 9;
inline constexpr uint32_t V4_BAND_RECORD_SIZE = 673;
inline constexpr uint32_t V4_COMPOSER_SIZE = 900;
inline constexpr uint32_t V2_IMAGE_SIZE = 23986;
inline constexpr uint32_t V2_STYLE_AREA_SIZE = 10290;
inline constexpr uint32_t V2_MEASURE_RECORD_SIZE = 124;
inline constexpr uint32_t V2_MAX_MEASURES = 528;

// One old band style record with its composer records (V4_BAND_RECORD and V4_COMPOSER).
struct OLD_BAND_ENTRY {
    std::array<uint8_t, V4_BAND_RECORD_SIZE> record{};
    std::vector<uint8_t> composers;  // composer_count() records of V4_COMPOSER_SIZE bytes
    uint16_t composer_count() const { return static_cast<uint16_t>(composers.size() / V4_COMPOSER_SIZE); }
    const uint8_t* composer(uint32_t index) const { return composers.data() + index * V4_COMPOSER_SIZE; }
    uint8_t* composer(uint32_t index) { return composers.data() + index * V4_COMPOSER_SIZE; }
};

class COldFormatConverter {
public:
    COldFormatConverter();
    virtual ~COldFormatConverter();
    COldFormatConverter(const COldFormatConverter&) = delete;
    COldFormatConverter& operator=(const COldFormatConverter&) = delete;

    void clear_header();
    void free_buffers();
    void reset();

    // Rewinds m_file and reads the header image; 1 for an old file, else 0. With a null
    // version output the call is only a test.
    int read_old_header(uint8_t* version = nullptr, uint8_t* byte18 = nullptr, uint8_t* byte15 = nullptr,
                        uint8_t* byte16 = nullptr, uint8_t* byte17 = nullptr);

    // The whole load of an old song into m_song from m_file; 0 or an error code.
    int load_song();

    // Conversion steps; each returns 0, ERR_USE_ERROR_STRING with g_error_text, or an ERR_* code.
    int convert_song_and_tracks();
    int read_v4_blocks();
    int convert_meta_events();
    int convert_punch_and_loop();
    int convert_v2_v3_song();
    int compact_used_tracks();
    // Every old band record becomes a band style of the song's store; the band style
    // changes in `changes` (may be null) are renamed to the new ids.
    int convert_band_style_records(CCompEventList* changes);
    int convert_band_style_records_raw(CCompEventList* changes);
    int convert_musician_records(const OLD_BAND_ENTRY& entry, BAND_STYLE& band);
    int convert_musician_record(BAND_STYLE& band, const OLD_BAND_ENTRY& entry, MUSICIAN_STYLE& musician,
                                const uint8_t* composer);
    void convert_progression_composer(BAND_STYLE& band, const uint8_t* composer);
    void convert_harmony_musician(BAND_STYLE& band, MUSICIAN_STYLE& musician, const uint8_t* composer);
    void convert_duplicator_musician(BAND_STYLE& band, MUSICIAN_STYLE& musician, const uint8_t* composer);
    void set_harmony_source(BAND_STYLE& band, MUSICIAN_STYLE& musician, uint8_t number);
    int convert_drum_fill_composer(BAND_STYLE& band, const OLD_BAND_ENTRY& entry, MUSICIAN_STYLE& musician,
                                   const uint8_t* composer);
    // Grooves and transitions named after the old built-in patterns the composer weighs,
    // filled by the pattern library.
    int add_pattern_grooves(BAND_STYLE& band, const OLD_BAND_ENTRY& entry, MUSICIAN_STYLE& musician,
                            const uint8_t* composer);
    int add_pattern_transitions(BAND_STYLE& band, const OLD_BAND_ENTRY& entry, MUSICIAN_STYLE& musician,
                                const uint8_t* composer);

    // Header image access (little-endian fields).
    uint8_t header_u8(uint32_t offset) const { return m_header[offset]; }
    uint16_t header_u16(uint32_t offset) const;
    uint32_t header_u32(uint32_t offset) const;
    std::string header_string(uint32_t offset, uint32_t width) const;

    CFile* m_file = nullptr;
    CSong* m_song = nullptr;
    int32_t m_loading_song = 0;
    int32_t m_library_conversion = 0;
    std::vector<uint8_t> m_header;                             // OLD_HEADER_SIZE bytes
    std::array<std::vector<uint8_t>, OLD_TRACK_COUNT> m_track_data;  // 9-byte event records
    std::vector<uint8_t> m_measure_blocks;                     // OLD_MEASURE_BLOCK_SIZE bytes each
    std::vector<OLD_BAND_ENTRY> m_band_records;
    std::vector<uint8_t> m_tempo_records;                      // OLD_TEMPO_RECORD_SIZE bytes each
    uint32_t m_tempo_record_count = 0;
    std::vector<uint8_t> m_v2_style_area;                      // V2_STYLE_AREA_SIZE bytes
    std::vector<std::string> m_old_style_patch_names;          // as stored, before renaming

private:
    int add_pattern_group(BAND_STYLE& band, const OLD_BAND_ENTRY& entry, MUSICIAN_STYLE& musician,
                          const uint8_t* composer, uint32_t pattern, uint8_t weight, bool transition);
    bool read_exact(void* buffer, uint64_t count);
    uint32_t measure_block_count() const;
};

// Version 0-2 track tables: the style patch of style track 0-54, and the patch, bank
// and fixed note of a track from its name (device tables first, then the built-in ones).
std::string get_style_patch_name_from_v2_track(uint32_t track);
void convert_v2_track_patch(const std::string& name, uint8_t old_patch, uint8_t channel, uint32_t track,
                            uint8_t& patch, uint16_t& bank, uint8_t& fixed_note);

// Reads an old song into the song; the hook that the song loader calls.
int load_old_format_song(CSong& song, CFile& file, int version);

// Installs load_old_format_song as the song loader's old-format hook (called at start-up).
void install_old_format_loader();
