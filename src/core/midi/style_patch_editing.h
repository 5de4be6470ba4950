#pragma once
// The rules of the Configure Style Patches and Edit Drum Key Map dialogs, apart from
// their windows: which devices, ports and channels the port/channel map offers, how
// the controls' values become a record, and names of new or renamed style patches.
#include "core/midi/midi_devices.h"
#include "core/midi/style_patches.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The device names the port/channel map holds, each once, in port-major order of
// first appearance.
std::vector<std::string> mapped_device_names();
// The ports (0-31) on which the device has at least one channel.
std::vector<int> device_ports(std::uint16_t device_index);
// The channels (0-15) of the port that the map gives the device.
std::vector<int> device_port_channels(int port, std::uint16_t device_index);
// "1: <open output>" (the output the port reaches), or "1: (No MIDI Output Devices Selected)".
std::string format_style_patch_port(int port, const std::vector<std::string>& output_names);

// What the dialog's controls hold for one record.
struct STYLE_PATCH_FORM {
    std::string suggested_track_name;
    int port = -1;                  // -1: none chosen
    std::vector<int> channels;      // 0-15
    int device_index = -1;
    std::string patch_name;         // empty: none chosen
    std::string level, velocity, pan, reverb, chorus;   // as typed
    bool is_bass_player = false;
    int instrument_type = 0;
};
// Stores the form into the record in the dialog's order; the refusal of the first
// step that fails (the steps before it stay stored), or empty.
std::string store_style_patch_form(STYLE_PATCH& record, const STYLE_PATCH_FORM& form);

// Trims trailing blanks and checks a new name for the record at `index` (-1 for a
// new record): blank, a comma (the file cannot keep either) or another record's name
// in any letter case are refused. The refusal, or empty.
std::string check_style_patch_name(const STYLE_PATCH_TABLE& table, std::string& name, int index);
// Appends a record with a new patch's defaults; false when the table is full.
bool append_style_patch(STYLE_PATCH_TABLE& table, std::string_view name);
// Removes a record; the later ones move up one place.
void delete_style_patch(STYLE_PATCH_TABLE& table, std::uint32_t index);

// The note names the drum key map offers for the record: with a chosen drum device,
// the names of the kit that the device on the record's port and first enabled channel
// has for its bank and program; else (also without such a kit) the General MIDI drum
// names given by the caller.
using NOTE_NAMES = std::array<std::string, 128>;
NOTE_NAMES key_map_note_names(const STYLE_PATCH& record, bool drum_device_chosen, const NOTE_NAMES& general_midi_names);
