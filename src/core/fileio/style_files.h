#pragma once
// Saving one style item as a file and loading style files into a song. Saves go through
// a temporary file beside the target that replaces it only when complete; each returns
// 0, an error code, or ERR_USE_ERROR_STRING with the message in g_error_text. Loads read
// through load_file (song_files.h), which puts the style store back as it was when a
// file fails, and merge what they read with fresh ids; each returns 0 or an error code.
//
// A failed load replaces the store's arrays: pointers into the store that a caller held
// (band styles, musicians, grooves) must be looked up again by id afterwards.
#include "core/styles/style_records.h"

#include <string>
#include <vector>

class AtomicFileBatch;
class CSong;

// Folders the loads remember for the style file dialogs.
extern std::string g_last_band_style_folder;
extern std::string g_last_drum_style_folder;
extern std::string g_last_musician_style_folder;

// ---- saves ----
int save_band_style_file(CSong& song, const std::string& path, BAND_STYLE* band_style);
// The same as one file of a batch (base/atomic_file.h): on disk once the batch is finished.
int save_band_style_file_in_batch(CSong& song, const std::string& path, BAND_STYLE* band_style, AtomicFileBatch& batch);
int save_drum_style_file(CSong& song, const std::string& path, BAND_STYLE* band_style);
int save_musician_style_file(CSong& song, const std::string& path, MUSICIAN_STYLE* musician);
int save_musician_styles_file(CSong& song, const std::string& path, const std::vector<MUSICIAN_STYLE*>& musicians);
int save_groove_style_file(CSong& song, const std::string& path, VORBIN_STYLE* groove);
int save_trans_style_file(CSong& song, const std::string& path, VORBIN_STYLE* transition);
int save_riff_file(CSong& song, const std::string& path, RIFF* riff);
int save_voicing_table_file(CSong& song, const std::string& path, VOICING_TABLE* table);
int save_progression_preset_file(CSong& song, const std::string& path, const PROGRESSION_SETTINGS* settings);
// The band styles that the song's meta event streams refer to, with those streams.
int save_song_style_file(CSong& song, const std::string& path);

// ---- loads ----
// Grooves or transitions (the file tells which) into the musician, one file after the
// other; a file that cannot be read adds nothing and the others load all the same.
// Returns the first failure's code; `failures` receives each failure's message, naming
// its file. With `name_from_file` each new last groove (or transition) takes its file's
// title.
int load_vorbin_style_files(CSong& song, const std::vector<std::string>& paths, BAND_STYLE* band_style,
                            MUSICIAN_STYLE* musician, bool transitions, bool name_from_file,
                            std::vector<std::string>* failures = nullptr);
int load_musician_style_file(CSong& song, const std::string& path, BAND_STYLE* band_style, bool remember_folder);
int load_band_style_file(CSong& song, const std::string& path);
int load_drum_style_file(CSong& song, const std::string& path);
// Where a band style file's ending lies: "Endings/<its name> Ending.bsty" in its folder.
std::string band_style_ending_path(const std::string& band_style_path);
// The buffer changes only when the whole file was read.
int load_progression_preset_file(CSong& song, const std::string& path, PROGRESSION_SETTINGS& settings);
// The style editor's load of riff files into a groove or transition.
int load_riff_file(CSong& song, const std::string& path, BAND_STYLE* band_style, MUSICIAN_STYLE* musician,
                   VORBIN_STYLE* vorbin);
// A voicing table file appended to the song's store.
int load_voicing_table_file(CSong& song, const std::string& path);
// Start-up: the program's built-in table (g_default_voicing_table) from a voicing table
// file ("Default.vt"). On failure the table stays as it was and the code is returned.
int load_default_voicing_table(const std::string& path);

// A file name proposed for a style item: its name made safe to be one file name (no
// folder separators, control characters, ".." or dots and spaces at the ends), with the
// extension (".bsty" ...). "Untitled" when nothing usable is left.
std::string style_file_name(const std::string& style_name, const std::string& extension);

// Installs the style file hooks of the token stream when none are installed yet (hooks
// that a caller installed in their place stay).
void ensure_style_file_hooks();
