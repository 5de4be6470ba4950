/*
 * Finds style patches by name and answers questions about them for callers that know nothing but
 * the name. A lookup that may ask adds a default record for an unknown name and hands it to the
 * dialog hook; the others just report a miss. The automatic set-up takes an instrument device and
 * its drum companion from the master file where needed, imports the matching style patch file and
 * then assigns port 1.
 */
#include "core/midi/style_patch_lookups.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/midi/device_files.h"
#include "core/midi/device_text.h"
#include "core/midi/port_channel_map.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <utility>

std::function<void(STYLE_PATCH_TABLE& table, int index)> g_missing_style_patch_dialog;

namespace {

// Only the first 64 characters of a name fit a record; a longer name is looked up
// by them, so that it finds the record the missing-patch flow made for it.
std::string key_of(std::string_view name) { return devtext::cut_utf8(name, STYLE_PATCH_NAME_MAX); }

}  // namespace

int find_style_patch_index(std::string_view name, STYLE_PATCH_TABLE& table, int ask) {
    if (!table.has_array()) return -1;
    const std::string key = key_of(name);
    const std::uint32_t count = std::min<std::uint32_t>(table.count, MAX_STYLE_PATCHES);
    for (std::uint32_t i = 0; i < count; ++i)
        if (devtext::field_text(table.records[i].name, STYLE_PATCH_NAME_SIZE) == key) return static_cast<int>(i);
    if (!ask) return -1;

    // This check and the one for a full table come before the append, so a lookup that gives up
    // here leaves the table unchanged.
    if (g_device_count == 0) {
        info_box("You have no devices installed. Choose 'Configure MIDI Devices' from the 'Devices' menu.");
        return -1;
    }
    if (count >= MAX_STYLE_PATCHES) return -1;
    // The record is added before the dialog runs, because the dialog is given its index to select.
    // Without a dialog hook the defaults stay in the table.
    table.records[count] = make_default_style_patch(key);
    table.count = count + 1;
    const int index = static_cast<int>(count);

    char text[512];
    std::snprintf(text, sizeof text,
                  "The style patch '%s' is not present on your system. In the following dialog box, please set the "
                  "proper device and patch information for this style patch.",
                  key.c_str());
    info_box(text);
    if (g_missing_style_patch_dialog) g_missing_style_patch_dialog(table, index);
    // The index is taken from the count again, since the dialog gets the table by reference and
    // may change it. The result is the table's last record at that point, or -1 if the table was
    // emptied.
    return static_cast<int>(table.count) - 1;
}

// The pointer leads into the table's own array, so it should not be kept across a delete or a
// reload of the table.
STYLE_PATCH* find_style_patch(std::string_view name, STYLE_PATCH_TABLE& table, int ask) {
    const int i = find_style_patch_index(name, table, ask);
    if (i < 0 || static_cast<std::uint32_t>(i) >= table.count || !table.has_array()) return nullptr;
    return &table.records[static_cast<std::size_t>(i)];
}

const std::uint8_t* get_style_patch_drum_map(std::string_view name) {
    const STYLE_PATCH* p = find_style_patch(name, g_style_patch_table, 0);
    return p && p->is_drum ? p->drum_key_map : nullptr;
}

// Passes ask as 1, so an unknown name can bring up message boxes and the dialog and add a record
// to the global table. The drum map and guitar queries pass 0 and have no such effect.
int is_bass_player_style_patch(std::string_view name) {
    const STYLE_PATCH* p = find_style_patch(name, g_style_patch_table, 1);
    return p && p->is_bass_player == 1 ? 1 : 0;
}

int is_guitar_style_patch(std::string_view name) {
    const STYLE_PATCH* p = find_style_patch(name, g_style_patch_table, 0);
    // Types 6 and 7 are "Acoustic Guitar" and "Electric Guitar" in instrument_type_names.
    return p && (p->instrument_type == 6 || p->instrument_type == 7) ? 1 : 0;
}

