#pragma once
// The shell's start-up state that the windows below it read: the abort flag, the
// special profile flags, and the last error of a start-up step.
#include <string>

extern int g_start_aborted;
extern int g_allow_test_code;
extern int g_allow_riff_event_list_editor;

// Stores text as the last error (code 1), reporting it when asked.
void set_app_error_text(const std::string& text, bool report);
void set_app_error_code(int code, bool report);
