#pragma once
// The 128 MIDI controller names as the range-edit dialogs, the Event Filter dialog
// and the piano roll list them: the number and a point, then the name where the
// controller has one ("7. Volume", "3.").
#include <array>
#include <string>

extern const std::array<std::string, 128> g_controller_names;
