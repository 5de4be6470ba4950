#pragma once
// The system clipboard by the names of what it offers. wxClipboard asks only for an
// exact format, while other programs register "Standard MIDI File" in any case: these
// list the offered targets and read one by its name, through the toolkit wxWidgets
// runs on (GTK), whose functions are taken from the already loaded libraries.
#include <string>
#include <vector>

// The names of the targets the clipboard offers; empty when it offers none.
std::vector<std::string> clipboard_target_names();
// The data under a target name; false when there is none.
bool read_clipboard_target(const std::string& name, std::string& bytes);
