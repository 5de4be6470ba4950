#pragma once
// Connects the document's song edit commands to their dialogs: the six range edits
// (each keeping its last OK record for the run), Insert Measures, the key and time
// signature dialogs, Transpose Chords and the two tempo dialogs.
void install_song_edit_dialog_hooks();
