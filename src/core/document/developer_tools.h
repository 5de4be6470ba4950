#pragma once
// The developer test menu's headless half: its items and their enable rules, and the
// checks, listings and edits behind the items that need no window. The window code
// shows the menu, asks the questions and reports what these return.
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CEventList;
class CSong;
class CTrackList;
struct ISR_SONG;

namespace dev {

// Item numbers (private to the menu; never command ids of the program).
enum : int {
    MAIN_HEADING = -1,
    TEMP_HEADING = 0,
    CLEAN_EVENT_LISTS = 100,
    SIZE_MAIN_FRAME = 101,
    TEST_MEMORY_MANAGER = 102,
    TEST_MEASURE_REPAINT = 103,
    LIST_TIME_SIGS = 104,
    VALIDATE_TRACK_IDS = 105,
    DUMP_SONG_EVENT_LISTS = 106,
    DUMP_TRACK_DATA = 107,
    DUMP_TRACK_IDS = 108,
    DUMP_STYLE_IDS = 109,
    CHECK_BAND_STYLE_GUIDS = 110,
    CHECK_DUPLICATE_TRACK_IDS = 111,
    CHECK_HIGHEST_TRACK_ID = 112,
    DUMP_CURRENT_TRACK = 113,
    EXPORT_CURRENT_TRACK = 114,
    IMPORT_CURRENT_TRACK = 115,
    SORT_ALL_TRACKS = 116,
    CHANGE_TRACK_COLORS = 117,
    INSERT_BENDER_RANGE = 118,
    ADD_RANDOM_NOTES = 119,
    RELOAD_MIDI_INPUT_FILTER = 120,
    CLEAN_ORPHANED_STYLE_TRACKS = 121,
    SAVE_SETTINGS_NOW = 122,
    RELOAD_SETTINGS = 123,
    USE_TRACKS_AS_COMPOSE_SOURCE = 124,
    CONVERT_LIVE_FILLS = 125,
    CONVERT_BAND_STYLE_FILES = 126,
    OPEN_MULTIPLE_BAND_STYLES = 127,
    SAVE_ALL_BAND_STYLES = 128,
    SAVE_ALL_DRUM_STYLES = 129,
    SAVE_ALL_MUSICIANS = 130,
    SAVE_ALL_GROOVES = 131,
    SAVE_ALL_TRANSITIONS = 132,
    CHANGE_RIFF_DRUM_NOTES = 133,
    DUMP_RESOURCE_MANAGER = 134,
    DUMP_CRT_MEMORY = 135,
    CHECK_SONG_COMPILED_TYPES = 136,
    BATCH_BAND_STYLES = 137,
    BATCH_GROOVES = 138,
    BATCH_MUSICIANS = 139,
    EXTRACT_MUSICIANS = 140,
    EXTRACT_GROOVES = 141,
    COPY_SCRIPT = 142,
    FIX_SS_BITMAP_IDS = 143,
    DRUM_FILLS_NOT_COMPOSE = 144,
    SEPARATOR = -1000,
};

struct MENU_ITEM {
    int number;
    const char* text;   // null for a separator
};
// The items in menu order, separators included.
std::span<const MENU_ITEM> menu_items();
// The menu item id of an item number (the two headings get ids of their own).
int menu_item_id(int number);
int number_of_menu_item_id(int id);

// What the enable rules look at.
struct MENU_STATE {
    bool has_current_track = false;
    bool has_band_styles = false;
    bool has_musicians = false;
    bool has_grooves = false;
    bool has_transitions = false;
    bool has_main_frame = false;
    bool has_application = false;   // settings and the engine's input filter
    bool use_tracks_as_compose_source = false;
};
MENU_STATE menu_state(CSong& song, bool has_main_frame, bool has_application);
// An item is enabled only when choosing it does something.
bool item_enabled(int number, const MENU_STATE& state);
bool item_checked(int number, const MENU_STATE& state);

// The debug trace: standard error (the developer's terminal).
void trace(const std::string& text);

// ---- Size main frame
inline constexpr int FRAME_SIZE_MIN = 10;
inline constexpr int FRAME_SIZE_MAX = 60000;
struct FRAME_RECT {
    int x, y, width, height;
};
// The size limited to the screen's client area, centred on it (integer halves).
FRAME_RECT centred_frame(int width, int height, int screen_width, int screen_height);

// ---- checks of ids
struct BAND_STYLE_DUPLICATES {
    int guids = 0;
    int ids = 0;
};
BAND_STYLE_DUPLICATES band_style_duplicates(const ISR_SONG& store);
std::string band_style_duplicates_text(const BAND_STYLE_DUPLICATES& d);
// The index of the first track whose nonzero id an earlier track has, or none.
std::optional<int> first_duplicate_track_id(const CTrackList& tracks);
inline constexpr const char* DUPLICATE_TRACK_IDS_TEXT =
    "===========> DUPLICATE TRACK IDS FOUND <=======================";
inline constexpr const char* NO_DUPLICATE_TRACK_IDS_TEXT = "No duplicate track ids were found";
// The trace lines of tracks whose id exceeds the song's highest id; count set to their number.
std::vector<std::string> invalid_highest_track_ids(CSong& song, int& count);

// ---- listings
std::string time_sig_listing(CSong& song);
std::vector<std::string> track_id_listing(CSong& song, int count);
std::vector<std::string> track_data_listing(CSong& song);
// The band styles whose drum fill musician is not set to compose, and the closing count.
std::string drum_fills_not_composing_text(CSong& song);

// ---- Insert Bender Range
inline constexpr int MAX_BENDER_RANGE = 24;
// A typed decimal number (empty or not a number reads as 0).
int typed_number(const std::string& text);
int bender_range_from_text(const std::string& text);
// The 0-based channel of a typed 1-based one, within 0..15.
int channel_from_text(const std::string& text);
// Registered parameter 0 (pitch-bend sensitivity) set to `range` at the clock.
void insert_bender_range(CEventList& list, uint32_t clock, int channel, int range);

// ---- Add Random Notes
inline constexpr int MAX_RANDOM_NOTES = 100000;

// ---- Change all riff drum notes: every note of every groove riff (transitions are
// left alone) gets the note; returns the number of events changed.
int change_riff_drum_notes(ISR_SONG& store, int note);

// ---- Copy and rename style files
struct COPY_SCRIPT_RESULT {
    int copied = 0;
    std::vector<std::string> problems;   // every line refused and every copy that failed
};
// Runs the script's COPYFROM=, COPYTO=, ALTCOPY= and file lines. A file line must be a
// relative path without ".."; destination folders are made as needed and an existing
// file is never overwritten.
COPY_SCRIPT_RESULT run_copy_script(std::istream& script);
std::string copy_script_report(const COPY_SCRIPT_RESULT& result);

}  // namespace dev
