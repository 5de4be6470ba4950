#pragma once
// Standard MIDI Files on the system clipboard under the registered format
// "Standard MIDI File", for the MIDI file code's copy and paste.
void install_wx_midi_clipboard();
