#pragma once
// What Choose Patch lists for a track: the patches (or drum kits) of the device on the
// track's port and channel whose names hold the search text in any case, in the device's
// order or by name; and the lines of its force-note list.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PATCH_CHOICE {
    std::string name;
    std::uint32_t bank = 0;
    std::uint8_t program = 0;
};

std::vector<PATCH_CHOICE> patch_choices(int port, int channel, std::string_view search, bool sorted);
// The index of the entry with this bank and program, -1 when none.
int find_patch_choice(const std::vector<PATCH_CHOICE>& choices, std::uint32_t bank, std::uint8_t program);

// "Do not force a note", then one line per note 0..127: the kit's note names when a drum
// device there has a kit of this program and bank, else the General MIDI drum names.
std::vector<std::string> force_note_lines(int port, int channel, std::uint32_t bank, std::uint32_t program);
