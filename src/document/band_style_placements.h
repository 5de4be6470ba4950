#pragma once
// Where the band style in force at a position is placed in the song: the clocks of every
// band style change naming it, in list order. Empty when no band style is in force there.
#include <cstdint>
#include <vector>

class CSong;

std::vector<std::uint32_t> band_style_placements(CSong& song, std::uint32_t position);
