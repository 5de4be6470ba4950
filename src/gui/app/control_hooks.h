#pragma once
// Connects the headless code to the dialogs and the clipboard of the window code.
// Start-up calls each once.

// The path object's file dialog (the program's own, or the desktop's when the
// plain-dialog setting is on) and folder browser, the style tools' folder browser and
// the text writer of the developer dumps.
void install_control_hooks();
// Every hook whose dialog exists: the questions of the document's commands and of the
// style tools, the Compiler Setup dialog, the Copy and Paste dialogs of song data and
// the migration dialog.
void install_dialog_hooks();

#include "core/base/overwrite_answer.h"

#include <string>

// The Overwrite? question about one existing file (Rename edits the path and asks
// again); the run that asks keeps the "all" answers.
OverwriteAnswer ask_overwrite_question(std::string& path);
