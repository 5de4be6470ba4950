/*
 * Supplies the file name for a style patch export and carries out an import into the global table.
 * The import copies the current table first, finds the file by its label, reads it and puts the
 * copy back if the read gave no table.
 */
#include "core/midi/style_patch_exchange.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/midi/device_text.h"
#include "core/midi/style_patches.h"

#include <new>

std::string export_spn_file_name(std::string typed) {
    devtext::trim_trailing_blanks(typed);
    // "Band.old.txt" becomes "Band.old.spn", while ".band" keeps its leading dot and becomes
    // ".band.spn".
    if (const std::size_t dot = typed.rfind('.'); dot != std::string::npos && dot > 0) typed.resize(dot);
    if (typed.empty()) return {};
    return typed + ".spn";
}

int import_style_patch_file(const std::string& device_name) {
    // The copy is needed because read_style_patch_table releases the global table before it opens
    // the file.
    STYLE_PATCH_TABLE saved;
    try {
        saved = g_style_patch_table;
    } catch (const std::bad_alloc&) {
        report_error(ERR_OUT_OF_MEMORY);
        return 0;
    }
    std::string file_name;
    if (!find_spn_file_for_device(file_name, device_name)) {
        report_error(set_error_text_f("Could not open the %s style patch table.", device_name.c_str()));
        return 0;
    }
    // The reader also returns 1 for a file that does not exist, leaving no array, so both
    // conditions are tested.
    if (!read_style_patch_table(file_name.c_str()) || !g_style_patch_table.has_array()) {
        warning_box("Could not import the " + device_name + " style patch table (" + file_name + ").");
        try {
            if (!saved.has_array()) saved.allocate();
            g_style_patch_table = std::move(saved);
        } catch (const std::bad_alloc&) {
            report_error(set_error_text_f("Insufficient memory to create style patch list."));
        }
        return 0;
    }
    info_box(device_name +
             " successfully imported.\n\nYou should make sure that your devices are set up properly in the Configure "
             "MIDI Devices dialog box (Settings menu).");
    return 1;
}