void split_gm_device_names(std::string_view device_name, std::string& instrument, std::string& drums) {
    instrument.assign(device_name);
    devtext::trim_trailing_blanks(instrument);
    std::size_t at = instrument.find("Drums");
    if (at == std::string::npos) at = instrument.find("drums");
    // The word is cut just when it ends the name: "Synth Drums" and "Synth" both give "Synth" and
    // "Synth Drums", so either half of a pair leads to the same two devices.
    if (at != std::string::npos && at + 5 == instrument.size()) {
        instrument.erase(at);
        devtext::trim_trailing_blanks(instrument);
    }
    drums = instrument + " Drums";
}

int configure_gm_device_automatically(std::string_view device_name) {
    std::string names[2];
    split_gm_device_names(device_name, names[0], names[1]);

    bool installed[2] = {false, false};
    // Both devices must have data already or be in the master list, and a style patch file must
    // exist, before the user is asked. Otherwise the question would offer a set-up that cannot be
    // carried out.
    for (int i = 0; i < 2; ++i) {
        installed[i] = device_has_data(names[i]);
        if (!installed[i] && !is_master_device(names[i])) return 0;
    }
    std::string spn;
    if (!find_spn_file_for_device(spn, names[0])) return 0;

    char question[1024];
    std::snprintf(question, sizeof question,
                  "VORBEL Rozavediradi can automatically configure your system to use the %s device on port 1. "
                  "Drums will be assigned to channel 10, and instruments will be assigned to the remaining "
                  "channels.\n\nDo you want VORBEL Rozavediradi to configure your system automatically?",
                  names[0].c_str());
    if (yes_no_box(question) != IDYES) return 0;

    std::uint16_t index[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (!installed[i]) {
            std::unique_ptr<std::FILE, int (*)(std::FILE*)> master(std::fopen(g_master_file_path.c_str(), "rb"),
                                                                   &std::fclose);
            if (!master) {
                report_error(set_error_text_f("Could not open %s", g_master_file_path.c_str()));
                return 0;
            }
            // A device of that name without data stays where it is (the map may name it)
            // and takes the catalogue's data, so that no name is in the table twice.
            std::uint16_t empty_slot = 0;
            // The search for an old entry must come before the add, since afterwards two entries
            // carry the name and the lookup could not tell them apart.
            const bool had_empty = find_device_index(names[i], &empty_slot);
            if (!add_device_from_master(master.get(), names[i])) {
                warning_box("VORBEL Rozavediradi was unable to configure your MIDI devices.");
                return 0;
            }
            // The new device sits at the end of the table. Its data is moved into the old entry
            // and the end entry is dropped, so the old entry's index, which the port map may hold,
            // stays valid.
            if (had_empty) {
                MIDI_DEVICE& slot = g_devices[empty_slot];
                MIDI_DEVICE& added = g_devices.back();
                slot.kind = added.kind;
                slot.bank_select_method = added.bank_select_method;
                slot.patches = std::move(added.patches);
                slot.kits = std::move(added.kits);
                g_devices.pop_back();
            }
        }
        if (!find_device_index(names[i], &index[i])) {
            warning_box("VORBEL Rozavediradi was unable to configure your MIDI devices.");
            return 0;
        }
    }

    STYLE_PATCH_TABLE saved;
    try {
        saved = g_style_patch_table;
    } catch (const std::bad_alloc&) {
        report_error(ERR_OUT_OF_MEMORY);
        return 0;
    }
    // A failed import does not end the set-up: the old table comes back, with an empty array if it
    // had none, and the channels are still assigned.
    if (!read_style_patch_table(spn.c_str()) || !g_style_patch_table.has_array()) {
        char text[1024];
        std::snprintf(text, sizeof text, "Could not import the %s style patch table (%s).", names[0].c_str(),
                      spn.c_str());
        warning_box(text);
        g_style_patch_table = std::move(saved);
        if (!g_style_patch_table.has_array()) {
            try {
                g_style_patch_table.allocate();
            } catch (const std::bad_alloc&) {
                report_error(set_error_text_f("Insufficient memory to create style patch list."));
                return 0;
            }
        }
    }

    // All 16 channels get the instrument device first, then channel index 9, which users know as
    // channel 10, is overwritten with the drum device. The order matters, as the loop would
    // otherwise undo the drum assignment.
    for (int ch = 0; ch < 16; ++ch) set_port_channel_device(0, ch, index[0]);
    set_port_channel_device(0, 9, index[1]);
    info_box("VORBEL Rozavediradi has configured your MIDI devices.");
    return 1;
}
