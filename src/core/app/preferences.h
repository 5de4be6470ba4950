#pragma once
// What the Preferences dialog needs without a window: the record of what its pages
// applied, the page tree, the fields each option page moves between its controls and
// the settings, and the folder and picture rows of the path pages.
#include "core/base/settings_values.h"

#include <cstdint>
#include <string>
#include <vector>

// Set by the pages that were applied (Close); read by the views through hint 33,
// flag k being the k-th i32 from the address of the first.
class PREFERENCES_CHANGES {
public:
    virtual ~PREFERENCES_CHANGES() = default;

    std::int32_t tracks_colors_changed = 0;
    std::int32_t tracks_page_applied = 0;
    std::int32_t measures_colors_changed = 0;
    std::int32_t folders_changed = 0;
    std::int32_t midi_changed = 0;
    std::int32_t undo_memory_changed = 0;
    std::int32_t timer_changed = 0;
    std::int32_t recording_buffer_changed = 0;
    std::int32_t transport_changed = 0;

    static constexpr int FLAG_COUNT = 9;
    void clear();
    const std::int32_t* flags() const { return &tracks_colors_changed; }
    bool any() const;
    // The undo memory and the timer are read once, at start-up or when a song is made.
    bool needs_restart() const { return undo_memory_changed != 0 || timer_changed != 0; }
};

inline constexpr const char* PREFERENCES_RESTART_WARNING =
    "VORBEL must be restarted for all of the changes to take affect.";
inline constexpr const char* TRACKS_VIEW_CHANGES_INFO =
    "Some tracks view changes will not take affect until a new song is created or an existing song is loaded.";
inline constexpr const char* FOLDER_RESET_QUESTION = "All folder names will be reset to the default values.\n\nContinue?";
inline constexpr const char* RECORDING_BUFFER_WARNING = "Unable to allocate recording buffer.";

enum PREFS_PAGE : int {
    PREFS_CHORD_PREVIEW = 0,
    PREFS_FOLDERS,
    PREFS_MEASURES_VIEW,
    PREFS_MEASURES_COLORS,
    PREFS_MIDI,
    PREFS_RECORDING,
    PREFS_SEQUENCER,
    PREFS_TRACKS,
    PREFS_TRACKS_COLORS,
    PREFS_TRANSPORT,
    PREFS_UNDO,
    PREFS_PAGE_COUNT,
};

struct PREFS_PAGE_INFO {
    const char* caption;
    int parent;          // index of the page whose tree item holds this one; -1 at the top
    int template_id;
    int help_context;
};

// In tree order, which is also the order of validating and applying.
extern const PREFS_PAGE_INFO PREFS_PAGES[PREFS_PAGE_COUNT];

// The page current when the dialog last closed (not saved); the next opening starts there.
extern int g_last_preferences_page;

// A field of an option page: a check box (0 or 1) or a value edit with its type and range.
enum PREF_FIELD_KIND : int { PREF_CHECK, PREF_VALUE };

struct PREF_FIELD {
    int id;
    PREF_FIELD_KIND kind;
    std::int32_t SETTINGS_VALUES::*setting;
    int value_type = 0;   // the value edit's type
    int min = 0;          // min > max: the type's own range
    int max = -1;
    std::int32_t SETTINGS_VALUES::*max_setting = nullptr;   // a maximum held by another setting
};

// Value edit types the fields use (the value edit's own numbering).
inline constexpr int PREF_TYPE_CHAR = 0;     // -128..127
inline constexpr int PREF_TYPE_INT = 5;      // any 32-bit integer
inline constexpr int PREF_TYPE_CLOCKS = 6;   // 0..2147483647

