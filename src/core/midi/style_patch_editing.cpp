/*
 * Turns what the style patch dialogs hold into table records, and reads the global port/channel
 * map to tell them what can be chosen. The map queries compare device indexes, not names. Form
 * storing and name checking report a refusal as a text for the user, an empty string meaning
 * success. Appending and deleting keep the used records packed at the front of the table's array,
 * with count as the first free place.
 */
#include "core/midi/style_patch_editing.h"

#include "core/midi/device_text.h"
#include "core/midi/port_channel_map.h"

#include <algorithm>
#include <cstdio>

using devtext::equals_ignore_case;
using devtext::field_text;

std::vector<std::string> mapped_device_names() {
    std::vector<std::string> names;
    for (const PORT_CHANNEL_BLOCK& block : g_port_channel_map.ports)
        for (const std::uint16_t index : block.device_indexes) {
            // An index at or beyond the device count stands for a channel without a device and
            // must not reach g_devices.
            if (index >= g_device_count) continue;
            std::string name(g_devices[index].name_view());
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
        }
    return names;
}

std::vector<int> device_port_channels(int port, std::uint16_t device_index) {
    std::vector<int> channels;
    if (port < 0 || port >= PORT_CHANNEL_PORTS) return channels;
    for (int channel = 0; channel < PORT_CHANNEL_CHANNELS; ++channel)
        if (g_port_channel_map.ports[port].device_indexes[channel] == device_index) channels.push_back(channel);
    return channels;
}

std::vector<int> device_ports(std::uint16_t device_index) {
    std::vector<int> ports;
    for (int port = 0; port < PORT_CHANNEL_PORTS; ++port)
        if (!device_port_channels(port, device_index).empty()) ports.push_back(port);
    return ports;
}

// Outputs are shared out in rotation when there are fewer of them than ports: port 5 with two open
// outputs gives "6: " and the name at 5 % 2 = 1, the second output.
std::string format_style_patch_port(int port, const std::vector<std::string>& output_names) {
    std::string line = std::to_string(port + 1) + ": ";
    if (output_names.empty()) return line + "(No MIDI Output Devices Selected)";
    return line + output_names[static_cast<std::size_t>(port) % output_names.size()];
}

namespace {

// A mixer value as typed: not a number reads 0; above 128 is "not set" (128).
std::uint8_t mixer_value(const std::string& text) {
    // The clamp comes before the narrowing cast, so a typed 300 becomes 128 and does not wrap to
    // 44.
    return static_cast<std::uint8_t>(std::clamp(devtext::parse_decimal(text), 0, 128));
}

}  // namespace

std::string store_style_patch_form(STYLE_PATCH& record, const STYLE_PATCH_FORM& form) {
    std::string track_name = devtext::cut_utf8(form.suggested_track_name, SUGGESTED_TRACK_NAME_MAX);
    devtext::trim_trailing_blanks(track_name);
    devtext::copy_name(record.suggested_track_name, STYLE_PATCH_NAME_SIZE, track_name);
    if (form.port < 0 || form.port >= PORT_CHANNEL_PORTS) return "You must select a port for this style patch.";
    record.port = static_cast<std::uint8_t>(form.port);
    if (form.channels.empty()) return "You have no channels selected for this style patch.";
    // The old channel set is wiped once the form is known to list some channels, so a refusal for
    // an empty list leaves the record's channels as they were.
    std::fill(std::begin(record.channels), std::end(record.channels), std::uint8_t{0});
    for (const int channel : form.channels)
        if (channel >= 0 && channel < 16) record.channels[channel] = 1;
    if (form.patch_name.empty()) return "You have no patch selected.";
    std::uint32_t item = 0;
    // The index is tested before g_devices is touched. On success item is a position in the
    // device's kits or in its patches, depending on its kind.
    if (form.device_index < 0 || static_cast<std::uint32_t>(form.device_index) >= g_device_count ||
        !find_device_patch_by_name(g_devices[form.device_index], form.patch_name, item))
        return "Cannot resolve selected patch name.";
    const MIDI_DEVICE& device = g_devices[form.device_index];
    record.level = mixer_value(form.level);
    // Velocity is a signed value, unlike the mixer fields; the range is symmetric and leaves out
    // -128.
    record.velocity = static_cast<std::int8_t>(std::clamp(devtext::parse_decimal(form.velocity), -127, 127));
    record.pan = mixer_value(form.pan);
    record.chorus = mixer_value(form.chorus);
    record.reverb = mixer_value(form.reverb);
    record.is_bass_player = form.is_bass_player ? 1 : 0;
    record.instrument_type =
        static_cast<std::uint8_t>(form.instrument_type >= 0 && form.instrument_type < INSTRUMENT_TYPE_COUNT
                                      ? form.instrument_type
                                      : 0);
    // Types 1 and 2 (Drum and Percussion) make the patch a drum patch even on an instrument
    // device.
    if (device.kind == DEVICE_DRUM || record.instrument_type == 1 || record.instrument_type == 2)
        record.is_drum = 1;
    else if (device.kind == DEVICE_INSTRUMENT)
        record.is_drum = 0;
    else
        return "The selected device is not active. Please choose another device.";
    // The test is on the device's kind and not on is_drum, because a percussion patch on an
    // instrument device has is_drum set while item still indexes patches.
    if (device.kind == DEVICE_DRUM) {
        record.bank = device.kits[item].bank;
        record.program = device.kits[item].program;
    } else {
        record.bank = device.patches[item].bank;
        record.program = device.patches[item].program;
    }
    return {};
}

