/*
 * Keeps the global style patch table and converts it to and from comma-separated text, one record
 * per line. The reader clamps what it finds, converts old files with one line per drum piece and
 * makes sure a drum kit is present when there is room; the formatter writes the same field order
 * back. Start-up reads the table and notes a failure, and the exit save uses that note to decide
 * whether to write. Files with the extension ".spn" use the same format, with a first line that
 * names their device.
 */
#include "core/midi/style_patches.h"

#include "core/base/atomic_file.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/midi/device_files.h"
#include "core/midi/device_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>

using devtext::equals_ignore_case;
using devtext::field_text;
using devtext::parse_decimal;

STYLE_PATCH_TABLE g_style_patch_table;

std::vector<std::string> style_patch_names() {
    std::vector<std::string> names;
    const STYLE_PATCH_TABLE& table = g_style_patch_table;
    // The array's size bounds the loop as well as the count, so a count larger than the array
    // cannot lead past its end.
    for (std::uint32_t i = 0; i < table.count && i < table.records.size(); ++i)
        names.emplace_back(devtext::field_text(table.records[i].name, STYLE_PATCH_NAME_SIZE));
    return names;
}

// A record stores its type as the position in this list, and files hold that number, so reordering
// the names would change the meaning of saved patches. A row has room for 15 letters and the
// terminator, which "Acoustic Guitar" fills completely.
const char instrument_type_names[INSTRUMENT_TYPE_COUNT][16] = {
    "None", "Drum", "Percussion", "Bass", "Piano", "Organ", "Acoustic Guitar", "Electric Guitar",
    "Sax", "Violin", "Electric Piano", "Banjo", "Trumpet", "Synth", "Strings"};

// Several spellings lead to one note, such as "Hi Bongo" and "High Bongo" for 60, so that old
// files using either form are understood. The reader also uses this table to recognise a drum
// piece line.
const DRUM_PIECE_NOTE drum_piece_note_table[DRUM_PIECE_NOTE_COUNT] = {
    {"Loose Kick", 35},
    {"Tight Kick", 36},
    {"Loose Snare", 38},
    {"Tight Snare", 40},
    {"Side Stick", 37},
    {"Closed Hi Hat", 42},
    {"Open Hi Hat", 46},
    {"Pedal Hi Hat", 44},
    {"Lo Ride Cymbal", 51},
    {"Hi Ride Cymbal", 59},
    {"Ride Bell", 53},
    {"Lo Crash Cymbal", 49},
    {"Hi Crash Cymbal", 57},
    {"8\" Tom", 50},
    {"10\" Tom", 48},
    {"12\" Tom", 47},
    {"14\" Tom", 45},
    {"Bell Tree", 84},
    {"Belltree", 84},
    {"Cabasa", 69},
    {"Castanets", 85},
    {"Chinese Cymbal", 52},
    {"Claves", 75},
    {"Cowbell", 56},
    {"Hand Clap", 39},
    {"Hi Agogo", 67},
    {"Hi Bongo", 60},
    {"Hi Floor Tom", 43},
    {"Hi Mid Tom", 48},
    {"Hi Q", 27},
    {"Hi Timbale", 65},
    {"Hi Tom", 50},
    {"Hi Wood Block", 76},
    {"High Agogo", 67},
    {"High Bongo", 60},
    {"High Crash Cymbal", 57},
    {"High Floor Tom", 43},
    {"High Q", 27},
    {"High Ride Cymbal", 59},
    {"High Timbale", 65},
    {"High Wood Block", 76},
    {"Jingle Bell", 83},
    {"Lo Agogo", 68},
    {"Lo Bongo", 61},
    {"Lo Conga", 64},
    {"Lo Floor Tom", 41},
    {"Lo Mid Tom", 47},
    {"Lo Timbale", 66},
    {"Lo Tom", 45},
    {"Lo Wood Block", 77},
    {"Long Guiro", 74},
    {"Long Whistle", 72},
    {"Low Agogo", 68},
    {"Low Bongo", 61},
    {"Low Conga", 64},
    {"Low Crash Cymbal", 49},
    {"Low Floor Tom", 41},
    {"Low Ride Cymbal", 51},
    {"Low Timbale", 66},
    {"Low Wood Block", 77},
    {"Maracas", 70},
    {"Metronome Bell", 34},
    {"Metronome Click", 33},
    {"Mute Cuica", 78},
    {"Mute Hi Conga", 62},
    {"Mute High Conga", 62},
    {"Mute Surdo", 86},
    {"Mute Triangle", 80},
    {"Muted Surdo", 86},
    {"Open Cuica", 79},
    {"Open Hi Conga", 63},
    {"Open High Conga", 63},
    {"Open Surdo", 87},
    {"Open Triangle", 81},
    {"Scratch Pull", 30},
    {"Scratch Push", 29},
    {"Shaker", 82},
    {"Short Guiro", 73},
    {"Short Whistle", 71},
    {"Slap", 28},
    {"Splash Cymbal", 55},
    {"Square Click", 32},
    {"Sticks", 31},
    {"Tambourine", 54},
    {"Vibraslap", 58},
};

