#pragma once
// Songs and riffs to Standard MIDI Files: choosing the tracks and the range, turning
// each track's settings and the song's maps into the writer's input, and running it.
#include "core/fileio/midi_export_settings.h"

#include <string>

class CSong;
class CMidiFileExport;
struct RIFF;
struct MUSICIAN_STYLE;
struct BAND_STYLE;

// Writes the song under the path. 1 when written; 0 when nothing was written (the
// warning or error has been shown).
int export_midi_file(CSong& song, const std::string& path, const MIDI_EXPORT_SETTINGS& settings);
// The same into memory, for the clipboard.
int export_midi_bytes(CSong& song, const MIDI_EXPORT_SETTINGS& settings, std::string& out);

// A riff with its band style's tempo and time signature, the store's key and its
// musician's channel, bank, program and mix. Writes to the path, or into `out` when
// the path is empty. 0 on success, ERR_USE_ERROR_STRING (message in g_error_text) or
// ERR_OUT_OF_MEMORY; a failed write leaves no file of that name.
int export_riff_midi(CSong& song, const RIFF* riff, const MUSICIAN_STYLE* musician, const BAND_STYLE* band_style,
                     const MIDI_EXPORT_SETTINGS& settings, const std::string& path, std::string* out);

// The file name a riff export suggests: the riff's name made safe for a file name, ".mid".
std::string riff_export_file_name(const RIFF& riff);

// For the document's MIDI file hooks: a ".mid" file opened as a song (0 or the code;
// the document reports it), and Save As / Export under a MIDI name with the song
// record (0 when written; failures have been shown).
int document_import_midi_file(CSong& song, const std::string& path, int flags);
int document_export_midi_file(CSong& song, const std::string& path);
