/*
 * Reads and writes devices as text, for the user's device file, single-device exchange files and
 * the master catalogue. A device file starts with a "[Devices]" list of header lines, followed by
 * one "[name]" section of data lines per device. Reading fills the shared table g_devices from the
 * headers first, then attaches each section to the device it names. Import and the catalogue build
 * a device on the side and append it only when complete. read_data_lines serves these three
 * readers, and the line formats themselves belong to the parse and format functions of the device
 * table. The folder must be set before the stored paths are used.
 */
#include "core/midi/device_files.h"

#include "core/base/atomic_file.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/midi/device_text.h"

#include <cstring>
#include <memory>

using devtext::equals_ignore_case;
using devtext::read_text_line;

std::string g_devices_folder;
std::string g_devices_file_path;
std::string g_master_file_path;
std::function<void(const std::string& text)> g_device_status_hook;

void set_devices_folder(const std::string& folder) {
    g_devices_folder = folder;
    // A missing slash is added so that the file names can simply be appended. An empty folder
    // stays empty, which leaves both paths relative to the current directory.
    if (!g_devices_folder.empty() && g_devices_folder.back() != '/') g_devices_folder += '/';
    g_devices_file_path = g_devices_folder + "devices.ini";
    g_master_file_path = g_devices_folder + "master.ini";
}

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Binary mode leaves line ends alone, since read_text_line strips carriage returns itself. A
// failed open gives an empty pointer, for which unique_ptr does not call fclose.
FilePtr open_text(const std::string& path) { return FilePtr(std::fopen(path.c_str(), "rb")); }

// Shows a status text for the life of the object and clears it in the destructor, so an early
// return from export or import also restores the status bar. Copying is disabled because a second
// destructor would clear the text too soon.
class StatusText {
public:
    explicit StatusText(const std::string& text) {
        if (g_device_status_hook) g_device_status_hook(text);
    }
    ~StatusText() {
        if (g_device_status_hook) g_device_status_hook(std::string());
    }
    StatusText(const StatusText&) = delete;
    StatusText& operator=(const StatusText&) = delete;
};

bool starts_with(const std::string& s, char c) { return !s.empty() && s.front() == c; }

// Outcome of reading a device's data lines.
enum class DataEnd { done, patch_limit, kit_limit, no_memory, unknown_kind, read_error };

// Reads data lines into `device` up to an empty line, a line beginning with '['
// (left in `stop_line`) or the end of the file.
DataEnd read_data_lines(std::FILE* f, MIDI_DEVICE& device, std::string& stop_line) {
    stop_line.clear();
    std::string line;
    // The kit that note lines go to. It points into device.kits, so it is good only until that
    // vector grows; a kit line sets it anew.
    DRUM_KIT* current_kit = nullptr;
    for (;;) {
        if (!read_text_line(f, line)) return std::ferror(f) ? DataEnd::read_error : DataEnd::done;
        if (line.empty()) return DataEnd::done;
        if (line.front() == '[') {
            stop_line = line;
            return DataEnd::done;
        }
        if (line.front() == ';') continue;
        if (device.kind == DEVICE_INSTRUMENT) {
            DEVICE_PATCH patch;
            // Parsed into a local first, so a refused line is skipped without leaving an empty
            // patch in the device.
            if (!parse_patch_line(patch, line)) continue;
            // Growing fails the same way at the limit and for lack of memory; the size tells the
            // two apart.
            if (!grow_device_patches(device))
                return device.patches.size() >= MAX_DEVICE_PATCHES ? DataEnd::patch_limit : DataEnd::no_memory;
            device.patches.back() = patch;
        } else if (device.kind == DEVICE_DRUM) {
            if (line.front() == '{') {
                DRUM_KIT head{};
                // Cleared before parsing: after a refused kit line its note lines are dropped
                // instead of landing in the previous kit.
                current_kit = nullptr;
                if (!parse_kit_line(head, line)) continue;
                if (!grow_device_kits(device))
                    return device.kits.size() >= MAX_DEVICE_KITS ? DataEnd::kit_limit : DataEnd::no_memory;
                current_kit = &device.kits.back();
                // Only the fields that parse_kit_line fills are copied; the note names and offsets
                // of the new kit are already zero.
                std::memcpy(current_kit->name, head.name, sizeof head.name);
                current_kit->bank = head.bank;
                current_kit->program = head.program;
                continue;
            }
            std::string name;
            std::uint8_t note = 0;
            std::int8_t offset = 0;
            if (!current_kit || !parse_note_line(line, name, note, offset)) continue;
            // A note listed twice in a kit keeps its last name and offset.
            devtext::copy_name(current_kit->note_names[note], PATCH_NAME_SIZE, name);
            current_kit->velocity_offsets[note] = offset;
        } else {
            // Reached only at a data line, so an empty section of another kind still ends as done.
            return DataEnd::unknown_kind;
        }
    }
}

