#pragma once
// What a newly made style item holds. The operations that append items to the store
// zero-fill the new elements and then call these in array order, taking the ids from
// the song's id counter.
#include "core/styles/style_records.h"

#include <cstddef>
#include <cstdint>

// A fresh identity for a band style: 16 random bytes in the version 4 layout.
GUID new_style_guid();

// Copies `text` into a fixed text field of `size` bytes, cut at a UTF-8 character
// boundary so that it always ends in a NUL inside the field.
void set_style_text(char* field, std::size_t size, const char* text);
template <std::size_t N>
void set_style_text(char (&field)[N], const char* text) {
    set_style_text(field, N, text);
}

// "New Band Style", a new GUID, tempo 120, 4/4, 480 clocks a measure, fill boundary 120,
// the progression a copy of g_new_progression; old_id 0 marks it as added by a merge.
void init_new_band_style(BAND_STYLE& b, uint32_t id);

// A band style's time signature (the denominator as the note value, 2-32) and the
// measure length its riffs are shown and exported in; a denominator of 0 gives 0 clocks.
void set_band_style_time_sig(BAND_STYLE& b, int numerator, int denominator);

// "New Groove" or "New Transition" with the default weight.
void init_new_vorbin_style(VORBIN_STYLE& v, uint32_t id, bool transition);

// "New Riff": default weight, added velocity 90, added duration 960, groove suspension
// 120, riff_word 30, first riff byte 255, the default bender range, flags1 0x98, flags3
// 0x04 and a copy of g_default_compiler_setup.
void init_new_riff(RIFF& r, uint32_t id);

// The last three stream bytes 255.
void init_new_meta_event_stream(META_EVENT_STREAM& s);

// Named table with the note range 36..71 and empty banks.
void init_new_voicing_table(VOICING_TABLE& t, const char* name);

// Name of a musician type's new musician, and its style patch when none is chosen.
const char* default_musician_name(int musician_type);
const char* default_style_patch_name(int musician_type);

// The defaults of a new musician of a type (0-6; anything else gives "New Musician"
// with type 0 and composer type 0). `style_patch` is the chosen patch's name, or null
// for the type's default patch. Looking the patch up in the style patch table (port,
// channel, bank and program) is the caller's part.
void init_new_musician(MUSICIAN_STYLE& m, uint32_t id, int musician_type, const char* style_patch);
