// The groove files of the groove libraries, each played alone by the musician it was
// written for: a band style's groove by that band style's musician (the other musicians
// silent), a musician library's by its library musician in a band of its own.
#include "groove_samples.h"

#include "core/fileio/style_files.h"
#include "core/song/CSong.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace content_report {

namespace {

std::vector<fs::path> files_of(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> out;
    if (!fs::is_directory(folder)) return out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.path().extension() == extension) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The band style a sample is played in: the owner's band style file, or an empty band
// style at 100 beats a minute with the library musician in it.
BAND_STYLE* load_owner_band(CSong& song, const GROOVE_OWNER& owner) {
    if (!owner.library) {
        if (load_band_style_file(song, owner.source.string())) return nullptr;
        return &song.m_isr_song->band_styles.back();
    }
    if (song.add_band_styles(1)) return nullptr;
    BAND_STYLE* band = &song.m_isr_song->band_styles.back();
    band->tempo = 100;
    if (load_musician_style_file(song, owner.source.string(), band, false)) return nullptr;
    return band;
}

}  // namespace

std::map<std::string, GROOVE_OWNER> groove_owners(const fs::path& content_dir) {
    std::map<std::string, GROOVE_OWNER> out;
    for (const fs::path& file : files_of(content_dir / "Band Styles", ".bsty")) {
        CSong song;
        const GROOVE_OWNER owner{file, false, ""};
        BAND_STYLE* band = load_owner_band(song, owner);
        if (!band) continue;
        for (const MUSICIAN_STYLE& m : band->musicians)
            for (const VORBIN_STYLE& g : m.grooves) out[std::string(band->name) + " " + g.name] = {file, false, m.name};
    }
    for (const fs::path& file : files_of(content_dir / "Musicians", ".msty")) {
        CSong song;
        const GROOVE_OWNER owner{file, true, ""};
        BAND_STYLE* band = load_owner_band(song, owner);
        if (!band || band->musicians.empty()) continue;
        const MUSICIAN_STYLE& m = band->musicians.back();
        for (const VORBIN_STYLE& g : m.grooves)
            for (const char* feel : {"", ".swing", ".swing 6-8"}) out[g.name + std::string(feel)] = {file, true, m.name};
    }
    return out;
}

std::vector<fs::path> groove_files(const fs::path& content_dir) { return files_of(content_dir / "Grooves", ".vsty"); }

std::vector<fs::path> library_musicians(const fs::path& content_dir) {
    return files_of(content_dir / "Musicians", ".msty");
}

bool write_musician_sample(const GROOVE_OWNER& owner, const fs::path& band_file) {
    CSong song;
    BAND_STYLE* band = load_owner_band(song, owner);
    return band && save_band_style_file(song, band_file.string(), band) == 0;
}

bool write_groove_sample(const GROOVE_OWNER& owner, const fs::path& groove_file, const fs::path& band_file) {
    CSong song;
    BAND_STYLE* band = load_owner_band(song, owner);
    if (!band) return false;
    MUSICIAN_STYLE* player = nullptr;
    for (MUSICIAN_STYLE& m : band->musicians) {
        for (VORBIN_STYLE& g : m.grooves) g.flags |= VORBIN_MUTED;
        if (owner.musician == m.name) player = &m;
    }
    if (!player || load_vorbin_style_files(song, {groove_file.string()}, band, player, false, true)) return false;
    return save_band_style_file(song, band_file.string(), band) == 0;
}

}  // namespace content_report
