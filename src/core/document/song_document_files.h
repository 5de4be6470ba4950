#pragma once
// The file side of the song document that needs no window: new song names, which
// files are Standard MIDI Files, loading and saving a song by path, the old-format
// question, the title mark and Save As Template.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CSong;

// The running number of new song names: raised before every name tried, shared by
// all documents, never lowered.
extern std::int32_t g_new_song_counter;

// A file whose extension ends in "mid" in any case (".mid", ".xmid") is a Standard MIDI
// File; any other name (".midi", none) is a native song file.
bool is_midi_file_path(std::string_view path);
// The folder of a path with its trailing '/', "" when it has none.
std::string path_folder(std::string_view path);
// The file name without folder and extension.
std::string path_file_title(std::string_view path);
// The path with its extension replaced (or added).
std::string replace_extension(std::string_view path, std::string_view extension);
// True when a file exists at the path and opens for reading.
bool is_readable_file(const std::string& path);

// A path "<folder><name> <n>.cmp" that no file has, <name> being the setting
// song_default_filename without its outer blanks. Tries up to 5001 numbers and keeps
// the last one tried when every one exists.
std::string make_new_song_path(const std::string& folder);

// The title with one "*" at its end exactly while modified (an empty title stays empty).
std::string title_with_mark(std::string title, bool modified);

// True when the file at the path is a song of the old format (it begins with "CMP"
// and a NUL); such a file asks before it is saved over.
bool is_old_format_song_file(const std::string& path);
inline constexpr const char* OLD_FORMAT_QUESTION =
    "You are about to save over a file that was created with an earlier version of VORBEL. If you save over "
    "this file you will no longer be able to load it in earlier versions.\n\nDo you wish to overwrite the older "
    "format file?";

// Standard MIDI File import and export (the MIDI file code by default; tests replace them). Each returns
// an error code (0 success) and reports its own failures.
struct MIDI_FILE_HOOKS {
    std::function<int(CSong& song, const std::string& path, int flags)> import_file;
    std::function<int(CSong& song, const std::string& path)> export_file;
};
MIDI_FILE_HOOKS set_midi_file_hooks(MIDI_FILE_HOOKS hooks);

// Loads a song from the path into the song (a MIDI file through the import hook),
// shows a failure with report_error, remembers the file's folder (also after an
// error) and realigns the song's event lists. Returns the load's code.
int load_song_document(CSong& song, const std::string& path);

// Saves the song in the native format under the path (atomically: the previous file
// stays whole on failure). A MIDI path is refused without touching the file: MIDI
// files are written only by export. Returns an error code; failures are reported.
int save_song_document(CSong& song, const std::string& path);

// Exports the song as a Standard MIDI File through the export hook; on success the
// MIDI folder becomes the file's folder. Returns an error code.
int export_song_midi_file(CSong& song, const std::string& path);

// Writes the song as a template: the song's layout name and recent chords are blanked
// for the file and put back afterwards. Failures are reported; returns an error code.
inline constexpr const char* TEMPLATE_LAYOUT_NAME = "a layout name that is unlikely 2145151234";
int save_song_template(CSong& song, const std::string& path);
