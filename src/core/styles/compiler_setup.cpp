/*
 * Turns compile-kind codes into combo rows and note types through one table, and moves the 15-byte
 * setup block between memory and preset files. The preset functions clean a title into a file
 * name, join it to the folder and hand the path to the plain load or save. Those two only set the
 * error text and return non-zero; the preset layer reports it. The default block is shared state,
 * filled at start-up and replaced when a preset is saved under its name.
 */
#include "core/styles/compiler_setup.h"

#include "core/base/atomic_file.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Rows follow the combo, not the codes: row 3 holds code 18 and row 16 holds code 19, so a row
// must never be stored as a code. The four arpeggio kinds share 0xD1, so a note type alone does
// not lead back to one code; compiled_arpeggio_value tells them apart.
const COMPILE_KIND_ENTRY g_compile_kind_table[NUMBER_OF_COMPILE_KINDS] = {
    {0, "Raw MIDI Data (play notes as is)", 0xF0},
    {1, "Drum notes using system drum notes", 0x40},
    {2, "Drum notes using absolute MIDI", 0x41},
    {18, "Drum fill wildcard notes", 0x42},
    {3, "CV arp (lowest plus upper voices)", 0x50},
    {4, "CV arp (split voices)", 0x51},
    {5, "CV arp (lower voices)", 0x52},
    {6, "CV arp (upper voices)", 0x53},
    {7, "CV chord (lowest plus upper riff notes)", 0x60},
    {8, "CV chord (split riff notes)", 0x61},
    {9, "CV chord (lower riff notes)", 0x62},
    {10, "CV chord (upper riff notes)", 0x63},
    {11, "CV auto-chord", 0xF1},
    {12, "Chord based fixup notes", 0x70},
    {13, "Chord based absolute notes", 0x71},
    {14, "Chord based shifting notes", 0x90},
    {19, "Wildcard groove note using pool scale", 0xB0},
    {15, "Wildcard groove note using chord note scale", 0xB1},
    {16, "Wildcard groove note using pentatonic scale", 0xB2},
    {17, "Wildcard groove note using major scale", 0xB3},
    {20, "Wildcard arpeggio up", 0xD1},
    {21, "Wildcard arpeggio down", 0xD1},
    {22, "Wildcard arpeggio round", 0xD1},
    {23, "Wildcard arpeggio random", 0xD1},
};

COMPILER_SETUP g_default_compiler_setup = {};
std::string g_compiler_folder;

int compile_kind_row_of_code(int code) {
    for (int row = 0; row < NUMBER_OF_COMPILE_KINDS; ++row)
        if (g_compile_kind_table[row].code == code) return row;
    return -1;
}

uint8_t compile_kind_code_of_row(int row) {
    return g_compile_kind_table[std::clamp(row, 0, NUMBER_OF_COMPILE_KINDS - 1)].code;
}

uint8_t compiled_note_type_of_kind(int code) {
    int row = compile_kind_row_of_code(code);
    // Code 12 is in the table, so this second lookup cannot give -1 and the index below stays
    // valid.
    if (row < 0) row = compile_kind_row_of_code(COMPILE_KIND_FIXUP);
    return g_compile_kind_table[row].compiled_note_type;
}

uint8_t compiled_arpeggio_value(int code) {
    // The range test comes first because the subtraction would wrap in a byte for lower codes.
    // Code 22 gives 2.
    if (code < COMPILE_KIND_ARPEGGIO_UP || code > COMPILE_KIND_ARPEGGIO_RANDOM) return 0;
    return static_cast<uint8_t>(code - COMPILE_KIND_ARPEGGIO_UP);
}

namespace {

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// lambdas take unsigned char since std::tolower is undefined for negative values, which plain char
// can give for bytes above 0x7F.
bool equal_no_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool less_no_case(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](unsigned char x, unsigned char y) {
                                            return std::tolower(x) < std::tolower(y);
                                        });
}

}  // namespace

int load_compiler_setup_file(const std::string& path, COMPILER_SETUP& setup) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        const int cause = file_cause_of_errno(errno);
        return set_error_text_f("Unable to load %s.\n%s", path.c_str(), get_file_exception_text(cause).c_str());
    }
    unsigned char bytes[COMPILER_SETUP_SIZE];
    const std::size_t got = std::fread(bytes, 1, sizeof bytes, f);
    const bool failed = std::ferror(f) != 0;
    // Saved before fclose, which may change errno.
    const int err = errno;
    std::fclose(f);
    // Tested before the length, since a failed read also comes up short and would otherwise be
    // reported as an invalid file.
    if (failed)
        return set_error_text_f("Unable to load %s.\n%s", path.c_str(),
                                get_file_exception_text(file_cause_of_errno(err)).c_str());
    if (got < COMPILER_SETUP_SIZE) return set_error_text_f("Invalid compiler setup file.");
    // The struct is packed, so the bytes fall straight into its fields; the 16-bit ones keep the
    // machine's byte order.
    std::memcpy(&setup, bytes, COMPILER_SETUP_SIZE);
    return 0;
}

