#pragma once
// The weighted pools from which the composers draw a musician's next groove or
// transition and a groove's or transition's next riff: cumulative weights scaled to
// 0..0x7FFF (the range of the runtime's 15-bit generator) with the element's index.
#include "core/styles/style_records.h"

#include <cstdint>

inline constexpr uint32_t POOL_SCALE = 0x7FFF;
inline constexpr uint8_t FORCED_ITEM_WEIGHT = 20;
inline constexpr uint16_t NO_POOL_INDEX = 0xFFFF;

// The style editor's sample compose: when nonzero, only that groove or transition, that
// riff, or that musician (the others compose without restriction).
struct STYLE_POOL_RESTRICTION {
    uint32_t vorbin_style_id = 0;
    uint32_t riff_id = 0;
    uint32_t musician_id = 0;
};

// Where building the pools failed: indexes 0xFFFF (riff -1) when not involved.
struct STYLE_POOL_FAILURE {
    uint16_t band_style_index;
    uint16_t musician_index;
    uint16_t vorbin_index;
    uint16_t riff_index;
    uint16_t kind;  // 0 groove, 1 transition
    uint32_t code;
};

// 1 when it has a solo riff, or a riff with a weight that is not muted (and not all
// are muted); 0 for null or no riffs.
int has_playable_riffs(const VORBIN_STYLE* v);

// Each returns an ERR_* code; on an error the old pool stays as it was.
int build_groove_pool(MUSICIAN_STYLE& m, uint32_t forced_vorbin_style_id);
int build_trans_pool(MUSICIAN_STYLE& m, uint32_t forced_vorbin_style_id);
int build_riff_pool(VORBIN_STYLE& v, uint32_t forced_riff_id);

// Rebuilds every pool of the store; true when all were built, else false with the
// place and code of the first failure.
bool build_style_pools(ISR_SONG& store, const STYLE_POOL_RESTRICTION& restriction, STYLE_POOL_FAILURE& where);

// The index of the first entry whose threshold is at least r (0..0x7FFF), or
// NO_POOL_INDEX for an empty pool.
uint16_t pick_from_style_pool(const STYLE_POOL& pool, int r);
// One draw with the runtime's 15-bit generator.
uint16_t draw_from_style_pool(const STYLE_POOL& pool);
