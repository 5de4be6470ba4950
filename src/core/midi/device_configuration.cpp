/*
 * Reads device names from a catalogue file, formats the line for one port and channel, and checks,
 * copies and removes devices in the global device list. The port and channel map refers to devices
 * by index as well as by name, so it has to be brought in line after a removal. Functions that
 * return a message use an empty string for success.
 */
#include "core/midi/device_configuration.h"

#include "core/midi/device_text.h"
#include "core/midi/port_channel_map.h"

#include <cstdio>

using devtext::equals_ignore_case;
using devtext::field_text;

std::string read_catalogue_device_names(std::FILE* f, const std::string& path, std::vector<std::string>& names) {
    names.clear();
    if (!f) return "Device detail file is not open.";
    std::string line;
    bool found = false;
    while (!found && devtext::read_text_line(f, line)) found = equals_ignore_case(line, "[Devices]");
    // The loop above ends on a read error as well as at the end of the file; this tells the two
    // apart.
    if (std::ferror(f)) return "Error reading " + path;
    if (!found) return "No device headers found in:\n" + path;
    while (devtext::read_text_line(f, line)) {
        // The section ends at the first empty line or the next bracketed header.
        if (line.empty() || line.front() == '[') break;
        if (line.front() == ';') continue;
        MIDI_DEVICE header;
        // A line that does not parse as a header is passed over without failing the read.
        if (parse_device_header(header, line, false)) names.emplace_back(header.name_view());
    }
    if (std::ferror(f)) return "Error reading " + path;
    if (names.empty()) return "No devices were found.";
    return {};
}

std::string format_port_channel_line(int port, int channel, const std::vector<std::string>& output_names) {
    char head[32];
    std::snprintf(head, sizeof head, "%u:", static_cast<unsigned>(port + 1));
    std::string line = head;
    // Ports beyond the list wrap around: with three outputs, port 4 shows the name at index 1.
    if (!output_names.empty()) line += output_names[static_cast<std::size_t>(port) % output_names.size()];
    std::snprintf(head, sizeof head, " / Ch. %u:  ", static_cast<unsigned>(channel + 1));
    line += head;
    PORT_CHANNEL_BLOCK& block = g_port_channel_map.ports[port];
    // A reference into the global map, so an index past the device count is reset to 0 in the map
    // itself and not just in the text.
    std::uint16_t& index = block.device_indexes[channel];
    if (index >= g_device_count) index = 0;
    if (g_devices.empty()) return line + "No devices";
    return line += g_devices[index].name_view();
}

std::string check_device_name(std::string& name) {
    // Cut before trimming, because the cut can leave a blank at the new end.
    name = devtext::cut_utf8(name, DEVICE_NAME_MAX);
    devtext::trim_trailing_blanks(name);
    if (name.find_first_not_of(" \t") == std::string::npos) return "Blank device names are not allowed";
    if (name.find(',') != std::string::npos) return "Commas are not allowed in device names.";
    return {};
}

bool device_is_assigned(std::string_view name) {
    for (const PORT_CHANNEL_BLOCK& b : g_port_channel_map.ports)
        for (const auto& entry : b.device_names)
            if (equals_ignore_case(field_text(entry, DEVICE_NAME_SIZE), name)) return true;
    return false;
}

bool append_device_copy(std::uint32_t index, std::string_view new_name) {
    if (index >= g_device_count) return false;
    // A separate copy, so the append does not read from the list it is growing.
    MIDI_DEVICE copy = g_devices[index];
    devtext::copy_name(copy.name, DEVICE_NAME_SIZE, new_name);
    return append_device(std::move(copy));
}

void remove_device_and_reassign(std::uint32_t index) {
    if (index >= g_device_count) return;
    remove_device(index);
    // Has to follow the removal, which can leave map indexes past the end or on another device.
    validate_port_channel_map();
}
