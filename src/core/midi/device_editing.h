#pragma once
// The checks of the device editors, apart from their windows: item and note names,
// the number fields of patches, kits and notes, and a device's new name.
#include "core/midi/midi_devices.h"

#include <string>
#include <string_view>

// The number fields of a patch, a kit or a note, each with its range and refusal.
enum ItemNumberField { ITEM_BANK, ITEM_PROGRAM, ITEM_VELOCITY, ITEM_TRANSPOSE };

// Reads a typed number of the field: a decimal, signed only where the range goes
// below 0, within the range. The refusal message, or empty with `out` set.
std::string read_item_number(ItemNumberField field, std::string_view text, int& out);

// Cuts a patch, kit or note name to what its record keeps; the refusal (`comma_message`
// for a comma), or empty. An empty name passes: the editor asks about it.
std::string check_item_name(std::string& name, const char* comma_message);

// Takes a device's new name from its editor: cut and checked as a new device name;
// refused when another device has it in any letter case; a change of letter case
// only is not taken. The refusal message, or empty.
std::string apply_device_rename(MIDI_DEVICE& device, std::string name);

// A new item as Add Patch makes it.
DEVICE_PATCH untitled_patch();
DRUM_KIT untitled_kit();
