#pragma once
// The start-up and exit steps of the device database, the style patch table and the
// port/channel map, in the order the program runs them. The devices folder must be
// set (set_devices_folder) first.

// Reads "devices.ini", "stypatch.ini" and "portchan.bin". A failed device file is
// reported and followed by the hint to configure devices; start-up goes on.
void load_device_tables();
// Writes the three files (devices, style patches, port/channel map), then releases
// the tables. Returns false when any of them could not be saved (already shown).
bool save_device_tables();
