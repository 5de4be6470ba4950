#pragma once
// The token stream of every native file (songs, templates and style files). A token is
// 'y', a u16 id, 'y', a u32 payload length and the payload; the end-of-object token is
// the bare head 79 02 FA 79. Writes go through a buffer; reads come from an image of the
// whole file in memory (or from the file directly when no image can be had).
//
// Readers never trust a length from the file: a payload is checked against the bytes
// that remain before anything is allocated for it.
#include "core/fileio/tagged_tokens.h"
#include "core/model/event32.h"
#include "core/styles/composer_settings.h"
#include "core/styles/progression_settings.h"

#include <cstdint>
#include <string>
#include <vector>

class CFile;
class CTaggedFile;
class CLoadTarget;
class CSong;
class CSongTrack;
class CTextEventList;
class CEventList;
struct GUID;
struct SONG_CONVERTED_SETTINGS;

// The state of one read (CTaggedFile::read), handed to every token handler.
struct TAGGED_READ_STATE {
    uint32_t awaited = TOKEN_NONE;  // the only id the next token may carry; TOKEN_NONE = any
    int error = 0;
    bool finished = false;
    int track_index = -1;           // current track of the track section
    CSongTrack* track = nullptr;
    uint32_t count = 0;             // count of the last count-and-block pair
    EVENT32 scratch_event{};        // the item of a text list or progression list
    CTextEventList* text_list = nullptr;  // the text list being read (kind 19)
    bool have_progression_item = false;   // a progression list item awaits its settings
    uint32_t kept_band_style_id = 0;
    bool have_kept_band_style = false;
    uint8_t version_major = 0;
    uint8_t version_minor = 0;
    bool preset_opened = false;
    bool song_load = false;           // the read began with a song as its target
    // Scratch records of the explicit kinds 14-18; handed over at their end token.
    PROGRESSION_SETTINGS progression{};
    BENDER_PROFILE bender{};
    EXPRESSION_PROFILE expression{};
    HARMONY_COMPOSER_SETTINGS harmony{};
    DRUM_FILL_COMPOSER_SETTINGS drum_fill{};
};

// Where the style store records come in: the style file work fills these in. Without
// them a song's store is written as an empty record and its tokens are skipped on load.
struct STYLE_FILE_HOOKS {
    // Writes the ISR song record (500 ... 501) of a song file.
    void (*write_isr_song)(CTaggedFile& file, CSong& song) = nullptr;
    // Handles one token of the kinds 2-12 and 15-18; returns an error code.
    int (*read_token)(CTaggedFile& file, CLoadTarget& target, TAGGED_READ_STATE& state, uint16_t token,
                      int kind) = nullptr;
    // Prepares the scratch blocks at the start of a read.
    void (*begin_read)(TAGGED_READ_STATE& state) = nullptr;
};
// Replaces the hooks; returns the previous ones.
STYLE_FILE_HOOKS set_style_file_hooks(const STYLE_FILE_HOOKS& hooks);
const STYLE_FILE_HOOKS& style_file_hooks();

class CTaggedFile {
public:
    CTaggedFile();
    virtual ~CTaggedFile();
    CTaggedFile(const CTaggedFile&) = delete;
    CTaggedFile& operator=(const CTaggedFile&) = delete;

    // ---- set-up and teardown ----
    void reset();
    int begin_write(int mode, uint32_t buffer_size);
    void flush();
    void free_write_buffer();
    void end_write();
    int begin_read();
    bool at_end() const;
    void free_read_image();

    void set_owner(CSong* song) { m_song = song; }
    CSong* owner() const { return m_song; }
    void attach_file(CFile* file) { m_file = file; }
    CFile* file() const { return m_file; }
    uint32_t load_mode() const { return m_load_mode; }
    uint32_t save_mode() const { return m_save_mode; }
    void set_load_mode(uint32_t mode) { m_load_mode = mode; }
    bool has_image() const { return m_image != nullptr; }

    // ---- writers ----
    void write_raw(const void* bytes, uint32_t count);
    void write_token_head(uint16_t id);
    void write_u32(uint32_t value);
    void write_string_token(uint16_t id, const std::string& text);
    void write_string_token(uint16_t id, const char* text);
    void write_string_list_token(uint16_t id, const std::vector<std::string>& list);
    void write_byte_token(uint16_t id, uint8_t value);
    void write_word_token(uint16_t id, uint16_t value);
    void write_dword_token(uint16_t id, uint32_t value);
    void write_guid_token(uint16_t id, const GUID& guid);
    void write_block_token(uint16_t id, const void* bytes, uint32_t count);
    void write_end_of_object() { write_token_head(TOKEN_END_OF_OBJECT); }

    // ---- readers (error code, 0 = success; the head was read by the caller) ----
    int read_raw(void* buffer, uint32_t count);
    int read_token_head(uint16_t& id);
    int read_length(uint32_t& length, uint32_t expected);
    bool read_string_matches(const char* text);
    int read_string(std::string& text, uint32_t expected_length = 0);
    int read_string_into(char* buffer, uint32_t buffer_size);
    int read_string_list(std::vector<std::string>& list);
    int read_byte(uint8_t& value);
    int read_word(uint16_t& value);
    int read_dword(uint32_t& value);
    int read_guid(GUID& guid);
    int read_block(void* destination, uint32_t size);
    // Reads a payload of any length into a new vector (count checked against the data).
    int read_payload(std::vector<uint8_t>& bytes);
    int skip_token();
    // Bytes left before the end of the data.
    uint64_t remaining() const;

    // ---- the reader loop (tagged_reader.cpp) ----
    int read(CLoadTarget& target, CFile* file);

    // ---- song record, tracks and song lists (song_record_writer.cpp) ----
    void write_song(CSong* song, CFile* file);
    void write_converted_settings(const SONG_CONVERTED_SETTINGS& settings);
    void write_tracks(CSong& song);
    void write_song_event_lists(CSong& song);
    void write_event_array(uint16_t count_id, const CEventList& list);
    void write_text_list(CTextEventList& list, uint16_t count_id);
    void write_progression_settings(const PROGRESSION_SETTINGS* settings);
    void write_progression_file(const PROGRESSION_SETTINGS& settings, CFile* file);

    // ---- preset loads ----
    void set_preset_load(PROGRESSION_SETTINGS* buffer) {
        m_preset_load = buffer ? 1 : 0;
        m_progression_preset = buffer;
    }
    uint32_t m_song_style_mode = 0;

private:
    friend struct TaggedReaderAccess;
    int read_song_token(CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id);
    int read_track_token(CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id);
    int read_text_list_token(CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id);
    int read_progression_token(CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id);
    void begin_song_load(CLoadTarget& target);
    int read_event_block(std::vector<EVENT32>& events, uint32_t count);
    int read_list_block(CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id);

    CSong* m_song = nullptr;
    uint32_t m_load_mode = 1;
    uint32_t m_save_mode = 0;
    uint32_t m_preset_load = 0;
    PROGRESSION_SETTINGS* m_progression_preset = nullptr;
    void* m_bender_preset = nullptr;
    uint8_t* m_read_pos = nullptr;
    uint8_t* m_image = nullptr;
    uint8_t* m_image_end = nullptr;
    CFile* m_file = nullptr;
    uint64_t m_file_length = 0;
    uint32_t m_buffer_size = 0;
    uint8_t* m_buffer = nullptr;
    uint8_t* m_buffer_pos = nullptr;
    uint8_t* m_buffer_limit = nullptr;
};
