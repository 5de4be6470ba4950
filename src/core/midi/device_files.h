#pragma once
// The device files: "devices.ini" (the user's devices, read at start-up and written
// at exit), "master.ini" (the read-only catalogue of known devices) and ".dev"
// exchange files holding one device.
#include "core/midi/midi_devices.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// The devices data folder with a trailing '/', and the two files in it. Start-up
// sets them (set_devices_folder) before any device file is read.
extern std::string g_devices_folder;
extern std::string g_devices_file_path;
extern std::string g_master_file_path;
void set_devices_folder(const std::string& folder);

// Status-bar text while a device is exported or imported; an empty text restores the
// normal status. The main frame fills it; headless runs leave it empty.
extern std::function<void(const std::string& text)> g_device_status_hook;

// Replaces the table with the file's devices; an error code (the table is empty on any error).
int read_devices_file(const std::string& path);
// Reads one section whose head line is given; `next_head` receives the line beginning
// with '[' that ended it, or is cleared at the end of the file.
int read_device_section(std::FILE* file, const std::string& path, const std::string& head_line,
                        std::string& next_head);
// Writes the table to g_devices_file_path (nothing when it is empty). False after
// showing "Could not save device settings."; the old file then stays as it was.
bool write_devices_file();
// The whole text write_devices_file would write.
std::string format_devices_file();

int export_device(const std::string& path, const MIDI_DEVICE& device);
int import_device(const std::string& path);

bool is_master_device(std::string_view name);
// Appends the named device from the open catalogue; shows its own failures.
bool add_device_from_master(std::FILE* master, std::string_view name);
