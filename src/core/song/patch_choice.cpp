/*
 * Turns device tables into rows for display. patch_choices filters an instrument's patches or a
 * drum device's kits into PATCH_CHOICE entries, find_patch_choice searches such a list, and
 * force_note_lines makes the text lines for picking a note. Names from the device tables are fixed
 * character arrays, so they pass through field first.
 */
#include "core/song/patch_choice.h"

#include "core/midi/port_channel_map.h"
#include "core/song/gm_drum_names.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// The cast matters because toupper is undefined for negative values other than EOF, which accented
// characters become where char is signed.
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// strnlen stops at N, so a name that fills its array without a terminating zero is not read past
// the end.
template <std::size_t N>
std::string field(const char (&text)[N]) { return std::string(text, strnlen(text, N)); }

}  // namespace

std::vector<PATCH_CHOICE> patch_choices(int port, int channel, std::string_view search, bool sorted) {
    std::vector<PATCH_CHOICE> out;
    if (port < 0 || port > 31 || channel < 0 || channel > 15) return out;
    const MIDI_DEVICE* device = get_port_channel_device(port, channel);
    if (!device) return out;
    const std::string wanted = upper(trimmed(search));
    auto add = [&](const std::string& name, std::uint32_t bank, std::uint8_t program) {
        if (wanted.empty() || upper(name).find(wanted) != std::string::npos) out.push_back({name, bank, program});
    };
    if (device->kind == DEVICE_INSTRUMENT)
        for (const DEVICE_PATCH& p : device->patches) add(field(p.name), p.bank, p.program);
    else if (device->kind == DEVICE_DRUM)
        for (const DRUM_KIT& k : device->kits) add(field(k.name), k.bank, k.program);
    // The comparison is by character code, so capitals come before small letters; entries with
    // equal names keep the device's order.
    if (sorted)
        std::stable_sort(out.begin(), out.end(), [](const PATCH_CHOICE& a, const PATCH_CHOICE& b) { return a.name < b.name; });
    return out;
}

int find_patch_choice(const std::vector<PATCH_CHOICE>& choices, std::uint32_t bank, std::uint8_t program) {
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].bank == bank && choices[i].program == program) return int(i);
    return -1;
}

std::vector<std::string> force_note_lines(int port, int channel, std::uint32_t bank, std::uint32_t program) {
    // This line takes index 0, so note n stands at index n + 1: note 36 is entry 37.
    std::vector<std::string> lines{"Do not force a note"};
    const auto kit = get_drum_note_names(port, channel, bank, program);
    for (int note = 0; note < 128; ++note) {
        const std::string n = std::to_string(note);
        if (kit) {
            lines.push_back(n + ". " + field(kit[note]));
            continue;
        }
        const std::string name(trimmed(gm_drum_note_name(note)));
        lines.push_back(name.empty() ? "Note " + n : "Note " + n + " - " + name);
    }
    return lines;
}
