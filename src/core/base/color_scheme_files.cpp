#include "core/base/color_scheme_files.h"

#include "core/base/CMeasuresColorScheme.h"
#include "core/base/CTracksColorScheme.h"

#include <filesystem>

std::string color_scheme_export_path(const std::string& chosen) {
    if (chosen.empty() || chosen.back() == '/') return chosen;
    if (std::filesystem::path(chosen).has_extension()) return chosen;
    return chosen + "." + COLOR_SCHEME_EXTENSION;
}

namespace {

template <class Scheme>
void export_scheme(const std::string& path) {
    Scheme scheme;
    scheme.load("");  // no file: every colour starts at the scheme default
    COLORREF* block = Scheme::get_colors();
    for (int i = 0; i < Scheme::COLOR_COUNT; ++i) block[i] = *Scheme::setting_address(i);
    scheme.save(path);
}

// A file that cannot be read, or that holds none of the scheme's keys, is no scheme:
// taking it would reset every colour to the scheme defaults.
template <class Scheme>
bool import_scheme(const std::string& path) {
    Scheme scheme;
    scheme.load(path);
    if (scheme.load_failed()) return false;
    bool found = false;
    for (const auto& b : scheme.bindings()) found = found || scheme.ini().find_entry(b->section, b->key) != nullptr;
    if (!found) return false;
    const COLORREF* block = Scheme::get_colors();
    for (int i = 0; i < Scheme::COLOR_COUNT; ++i) *Scheme::setting_address(i) = block[i];
    return true;
}

}  // namespace

void export_measures_color_scheme(const std::string& path) { export_scheme<CMeasuresColorScheme>(path); }
void export_tracks_color_scheme(const std::string& path) { export_scheme<CTracksColorScheme>(path); }
bool import_measures_color_scheme(const std::string& path) { return import_scheme<CMeasuresColorScheme>(path); }
bool import_tracks_color_scheme(const std::string& path) { return import_scheme<CTracksColorScheme>(path); }
