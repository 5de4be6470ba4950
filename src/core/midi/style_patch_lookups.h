#pragma once
// Turning a style patch name into sound: lookups by name, the missing-patch flow that
// adds an unknown name and has the user configure it, and the automatic set-up of a
// General MIDI device and its drum companion on port 1.
#include "core/midi/style_patches.h"

#include <functional>
#include <string_view>

// Runs the Configure Style Patches dialog modally on `table` in missing-patch mode,
// with the record at `index` selected; it closes only through OK. The program fills
// it; without it the new record keeps its defaults.
extern std::function<void(STYLE_PATCH_TABLE& table, int index)> g_missing_style_patch_dialog;

// Index of the record named exactly `name` (case-sensitive), -1 when none. With
// `ask` set a missing name is added with defaults and configured by the user.
int find_style_patch_index(std::string_view name, STYLE_PATCH_TABLE& table, int ask);
STYLE_PATCH* find_style_patch(std::string_view name, STYLE_PATCH_TABLE& table, int ask);
// The key map of the global table's patch of that name when it is a drum patch; never asks.
const std::uint8_t* get_style_patch_drum_map(std::string_view name);
int is_bass_player_style_patch(std::string_view name);
int is_guitar_style_patch(std::string_view name);

// The instrument and drum device names that the automatic set-up derives from a name.
void split_gm_device_names(std::string_view device_name, std::string& instrument, std::string& drums);
int configure_gm_device_automatically(std::string_view device_name);
