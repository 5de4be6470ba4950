#pragma once
// The token layouts of the style records as tables: one row per token in the order the
// writer puts them, naming the field each token carries. The writer walks a table; the
// reader looks a token up in it. Tokens whose handling is more than "read into the
// field" (counted lists, markers, paired count-and-block tokens) are handled by code.
#include "core/styles/style_records.h"

#include <cstdint>
#include <span>

class CTaggedFile;

enum class FieldType : uint8_t {
    u8,
    u16,
    u32,
    flag,      // u8 token holding 0 or 1: its lowest bit sets `mask` in the field
    text,      // string token into a char array of `size` bytes
    block,     // block token of `size` bytes
    guid,
    expanded,  // u8 written as the tree state, or as fixed while a song style file is written
};

template <class R>
struct STYLE_FIELD {
    uint16_t token;
    FieldType type;
    uint16_t size;  // text buffer or block size
    uint8_t mask;   // flag bit
    uint8_t* (*at)(R& record);
};

std::span<const STYLE_FIELD<ISR_SONG>> isr_song_fields();
std::span<const STYLE_FIELD<BAND_STYLE>> band_style_fields_head();  // up to fill_length
std::span<const STYLE_FIELD<BAND_STYLE>> band_style_fields_tail();  // after the fill starts
std::span<const STYLE_FIELD<MUSICIAN_STYLE>> musician_fields_head();  // up to setting 1541
std::span<const STYLE_FIELD<MUSICIAN_STYLE>> musician_fields_tail();  // after the word list
std::span<const STYLE_FIELD<VORBIN_STYLE>> vorbin_fields();
std::span<const STYLE_FIELD<RIFF>> riff_fields();
std::span<const STYLE_FIELD<VOICING_TABLE>> voicing_table_fields();
std::span<const STYLE_FIELD<VOICING>> voicing_fields();
std::span<const STYLE_FIELD<META_EVENT_STREAM>> meta_stream_fields();
std::span<const STYLE_FIELD<META_EVENT>> meta_event_fields();

// The four settings blocks of a musician: flat records, one token per field.
struct BLOCK_FIELD {
    uint16_t token;
    uint8_t width;   // 1, 2, 4, or the size of a byte block
    uint8_t offset;  // in the record
    bool is_block;
};
std::span<const BLOCK_FIELD> bender_fields();
std::span<const BLOCK_FIELD> expression_fields();
std::span<const BLOCK_FIELD> harmony_fields();
std::span<const BLOCK_FIELD> drum_fill_fields();

// Writes one row; `fixed_expanded` >= 0 replaces the tree state.
template <class R>
void write_style_field(CTaggedFile& file, const STYLE_FIELD<R>& field, R& record, int fixed_expanded);
// Reads the payload of one row's token into the record; returns an error code.
template <class R>
int read_style_field(CTaggedFile& file, const STYLE_FIELD<R>& field, R& record);

template <class R>
const STYLE_FIELD<R>* find_style_field(std::span<const STYLE_FIELD<R>> fields, uint16_t token) {
    for (const STYLE_FIELD<R>& f : fields)
        if (f.token == token) return &f;
    return nullptr;
}

template <class R>
void write_style_fields(CTaggedFile& file, std::span<const STYLE_FIELD<R>> fields, R& record, int fixed_expanded) {
    for (const STYLE_FIELD<R>& f : fields) write_style_field(file, f, record, fixed_expanded);
}

void write_block_fields(CTaggedFile& file, std::span<const BLOCK_FIELD> fields, const void* record);
// Reads a token of a settings block into the record; tokens of no row are skipped.
int read_block_field(CTaggedFile& file, std::span<const BLOCK_FIELD> fields, void* record, uint16_t token);
