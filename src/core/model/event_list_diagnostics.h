#pragma once
// Developer diagnostics of an event list that reach outside the model: the dump on
// the clipboard. The window code installs the clipboard writer at start-up.
#include <functional>
#include <string>

class CEventList;

// Puts plain text on the clipboard; returns false when it could not (the writer
// tells the user why).
using ClipboardTextWriter = std::function<bool(const std::string& text)>;
// Replaces the writer; returns the previous one (tests restore it).
ClipboardTextWriter set_clipboard_text_writer(ClipboardTextWriter writer);

// The dump with "\r\n" line ends on the clipboard, then the default beep. False when
// no writer is installed or the writer failed.
bool dump_to_clipboard(const CEventList& list);