// Skips to the next line beginning with '['; false on a read error.
bool skip_to_next_head(std::FILE* f, std::string& next_head) {
    next_head.clear();
    std::string line;
    while (read_text_line(f, line))
        if (starts_with(line, '[')) {
            next_head = line;
            return true;
        }
    return !std::ferror(f);
}

// Finds the "[Devices]" line; 1 found, 0 not found, -1 read error.
int find_devices_line(std::FILE* f) {
    std::string line;
    while (read_text_line(f, line))
        if (equals_ignore_case(line, "[Devices]")) return 1;
    return std::ferror(f) ? -1 : 0;
}

// Frees the table so that no half-read device list stays behind, then sets the error text whose
// code the caller returns.
int reading_failed(const std::string& path) {
    free_device_tables();
    return set_error_text_f("Error reading %s", path.c_str());
}

}  // namespace

int read_device_section(std::FILE* f, const std::string& path, const std::string& head_line,
                        std::string& next_head) {
    (void)path;
    next_head.clear();
    std::uint16_t index = 0;
    bool usable = head_line.size() >= 2 && head_line.front() == '[' && head_line.back() == ']';
    if (usable) {
        std::string name = head_line.substr(1, head_line.size() - 2);
        devtext::trim_trailing_blanks(name);
        // The section counts only when its device is in the table, is active and has no data yet.
        // A second section of the same name is therefore skipped once the first has supplied
        // items. The lookup must run first, since it sets the index used by the last test.
        usable = find_device_index(name, &index) && !device_has_data(name) &&
                 g_devices[index].kind != DEVICE_INACTIVE;
    }
    // An unusable section is no error: its lines are passed over and reading goes on at the next
    // head.
    if (!usable) return skip_to_next_head(f, next_head) ? ERR_NO_ERROR : ERR_FILE_READ_ERROR;

    std::string stop;
    switch (read_data_lines(f, g_devices[index], stop)) {
        case DataEnd::done:
            break;
        case DataEnd::patch_limit:
            warning_box("Maximum device patches exceeded.");
            return ERR_OUT_OF_MEMORY;
        case DataEnd::kit_limit:
            warning_box("Maximum device drum kits exceeded.");
            return ERR_OUT_OF_MEMORY;
        case DataEnd::no_memory:
        case DataEnd::unknown_kind:
            return ERR_OUT_OF_MEMORY;
        case DataEnd::read_error:
            return ERR_FILE_READ_ERROR;
    }
    // read_data_lines has already consumed this head line, so it is handed on. Searching for a
    // head from here would skip a whole section.
    if (!stop.empty()) {
        next_head = stop;
        return ERR_NO_ERROR;
    }
    // Lines after the section's end up to the next head are ignored.
    return skip_to_next_head(f, next_head) ? ERR_NO_ERROR : ERR_FILE_READ_ERROR;
}

