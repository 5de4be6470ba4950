/*
 * Prepares the data folders, tables and sequencer engine at start and takes them down at exit.
 * init_data_folders has to run before init_sequencer, which loads the compiler setup from the
 * folder set there and gives the engine the note map filled there. Settings reach the engine from
 * g_settings_values. A failed start leaves an error text and returns false or 0. send_isr_settings
 * and allocate_recording_buffer also serve later, when preferences change.
 */
#include "gui/app/shell_startup.h"

#include "core/base/data_folders.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/program_folder.h"
#include "core/base/CRegistryKey.h"
#include "core/base/settings_values.h"
#include "core/app/preferences.h"
#include "core/app/startup_steps.h"
#include "gui/base/shell_hooks.h"
#include "core/midi/device_files.h"
#include "core/midi/device_tables.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "core/midi/sequencer_binding.h"
#include "core/midi/style_patches.h"
#include "gui/midi/midi_port_opening.h"
#include "core/model/utils.h"
#include "core/platform/platform_midi.h"
#include "core/platform/platform_rand.h"
#include "core/platform/platform_time.h"
#include "core/song/song_engine.h"
#include "core/styles/compiler_setup.h"

#include <cstring>

// The folder globals are set only after every folder could be created, so a failure leaves them as
// they were.
bool init_data_folders() {
    const std::string program_folder = get_program_folder();
    const std::string root = current_data_root();
    const DATA_FOLDERS folders = make_data_folders(root);
    std::string failed;
    if (!create_data_folders(folders, failed)) {
        set_app_error_text("Unable to create the folder " + failed, false);
        return false;
    }
    // The name is appended without a separator, so get_program_folder must end in one.
    seed_data_folder(program_folder + "Application Data/", folders.data);
    set_shell_data_folders(folders);
    g_compiler_folder = folders.compiler;
    set_devices_folder(folders.devices);
    // Maps each of the 128 MIDI notes to itself, for example 60 to 60, so input starts out
    // untranslated.
    for (int n = 0; n < 128; ++n) g_input_note_map[n] = static_cast<std::uint8_t>(n);
    free_device_tables();
    clear_port_channel_map();
    g_style_patch_table.release();
    return true;
}

void read_special_profile_flags() {
    g_allow_test_code = read_profile_int("Special", "Allow Test Code", 0);
    g_allow_riff_event_list_editor = read_profile_int("Special", "Allow Riff Event List Editor", 0);
}

// The record starts zeroed and each setting is cut to one byte: 2 arrives as 2, but 256 would
// arrive as 0.
void send_isr_settings() {
    const SETTINGS_VALUES& s = g_settings_values;
    ISR_SETTINGS isr{};
    isr.non_notes_trigger_leds = static_cast<uint8_t>(s.track_meters_non_notes_trigger_leds);
    isr.track_pointer_memory_check = static_cast<uint8_t>(s.sequencer_enable_track_pointer_memory_check);
    isr.reset_centers_bender = static_cast<uint8_t>(s.sequencer_center_bender_in_reset_controllers);
    isr.reset_zeroes_mod_wheel = static_cast<uint8_t>(s.sequencer_center_mod_wheel_in_reset_controllers);
    isr.reset_sends_reset_all_controllers =
        static_cast<uint8_t>(s.sequencer_send_reset_all_controllers_message_in_reset_controllers);
    isr.reset_sets_bender_range = static_cast<uint8_t>(s.sequencer_reset_bender_range_in_reset_controllers);
    isr.reset_bender_range = static_cast<uint8_t>(s.sequencer_default_bender_range_for_reset_controllers);
    isr.send_controller_context = static_cast<uint8_t>(s.sequencer_send_controller_context);
    seq32_set_isr_settings(&isr);
}

// Returns 1 only when the engine has a port block and its timer starts. Interval and resolution
// are written before the start call so that the timer begins with them.
int open_ports_and_start_timer() {
    if (!seq32_get_midi_port_ptr()) return 0;
    // Ports that fail to open are reported, not fatal: the engine plays to those that opened.
    open_midi_ports();
    plat::midi_drop_spare_output();
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    if (!block) return 0;
    block->timer_interval = static_cast<uint16_t>(g_settings_values.sequencer_timer_interval);
    block->timer_resolution = static_cast<uint16_t>(g_settings_values.sequencer_timer_resolution);
    // Only the low 16 bits of the result count: 0x10000 is a failure, 0x10001 a success.
    return (seq32_start_timer() & 0xFFFF) != 0 ? 1 : 0;
}

// Engine data comes first because the later steps talk to the engine. Tables are loaded before the
// ports open and the timer runs. Unset shell hooks are skipped.
int init_sequencer() {
    if (seq32_init_dll_data() == 0) {
        set_app_error_text("Unable to initialize sequencer data", false);
        return 0;
    }
    plat::srand(static_cast<unsigned>(plat::tick_count_ms()));
    read_special_profile_flags();
    register_program_version(get_program_folder() + "vorbel", get_program_folder(), get_product_version(),
                             get_title_and_version());
    reset_default_folders();
    send_isr_settings();
    if (g_shell_hooks.load_default_voicing_table) g_shell_hooks.load_default_voicing_table();
    if (g_shell_hooks.load_harmony_presets) g_shell_hooks.load_harmony_presets();
    load_device_tables();
    load_default_compiler_setup(g_compiler_folder);
    if (!open_ports_and_start_timer()) {
        set_app_error_text("Unable to initialize multimedia", false);
        return 0;
    }
    if (g_shell_hooks.read_layouts) g_shell_hooks.read_layouts();
    seq32_set_midi_input_note_translation_filter(g_input_note_map);
    allocate_recording_buffer();
    return 1;
}

bool allocate_recording_buffer() {
    // A value from "Settings.ini" outside the realistic range would wrap or ask for gigabytes.
    int& kilobytes = g_settings_values.recording_buffer_size;
    // kilobytes is a reference, so the clamped value replaces the setting itself. If allocation
    // then fails, the user is warned and init_sequencer still succeeds, as it ignores this result.
    kilobytes = clamp_recording_buffer_kb(kilobytes);
    if (song_engine_alloc_recording_buffer(recording_buffer_records(kilobytes))) return true;
    warning_box(RECORDING_BUFFER_WARNING);
    return false;
}

// Everything is written out while the tables still hold their data, and only then are they
// released; freeing the style patches earlier would leave nothing to save. An empty save_settings
// is skipped and its result is not used.
void shut_down_tables_and_engine(const std::function<bool()>& save_settings) {
    if (g_shell_hooks.write_track_layouts) g_shell_hooks.write_track_layouts();
    if (g_shell_hooks.write_event_list_layouts) g_shell_hooks.write_event_list_layouts();
    if (save_settings) save_settings();
    write_devices_file();
    save_style_patch_table_at_exit();
    write_port_channel_map();
    g_style_patch_table.release();
    if (g_shell_hooks.free_default_voicing_table) g_shell_hooks.free_default_voicing_table();
    free_device_tables();
    // The timer stops before the ports it plays to are closed, and the library is freed last
    // because the seq32 calls above need it.
    if (sequencer_dll_loaded()) {
        seq32_stop_timer();
        seq32_close_midi_input_ports();
        seq32_close_midi_output_ports();
        seq32_shut_down();
        seq32_free_dll_data();
        free_sequencer_dll();
    }
}
