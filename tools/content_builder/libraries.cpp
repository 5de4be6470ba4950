/*
 * Builds songs in memory from style text and saves their musicians, grooves and transitions as
 * separate files, then ties style patches to template musicians through two text maps. The public
 * methods hand playable items to write_items, which picks folder and title. Paths pass through
 * claim before anything is saved, and the claimed set lives in the LibraryWriter, so clashes are
 * noticed just between items written by the same writer.
 */
#include "libraries.h"

#include "core/base/message_boxes.h"
#include "core/fileio/style_files.h"
#include "core/midi/style_patches.h"
#include "core/song/CMidiToStylePart.h"
#include "core/song/CSong.h"
#include "core/styles/midi_to_style_maps.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace fs = std::filesystem;

namespace content {

namespace {

struct FEEL_FILE {
    FEEL feel;
    const char* tail;   // what Load Grooves puts before ".vsty" for the feel
};
const FEEL_FILE feel_files[] = {{FEEL::swing, ".swing"}, {FEEL::swing_6_8, ".swing 6-8"}};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A zero code means success. g_error_text is read at the moment of failure, so the check belongs
// directly after the save.
void check_write(int code, const fs::path& path) {
    if (code) throw TextError("cannot write " + path.string() + ": error " + std::to_string(code) + " " + g_error_text);
}

}  // namespace

const char* library_folder(int composer_type) {
    switch (composer_type) {
        case COMPOSER_DRUMS: return "Drums - Beats";
        case COMPOSER_BASS: return "Bass Players";
        case COMPOSER_RHYTHM: return "Rhythm Players";
        case COMPOSER_MELODY: return "Melody Players";
        case COMPOSER_DRUM_FILL: return "Drums - Fills";
        default: return nullptr;
    }
}

fs::path LibraryWriter::claim(const fs::path& folder, const std::string& file) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The error code of create_directories is not looked at; this test alone decides whether the
    // folder can be used.
    if (!fs::is_directory(folder)) throw TextError("cannot create " + folder.string());
    const fs::path path = folder / file;
    // Paths are compared in lower case because Windows treats "Funk.vsty" and "funk.vsty" as one
    // file; the second claim fails here instead of overwriting the first.
    if (!m_claimed.insert(lower(path.string())).second)
        throw TextError(fs::relative(path, m_out).string() + " would be written twice: rename one of the items");
    m_written.push_back(fs::relative(path, m_out).string());
    return path;
}

void LibraryWriter::write_text(const fs::path& path, const std::string& text) {
    // Binary mode keeps "\n" a single byte on Windows too.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Output is buffered, so a full disk may show up only at the flush; a failed open is caught
    // here as well.
    if (!out.flush()) throw TextError("cannot write " + path.string());
}

// Saves grooves first, then transitions. FEEL::straight writes all items under their plain titles;
// another feel writes just the fundamental ones with that feel's tail added, so both versions can
// lie in one folder. A musician without a library folder is skipped.
void LibraryWriter::write_items(CSong& song, MUSICIAN_STYLE& m, const std::string& prefix, FEEL feel) {
    const char* folder = library_folder(m.composer_type);
    if (!folder) return;
    for (const bool transitions : {false, true}) {
        auto& items = transitions ? m.transitions : m.grooves;
        const fs::path dir = m_out / (transitions ? "Transitions" : "Grooves") / folder;
        for (VORBIN_STYLE& v : items) {
            std::string title = prefix + v.name;
            if (feel != FEEL::straight) {
                if (!is_fundamental(v.name)) continue;
                // The search result is used unchecked: a feel other than straight must have an
                // entry in feel_files. With FEEL::swing, "-- Basic" gets the title "--
                // Basic.swing".
                title += std::find_if(std::begin(feel_files), std::end(feel_files),
                                      [&](const FEEL_FILE& f) { return f.feel == feel; })->tail;
            }
            const fs::path path = claim(dir, style_file_name(title, ".vsty"));
            check_write(transitions ? save_trans_style_file(song, path.string(), &v)
                                    : save_groove_style_file(song, path.string(), &v),
                        path);
        }
    }
}