// Makes two passes in one read of the file: header lines fill the table with empty devices, then
// each section adds data to the device it names. Every error return leaves the table empty.
int read_devices_file(const std::string& path) {
    free_device_tables();
    FilePtr file = open_text(path);
    if (!file) return set_error_text_f("Could not open %s", path.c_str());
    std::FILE* f = file.get();

    const int found = find_devices_line(f);
    if (found < 0) return reading_failed(path);
    if (found == 0) return ERR_NO_DEVICE_HEADERS_FOUND;

    std::string line;
    std::string head;
    for (;;) {
        if (!read_text_line(f, line)) {
            if (std::ferror(f)) return reading_failed(path);
            break;
        }
        if (line.empty()) break;
        if (line.front() == '[') {
            // A head line ends the header list even without an empty line before it. It is kept
            // because it has already been read and names the first section.
            head = line;
            break;
        }
        if (line.front() == ';') continue;
        MIDI_DEVICE header;
        // Duplicates are refused against the table built so far, so the first header with a name
        // wins. The new entry is added only afterwards and cannot match itself.
        if (!parse_device_header(header, line, true)) continue;
        if (!grow_device_table()) {
            // Noted before the table is freed, which resets the size.
            const bool at_limit = g_devices.size() >= MAX_DEVICES;
            free_device_tables();
            if (at_limit) warning_box("Maximum devices exceeded.");
            return ERR_OUT_OF_MEMORY;
        }
        g_devices.back() = std::move(header);
    }
    if (g_devices.empty()) return ERR_NO_VALID_DEVICE_HEADERS_FOUND;

    if (head.empty() && !skip_to_next_head(f, head)) return reading_failed(path);
    while (!head.empty()) {
        std::string next;
        const int rc = read_device_section(f, path, head, next);
        if (rc == ERR_FILE_READ_ERROR) return reading_failed(path);
        if (rc != ERR_NO_ERROR) {
            free_device_tables();
            return rc;
        }
        head = std::move(next);
    }
    file.reset();

    // Runs after the last section, because until then a device may still receive its data. A
    // header whose section is absent or holds no valid line disappears here.
    std::erase_if(g_devices, [](const MIDI_DEVICE& d) {
        return d.kind == DEVICE_INACTIVE || d.item_count() == 0 || d.name_view().empty();
    });
    return ERR_NO_ERROR;
}

// Must match what read_devices_file expects: the header list, an empty line, then sections that
// each end with an empty line. A device without items gets a header but no section, and the next
// read drops it.
std::string format_devices_file() {
    std::string out = "[Devices]\n";
    for (const MIDI_DEVICE& d : g_devices) out += format_device_header_line(d);
    out += '\n';
    for (const MIDI_DEVICE& d : g_devices) {
        if ((d.kind != DEVICE_INSTRUMENT && d.kind != DEVICE_DRUM) || d.item_count() == 0) continue;
        out += '[';
        out += d.name_view();
        out += "]\n";
        out += format_device_data_lines(d);
        out += '\n';
    }
    return out;
}

bool write_devices_file() {
    // With an empty table the file is left alone, so a failed read at start-up does not lead to an
    // empty list being written over the user's file at exit.
    if (g_devices.empty()) return true;
    const int err = write_file_atomically(g_devices_file_path, format_devices_file());
    if (err == 0) return true;
    warning_box("Could not save device settings to " + g_devices_file_path + ".\n" + errno_cause_text(err));
    return false;
}

int export_device(const std::string& path, const MIDI_DEVICE& device) {
    CWaitCursor wait;
    StatusText status("Exporting Device");
    if ((device.kind != DEVICE_INSTRUMENT && device.kind != DEVICE_DRUM) || device.item_count() == 0)
        return set_error_text_f("Invalid device type.");
    std::string text = format_device_header_line(device);
    // The header line already ends its own line, so this makes the empty second line that
    // import_device reads and discards.
    text += '\n';
    text += format_device_data_lines(device);
    return write_file_atomically(path, text) == 0 ? ERR_NO_ERROR : ERR_FILE_WRITE_ERROR;
}

int import_device(const std::string& path) {
    CWaitCursor wait;
    StatusText status("Exporting Device");
    if (g_devices.size() >= MAX_DEVICES) return set_error_text_f("The device list is full, cannot import.");
    FilePtr file = open_text(path);
    if (!file) return set_error_text_f("Could not open %s", path.c_str());
    std::FILE* f = file.get();

    std::string line;
    if (!read_text_line(f, line)) {
        if (std::ferror(f)) return set_error_text_f("Error reading %s", path.c_str());
        return set_error_text_f("Not a valid device file.");
    }
    MIDI_DEVICE device;
    // A device without a name could never be found again, and one whose name begins
    // with ';' would read back as a comment from "devices.ini": neither is valid.
    if (line.empty() || line.front() == '[' || !parse_device_header(device, line, false) ||
        (device.kind != DEVICE_INSTRUMENT && device.kind != DEVICE_DRUM) || device.name_view().empty() ||
        device.name_view().front() == ';')
        return set_error_text_f("Not a valid device file.");
    // The parser was told to let duplicates through, so that a name already in the table gets this
    // message instead of the general one.
    if (find_device_index(device.name_view()))
        return set_error_text_f(
            "The Device: '%s' Already exists. Try renaming or deleting the current device.",
            std::string(device.name_view()).c_str());
    // Discards the empty line between header and data. Left unread, it would make read_data_lines
    // stop at once with no items.
    if (!read_text_line(f, line) && std::ferror(f)) return set_error_text_f("Error reading %s", path.c_str());

    std::string stop;
    switch (read_data_lines(f, device, stop)) {
        case DataEnd::done:
            break;
        case DataEnd::read_error:
            return set_error_text_f("Error reading %s", path.c_str());
        default:
            return ERR_OUT_OF_MEMORY;
    }
    return append_device(std::move(device)) ? ERR_NO_ERROR : ERR_OUT_OF_MEMORY;
}

