/*
 * Reads and writes the dialog's text files and works out the values the dialog needs from them.
 * One table pairs each settings key with a struct member, and both loading and saving walk that
 * table, so a row added there works in both directions. CFolderList splits the lines, at '=' for
 * settings and at '*' for folder lists. Saving builds the whole text in memory and hands it to
 * write_file_atomically in one call. Nothing is kept between calls: the caller owns the settings
 * and the lists and passes them in.
 */
#include "core/base/file_dialog_files.h"

#include "core/base/CFolderList.h"
#include "core/base/atomic_file.h"
#include "core/base/ini_text.h"

#include <strings.h>

#include <algorithm>

namespace {

// Ties a key to a pointer to member, so one loop can reach any int of the struct. A setting of
// another type would not fit this table.
struct SETTING_KEY {
    const char* key;
    int FILE_DIALOG_SETTINGS::*member;
};

// In the order the file is written.
constexpr SETTING_KEY SETTING_KEYS[] = {
    {"Use Windows Sizing", &FILE_DIALOG_SETTINGS::use_windows_sizing},
    {"Auto Size Min Width", &FILE_DIALOG_SETTINGS::auto_size_min_width},
    {"Auto Size Min Height", &FILE_DIALOG_SETTINGS::auto_size_min_height},
    {"Manual Size Default Window Rect Left", &FILE_DIALOG_SETTINGS::manual_left},
    {"Manual Size Default Window Rect Top", &FILE_DIALOG_SETTINGS::manual_top},
    {"Manual Size Default Window Rect Right", &FILE_DIALOG_SETTINGS::manual_right},
    {"Manual Size Default Window Rect Bottom", &FILE_DIALOG_SETTINGS::manual_bottom},
    {"Auto Size Border", &FILE_DIALOG_SETTINGS::auto_size_border},
    {"Max MRU Items", &FILE_DIALOG_SETTINGS::max_mru_items},
    {"Limit Path Char Count", &FILE_DIALOG_SETTINGS::limit_path_char_count},
    {"Controls Left Border", &FILE_DIALOG_SETTINGS::controls_left_border},
    {"Controls Right Border", &FILE_DIALOG_SETTINGS::controls_right_border},
    {"Controls Bottom Border", &FILE_DIALOG_SETTINGS::controls_bottom_border},
    {"Controls Horizontal Spacing", &FILE_DIALOG_SETTINGS::controls_horizontal_spacing},
    {"Controls Vertical Spacing", &FILE_DIALOG_SETTINGS::controls_vertical_spacing},
    {"Default View", &FILE_DIALOG_SETTINGS::default_view},
};

// Compares up to the first NUL, because both strings are passed as C strings.
bool same_text(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

void load_file_dialog_settings(const std::string& path, FILE_DIALOG_SETTINGS& settings) {
    // The view is carried over the reset below, so a file without a "Default View" line leaves the
    // caller's view as it was.
    const int view = settings.default_view;
    settings = FILE_DIALOG_SETTINGS{};
    settings.default_view = view;
    CFolderList file(path, "=");
    file.load();
    for (const std::vector<std::string>& fields : file.lines()) {
        if (fields.size() < 2) continue;   // a key without a value
        // The loop over the lines goes on after a match, so when a key stands twice the later line
        // wins. A key that matches no row is ignored.
        for (const SETTING_KEY& k : SETTING_KEYS)
            if (same_text(fields[0], k.key)) settings.*k.member = ini_text::parse_int(fields[1]);
    }
    // Values the dialog computes with: the path limit must leave room for the filler.
    settings.max_mru_items = std::clamp(settings.max_mru_items, 0, MAX_MRU_ITEMS_LIMIT);
    // A limit of 3 in the file becomes 8; a larger one such as 260 stays.
    settings.limit_path_char_count = std::max(settings.limit_path_char_count, MIN_PATH_CHAR_LIMIT);
}

bool save_file_dialog_settings(const std::string& path, const FILE_DIALOG_SETTINGS& settings) {
    std::string text;
    // format_int and the parse_int used on loading are a pair, so a saved value reads back
    // unchanged unless the limits applied on loading alter it.
    for (const SETTING_KEY& k : SETTING_KEYS) text += std::string(k.key) + "=" + ini_text::format_int(settings.*k.member) + "\n";
    return write_file_atomically(path, text) == 0;
}

FOLDER_ENTRIES load_folder_entries(const std::string& path) {
    CFolderList file(path, "*");
    file.load();
    FOLDER_ENTRIES entries;
    for (const std::vector<std::string>& fields : file.lines())
        entries.push_back({fields[0], fields.size() > 1 ? fields[1] : std::string()});
    return entries;
}

bool save_folder_entries(const std::string& path, const char* header, const FOLDER_ENTRIES& entries,
                         int max_entries) {
    std::string text = std::string(header) + "\n";
    // Any negative maximum, not just -1, means all entries; 0 writes the header alone. A maximum
    // above the list's size is cut to that size.
    const std::size_t count =
        max_entries < 0 ? entries.size() : std::min(entries.size(), static_cast<std::size_t>(max_entries));
    for (std::size_t i = 0; i < count; ++i) text += entries[i].folder + "*" + entries[i].description + "\n";
    return write_file_atomically(path, text) == 0;
}

std::string last_folder_component(const std::string& folder) {
    // Works on a copy, from which trailing separators go first. Otherwise the search for the last
    // separator would stop at the end of "a\b/" and give an empty name instead of "b".
    std::string f = folder;
    while (!f.empty() && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    const std::size_t slash = f.find_last_of("/\\");
    return slash == std::string::npos ? f : f.substr(slash + 1);
}

// The entry must not be a reference into the list itself: the insertion moves the elements, and
// the entry is still compared afterwards.
bool add_folder_entry(FOLDER_ENTRIES& entries, const FOLDER_ENTRY& entry) {
    if (entry.description.empty()) return false;
    entries.insert(entries.begin(), entry);
    // The search starts at the second element, since the first is the new entry and would match
    // itself. Removing one duplicate per call is enough to keep a list free of them if it had none
    // before.
    for (auto it = entries.begin() + 1; it != entries.end(); ++it) {
        if (same_text(it->folder, entry.folder) && same_text(it->description, entry.description)) {
            // The erase makes the iterator invalid, so the loop has to end here.
            entries.erase(it);
            break;
        }
    }
    return true;
}

SCREEN_RECT file_dialog_rect(FILE_DIALOG_SETTINGS& s, int work_area_width, int work_area_height) {
    if (s.use_windows_sizing)   // an upside-down rectangle from the file still gives a window
        return {s.manual_left, s.manual_top, std::max(s.manual_right - s.manual_left, 1),
                std::max(s.manual_bottom - s.manual_top, 1)};
    // The correction is written into the caller's settings, so a later save stores 0 too.
    if (s.auto_size_border < 0) s.auto_size_border = 0;
    const int border = s.auto_size_border;
    // With a border of 200 and the default minimum of 500 by 380, a work area of 1920 by 1080
    // gives 1520 by 680. One of 800 by 600 would leave 400 by 200, so the minimum is used and the
    // window may reach past the area.
    return {border, border, std::max(work_area_width - 2 * border, s.auto_size_min_width),
            std::max(work_area_height - 2 * border, s.auto_size_min_height)};
}
