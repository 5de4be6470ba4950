#pragma once
// Which device plays each of the 512 port/channel pairs (32 output ports x 16
// channels), and the lookups from a port and channel to a device, a patch name or a
// drum kit's note names. The name is what survives between runs; the index is
// derived from it against the device table.
#include "core/midi/midi_devices.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int PORT_CHANNEL_PORTS = 32;
inline constexpr int PORT_CHANNEL_CHANNELS = 16;

struct PORT_CHANNEL_BLOCK {
    char device_names[PORT_CHANNEL_CHANNELS][DEVICE_NAME_SIZE];
    std::uint16_t device_indexes[PORT_CHANNEL_CHANNELS];
};
static_assert(sizeof(PORT_CHANNEL_BLOCK) == 1072);
static_assert(offsetof(PORT_CHANNEL_BLOCK, device_indexes) == 1040);

struct PORT_CHANNEL_MAP {
    PORT_CHANNEL_BLOCK ports[PORT_CHANNEL_PORTS];
};
inline constexpr std::size_t PORT_CHANNEL_FILE_SIZE = 34304;
static_assert(sizeof(PORT_CHANNEL_MAP) == PORT_CHANNEL_FILE_SIZE);

extern PORT_CHANNEL_MAP g_port_channel_map;

// Loads "portchan.bin" of the devices folder, then validates. A missing file gives
// the defaults and 0; a file of any size but 34304 bytes is refused as a whole
// (ERR_FILE_READ_ERROR) and the defaults stay. Shows nothing.
int read_port_channel_map();
// Writes the map; false after showing its warning, the old file then untouched.
bool write_port_channel_map();
void clear_port_channel_map();
void validate_port_channel_map();
// After a device was renamed: every entry that held the old name (any letter case) gets the new one.
void rename_port_channel_device(std::string_view old_name, std::string_view new_name);
void rename_port_channel_device(PORT_CHANNEL_MAP& map, std::string_view old_name, std::string_view new_name);
// Assigns a device (by table position) to a port and channel; ignored when out of range.
void set_port_channel_device(int port, int channel, std::uint16_t device_index);

// The image as stored in "portchan.bin", and back (indexes are not taken from it).
std::string port_channel_map_to_bytes(const PORT_CHANNEL_MAP& map);
bool port_channel_map_from_bytes(PORT_CHANNEL_MAP& map, const std::string& bytes);

bool get_port_channel_device_index(int port, int channel, std::uint16_t& out_index);
const MIDI_DEVICE* get_port_channel_device(int port, int channel);
// The display name of a patch: the device's patch or kit name, else the number ("---" for none).
std::string format_device_patch_name(int port, int channel, std::uint8_t program, std::uint32_t bank);
// The 128 note names of the matching kit of the drum device there, or null.
const char (*get_drum_note_names(int port, int channel, std::uint32_t bank, std::uint32_t program))[PATCH_NAME_SIZE];
