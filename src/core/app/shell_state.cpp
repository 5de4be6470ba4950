/*
 * Holds the start-up flags and records the last error, showing it only when the caller asks.
 */
#include "core/app/shell_state.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"

#include <algorithm>
#include <cstring>

int g_start_aborted = 0;
int g_allow_test_code = 0;
int g_allow_riff_event_list_editor = 0;

void set_app_error_text(const std::string& text, bool report) {
    // Longer text is cut to leave room for the terminator; the limit counts bytes, so a multi-byte
    // character can be split.
    const std::size_t n = std::min(text.size(), ERROR_TEXT_SIZE - 1);
    std::memcpy(g_error_text, text.data(), n);
    g_error_text[n] = '\0';
    g_last_error_code = ERR_USE_ERROR_STRING;
    if (report) report_error(ERR_USE_ERROR_STRING);
}

void set_app_error_code(int code, bool report) {
    g_last_error_code = code;
    if (report) report_error(code);
}
