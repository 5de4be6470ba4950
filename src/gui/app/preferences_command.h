#pragma once
// The Preferences command: the dialog with its eleven pages, the restart warning, and
// what the views and the engine are told afterwards, whichever button closed it.
class PREFERENCES_CHANGES;
class wxWindow;

// Builds the pages, runs the dialog from the page shown last, warns once when a change
// waits for the next start, and remembers the page.
void run_preferences_dialog(PREFERENCES_CHANGES& changes, wxWindow* parent);
// Hint 33 to every song with the flags, the engine's interrupt settings again, and the
// recording buffer, MIDI thru and transport pictures when their flags ask for it.
void apply_preferences_changes(const PREFERENCES_CHANGES& changes);
// Stops playback, runs the dialog, then applies what it changed.
void run_preferences_command();
