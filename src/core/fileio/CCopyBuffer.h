#pragma once
// The program's own clipboard: at most one thing at a time, either a deep copy of one
// style record (band style, musician, groove or transition, riff) or a range of song
// data held in a private song (tracks at their source indexes, song lists at their
// source clocks, and the band styles that copied band-style changes name). It never
// touches the system clipboard.
#include "core/fileio/song_copy_settings.h"
#include "core/song/CSong.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCopyBuffer {
public:
    enum : uint32_t {
        CONTENT_EMPTY = 0,
        CONTENT_BAND_STYLE = 1,
        CONTENT_MUSICIAN_STYLE = 2,
        CONTENT_VORBIN_STYLE = 3,
        CONTENT_RIFF = 4,
        CONTENT_SONG_DATA = 5,
    };

    CCopyBuffer();
    virtual ~CCopyBuffer();
    CCopyBuffer(const CCopyBuffer&) = delete;
    CCopyBuffer& operator=(const CCopyBuffer&) = delete;

    void clear();
    void reset_song_data();
    void free_contents();

    // Nonzero when that kind is held; the record stays the buffer's.
    int get_band_style(BAND_STYLE*& out) const;
    int get_musician_style(MUSICIAN_STYLE*& out) const;
    int get_vorbin_style(VORBIN_STYLE*& out, int& is_transition) const;
    int get_riff(RIFF*& out) const;

    // Each empties the buffer first; a null record leaves it empty and returns 0.
    int copy_band_style(const BAND_STYLE* source);
    int copy_musician_style(const MUSICIAN_STYLE* source);
    int copy_vorbin_style(const VORBIN_STYLE* source, int is_transition);
    int copy_riff(const RIFF* source);

    // Fills the buffer with a range of the source song. 0 or an error code.
    int copy_song_data(const SONG_COPY_SETTINGS* settings, CSong* source, const std::vector<uint32_t>& track_indexes);
    // Inserts the held song data into the target. 0, a style store code, or
    // ERR_USE_ERROR_STRING with the message in g_error_text.
    int paste(CSong* target, SONG_PASTE_SETTINGS* settings, void* sender);

    const char* get_paste_menu_text(int with_accelerator) const;
    bool has_song_data() const { return m_content_type == CONTENT_SONG_DATA; }

    std::vector<uint16_t> m_track_indexes;
    GUID m_source_song_guid{};
    uint32_t m_content_type = CONTENT_EMPTY;
    std::unique_ptr<BAND_STYLE> m_band_style;
    std::unique_ptr<MUSICIAN_STYLE> m_musician_style;
    std::unique_ptr<VORBIN_STYLE> m_vorbin_style;
    std::unique_ptr<RIFF> m_riff;
    uint32_t m_is_transition = 0;
    SONG_COPY_SETTINGS m_copy_settings{};
    std::unique_ptr<CSong> m_song;
};

// The program-wide buffer shared by every document (made on first use).
CCopyBuffer& global_copy_buffer();
