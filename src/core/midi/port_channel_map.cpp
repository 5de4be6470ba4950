/*
 * Keeps a device name and a device table index for each port and channel, loads and saves them,
 * and answers which device, patch or drum note names belong to a channel. The name is the lasting
 * half: loading discards the stored indexes, and validation finds them again by name. Lookups go
 * by index alone, so the map must be validated after the device table changes. Reading the map
 * does so itself.
 */
#include "core/midi/port_channel_map.h"

#include "core/base/atomic_file.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/midi/device_files.h"
#include "core/midi/device_text.h"

#include <cstdio>
#include <cstring>

PORT_CHANNEL_MAP g_port_channel_map;

namespace {

std::string map_path() { return g_devices_folder + "portchan.bin"; }

// Keeps the low byte, so -1 becomes 255 and fails the range tests, while 256 becomes 0.
std::uint8_t low(int v) { return static_cast<std::uint8_t>(v & 0xFF); }

}  // namespace

void clear_port_channel_map() { std::memset(&g_port_channel_map, 0, sizeof g_port_channel_map); }

// For each port come all its channel names at full field width, then all its indexes, low byte
// first whatever the machine's byte order. The reader depends on this layout.
std::string port_channel_map_to_bytes(const PORT_CHANNEL_MAP& map) {
    std::string out;
    out.reserve(PORT_CHANNEL_FILE_SIZE);
    for (const PORT_CHANNEL_BLOCK& b : map.ports) {
        for (const auto& name : b.device_names) out.append(name, DEVICE_NAME_SIZE);
        for (std::uint16_t idx : b.device_indexes) {
            out += static_cast<char>(idx & 0xFF);
            out += static_cast<char>(idx >> 8);
        }
    }
    return out;
}

bool port_channel_map_from_bytes(PORT_CHANNEL_MAP& map, const std::string& bytes) {
    // Tested before anything is written, so an image of the wrong size leaves the map untouched.
    if (bytes.size() != PORT_CHANNEL_FILE_SIZE) return false;
    const char* p = bytes.data();
    for (PORT_CHANNEL_BLOCK& b : map.ports) {
        for (auto& name : b.device_names) {
            std::memcpy(name, p, DEVICE_NAME_SIZE);
            // Forces a terminator, since the file's bytes may fill the whole field.
            name[DEVICE_NAME_SIZE - 1] = '\0';
            p += DEVICE_NAME_SIZE;
        }
        for (std::uint16_t& idx : b.device_indexes) {
            idx = 0;  // derived from the name by validation
            p += 2;
        }
    }
    return true;
}

int read_port_channel_map() {
    int rc = ERR_NO_ERROR;
    if (std::FILE* f = std::fopen(map_path().c_str(), "rb")) {
        // One byte more than the image tells a long file from a whole one.
        std::string bytes(PORT_CHANNEL_FILE_SIZE + 1, '\0');
        const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
        const bool failed = std::ferror(f) != 0;
        std::fclose(f);
        bytes.resize(n);
        if (failed || !port_channel_map_from_bytes(g_port_channel_map, bytes)) {
            clear_port_channel_map();
            rc = ERR_FILE_READ_ERROR;
        }
    } else {
        // A file that cannot be opened counts as an empty map, not as an error.
        clear_port_channel_map();
    }
    // Needed on every path: it gives the loaded names their indexes and fills a cleared map with
    // the first device.
    validate_port_channel_map();
    return rc;
}

bool write_port_channel_map() {
    const std::string path = map_path();
    bool not_created = false;
    const int err = write_file_atomically(path, port_channel_map_to_bytes(g_port_channel_map), &not_created);
    if (err == 0) return true;
    warning_box((not_created ? "Could not save the port / channel mapping to " : "Error writing the port / channel map file ") +
                path + ".\n" + errno_cause_text(err));
    return false;
}

// A name that is not in the table is overwritten with the first device's name, so the old
// assignment is lost for good. After a device is renamed, the map's names must therefore be
// changed before this runs.
void validate_port_channel_map() {
    if (g_devices.empty()) {
        clear_port_channel_map();
        return;
    }
    for (PORT_CHANNEL_BLOCK& b : g_port_channel_map.ports) {
        for (int ch = 0; ch < PORT_CHANNEL_CHANNELS; ++ch) {
            std::uint16_t idx = 0;
            if (find_device_index(devtext::field_text(b.device_names[ch], DEVICE_NAME_SIZE), &idx)) {
                b.device_indexes[ch] = idx;
            } else {
                devtext::copy_name(b.device_names[ch], DEVICE_NAME_SIZE, g_devices[0].name_view());
                b.device_indexes[ch] = 0;
            }
        }
    }
}

