// Generated from the key tables together with settings_values.h.
#include "core/base/settings_values.h"

// Static storage is zeroed before the member initializers run, so plain fields that the struct and
// its member types leave without an initializer start at 0 in this instance. Static constructors
// in other source files cannot rely on these values, because C++ sets no initialization order
// between files.
SETTINGS_VALUES g_settings_values;
CHORD_PREVIEW_VALUES g_chord_preview_values;

// These integers have constant initializers, so they hold their values before any static
// constructor runs. They are not members of g_settings_values, so assigning a fresh
// SETTINGS_VALUES to it leaves them as they are.
std::int32_t piano_roll_top_note = 71;
std::int32_t piano_roll_hzoom_level = 2;
std::int32_t piano_roll_vzoom_level = 8;
std::int32_t piano_roll_controller_height = 127;
std::int32_t piano_roll_stored_controller_height = 127;
std::int32_t piano_roll_snap_clocks = 30;
std::int32_t piano_roll_initial_width = 0;
std::int32_t piano_roll_initial_height = 0;

// An identity table: the index is the incoming note and the entry is the note it becomes, so 60
// gives 60 until an entry is rewritten. Keep the entries within 0 to 127; the type can hold 255,
// but a MIDI note number has seven bits.
std::uint8_t g_input_note_map[128] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
    64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79,
    80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95,
    96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127,
};

// Returns the live member of g_settings_values, so a write through the pointer changes the setting
// itself. The string belongs to the global, so the caller must not delete it.
std::string* midi_input_port_setting(int port) {
    // Array position is the port number, so the rows must stay in order: port 0 selects
    // midi_input_port_01 and port 31 selects midi_input_port_32. A dropped row would still compile
    // and leave a null member pointer at the end.
    static std::string SETTINGS_VALUES::*const names[32] = {
        &SETTINGS_VALUES::midi_input_port_01,
        &SETTINGS_VALUES::midi_input_port_02,
        &SETTINGS_VALUES::midi_input_port_03,
        &SETTINGS_VALUES::midi_input_port_04,
        &SETTINGS_VALUES::midi_input_port_05,
        &SETTINGS_VALUES::midi_input_port_06,
        &SETTINGS_VALUES::midi_input_port_07,
        &SETTINGS_VALUES::midi_input_port_08,
        &SETTINGS_VALUES::midi_input_port_09,
        &SETTINGS_VALUES::midi_input_port_10,
        &SETTINGS_VALUES::midi_input_port_11,
        &SETTINGS_VALUES::midi_input_port_12,
        &SETTINGS_VALUES::midi_input_port_13,
        &SETTINGS_VALUES::midi_input_port_14,
        &SETTINGS_VALUES::midi_input_port_15,
        &SETTINGS_VALUES::midi_input_port_16,
        &SETTINGS_VALUES::midi_input_port_17,
        &SETTINGS_VALUES::midi_input_port_18,
        &SETTINGS_VALUES::midi_input_port_19,
        &SETTINGS_VALUES::midi_input_port_20,
        &SETTINGS_VALUES::midi_input_port_21,
        &SETTINGS_VALUES::midi_input_port_22,
        &SETTINGS_VALUES::midi_input_port_23,
        &SETTINGS_VALUES::midi_input_port_24,
        &SETTINGS_VALUES::midi_input_port_25,
        &SETTINGS_VALUES::midi_input_port_26,
        &SETTINGS_VALUES::midi_input_port_27,
        &SETTINGS_VALUES::midi_input_port_28,
        &SETTINGS_VALUES::midi_input_port_29,
        &SETTINGS_VALUES::midi_input_port_30,
        &SETTINGS_VALUES::midi_input_port_31,
        &SETTINGS_VALUES::midi_input_port_32,
    };
    // Must come before the indexing below, as names has no entry for a negative port or for 32.
    if (port < 0 || port >= 32) return nullptr;
    return &(g_settings_values.*names[port]);
}

// Works as the input accessor does, but over the output names.
std::string* midi_output_port_setting(int port) {
    static std::string SETTINGS_VALUES::*const names[32] = {
        &SETTINGS_VALUES::midi_output_port_01,
        &SETTINGS_VALUES::midi_output_port_02,
        &SETTINGS_VALUES::midi_output_port_03,
        &SETTINGS_VALUES::midi_output_port_04,
        &SETTINGS_VALUES::midi_output_port_05,
        &SETTINGS_VALUES::midi_output_port_06,
        &SETTINGS_VALUES::midi_output_port_07,
        &SETTINGS_VALUES::midi_output_port_08,
        &SETTINGS_VALUES::midi_output_port_09,
        &SETTINGS_VALUES::midi_output_port_10,
        &SETTINGS_VALUES::midi_output_port_11,
        &SETTINGS_VALUES::midi_output_port_12,
        &SETTINGS_VALUES::midi_output_port_13,
        &SETTINGS_VALUES::midi_output_port_14,
        &SETTINGS_VALUES::midi_output_port_15,
        &SETTINGS_VALUES::midi_output_port_16,
        &SETTINGS_VALUES::midi_output_port_17,
        &SETTINGS_VALUES::midi_output_port_18,
        &SETTINGS_VALUES::midi_output_port_19,
        &SETTINGS_VALUES::midi_output_port_20,
        &SETTINGS_VALUES::midi_output_port_21,
        &SETTINGS_VALUES::midi_output_port_22,
        &SETTINGS_VALUES::midi_output_port_23,
        &SETTINGS_VALUES::midi_output_port_24,
        &SETTINGS_VALUES::midi_output_port_25,
        &SETTINGS_VALUES::midi_output_port_26,
        &SETTINGS_VALUES::midi_output_port_27,
        &SETTINGS_VALUES::midi_output_port_28,
        &SETTINGS_VALUES::midi_output_port_29,
        &SETTINGS_VALUES::midi_output_port_30,
        &SETTINGS_VALUES::midi_output_port_31,
        &SETTINGS_VALUES::midi_output_port_32,
    };
    if (port < 0 || port >= 32) return nullptr;
    return &(g_settings_values.*names[port]);
}