void LibraryWriter::add_band_style_items(CSong& song, BAND_STYLE& band) {
    for (MUSICIAN_STYLE& m : band.musicians) write_items(song, m, std::string(band.name) + " ", FEEL::straight);
}

void LibraryWriter::add_musician_library(const fs::path& text) {
    {
        // library refers into this song, so everything has to be saved before the block ends.
        CSong song;
        BAND_STYLE& library = build_band_style(song, text.string(), m_presets);
        const fs::path dir = m_out / "Musicians" / style_file_name(library.name, "");
        for (MUSICIAN_STYLE& m : library.musicians) {
            if (m.groove_count() == 0) throw TextError(text.string() + ": musician '" + m.name + "' has no grooves");
            const fs::path path = claim(dir, style_file_name(m.name, ".msty"));
            check_write(save_musician_style_file(song, path.string(), &m), path);
            write_items(song, m, "", FEEL::straight);
        }
    }
    // The swung twins of the fundamental items come from building the text again.
    for (const FEEL_FILE& f : feel_files) {
        CSong song;
        BUILD_OPTIONS options;
        options.feel = f.feel;
        BAND_STYLE& library = build_band_style(song, text.string(), m_presets, options);
        for (MUSICIAN_STYLE& m : library.musicians) write_items(song, m, "", f.feel);
    }
}

void LibraryWriter::add_midi_to_style_templates(const fs::path& text) {
    CSong song;
    std::vector<std::string> setups;
    BUILD_OPTIONS options;
    options.musician_setups = &setups;
    BAND_STYLE& holder = build_band_style(song, text.string(), m_presets, options);
    const fs::path dir = m_out / "Templates" / "MIDI To Style";

    // One template per category: drum, bass, rhythm, melody (the composer types' numbers).
    std::string by_category[4];
    std::string compiler_map = "/ MIDI To Style: the compiler setup of each musician template\n";
    for (std::size_t i = 0; i < holder.musician_count(); ++i) {
        MUSICIAN_STYLE& m = holder.musicians[i];
        if (m.groove_count() || m.transition_count())
            throw TextError(text.string() + ": template '" + m.name + "' holds grooves or transitions");
        // The range test has to come first, as it keeps the index inside the four entries of
        // by_category. A filled entry means a second template of the same type.
        if (m.composer_type > COMPOSER_MELODY || !by_category[m.composer_type].empty())
            throw TextError(text.string() + ": one template each for drums, bass, rhythm and melody");
        if (setups[i].empty()) throw TextError(text.string() + ": template '" + m.name + "' needs a setup");
        const std::string file = style_file_name(m.name, ".msty");
        by_category[m.composer_type] = file;
        const fs::path path = claim(dir, file);
        check_write(save_musician_style_file(song, path.string(), &m), path);
        compiler_map += file + "|" + setups[i] + "\n";
    }
    // Second templates of a type were refused above, so an empty entry here means that a type is
    // missing.
    for (const std::string& file : by_category)
        if (file.empty()) throw TextError(text.string() + ": one template each for drums, bass, rhythm and melody");

    // Every shipped style patch to the template of its category; drum kits and bass
    // players by their flags, whatever their name.
    std::string patch_map = "/ MIDI To Style: the musician template of each style patch\n";
    std::set<std::string> seen;
    for (std::uint32_t i = 0; i < g_style_patch_table.count; ++i) {
        const STYLE_PATCH& p = g_style_patch_table.records[i];
        // The first record of a name decides; later records with that name add no line.
        if (!seen.insert(p.name).second) continue;
        // is_drum wins when both flags are set; the name is consulted when neither is.
        const int category = p.is_drum ? 0 : p.is_bass_player ? 1 : midi_to_style_category(p.name);
        patch_map += std::string(p.name) + "|" + by_category[category] + "\n";
    }
    write_text(claim(dir, STYLE_PATCH_MAP_FILE), patch_map);
    write_text(claim(dir, MUSICIAN_COMPILER_MAP_FILE), compiler_map);
}

}  // namespace content
