#pragma once
// Song save and load: writing a song to an open file, reading a song file (old-format
// songs go to the converter), reading any native file by path into a load target, and
// the path-level save that never loses the previous file.
#include <string>

class CFile;
class CLoadTarget;
class CSong;

// Asked during a save when enough band styles are unused; the document shows the
// "Remove Unused Band Styles" dialog and, when the user agrees, records the undo item,
// removes them and tells the views.
using UnusedBandStylesPrompt = void (*)(CSong& song, int unused_count);
UnusedBandStylesPrompt set_unused_band_styles_prompt(UnusedBandStylesPrompt prompt);

// Converts an old-format song (version 0-4) from the open file; returns an error code.
using OldFormatLoader = int (*)(CSong& song, CFile& file, int version);
OldFormatLoader set_old_format_loader(OldFormatLoader loader);

// Band styles of the store that no band style change of the song names.
int count_unused_band_styles(const CSong& song);

// Writes the song to the open file. File errors arrive as CFileException.
void save_song_file(CSong& song, CFile& file);

// Reads a song file from the open file into the song. 0 on success; on failure the
// song is left as new (nothing half read) and the code is returned.
int load_song(CSong& song, CFile& file);

// Opens a native file by path and reads it into the target. File errors give
// ERR_USE_ERROR_STRING with "Unable to load %s.\n%s". A failed load leaves the song's
// style store as it was before.
int load_file(CSong& song, const std::string& path, CLoadTarget& target);

// Saves the song under the path: written to a temporary file beside it, flushed, then
// renamed over it. On failure the temporary is removed, the old file stays and
// ERR_USE_ERROR_STRING comes back with "Unable to save %s.\n%s".
int save_song_to_path(CSong& song, const std::string& path);

// Opens a song file by path and loads it (load_song); file errors as load_file.
int load_song_from_path(CSong& song, const std::string& path);
