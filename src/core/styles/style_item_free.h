#pragma once
// Freeing the arrays of style records: each frees the children first and leaves the
// array empty (count 0, null pointer). A null record is ignored.
#include "core/styles/style_records.h"

void free_riff_events(RIFF* riff);
void free_riff(RIFF* riff);
void free_vorbin_style_riffs(VORBIN_STYLE* vorbin_style);
void free_riff_pool(VORBIN_STYLE* vorbin_style);
void free_vorbin_style(VORBIN_STYLE* vorbin_style);
void free_musician_grooves(MUSICIAN_STYLE* musician);
void free_musician_transitions(MUSICIAN_STYLE* musician);
// Type 0 the groove pool, 1 the transition pool; any other type shows
// "Invalid musician style pool type." and frees nothing.
void free_musician_style_pool(MUSICIAN_STYLE* musician, int type);
void free_musician_style_pools(MUSICIAN_STYLE* musician);
void free_musician_style(MUSICIAN_STYLE* musician);
void free_band_style(BAND_STYLE* band_style);
