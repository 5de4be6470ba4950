#pragma once
// Brings the code fields of style records read from files into range before anything
// uses them to index a table or an array. Each returns true when it changed something.
//
//   RIFF              ref_root modulo 12; ref_chord_type 84 or more becomes 0 (major);
//                     name terminated
//   VOICING           pattern_length at most 8; restart_index below pattern_length, else 0
//   MUSICIAN_STYLE    musician_type above 7 and composer_type above 5 become 0;
//                     track_mode above 2 becomes Keep (never erases a track by accident);
//                     channel taken modulo 16; word_list_count at most 17; harmony row
//                     intervals at most 36; texts terminated; then its grooves and
//                     transitions
//   BAND_STYLE        fill_start_count at most 8; progression (key, mode, time signature);
//                     texts terminated; then its musicians
//   ISR_SONG          every band style, voicing table and meta event stream; the key
//                     of the legacy settings (riff export's key signature) modulo 12
//                     and its mode above 6 becoming 0
//
// Compile kinds outside the table are left as stored: the compiler treats them as
// fixup notes (compiled_note_type_of_kind). A chord specific voicing choice at or
// above a bank's count already means "none" (chord_specific_voicing).
#include "core/styles/style_records.h"

bool sanitize_riff(RIFF& r);
bool sanitize_voicing(VOICING& v);
bool sanitize_voicing_table(VOICING_TABLE& t);
bool sanitize_vorbin_style(VORBIN_STYLE& v);
bool sanitize_musician(MUSICIAN_STYLE& m);
bool sanitize_band_style(BAND_STYLE& b);
bool sanitize_style_store(ISR_SONG& store);
