#pragma once
// A band style written as text: the band's settings, its musicians with their settings,
// grooves and transitions, and each riff as step grids (drum pieces) or note steps over
// a reference chord. Building it creates the items in a song's style store and compiles
// every riff with the named compiler setup.
#include "presets.h"
#include "core/styles/style_records.h"

#include <string>
#include <vector>

class CSong;

namespace content {

struct PRESETS {
    std::vector<COMPILER_PRESET> setups;
    std::vector<PROGRESSION_SETTINGS> progressions;
};

// The feel the riffs of fundamental grooves and transitions (names starting "-- ") are
// written in: straight as in the text, or their eighths swung (3:2, or 2:1 as in 6/8).
enum class FEEL { straight, swing, swing_6_8 };

inline constexpr const char* FUNDAMENTAL_PREFIX = "-- ";
bool is_fundamental(const char* vorbin_name);

struct BUILD_OPTIONS {
    FEEL feel = FEEL::straight;
    // When given, receives each musician's compiler setup ("setup"), "" where none.
    std::vector<std::string>* musician_setups = nullptr;
};

// Adds the band style of the file to the song's store (musicians' style patches are
// looked up in g_style_patch_table, which must name them) and returns it.
BAND_STYLE& build_band_style(CSong& song, const std::string& path, const PRESETS& presets,
                             const BUILD_OPTIONS& options = {});

// Makes `band` (built by build_band_style with `setups` from BUILD_OPTIONS) into the
// ending written in the file at `path` ("Is an ending": its musicians with their
// settings, no drum fill musician, each playing the grooves written there) and returns it.
BAND_STYLE& build_ending_band_style(CSong& song, BAND_STYLE& band, const std::vector<std::string>& setups,
                                   const std::string& path, const PRESETS& presets);

// Moves a clock of a straight grid onto the swung one: each beat's off-beat eighth lands
// at `long_part`/120 of the beat, the rest of the beat stretched or squeezed around it.
uint32_t swung_clock(uint32_t clock, uint32_t long_part);

// A GUID made from the text, so that rebuilt files are identical.
GUID guid_of_name(const std::string& text);

}  // namespace content
