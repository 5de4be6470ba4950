#pragma once
// The MIDI To Style map files: lines of key "|" value; lines starting with "/" are
// comments. "Style Patch Map.cfg" maps a style patch name to a musician template
// file name, "Musician Compiler Map.cfg" a template file name to a compiler setup.
#include <map>
#include <string>
#include <string_view>

using MIDI_TO_STYLE_MAP = std::map<std::string, std::string>;

inline constexpr const char* STYLE_PATCH_MAP_FILE = "Style Patch Map.cfg";
inline constexpr const char* MUSICIAN_COMPILER_MAP_FILE = "Musician Compiler Map.cfg";

// Lines without a "|" are skipped; a key given twice keeps its last value.
MIDI_TO_STYLE_MAP parse_midi_to_style_map(std::string_view text);
// A missing or unreadable file gives an empty map.
MIDI_TO_STYLE_MAP load_midi_to_style_map(const std::string& path);
