#pragma once
// A band style written as text: the band's settings, its musicians with their settings,
// grooves and transitions, and each riff as step grids (drum pieces) or note steps over
// a reference chord. Building it creates the items in a song's style store and compiles
// every riff with the named compiler setup.
#include "presets.h"
#include "styles/style_records.h"

#include <string>
#include <vector>

class CSong;

namespace content {

struct PRESETS {
    std::vector<COMPILER_PRESET> setups;
    std::vector<PROGRESSION_SETTINGS> progressions;
};

// Adds the band style of the file to the song's store (musicians' style patches are
// looked up in g_style_patch_table, which must name them) and returns it.
BAND_STYLE& build_band_style(CSong& song, const std::string& path, const PRESETS& presets);

// A GUID made from the text, so that rebuilt files are identical.
GUID guid_of_name(const std::string& text);

}  // namespace content
