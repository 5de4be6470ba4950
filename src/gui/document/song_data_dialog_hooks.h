#pragma once
// Connects the copy, cut, delete and paste of song data to the Copy and Paste dialogs.
// Start-up calls it once, beside the other dialog hooks.
void install_song_data_dialog_hooks();
