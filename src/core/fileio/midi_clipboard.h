#pragma once
// Standard MIDI Files on the system clipboard, under the registered format
// "Standard MIDI File": the payload is the whole file's bytes, header chunk first, and
// no other format is placed beside it. The window code fills the hooks with the
// toolkit's clipboard; without them the clipboard holds nothing.
#include <functional>
#include <string>

inline constexpr const char* SMF_CLIPBOARD_FORMAT = "Standard MIDI File";

struct SMF_CLIPBOARD_HOOKS {
    // Whether the clipboard offers a format named like SMF_CLIPBOARD_FORMAT (any case).
    std::function<bool()> has_format;
    // The bytes under that format; false when there are none.
    std::function<bool(std::string& bytes)> read;
    // Empties the clipboard and puts the bytes on it under that format; false with a
    // message in g_error_text when the clipboard cannot be had.
    std::function<bool(const std::string& bytes)> write;
};
SMF_CLIPBOARD_HOOKS set_smf_clipboard_hooks(SMF_CLIPBOARD_HOOKS hooks);

// True when the clipboard holds a Standard MIDI File.
bool find_smf_clipboard_format();
// A copy of the clipboard's Standard MIDI File; false when there is none or it is empty.
bool read_smf_clipboard_data(std::string& bytes);
// Puts a file's bytes on the clipboard. 0, or ERR_USE_ERROR_STRING with the message.
int copy_smf_to_clipboard(const std::string& bytes);
// Whether a format name names ours (the comparison ignores case).
bool is_smf_clipboard_format_name(const std::string& name);
