#pragma once
// The program file dialog's three files in the configuration folder: its window
// settings ("File Dialogs.cfg", "key=value" lines) and its recent and favourite folder
// lists ("folder*description" lines under a comment header), and the rules the
// dialog applies to them.
#include <string>
#include <vector>

inline constexpr const char* FILE_DIALOG_SETTINGS_FILE = "File Dialogs.cfg";
inline constexpr const char* RECENT_FOLDERS_FILE = "Recent Folders.cfg";
inline constexpr const char* FAVORITE_FOLDERS_FILE = "Favorite Folders.cfg";
inline constexpr const char* RECENT_FOLDERS_HEADER =
    "; Recent folders for open / save dialogs - format is filename*description";
inline constexpr const char* FAVORITE_FOLDERS_HEADER =
    "; Favorite folders for open / save dialogs - format is filename*description";

// Sizes in screen pixels.
struct FILE_DIALOG_SETTINGS {
    int use_windows_sizing = 0;   // 1: the manual rectangle, 0: auto size
    int auto_size_min_width = 500;
    int auto_size_min_height = 380;
    int auto_size_border = 200;
    int controls_left_border = 10;
    int controls_right_border = 10;
    int controls_bottom_border = 15;
    int controls_horizontal_spacing = 6;
    int controls_vertical_spacing = 8;
    int max_mru_items = 25;
    int limit_path_char_count = 260;
    int default_view = 0;   // 0 the control's own, 1 list, 2 details
    int manual_left = 0;
    int manual_top = 0;
    int manual_right = 500;
    int manual_bottom = 380;
};

// The limits that keep the read values usable: at most this many recent folders, and
// no shortened path below this many characters.
inline constexpr int MAX_MRU_ITEMS_LIMIT = 25;
inline constexpr int MIN_PATH_CHAR_LIMIT = 8;

// Every setting back to its default except the default view, then each known key of
// the file (in any letter case) with a value; a missing file leaves the defaults.
void load_file_dialog_settings(const std::string& path, FILE_DIALOG_SETTINGS& settings);
// One "key=value" line per setting in the file's order; false when it cannot be written.
bool save_file_dialog_settings(const std::string& path, const FILE_DIALOG_SETTINGS& settings);

struct FOLDER_ENTRY {
    std::string folder;        // ends in '/'
    std::string description;   // shown before the folder
};
using FOLDER_ENTRIES = std::vector<FOLDER_ENTRY>;

// Entries in file order; a line with one field is a folder without description.
FOLDER_ENTRIES load_folder_entries(const std::string& path);
// The header line, then at most `max_entries` entries (-1: all).
bool save_folder_entries(const std::string& path, const char* header, const FOLDER_ENTRIES& entries,
                         int max_entries = -1);

// The last component of a folder ("/songs/rock/" gives "rock"; "/" gives nothing).
std::string last_folder_component(const std::string& folder);
// Puts the entry at the front and drops the first later entry with the same folder
// and description (letter case ignored). An entry without description is not added:
// false.
bool add_folder_entry(FOLDER_ENTRIES& entries, const FOLDER_ENTRY& entry);

struct SCREEN_RECT {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// Where the dialog opens: the manual rectangle, or the work area less the border on
// every side but never below the minimum size (a negative border becomes 0 in the
// settings).
SCREEN_RECT file_dialog_rect(FILE_DIALOG_SETTINGS& settings, int work_area_width, int work_area_height);
