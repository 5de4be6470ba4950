/*
 * Builds the rows for choosing a song template by scanning one folder, without its subfolders, and
 * sorting what it finds. Titles and paths are filled in step, so one row index serves both.
 */
#include "core/app/song_templates.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

SONG_TEMPLATE_CHOICES list_song_templates(const std::string& folder, const std::string& default_name) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    // Errors end the scan without throwing; a missing folder leaves just the empty-song row.
    std::error_code ec;
    if (!folder.empty())
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec) && lower(it->path().extension().string()) == ".cmt") files.push_back(it->path());
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return lower(a.string()) < lower(b.string()); });
    SONG_TEMPLATE_CHOICES c;
    c.titles.push_back(NEW_EMPTY_SONG_ROW);
    c.paths.push_back(NEW_EMPTY_SONG_ROW);
    for (const fs::path& f : files) {
        // The title count before the push is this file's row, so the first file is row 1. The
        // first match wins.
        if (c.preselected < 0 && lower(f.stem().string()) == lower(default_name))
            c.preselected = static_cast<int>(c.titles.size());
        c.titles.push_back(f.stem().string());
        c.paths.push_back(f.string());
    }
    return c;
}
