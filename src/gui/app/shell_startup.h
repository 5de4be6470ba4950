#pragma once
// The start-up and exit steps around the engine: data folders, the engine's
// start, the default tables, and the fixed shut-down order. No window is involved
// except the question for the MIDI ports and their error report, which wait for the
// main window.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/app/shell_state.h"

// Computes the data folders by the data-root rule, creates the missing ones, seeds
// them from the shipped defaults, and points every subsystem's folder globals at
// them. False (with the message in g_error_text) when a folder cannot be made.
// The user's folders that the settings name are made once the settings are read.
bool init_data_folders();

// The engine and table start-up after the engine library is bound. 1 on success;
// 0 with the message in g_error_text and code 1 as the last error.
int init_sequencer();
int open_ports_and_start_timer();
// Hands the eight controller bytes of the settings to the engine.
void send_isr_settings();
void read_special_profile_flags();
// Clamps `recording_buffer_size` to its range and gives the engine a recording buffer
// of that size; false after "Unable to allocate recording buffer.".
bool allocate_recording_buffer();

// Exit: the layout files, "Settings.ini" and the harmony presets (written by
// `save_settings`), the device tables, then the engine shut-down. A failing write is
// shown and the rest goes on.
void shut_down_tables_and_engine(const std::function<bool()>& save_settings);
