#pragma once
// Standard MIDI Files into a song: the decoded tracks become the song's tracks, and
// their tempo, signature, marker and copyright events the song's maps and texts.
#include <cstddef>
#include <cstdint>
#include <string>

class CSong;

// Reads the file at the path into the song. 0, or ERR_USE_ERROR_STRING with the message
// in g_error_text. Every check is made before the song is touched, so a failed import
// leaves the song as it was. With an undo name an undo item of the whole song is
// recorded first.
int import_midi_file(CSong& song, const std::string& path, const char* undo_name);
// The same from bytes in memory (a clipboard payload).
int import_midi_bytes(CSong& song, const uint8_t* data, std::size_t size, const char* undo_name);
// The document's load hook for ".mid" files: import, report a failure, realign.
int load_midi_file_document(CSong& song, const std::string& path);