int save_compiler_setup_file(const std::string& path, const COMPILER_SETUP& setup,
                             const std::string& display_name) {
    // The view is given its length, so zero bytes inside the block do not cut the data short.
    if (const int err = write_file_atomically(
            path, std::string_view(reinterpret_cast<const char*>(&setup), COMPILER_SETUP_SIZE)))
        return set_error_text_f("Unable to save %s.\n%s", display_name.c_str(),
                                get_file_exception_text(file_cause_of_errno(err)).c_str());
    return 0;
}

std::string compiler_preset_file_name(const std::string& preset_name) {
    // Dots and spaces at the ends go first, so a name of only dots is not usable.
    const auto keep = [](char c) { return c != ' ' && c != '.'; };
    const auto first = std::find_if(preset_name.begin(), preset_name.end(), keep);
    // base() of the reverse iterator is one past the last kept character, so " .Jazz. " leaves
    // "Jazz". With nothing to keep, first is the end and last the beginning, which the next test
    // catches along with an empty name.
    const auto last = std::find_if(preset_name.rbegin(), preset_name.rend(), keep).base();
    if (first >= last) return {};
    std::string s;
    s.reserve(static_cast<std::size_t>(last - first) + 4);
    for (auto it = first; it != last; ++it) {
        // Taken as unsigned so that bytes from 0x80 up, as in UTF-8 names, do not fall below 0x20
        // and turn into '_'. As an example of the loop, "a...b" becomes "a._.b": the second dot is
        // replaced, and the third then follows '_' and stays.
        const unsigned char c = static_cast<unsigned char>(*it);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            s += '_';
        else if (c == '.' && !s.empty() && s.back() == '.')
            s += '_';  // no ".." anywhere in the name
        else
            s += static_cast<char>(c);
    }
    return s + COMPILER_SETUP_EXTENSION;
}

std::string compiler_preset_path(const std::string& folder, const std::string& preset_name) {
    const std::string file = compiler_preset_file_name(preset_name);
    // Joining an empty name would yield the folder itself as the path.
    if (file.empty()) return {};
    return (fs::path(folder) / file).string();
}

std::vector<std::string> list_compiler_presets(const std::string& folder) {
    std::vector<std::string> titles;
    std::error_code ec;
    // With error codes instead of exceptions, a folder that cannot be opened gives an empty list,
    // and a failing step ends the loop with the titles found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec so that one entry whose type cannot be read is skipped without ending
        // the listing.
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        const fs::path& p = it->path();
        if (!equal_no_case(p.extension().string(), COMPILER_SETUP_EXTENSION)) continue;
        titles.push_back(p.stem().string());
    }
    std::sort(titles.begin(), titles.end(), less_no_case);
    return titles;
}

int load_compiler_preset(const std::string& folder, const std::string& title, COMPILER_SETUP& setup) {
    const std::string path = compiler_preset_path(folder, title);
    if (path.empty()) {
        set_error_text_f("Unable to load %s.", title.c_str());
        report_error(ERR_USE_ERROR_STRING);
        return ERR_USE_ERROR_STRING;
    }
    const int rc = load_compiler_setup_file(path, setup);
    if (rc != 0) report_error(rc);
    return rc;
}

PresetSaveResult save_compiler_preset(const std::string& folder, const std::string& preset_name,
                                      const COMPILER_SETUP& setup) {
    const std::string file = compiler_preset_file_name(preset_name);
    if (file.empty()) {
        set_error_text_f("Unable to save %s.", preset_name.c_str());
        report_error(ERR_USE_ERROR_STRING);
        return PresetSaveResult::failed;
    }
    const std::string path = (fs::path(folder) / file).string();
    std::error_code ec;
    if (fs::exists(path, ec) &&
        yes_no_box("A preset with this name already exists, overwrite?") != IDYES)
        return PresetSaveResult::declined;
    // Compares the cleaned name, so " default compiler setup." counts too. A declined overwrite
    // has already returned and leaves the default alone.
    if (equal_no_case(file, DEFAULT_COMPILER_SETUP_FILE)) g_default_compiler_setup = setup;
    const int rc = save_compiler_setup_file(path, setup, preset_name);
    if (rc != 0) {
        report_error(rc);
        return PresetSaveResult::failed;
    }
    return PresetSaveResult::saved;
}

int load_default_compiler_setup(const std::string& folder) {
    const fs::path path = fs::path(folder) / DEFAULT_COMPILER_SETUP_FILE;
    std::error_code ec;
    // Without this test a missing file would be reported as a load error.
    if (!fs::exists(path, ec)) return 0;
    const int rc = load_compiler_setup_file(path.string(), g_default_compiler_setup);
    if (rc != 0) report_error(rc);
    return rc;
}

void finish_compiler_setup_edit(COMPILER_SETUP& setup) {
    // The cast brings the int result of ~ back to a byte, 0xBF: flags 0xC1 become 0x81.
    setup.compile_flags &= static_cast<uint8_t>(~CSF_MINOR_MAJOR_6);
    if (setup.pitch_in_motion_clocks == 0) setup.pitch_in_motion_clocks = 1;
}
