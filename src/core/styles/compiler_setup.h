#pragma once
// The riff compiler's 15-byte setup block, its compile-kind table, the program-wide
// default block and the named presets (".csp" files of exactly those 15 bytes) kept
// in the compiler folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
// The same bytes in memory, inside RIFF records and in ".csp" files.
struct COMPILER_SETUP {
    uint8_t compile_kind;             // code of the compile-kind table (0-23)
    uint8_t compile_flags;            // CSF_*
    uint8_t voicing_flags;            // bit 0: one voicing for the entire riff; other bits kept
    uint16_t note_glitch_clocks;      // notes this long or shorter are not compiled
    uint16_t bend_glitch_clocks;      // longest pitch-bend excursion treated as a glitch
    uint16_t bend_spike_amplitude;    // smallest bend jump (compiled units) that is a spike
    uint16_t pitch_holding_clocks;    // a pitch held this long is a held pitch
    uint16_t pitch_in_motion_clocks;  // clocks of the slope threshold, never 0
    uint16_t bend_slope_threshold;    // bender units of the slope threshold
};
#pragma pack(pop)
static_assert(sizeof(COMPILER_SETUP) == 15);

inline constexpr std::size_t COMPILER_SETUP_SIZE = 15;

// compile_flags bits
inline constexpr uint8_t CSF_COMPILE_NOTES = 0x01;
inline constexpr uint8_t CSF_COMPILE_PITCH_BENDS = 0x02;
inline constexpr uint8_t CSF_ABSOLUTE_OFFSETS = 0x04;
inline constexpr uint8_t CSF_ABSOLUTE_PITCH_BENDS = 0x08;  // clear: relative
inline constexpr uint8_t CSF_CHROMATIC_PITCH_BENDS = 0x10;
inline constexpr uint8_t CSF_MINOR_7_FOR_6 = 0x20;
inline constexpr uint8_t CSF_MINOR_MAJOR_6 = 0x40;
inline constexpr uint8_t CSF_SLASH_BASS_NOTES = 0x80;
// voicing_flags bits
inline constexpr uint8_t CSV_ONE_VOICING_PER_RIFF = 0x01;

// One row of the compile-kind combo: its code in the block and the compiled note
// type (EVENT32 byte ctype) the riff compiler writes for compiled notes.
struct COMPILE_KIND_ENTRY {
    uint8_t code;
    const char* text;
    uint8_t compiled_note_type;
};

inline constexpr int NUMBER_OF_COMPILE_KINDS = 24;
extern const COMPILE_KIND_ENTRY g_compile_kind_table[NUMBER_OF_COMPILE_KINDS];  // in combo order

// Compile-kind codes the compiler treats specially.
inline constexpr uint8_t COMPILE_KIND_RAW = 0;
inline constexpr uint8_t COMPILE_KIND_FIXUP = 12;
inline constexpr uint8_t COMPILE_KIND_ARPEGGIO_UP = 20;
inline constexpr uint8_t COMPILE_KIND_ARPEGGIO_RANDOM = 23;

// Row of the combo whose code is `code`; -1 when no row has it.
int compile_kind_row_of_code(int code);
// Code stored for a combo row; the row is clamped to 0-23 (no selection stores code 0).
uint8_t compile_kind_code_of_row(int row);
// Compiled note type for a code; a code outside the table compiles as fixup notes (0x70).
uint8_t compiled_note_type_of_kind(int code);
// Value given to each compiled note of the arpeggio kinds 20-23 (0 up, 1 down, 2 round,
// 3 random); 0 for every other kind.
uint8_t compiled_arpeggio_value(int code);

// The block new riffs receive (as a copy): 15 zero bytes until start-up reads
// "Default Compiler Setup.csp" or a preset of that name is saved.
extern COMPILER_SETUP g_default_compiler_setup;

// The compiler folder holding the presets ("Compiler/" under the data folder); start-up sets it.
extern std::string g_compiler_folder;

inline constexpr const char* DEFAULT_COMPILER_SETUP_FILE = "Default Compiler Setup.csp";
inline constexpr const char* COMPILER_SETUP_EXTENSION = ".csp";
inline constexpr const char* PRESETS_PLACEHOLDER_TEXT = "--- Presets ---";

// Reads the first 15 bytes of a file into `setup`. Returns 0, or 1 with the message in
// g_error_text ("Invalid compiler setup file." for a short file, "Unable to load %s.\n%s"
// for a file error). The block is read into a temporary first: on failure `setup` is
// left exactly as it was.
int load_compiler_setup_file(const std::string& path, COMPILER_SETUP& setup);

// Writes the 15 bytes through a temporary file beside `path` renamed over it.
// Returns 0, or 1 with "Unable to save %s.\n%s" (with `display_name`) in g_error_text.
int save_compiler_setup_file(const std::string& path, const COMPILER_SETUP& setup,
                             const std::string& display_name);

// A preset name made safe to be a file name inside the compiler folder: path
// separators and control characters become '_', runs of ".." are broken up, spaces
// and dots at the ends are dropped. Empty when nothing usable is left.
std::string compiler_preset_file_name(const std::string& preset_name);

// Full path of a preset's file in `folder`; empty when the name is not usable.
std::string compiler_preset_path(const std::string& folder, const std::string& preset_name);

// Titles (file names without ".csp") of the presets in `folder`, sorted without
// regard to case. A missing folder has none.
std::vector<std::string> list_compiler_presets(const std::string& folder);

// Loads a preset chosen by title. On failure the message is reported through the
// warning box and `setup` stays as it was. Returns 0 or 1.
int load_compiler_preset(const std::string& folder, const std::string& title, COMPILER_SETUP& setup);

enum class PresetSaveResult { saved, declined, failed };

// Saves `setup` as a preset: an existing file is overwritten only after the user answers
// Yes to "A preset with this name already exists, overwrite?"; the name "Default
// Compiler Setup" (any case) also replaces g_default_compiler_setup. Failures are
// reported through the warning box.
PresetSaveResult save_compiler_preset(const std::string& folder, const std::string& preset_name,
                                      const COMPILER_SETUP& setup);

// Start-up: reads "Default Compiler Setup.csp" from `folder` into g_default_compiler_setup
// when the file exists; a failed read is reported and the default stays as it was.
// Returns 0 or 1.
int load_default_compiler_setup(const std::string& folder);

// What OK of the setup editor does to the edited block: bit 0x40 of compile_flags is
// cleared and a zero slope threshold length becomes 1.
void finish_compiler_setup_edit(COMPILER_SETUP& setup);
