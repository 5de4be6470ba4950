#pragma once
// Where the band style in force at a position is placed in the song: every band style
// change naming it, in list order, with its measure counted from 1. Empty when no band
// style is in force there.
#include <cstdint>
#include <string>
#include <vector>

class CSong;

struct BAND_STYLE_PLACEMENT {
    std::uint32_t clock = 0;
    int measure = 0;
};

std::vector<BAND_STYLE_PLACEMENT> band_style_placements(CSong& song, std::uint32_t position);
// Every change naming the band style of the id, in list order.
std::vector<BAND_STYLE_PLACEMENT> band_style_placements_of(CSong& song, std::uint32_t band_style_id);
// The one-based measures of those changes, "1, 9, 17"; "Not assigned" without any.
std::string band_style_measures_text(CSong& song, std::uint32_t band_style_id);
