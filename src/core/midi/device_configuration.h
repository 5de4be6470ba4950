#pragma once
// The rules of the device set-up dialogs, apart from their windows: the catalogue's
// device list, the port/channel lines, new device names, copies and removals.
#include "core/midi/midi_devices.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The header names of the open catalogue, read from where the file stands. An empty
// text, or the message that stops the choice ("No devices were found." ...).
std::string read_catalogue_device_names(std::FILE* file, const std::string& path, std::vector<std::string>& names);

// One line of the port/channel list: "1:<output name> / Ch. 1:  <device>". The output
// names are those of the open outputs in port order (none: no name shown). An entry
// whose index is beyond the table is set to the first device; "No devices" without any.
std::string format_port_channel_line(int port, int channel, const std::vector<std::string>& output_names);

// Cuts a new device name to what the table keeps and trims trailing blanks; the
// refusal message, or empty when the name may be used.
std::string check_device_name(std::string& name);

// The first port/channel entry that names the device (any letter case).
bool device_is_assigned(std::string_view name);

// Appends a deep copy of the device under the new name; false at the table's limit.
bool append_device_copy(std::uint32_t index, std::string_view new_name);

// Removes a device and points the entries that named it at the first device.
void remove_device_and_reassign(std::uint32_t index);