// One spelling per piece, unlike the note table: "High Bongo" has a note there but is not a piece
// name here, and "Muted Surdo" is listed without "Mute Surdo".
const char drum_piece_names[DRUM_PIECE_NAME_COUNT][32] = {
    "Bell Tree", "Cabasa", "Castanets", "Chinese Cymbal", "Claves", "Closed Hi Hat", "Cowbell", "Hand Clap",
    "Hi Agogo", "Hi Bongo", "Hi Crash Cymbal", "Hi Floor Tom", "Hi Mid Tom", "Hi Q", "Hi Ride Cymbal",
    "Hi Timbale", "Hi Tom", "Hi Wood Block", "Jingle Bell", "Lo Agogo", "Lo Bongo", "Lo Conga",
    "Lo Crash Cymbal", "Lo Floor Tom", "Lo Mid Tom", "Lo Ride Cymbal", "Lo Timbale", "Lo Tom", "Lo Wood Block",
    "Long Guiro", "Long Whistle", "Loose Kick", "Loose Snare", "Maracas", "Metronome Bell", "Metronome Click",
    "Mute Cuica", "Mute Hi Conga", "Mute Triangle", "Muted Surdo", "Open Cuica", "Open Hi Conga", "Open Hi Hat",
    "Open Surdo", "Open Triangle", "Pedal Hi Hat", "Ride Bell", "Scratch Pull", "Scratch Push", "Shaker",
    "Short Guiro", "Short Whistle", "Side Stick", "Slap", "Splash Cymbal", "Square Click", "Sticks",
    "Tambourine", "Tight Kick", "Tight Snare", "Vibraslap"};

namespace {

// Whether "stypatch.ini" existed but could not be read at start-up, and the table
// that failure left; exit keeps the file unless the user changed the table since.
bool g_style_patch_file_unreadable = false;
STYLE_PATCH_TABLE g_style_patch_table_after_failed_read;

// The 30 fixed fields are followed by one key map value for each of the 128 MIDI notes.
constexpr std::size_t FIELD_COUNT = 158;
constexpr std::size_t FIXED_FIELDS = 30;  // name .. instrument type

std::string table_path(const char* file_name) {
    // The two parts are joined as plain text, so g_devices_folder has to end with its own
    // separator.
    return g_devices_folder + (file_name ? file_name : "stypatch.ini");
}

template <typename T>
T clamped(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    // Clamping the 32-bit value before the cast keeps a large number from wrapping: 300 with the
    // range 0 to 128 gives 128, where a bare cast to a byte would give 44.
    return static_cast<T>(std::clamp(v, lo, hi));
}

// The file format has no quoting: a comma in a name would shift every later field.
std::string field_safe(std::string_view name) {
    std::string s(name);
    std::replace(s.begin(), s.end(), ',', ' ');
    return s;
}

// Returns 0 so that the reader can report and leave in one statement. The global table has already
// been released by then.
int read_failed(const std::string& text) {
    warning_box(text);
    report_error(ERR_FILE_READ_ERROR);
    return 0;
}

}  // namespace

void init_drum_key_map(STYLE_PATCH& patch) {
    // The identity map: every note plays as itself until the user changes it.
    for (int n = 0; n < 128; ++n) patch.drum_key_map[n] = static_cast<std::uint8_t>(n);
}

std::uint8_t get_drum_piece_note(std::string_view name) {
    for (const DRUM_PIECE_NOTE& row : drum_piece_note_table)
        if (equals_ignore_case(row.piece, name)) return row.note;
    // 255 lies outside the MIDI note range of 0 to 127, so it cannot be mistaken for a note.
    return 255;
}

int is_drum_piece_name(std::string_view name) {
    for (const char* piece : drum_piece_names)
        if (equals_ignore_case(piece, name)) return 1;
    return 0;
}