// Looks only at the header list of the catalogue, not at its sections. False means either that the
// name is not listed or that the catalogue could not be read; the latter has then been reported.
bool is_master_device(std::string_view name) {
    FilePtr file = open_text(g_master_file_path);
    if (!file) {
        report_error(set_error_text_f("Could not open %s.", g_master_file_path.c_str()));
        return false;
    }
    std::FILE* f = file.get();
    const int found = find_devices_line(f);
    if (found <= 0) {
        if (found < 0) report_error(set_error_text_f("Error reading %s", g_master_file_path.c_str()));
        else report_error(set_error_text_f("No device headers found in:\n%s", g_master_file_path.c_str()));
        return false;
    }
    std::string line;
    while (read_text_line(f, line)) {
        if (line.empty() || line.front() == '[') return false;
        if (line.front() == ';') continue;
        MIDI_DEVICE header;
        // Duplicates are let through because that test is against the user's table: a catalogue
        // device the user already has would otherwise not be recognised.
        if (parse_device_header(header, line, false) && equals_ignore_case(header.name_view(), name)) return true;
    }
    if (std::ferror(f)) report_error(set_error_text_f("Error reading %s", g_master_file_path.c_str()));
    return false;
}

// Finds the header for the device's kind, then its section for the data, and appends the finished
// device as the last step, so a failure leaves the table as it was. The file stays open and
// remains the caller's.
bool add_device_from_master(std::FILE* f, std::string_view name) {
    const std::string name_text(name);
    const auto fail = [](const std::string& text) {
        warning_box(text);
        return false;
    };
    const auto read_failed = [&] { return fail("Error reading " + g_master_file_path); };

    if (std::fseek(f, 0, SEEK_SET) != 0) return fail("Seek error reading " + g_master_file_path + ".");
    // Seeking does not clear the error flag, and an old one would make read_text_line fail on its
    // first line.
    std::clearerr(f);
    const int found = find_devices_line(f);
    if (found < 0) return read_failed();
    if (found == 0) return fail("No device headers found in:\n" + g_master_file_path);

    MIDI_DEVICE device;
    bool have_header = false;
    std::string line;
    while (!have_header) {
        if (!read_text_line(f, line)) {
            if (std::ferror(f)) return read_failed();
            break;
        }
        if (line.empty() || line.front() == '[') break;
        if (line.front() == ';') continue;
        have_header = parse_device_header(device, line, false) && equals_ignore_case(device.name_view(), name);
    }
    if (!have_header) return fail(name_text + " was not found.");

    bool have_section = false;
    while (!have_section) {
        if (!read_text_line(f, line)) {
            if (std::ferror(f)) return read_failed();
            return fail("The data for the device " + name_text + " was not found.");
        }
        if (!starts_with(line, '[')) continue;
        // Blanks after the bracket and before it are both trimmed, so "[Name ] " still matches
        // "Name".
        devtext::trim_trailing_blanks(line);
        if (line.size() < 2 || line.back() != ']') continue;
        std::string section = line.substr(1, line.size() - 2);
        devtext::trim_trailing_blanks(section);
        have_section = equals_ignore_case(section, name);
    }

    std::string stop;
    switch (read_data_lines(f, device, stop)) {
        case DataEnd::done:
            break;
        case DataEnd::read_error:
            return read_failed();
        case DataEnd::unknown_kind:
            return fail("Unknown device type for " + name_text + ".");
        default:
            return fail("Out of memory adding " + name_text + ".");
    }
    if (device.item_count() == 0) return fail("No data found for " + name_text + ".");
    if (!append_device(std::move(device))) return fail("Out of memory adding " + name_text + ".");
    return true;
}