// The caller's string is shortened in place even when the name is then refused, so the caller sees
// exactly the text that was checked.
std::string check_style_patch_name(const STYLE_PATCH_TABLE& table, std::string& name, int index) {
    name = devtext::cut_utf8(name, STYLE_PATCH_NAME_MAX);
    devtext::trim_trailing_blanks(name);
    if (name.find_first_not_of(" \t") == std::string::npos) return "Blank style patch names are not allowed.";
    if (name.find(',') != std::string::npos) return "Commas are not allowed in style patch names.";
    // The record's own place is skipped, so a rename that changes nothing but letter case passes.
    // An index of -1 matches no place, so a new name is compared with every record in use.
    for (std::uint32_t i = 0; i < table.count && i < table.records.size(); ++i)
        if (static_cast<int>(i) != index && equals_ignore_case(field_text(table.records[i].name, STYLE_PATCH_NAME_SIZE), name))
            return "The style patch name that you entered already exists.";
    return {};
}

bool append_style_patch(STYLE_PATCH_TABLE& table, std::string_view name) {
    if (!table.has_array()) table.allocate();
    if (table.count >= MAX_STYLE_PATCHES) return false;
    table.records[table.count++] = make_default_style_patch(name);
    return true;
}

void delete_style_patch(STYLE_PATCH_TABLE& table, std::uint32_t index) {
    if (index >= table.count || !table.has_array()) return;
    // With count 5 and index 1, records 2 to 4 move to places 1 to 3; place 4 is then blanked and
    // count becomes 4. Record indexes and pointers held from before the call may now mean another
    // patch.
    std::move(table.records.begin() + index + 1, table.records.begin() + table.count, table.records.begin() + index);
    table.records[--table.count] = STYLE_PATCH{};
}

NOTE_NAMES key_map_note_names(const STYLE_PATCH& record, bool drum_device_chosen, const NOTE_NAMES& general_midi_names) {
    if (drum_device_chosen) {
        // The record may enable several channels, but the first one alone decides which device's
        // kit supplies the names. With no channel enabled the General MIDI names are used.
        const std::uint8_t* first = std::find(std::begin(record.channels), std::end(record.channels), 1);
        if (first != std::end(record.channels)) {
            const int channel = static_cast<int>(first - std::begin(record.channels));
            if (const auto* names = get_drum_note_names(record.port, channel, record.bank, record.program)) {
                NOTE_NAMES out;
                for (int n = 0; n < 128; ++n) out[n] = std::string(field_text(names[n], PATCH_NAME_SIZE));
                return out;
            }
        }
    }
    return general_midi_names;
}