// Fields not set here stay zero, which means port 1, bank 0, program 0, no drum patch and type
// "None". All 16 channels are enabled, so the patch can be used wherever its device is mapped.
STYLE_PATCH make_default_style_patch(std::string_view name) {
    STYLE_PATCH p{};
    devtext::copy_name(p.name, sizeof p.name, name);
    // The track name is built from the stored name and not from the argument, so it follows
    // whatever shortening the first copy made.
    devtext::copy_name(p.suggested_track_name, sizeof p.suggested_track_name,
                       "(V) " + std::string(field_text(p.name, sizeof p.name)));
    std::fill(std::begin(p.channels), std::end(p.channels), std::uint8_t{1});
    p.level = 90;
    p.pan = 64;
    init_drum_key_map(p);
    return p;
}

STYLE_PATCH make_standard_drum_kit_patch() {
    STYLE_PATCH p{};
    devtext::copy_name(p.name, sizeof p.name, STANDARD_DRUM_KIT);
    devtext::copy_name(p.suggested_track_name, sizeof p.suggested_track_name, "(V) Standard Drum Kit");
    p.is_drum = 1;
    // Index 9 is MIDI channel 10, the General MIDI percussion channel; the other channels stay
    // off.
    p.channels[9] = 1;
    p.bank = 16384;
    p.level = 90;
    p.pan = 64;
    p.reverb = 32;
    p.instrument_type = 1;
    init_drum_key_map(p);
    return p;
}

// Tables are equal when they would be saved as the same text, so differences the file cannot hold,
// such as a comma against a blank in a name, do not count. Count and array are compared first
// because an empty table and one without an array both format to nothing.
bool STYLE_PATCH_TABLE::operator==(const STYLE_PATCH_TABLE& other) const {
    return count == other.count && has_array() == other.has_array() &&
           format_style_patch_table(*this, nullptr) == format_style_patch_table(other, nullptr);
}

