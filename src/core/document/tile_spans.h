#pragma once
// How Tile Tracks and Measures shares the height between the two windows of a song:
// the tracks window takes `percent` of it, on top or below the measures window.
struct TILE_SPANS {
    int tracks_top = 0;
    int tracks_bottom = 0;
    int measures_top = 0;
    int measures_bottom = 0;
};

inline constexpr int TILE_PERCENT_MIN = 10;
inline constexpr int TILE_PERCENT_MAX = 90;

// Integer arithmetic as the windows are placed: with the tracks on top they end at
// height * percent / 100; with the measures on top those end at (100 - percent) * height / 100.
TILE_SPANS tile_tracks_and_measures_spans(int height, int percent, bool tracks_on_top);
