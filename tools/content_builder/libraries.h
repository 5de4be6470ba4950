#pragma once
// The style libraries of the default content, written from style text and from the band
// styles already built:
//   Grooves/<folder>/<name>.vsty, Transitions/<folder>/<name>.vsty, the folder by the
//     musician's composer type ("Drums - Beats", "Bass Players" ...); fundamental ones
//     ("-- " names) also as "<name>.swing.vsty" and "<name>.swing 6-8.vsty"
//   Musicians/<library>/<musician>.msty, the library named by the text's band line
//   Templates/MIDI To Style/<musician>.msty (no grooves) with "Style Patch Map.cfg" and
//     "Musician Compiler Map.cfg"
#include "band_style_text.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace content {

// The library folder of a composer type; nullptr for types that play no grooves.
const char* library_folder(int composer_type);

class LibraryWriter {
public:
    LibraryWriter(const std::filesystem::path& out_root, const PRESETS& presets, std::vector<std::string>& written)
        : m_out(out_root), m_presets(presets), m_written(written) {}

    // The grooves and transitions of a starter band style, named "<band> <item>".
    void add_band_style_items(CSong& song, BAND_STYLE& band);
    // A musician library text: every musician to Musicians/, its grooves and transitions
    // (named as they are) to the groove and transition folders, with the feel variants.
    void add_musician_library(const std::filesystem::path& text);
    // The template musicians of MIDI To Style and the two maps over the style patch table.
    void add_midi_to_style_templates(const std::filesystem::path& text);

private:
    void write_items(CSong& song, MUSICIAN_STYLE& m, const std::string& prefix, FEEL feel);
    std::filesystem::path claim(const std::filesystem::path& folder, const std::string& file);
    void write_text(const std::filesystem::path& path, const std::string& text);

    std::filesystem::path m_out;
    const PRESETS& m_presets;
    std::vector<std::string>& m_written;
    std::set<std::string> m_claimed;   // lower-case paths: two items never share a file
};

}  // namespace content
