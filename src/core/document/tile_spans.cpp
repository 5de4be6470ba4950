/*
 * Cuts the height at a single split that both spans share, so integer rounding leaves neither gap
 * nor overlap.
 */
#include "core/document/tile_spans.h"

TILE_SPANS tile_tracks_and_measures_spans(int height, int percent, bool tracks_on_top) {
    TILE_SPANS s;
    if (tracks_on_top) {
        const int split = height * percent / 100;
        s.tracks_bottom = s.measures_top = split;
        s.measures_bottom = height;
    } else {
        // Height 101 at 30 percent: 7070 / 100 gives 70, so the tracks get 31.
        const int split = (100 - percent) * height / 100;
        s.measures_bottom = s.tracks_top = split;
        s.tracks_bottom = height;
    }
    return s;
}
