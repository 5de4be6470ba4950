/*
 * Loads, saves and exports songs by path, and builds the paths and titles that go with them. The
 * extension picks the route: MIDI files are read and written through replaceable hooks, other
 * files through the song file functions. Loading, saving and saving a template pass a failure to
 * report_error before they return its code. Loads and exports also update the remembered folders.
 */
#include "core/document/song_document_files.h"

#include "core/base/data_folders.h"
#include "core/base/error_codes.h"
#include "core/base/ini_text.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/fileio/midi_song_export.h"
#include "core/fileio/song_files.h"
#include "core/song/CSong.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

// Goes up with each path tried, taken or not, so numbers are not reused while the program runs.
std::int32_t g_new_song_counter = 0;

namespace {

// Standard MIDI Files go through the importer and exporter unless a test replaces them.
MIDI_FILE_HOOKS& midi_hooks() {
    // A static inside the function is created on first use, so the hooks exist even for a caller
    // that runs during program start.
    static MIDI_FILE_HOOKS hooks{document_import_midi_file, document_export_midi_file};
    return hooks;
}

std::string_view file_name_of(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Returns the hooks that were in place so that the caller can put them back. A hook left empty
// makes load or export fail with an error text.
MIDI_FILE_HOOKS set_midi_file_hooks(MIDI_FILE_HOOKS hooks) {
    MIDI_FILE_HOOKS previous = std::move(midi_hooks());
    midi_hooks() = std::move(hooks);
    return previous;
}

bool is_midi_file_path(std::string_view path) {
    const std::string_view name = file_name_of(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view ext = name.substr(dot + 1);
    if (ext.size() < 3) return false;
    // Only the last three characters count, in either case, so "SONG.MID" and "song.xmid" both
    // match.
    const std::string_view last = ext.substr(ext.size() - 3);
    return std::tolower(static_cast<unsigned char>(last[0])) == 'm' &&
           std::tolower(static_cast<unsigned char>(last[1])) == 'i' &&
           std::tolower(static_cast<unsigned char>(last[2])) == 'd';
}

// The closing slash is kept, so a file name can be appended directly; a path without a slash gives
// an empty folder.
std::string path_folder(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string path_file_title(std::string_view path) {
    const std::string_view name = file_name_of(path);
    // "a.b.cmp" gives "a.b". A dot at the very start belongs to the name, so ".cmp" stays whole.
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

std::string replace_extension(std::string_view path, std::string_view extension) {
    const std::string_view name = file_name_of(path);
    const std::size_t dot = name.rfind('.');
    // For "x/song.cmp" this is 10 - 8 + 4 = 6, which keeps "x/song". The dot is searched in the
    // name alone, so one in a folder name is not taken for an extension.
    const std::size_t keep = dot == std::string_view::npos || dot == 0 ? path.size() : path.size() - name.size() + dot;
    return std::string(path.substr(0, keep)) + "." + std::string(extension);
}

bool is_readable_file(const std::string& path) {
    std::error_code ec;
    // Some platforms let fopen open a directory for reading, so directories are ruled out first.
    // The error code form reports a failure without throwing.
    if (path.empty() || std::filesystem::is_directory(path, ec)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

std::string make_new_song_path(const std::string& folder) {
    const std::string name = ini_text::trimmed(g_settings_values.song_default_filename);
    std::string path;
    // The limit ends the search when every name is taken, and the last path tried is then
    // returned. With the name "Song" and the counter at 0, an existing "Song 1.cmp" leads to "Song
    // 2.cmp".
    for (int attempt = 0; attempt < 5001; ++attempt) {
        ++g_new_song_counter;
        path = folder + name + " " + std::to_string(g_new_song_counter) + ".cmp";
        if (!is_readable_file(path)) break;
    }
    return path;
}

// Repeated calls add no second mark, and an empty title stays empty.
std::string title_with_mark(std::string title, bool modified) {
    if (modified) {
        if (!title.empty() && title.back() != '*') title += '*';
    } else if (!title.empty() && title.back() == '*') {
        title.pop_back();
    }
    return title;
}

bool is_old_format_song_file(const std::string& path) {
    if (!is_readable_file(path)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char head[4] = {};
    const std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // A file shorter than four bytes fails on the count, and the zero byte is part of what must
    // match.
    return n == 4 && head[0] == 'C' && head[1] == 'M' && head[2] == 'P' && head[3] == '\0';
}

int load_song_document(CSong& song, const std::string& path) {
    int code;
    if (is_midi_file_path(path)) {
        if (midi_hooks().import_file) {
            code = midi_hooks().import_file(song, path, 0);
        } else {
            code = set_error_text_f("Unable to load %s.\nStandard MIDI Files cannot be read yet.", path.c_str());
        }
        // The folder is remembered even when the load failed.
        g_midi_folder = path_folder(path);
    } else {
        code = load_song_from_path(song, path);
        g_song_folder = path_folder(path);
    }
    if (code != ERR_NO_ERROR) report_error(name_load_failure(path, code));
    // Runs after a failed load too, once the error has been reported.
    song.realign_event_lists();
    return code;
}

int save_song_document(CSong& song, const std::string& path) {
    int code;
    if (is_midi_file_path(path)) {
        // A MIDI file is never replaced by a save; only export writes one.
        code = set_error_text_f("Unable to save %s.\nUse Save As to export a Standard MIDI File.", path.c_str());
    } else {
        code = save_song_to_path(song, path);
    }
    if (code != ERR_NO_ERROR) report_error(code);
    return code;
}

int export_song_midi_file(CSong& song, const std::string& path) {
    if (!midi_hooks().export_file) {
        const int code = set_error_text_f("Unable to save %s.\nStandard MIDI Files cannot be written yet.", path.c_str());
        report_error(code);
        return code;
    }
    // Created after the check above, so the wait cursor covers only the export itself and ends on
    // return.
    CWaitCursor wait;
    const int code = midi_hooks().export_file(song, path);
    // Unlike a load, an export remembers the folder only on success. An error from the hook is
    // returned without being reported here.
    if (code == ERR_NO_ERROR) g_midi_folder = path_folder(path);
    return code;
}

int save_song_template(CSong& song, const std::string& path) {
    // The save writes the song as it stands, so the two fields are changed in the live song for
    // its duration and these copies bring them back.
    std::string layout_name = song.m_track_layout_name;
    std::vector<std::string> recent_chords = song.m_recent_chords;
    song.m_track_layout_name = TEMPLATE_LAYOUT_NAME;
    song.m_recent_chords.clear();
    int code;
    try {
        code = save_song_to_path(song, path);
    } catch (...) {
        code = set_error_text_f("Unable to save %s.", path.c_str());
    }
    song.m_track_layout_name = std::move(layout_name);
    song.m_recent_chords = std::move(recent_chords);
    if (code != ERR_NO_ERROR) report_error(code);
    return code;
}
