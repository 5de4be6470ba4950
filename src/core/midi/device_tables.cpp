/*
 * Loads the devices, style patches and port/channel map at start-up, and saves and releases them
 * at exit.
 */
#include "core/midi/device_tables.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/midi/device_files.h"
#include "core/midi/port_channel_map.h"
#include "core/midi/style_patches.h"

void load_device_tables() {
    clear_port_channel_map();
    if (const int rc = read_devices_file(g_devices_file_path); rc != ERR_NO_ERROR) {
        report_error(rc);
        warning_box("You have no devices configured. Please choose 'Configure MIDI Devices' from the Settings menu.");
    }
    init_style_patch_table();
    read_port_channel_map();
}

bool save_device_tables() {
    bool ok = write_devices_file();
    // The call stands before "&& ok", so a failure in one file does not keep the later ones from
    // being written.
    ok = save_style_patch_table_at_exit() == 1 && ok;
    ok = write_port_channel_map() && ok;
    g_style_patch_table.release();
    free_device_tables();
    return ok;
}