// There are three outcomes: 1 with a filled array; 1 without an array when the file does not
// exist; 0 after a reported failure. Records are gathered in a local list and reach the global
// table at the end, so a read error halfway leaves no partial table behind.
int read_style_patch_table(const char* file_name) {
    const std::string path = table_path(file_name);
    g_style_patch_table.release();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return 1;

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return read_failed("Could not open style patch settings.");

    std::vector<STYLE_PATCH> records;
    std::vector<std::pair<std::string, std::uint8_t>> legacy;
    try {
        // Reserving the maximum up front puts the out-of-memory check in one place, since adding
        // records in the loop then needs no further growth of the list.
        records.reserve(MAX_STYLE_PATCHES);
    } catch (const std::bad_alloc&) {
        report_error(ERR_OUT_OF_MEMORY);
        return 0;
    }
    try {
        legacy.reserve(128);
    } catch (const std::bad_alloc&) {
        warning_box("Out of memory loading style patch table.");
        return 0;
    }
    int drum_kit = -1;
    std::string line;
    while (records.size() < MAX_STYLE_PATCHES) {
        if (!devtext::read_text_line(file.get(), line)) {
            // The line reader returns false both at the end of the file and on an error; ferror
            // tells the two apart, so a broken read is not taken for a short file.
            if (std::ferror(file.get())) return read_failed("Error reading " + path);
            break;
        }
        if (line.empty() || line.front() == ';') continue;
        const auto f = devtext::split_fields(line);
        if (f.empty()) continue;

        STYLE_PATCH rec{};
        init_drum_key_map(rec);
        std::string name = devtext::cut_utf8(f[0], STYLE_PATCH_NAME_MAX);
        devtext::trim_trailing_blanks(name);
        devtext::copy_name(rec.name, sizeof rec.name, name);
        // The first line of a name wins. The comparison uses the shortened names, so two names
        // that differ beyond the length limit count as the same.
        const bool duplicate = std::any_of(records.begin(), records.end(), [&](const STYLE_PATCH& r) {
            return field_text(r.name, sizeof r.name) == field_text(rec.name, sizeof rec.name);
        });
        if (duplicate || f.size() < FIXED_FIELDS) continue;

        std::string suggested = devtext::cut_utf8(f[1], SUGGESTED_TRACK_NAME_MAX);
        devtext::trim_trailing_blanks(suggested);
        devtext::copy_name(rec.suggested_track_name, sizeof rec.suggested_track_name, suggested);

        // Fields 3-30, every one clamped into its range.
        const auto num = [&](std::size_t field) { return parse_decimal(f[field - 1]); };
        rec.is_drum = clamped<std::uint32_t>(num(3), 0, 1);
        rec.port = clamped<std::uint8_t>(num(4), 0, 31);
        for (int ch = 0; ch < 16; ++ch) rec.channels[ch] = clamped<std::uint8_t>(num(5 + ch), 0, 1);
        rec.bank = clamped<std::uint32_t>(num(21), 0, 16384);
        rec.program = clamped<std::uint8_t>(num(22), 0, 128);
        // Field 23 is kept for the old drum piece lines below, where it holds the replacement
        // note. The formatter writes 0 there.
        const std::uint8_t reserved = devtext::low_byte(num(23));
        rec.level = clamped<std::uint8_t>(num(24), 0, 128);
        rec.velocity = clamped<std::int8_t>(num(25), -127, 127);
        rec.pan = clamped<std::uint8_t>(num(26), 0, 128);
        rec.reverb = clamped<std::uint8_t>(num(27), 0, 128);
        rec.chorus = clamped<std::uint8_t>(num(28), 0, 128);
        rec.is_bass_player = clamped<std::uint8_t>(num(29), 0, 1);
        const std::int32_t type = num(30);
        // An unknown type becomes 0 ("None") and is not clamped, since the nearest valid number
        // would name an unrelated instrument.
        rec.instrument_type = static_cast<std::uint8_t>(type >= 0 && type < INSTRUMENT_TYPE_COUNT ? type : 0);

        // The subtraction cannot go below zero because shorter lines were skipped above. A line of
        // 40 fields supplies keys 0 to 9, and keys 10 to 127 keep the identity value.
        const std::size_t key_values = std::min(f.size(), FIELD_COUNT) - FIXED_FIELDS;
        for (std::size_t n = 0; n < key_values; ++n)
            rec.drum_key_map[n] = clamped<std::uint8_t>(parse_decimal(f[FIXED_FIELDS + n]), 0, 127);

        // An old file keeps the drum kit's key map as one short line per drum piece.
        if (key_values < 128 && get_drum_piece_note(name) != 255 && reserved <= 127) {
            if (legacy.size() < 128) legacy.emplace_back(name, reserved);
            continue;
        }
        if (equals_ignore_case(name, STANDARD_DRUM_KIT)) drum_kit = static_cast<int>(records.size());
        records.push_back(rec);
    }
    file.reset();

    // A file without the standard kit gets one as its last record, unless the table is full. Old
    // drum piece lines need it as the place to store their notes.
    if (drum_kit < 0 && records.size() < MAX_STYLE_PATCHES) {
        drum_kit = static_cast<int>(records.size());
        records.push_back(make_standard_drum_kit_patch());
    }
    if (drum_kit >= 0 && !legacy.empty()) {
        STYLE_PATCH& kit = records[static_cast<std::size_t>(drum_kit)];
        for (const auto& [piece, value] : legacy) {
            // A line "Hi Bongo" with 62 in field 23 sets entry 60 of the map to 62. Lines are
            // applied in file order, so a later line for the same note replaces an earlier one.
            const std::uint8_t note = get_drum_piece_note(piece);
            if (note < 128) kit.drum_key_map[note] = value;
        }
        // The old lines described a single map for the whole file, so it is copied to the other
        // records too, replacing their own.
        for (std::size_t i = 0; i < records.size(); ++i)
            if (static_cast<int>(i) != drum_kit)
                std::memcpy(records[i].drum_key_map, kit.drum_key_map, sizeof kit.drum_key_map);
    }

    try {
        g_style_patch_table.allocate();
    } catch (const std::bad_alloc&) {
        g_style_patch_table.release();
        report_error(ERR_OUT_OF_MEMORY);
        return 0;
    }
    std::copy(records.begin(), records.end(), g_style_patch_table.records.begin());
    g_style_patch_table.count = static_cast<std::uint32_t>(records.size());
    return 1;
}