void rename_port_channel_device(std::string_view old_name, std::string_view new_name) {
    rename_port_channel_device(g_port_channel_map, old_name, new_name);
}

// Only names change. The indexes stay valid because a renamed device keeps its place in the table.
void rename_port_channel_device(PORT_CHANNEL_MAP& map, std::string_view old_name, std::string_view new_name) {
    for (PORT_CHANNEL_BLOCK& b : map.ports)
        for (auto& name : b.device_names)
            if (devtext::equals_ignore_case(devtext::field_text(name, DEVICE_NAME_SIZE), old_name))
                devtext::copy_name(name, DEVICE_NAME_SIZE, new_name);
}

// Arguments out of range are ignored. Name and index are set together, so the two agree without a
// validation.
void set_port_channel_device(int port, int channel, std::uint16_t device_index) {
    if (port < 0 || port >= PORT_CHANNEL_PORTS || channel < 0 || channel >= PORT_CHANNEL_CHANNELS ||
        device_index >= g_devices.size())
        return;
    PORT_CHANNEL_BLOCK& b = g_port_channel_map.ports[port];
    devtext::copy_name(b.device_names[channel], DEVICE_NAME_SIZE, g_devices[device_index].name_view());
    b.device_indexes[channel] = device_index;
}

// The ranges are tested on the low bytes, so port 32 is refused but port 256 reads as port 0. On
// false, the output argument is left unchanged.
bool get_port_channel_device_index(int port, int channel, std::uint16_t& out_index) {
    if (g_devices.empty() || low(channel) > 15 || low(port) > 31) return false;
    out_index = g_port_channel_map.ports[low(port)].device_indexes[low(channel)];
    return true;
}

const MIDI_DEVICE* get_port_channel_device(int port, int channel) {
    std::uint16_t idx = 0;
    // The index is tested against the table once more, as the table may have shrunk since the last
    // validation.
    if (!get_port_channel_device_index(port, channel, idx) || idx >= g_devices.size()) return nullptr;
    return &g_devices[idx];
}

// Falls back to the program number, or "---" for 128 and above, when no item matches. Program 200
// is treated as 128, which a drum kit can carry but which never names an instrument patch.
std::string format_device_patch_name(int port, int channel, std::uint8_t program, std::uint32_t bank) {
    std::string text;
    unsigned prog = program;
    if (prog >= 128) {
        text = "---";
        prog = 128;
    } else {
        text = std::to_string(prog);
    }
    if (g_devices.empty() || low(channel) >= 16) return text;
    // The port wraps here instead of being refused: port 33 reads the entry of port 1.
    const std::uint16_t idx = g_port_channel_map.ports[low(port) % 32].device_indexes[low(channel)];
    if (idx >= g_devices.size()) return text;
    const MIDI_DEVICE& d = g_devices[idx];
    const auto bank_ok = [&](std::uint32_t item_bank) {
        // A wanted bank of 16384 or more means no bank is known and accepts any item, so the first
        // one in list order with the right program wins.
        return d.bank_select_method == BANK_SELECT_NONE || bank >= DEVICE_NO_BANK || bank == item_bank;
    };
    if (d.kind == DEVICE_INSTRUMENT) {
        if (prog == 128) return text;
        for (const DEVICE_PATCH& p : d.patches)
            if (p.program == prog && bank_ok(p.bank)) return std::string(devtext::field_text(p.name, PATCH_NAME_SIZE));
    } else if (d.kind == DEVICE_DRUM) {
        for (const DRUM_KIT& k : d.kits)
            if (k.program == prog && bank_ok(k.bank)) return std::string(devtext::field_text(k.name, PATCH_NAME_SIZE));
    }
    return text;
}

// The result points into the kit inside the device table, so it must not be kept across a change
// to that table. Null means that the channel has no drum device or that no kit fits both bank and
// program.
const char (*get_drum_note_names(int port, int channel, std::uint32_t bank, std::uint32_t program))[PATCH_NAME_SIZE] {
    const MIDI_DEVICE* d = get_port_channel_device(port, channel);
    if (!d || d->kind != DEVICE_DRUM) return nullptr;
    for (const DRUM_KIT& k : d->kits)
        if (device_bank_matches(*d, bank, k.bank) && k.program == program) return k.note_names;
    return nullptr;
}
