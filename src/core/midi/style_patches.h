#pragma once
// The style patch table: named sound set-ups that styles refer to by name, bound to a
// port, allowed channels, a device patch, mixer values and a drum key map. Read from
// "stypatch.ini" at start-up, written back at exit; ".spn" files of the same text
// format exchange the patches of one device.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::uint32_t MAX_STYLE_PATCHES = 219;
inline constexpr std::size_t STYLE_PATCH_NAME_SIZE = 65;  // at most 64 characters
inline constexpr std::size_t STYLE_PATCH_NAME_MAX = 64;
inline constexpr std::size_t SUGGESTED_TRACK_NAME_MAX = 63;
inline constexpr const char* STANDARD_DRUM_KIT = "Standard Drum Kit";

struct STYLE_PATCH {
    char name[STYLE_PATCH_NAME_SIZE];
    char suggested_track_name[STYLE_PATCH_NAME_SIZE];
    std::uint32_t is_drum;  // 1 = drum patch; the key map is used only then
    std::uint8_t port;      // 0-31
    std::uint8_t channels[16];  // 1 = may play on that channel
    std::uint32_t bank;     // 0-16383, 16384 = no bank
    std::uint8_t program;   // 0-128
    std::uint8_t level;     // 0-127, 128 = not set
    std::int8_t velocity;   // -127..127
    std::uint8_t pan;
    std::uint8_t reverb;
    std::uint8_t chorus;
    std::uint8_t is_bass_player;
    std::uint8_t instrument_type;  // 0-14
    std::uint8_t drum_key_map[128];  // General MIDI drum note -> device note
};

struct STYLE_PATCH_TABLE {
    std::uint32_t count = 0;
    // Either empty (no array) or exactly MAX_STYLE_PATCHES slots, zero beyond count.
    std::vector<STYLE_PATCH> records;
    bool has_array() const { return !records.empty(); }
    void allocate() { records.assign(MAX_STYLE_PATCHES, STYLE_PATCH{}); count = 0; }
    void release() { records.clear(); records.shrink_to_fit(); count = 0; }
    bool operator==(const STYLE_PATCH_TABLE& other) const;
};

extern STYLE_PATCH_TABLE g_style_patch_table;
// The loaded table's patch names in table order, as the patch lists show them.
std::vector<std::string> style_patch_names();

inline constexpr int INSTRUMENT_TYPE_COUNT = 15;
extern const char instrument_type_names[INSTRUMENT_TYPE_COUNT][16];

struct DRUM_PIECE_NOTE {
    char piece[65];
    std::uint8_t note;
};
inline constexpr int DRUM_PIECE_NOTE_COUNT = 85;
extern const DRUM_PIECE_NOTE drum_piece_note_table[DRUM_PIECE_NOTE_COUNT];
inline constexpr int DRUM_PIECE_NAME_COUNT = 61;
extern const char drum_piece_names[DRUM_PIECE_NAME_COUNT][32];

// Reads a file of the devices folder ("stypatch.ini" for null) into the global
// table. 1 on success, also when the file does not exist (the table is then empty);
// 0 after showing the failure, the table then empty.
int read_style_patch_table(const char* file_name);
// Writes the global table ("stypatch.ini" for null) with an optional first comment
// line. An empty table deletes the file. 1 on success; 0 after showing the failure,
// the old file then untouched.
int write_style_patch_table(const char* file_name, const char* comment);
// The file text write_style_patch_table would write.
std::string format_style_patch_table(const STYLE_PATCH_TABLE& table, const char* comment);

// Start-up: reads "stypatch.ini"; after a failure the table is empty with its array,
// and the file is remembered as unreadable so that exit does not overwrite it.
void init_style_patch_table();
// Exit: writes "stypatch.ini", unless it failed to read at start-up and the table is
// still as that left it. Returns what the write returned (1 when skipped).
int save_style_patch_table_at_exit();

// The ".spn" files of the devices folder, sorted by name, each with its device label
// (its first line after the first character, trailing blanks removed, at most 255 bytes).
inline constexpr std::size_t SPN_LABEL_MAX = 255;
struct SPN_FILE {
    std::string file_name;
    std::string label;
};
std::vector<SPN_FILE> list_spn_files();
// Finds the ".spn" file of the devices folder whose label names the device.
int find_spn_file_for_device(std::string& out_file_name, std::string_view device_name);

void init_drum_key_map(STYLE_PATCH& patch);
std::uint8_t get_drum_piece_note(std::string_view name);  // 255 when none
int is_drum_piece_name(std::string_view name);

// A record with the defaults of a new style patch of that name.
STYLE_PATCH make_default_style_patch(std::string_view name);
// The built-in drum kit entry added when a file names none.
STYLE_PATCH make_standard_drum_kit_patch();