struct PREF_FIELDS {
    const PREF_FIELD* fields = nullptr;
    int count = 0;
};
// The check boxes and value edits of an option page (none for the other pages).
PREF_FIELDS pref_fields_of(int page);
// The range a field's edit gets: its own, else its type's.
void pref_field_range(const PREF_FIELD& field, int& min, int& max);
// What each field shows (put), and the shown values stored back, clamped (get).
std::vector<std::int64_t> read_pref_fields(const PREF_FIELDS& fields);
void store_pref_fields(const PREF_FIELDS& fields, const std::vector<std::int64_t>& shown);

// The settings whose change the Recording, Sequencer and Undo pages report, taken
// when the pages are built.
struct PREFS_WATCHED {
    std::int32_t recording_buffer_size;
    std::int32_t undo_max_kilobytes;
    std::int32_t sequencer_timer_interval;
    std::int32_t sequencer_timer_resolution;
};
PREFS_WATCHED watched_settings();
// Raises the flag of an applied page (Chord Preview Settings and Measures View have none).
void raise_applied_flag(int page, const PREFS_WATCHED& kept, PREFERENCES_CHANGES& changes);

// The value a field stores for a value typed or read: clamped to its range.
std::int32_t clamp_pref_field(const PREF_FIELD& field, std::int64_t value);

// Realistic limits of the two memory settings, in kilobytes.
inline constexpr int RECORDING_BUFFER_MIN_KB = 64;
inline constexpr int RECORDING_BUFFER_MAX_KB = 1024 * 1024;       // 1 GB
inline constexpr int UNDO_MEMORY_MAX_KB = 4 * 1024 * 1024;        // 4 GB
inline constexpr int TRACKS_FONT_MIN_TIMES_10 = 60;
inline constexpr int TRACKS_FONT_MAX_TIMES_10 = 720;

// The recording buffer setting limited to its range.
std::int32_t clamp_recording_buffer_kb(std::int64_t kilobytes);
// 16-byte records in a buffer of that many kilobytes (after clamping), in 64 bits.
std::uint32_t recording_buffer_records(std::int32_t kilobytes);

// "%0.1f" of the point size times 10 (85 shows "8.5").
std::string format_font_size(std::int32_t times_10);
// The typed point size times 10, truncated and clamped to 6-72 pt; a text that is not
// a number keeps `old_times_10`.
std::int32_t parse_font_size(const std::string& text, std::int32_t old_times_10);

// A folder row of the Folders page.
struct FOLDER_ROW {
    const char* label;
    int edit_id;
    int choose_id;
    std::string SETTINGS_VALUES::*setting;
    const char* browser_title;
    std::string* remembered;   // the file dialogs' folder of that kind; null: none
    const char* reset_name;
};
inline constexpr int FOLDER_ROW_COUNT = 10;
extern const FOLDER_ROW FOLDER_ROWS[FOLDER_ROW_COUNT];

// The folder a typed text stores: unchanged, with a trailing separator added.
std::string folder_setting_from_text(const std::string& text);
// Every folder setting to its default under the data root; the remembered folders stay.
void reset_folder_settings(const std::string& data_root);

// A row of the Transport page: a bare file name in the bitmaps data folder.
struct TRANSPORT_ROW {
    const char* label;
    int edit_id;
    int choose_id;
    std::string SETTINGS_VALUES::*setting;
};
inline constexpr int TRANSPORT_ROW_COUNT = 4;
extern const TRANSPORT_ROW TRANSPORT_ROWS[TRANSPORT_ROW_COUNT];
// The file name (with extension, without folder) of a chosen path.
std::string bitmap_setting_from_path(const std::string& path);

// A colour button of a colour page and the setting it edits in place.
struct COLOR_ROW {
    int id;
    const char* text;
    COLORREF SETTINGS_VALUES::*setting;
};
inline constexpr int MEASURES_COLOR_ROW_COUNT = 24;
inline constexpr int TRACKS_COLOR_ROW_COUNT = 27;
extern const COLOR_ROW MEASURES_COLOR_ROWS[MEASURES_COLOR_ROW_COUNT];
extern const COLOR_ROW TRACKS_COLOR_ROWS[TRACKS_COLOR_ROW_COUNT];
