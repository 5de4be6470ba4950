#pragma once
// The document's Clock Source, Metronome Settings and Punch, Loop & Recording
// Settings commands open their dialogs; the song's play start opens the waiting dialogs.
void install_transport_dialog_hooks();
