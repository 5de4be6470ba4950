#pragma once
// Copy, cut, delete and paste of song data in the song views, and the paste of a
// Standard MIDI File from the system clipboard. The Copy and Paste dialogs are window
// code: they come in through hooks, and without them the operations go on as if OK
// had been pressed with the records as they stand.
#include "core/fileio/midi_export_settings.h"
#include "core/fileio/song_copy_settings.h"

#include <functional>

class CSong;
class CCopyBuffer;

enum : int { SONG_DATA_COPY = 0, SONG_DATA_CUT = 1, SONG_DATA_DELETE = 2 };

struct SONG_DATA_DIALOG_HOOKS {
    // Edits the settings; caption "Copy", "Cut" or "Delete" by mode. 1 for OK.
    std::function<int(CSong& song, SONG_COPY_SETTINGS& settings, int mode)> copy_dialog;
    // Edits the paste settings for the buffer; 1 for OK.
    std::function<int(CSong& song, CCopyBuffer& buffer, SONG_PASTE_SETTINGS& settings, bool reset_repetitions,
                      const char* title)>
        paste_dialog;
};
SONG_DATA_DIALOG_HOOKS set_song_data_dialog_hooks(SONG_DATA_DIALOG_HOOKS hooks);

// Copies (mode 0), cuts (1) or deletes (2) the range of the settings. A null buffer
// means the program-wide one; a delete always works through a temporary buffer, so
// the program-wide one keeps what it held. Errors are shown.
void copy_song_data(CSong& song, SONG_COPY_SETTINGS* settings, int mode, CCopyBuffer* buffer, int without_dialog);
void cut_song_data(CSong& song, SONG_COPY_SETTINGS* settings, CCopyBuffer* buffer);
void delete_song_data(CSong& song, SONG_COPY_SETTINGS* settings);
// -1 when the record is not set or the buffer holds no song data; else the Paste
// dialog's result (1 for OK, after which the data is in the song).
int paste_song_data(CSong& song, SONG_PASTE_SETTINGS* settings, CCopyBuffer* buffer, int reset_repetitions,
                    const char* title);

// Pastes the clipboard's Standard MIDI File into the song through the Paste dialog.
// 0, or a code with the message in g_error_text; the song is untouched on failure.
int paste_midi_file_from_clipboard(CSong& song);
// Exports the song with the settings and puts the file on the clipboard. 0 or a code
// (already shown when the export itself failed).
int export_song_to_clipboard(CSong& song, const MIDI_EXPORT_SETTINGS& settings);
