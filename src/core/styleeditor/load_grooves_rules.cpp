/*
 * Decides what the groove loading dialog offers: the folder chosen at first, the rows listed, the
 * file behind a row for a feel, and whether a saved window position can be used again. Folder
 * names come from groove_folders, file titles are reduced to one row per plain groove, and a row
 * is turned back into a file name once the feel is known.
 */
#include "core/styleeditor/load_grooves_rules.h"

#include "core/styles/style_records.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

bool same_text(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool ends_with_text(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && same_text(s.substr(s.size() - tail.size()), tail);
}

}  // namespace

std::string preselected_groove_folder(int composer_type, bool transitions, const std::vector<std::string>& folders,
                                      const std::string& remembered_drums) {
    // Returns the name as the folder list spells it, not as it was asked for, so the result can be
    // matched exactly against the list. Empty when the folder is absent.
    auto held = [&folders](const std::string& name) -> std::string {
        for (const std::string& f : folders)
            if (same_text(f, name)) return f;
        return {};
    };
    switch (composer_type) {
        case COMPOSER_DRUMS: {
            if (transitions) return {};
            if (!remembered_drums.empty()) {
                // A remembered folder that is no longer listed falls through to the default one.
                if (std::string f = held(remembered_drums); !f.empty()) return f;
            }
            return held("Drums - Beats");
        }
        case COMPOSER_BASS: return held("Bass Players");
        case COMPOSER_RHYTHM: return held("Rhythm Players");
        case COMPOSER_MELODY: return held("Melody Players");
        case COMPOSER_DRUM_FILL: return transitions ? std::string() : held("Drums - Fills");
        default: return {};
    }
}

std::vector<std::string> groove_rows(const std::vector<std::string>& file_titles) {
    std::vector<std::string> rows;
    for (const std::string& t : file_titles)
        if (!ends_with_text(t, "swing 6-8") && !ends_with_text(t, "swing")) rows.push_back(t);
    return rows;
}

std::string groove_file_for_feel(const std::string& folder, const std::string& row, int feel,
                                 const std::function<bool(const std::string&)>& readable) {
    // The parts are joined as they are, so the folder must already end in a separator.
    const std::string plain = folder + row + ".vsty";
    const char* tail = feel == LOAD_FEEL_SWING ? ".swing.vsty" : feel == LOAD_FEEL_SWING_6_8 ? ".swing 6-8.vsty" : nullptr;
    if (!tail) return plain;
    const std::string variant = folder + row + tail;
    // For the row "Shuffle" and the swing feel this tries "Shuffle.swing.vsty" and falls back to
    // "Shuffle.vsty" when that cannot be read or no check was given.
    return readable && readable(variant) ? variant : plain;
}

std::vector<std::string> groove_folders(const std::string& base) {
    std::vector<std::string> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !it->is_directory(ec)) continue;
        out.push_back(name);
    }
    // Ignores letter case, so "bass" and "Drums" sort by letter and not with capitals first.
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    });
    return out;
}

bool saved_rect_usable(const LOAD_GROOVES_RECT& saved, const LOAD_GROOVES_RECT& desktop) {
    if (saved.right <= saved.left || saved.bottom <= saved.top) return false;
    auto inside = [&desktop](int x, int y) {
        return x >= desktop.left && x < desktop.right && y >= desktop.top && y < desktop.bottom;
    };
    // Right and bottom lie just outside the rectangle, hence the minus 1: a right edge of 1920
    // fits a desktop ending at 1920. With two opposite corners inside, the whole rectangle is
    // inside.
    return inside(saved.left, saved.top) && inside(saved.right - 1, saved.bottom - 1);
}