std::string format_style_patch_table(const STYLE_PATCH_TABLE& table, const char* comment) {
    std::string out;
    if (comment) {
        // The reader skips lines that begin with ';'. In an ".spn" file this first line is also
        // the label that list_spn_files reads, so the comment there has to be the device name.
        out += ';';
        out += comment;
        out += '\n';
    }
    const std::uint32_t n = table.has_array() ? std::min<std::uint32_t>(table.count, MAX_STYLE_PATCHES) : 0;
    char buf[32];
    for (std::uint32_t i = 0; i < n; ++i) {
        const STYLE_PATCH& p = table.records[i];
        out += field_safe(field_text(p.name, sizeof p.name));
        out += ',';
        out += field_safe(field_text(p.suggested_track_name, sizeof p.suggested_track_name));
        out += ',';
        const auto put = [&](unsigned v) {
            std::snprintf(buf, sizeof buf, "%u,", v);
            out += buf;
        };
        put(p.is_drum);
        put(p.port);
        for (std::uint8_t c : p.channels) put(c);
        put(p.bank);
        put(p.program);
        // The place must be written even though it is unused, or the fields after it would shift
        // by one.
        put(0);  // reserved
        put(p.level);
        // Velocity can be negative and needs a signed format; put would print -5 as 4294967291.
        std::snprintf(buf, sizeof buf, "%i,", p.velocity);
        out += buf;
        put(p.pan);
        put(p.reverb);
        put(p.chorus);
        put(p.is_bass_player);
        put(p.instrument_type);
        for (int k = 0; k < 127; ++k) put(p.drum_key_map[k]);
        // The last key value is written apart from the others because it ends the line instead of
        // being followed by a comma.
        std::snprintf(buf, sizeof buf, "%u\n", p.drum_key_map[127]);
        out += buf;
    }
    return out;
}

int write_style_patch_table(const char* file_name, const char* comment) {
    const std::string path = table_path(file_name);
    // An empty table is stored as no file at all, which the reader accepts as a normal start.
    if (!g_style_patch_table.has_array() || g_style_patch_table.count == 0) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return 1;
    }
    // The result is an errno value, 0 for success, which is turned into the cause shown to the
    // user.
    const int err = write_file_atomically(path, format_style_patch_table(g_style_patch_table, comment));
    if (err == 0) return 1;
    report_error(set_error_text_f("Could not save style patch settings to %s.\n%s", path.c_str(),
                                  errno_cause_text(err).c_str()));
    return 0;
}

void init_style_patch_table() {
    g_style_patch_file_unreadable = false;
    const int ok = read_style_patch_table(nullptr);
    // A missing file and a failed read both leave no array, and lookups and edits need one, so an
    // empty array is allocated in either case.
    if (!ok || !g_style_patch_table.has_array()) {
        try {
            g_style_patch_table.allocate();
        } catch (const std::bad_alloc&) {
            warning_box("Insufficient memory to create style patch list.");
        }
    }
    if (!ok) {
        g_style_patch_file_unreadable = true;
        // Copied after the allocation, because the comparison at exit also looks at whether an
        // array exists.
        g_style_patch_table_after_failed_read = g_style_patch_table;
    }
}

int save_style_patch_table_at_exit() {
    // Saving here would replace a file that may still hold the user's patches, or delete it if the
    // table is empty.
    if (g_style_patch_file_unreadable && g_style_patch_table == g_style_patch_table_after_failed_read) return 1;
    return write_style_patch_table(nullptr, nullptr);
}

std::vector<SPN_FILE> list_spn_files() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // Errors go to ec and end the loop, so a devices folder that cannot be listed gives an empty
    // list and no exception.
    for (std::filesystem::directory_iterator it(g_devices_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (equals_ignore_case(p.extension().string(), ".spn")) files.push_back(p);
    }
    // Sorted so that of two files naming one device the same one wins on every run.
    std::sort(files.begin(), files.end());
    std::vector<SPN_FILE> out;
    for (const auto& p : files) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(p.c_str(), "rb"), &std::fclose);
        if (!file) continue;
        std::string line;
        if (!devtext::read_text_line(file.get(), line)) continue;
        devtext::trim_trailing_blanks(line);
        if (line.empty()) continue;
        // The first character, the ';' of the comment line, is dropped: ";Studio Synth" gives the
        // label "Studio Synth". The check for an empty line above keeps substr(1) within the
        // string.
        out.push_back({p.filename().string(), devtext::cut_utf8(std::string_view(line).substr(1), SPN_LABEL_MAX)});
    }
    return out;
}

// Each call lists the folder and opens its ".spn" files again, so files added while the program
// runs are found. Labels match in any letter case, and the output name is empty when 0 is
// returned.
int find_spn_file_for_device(std::string& out_file_name, std::string_view device_name) {
    out_file_name.clear();
    for (const SPN_FILE& spn : list_spn_files())
        if (equals_ignore_case(spn.label, device_name)) {
            out_file_name = spn.file_name;
            return 1;
        }
    return 0;
}
