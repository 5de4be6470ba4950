#pragma once
// Start-up steps of the shell that need no window: the version record in the
// registry, the previous version's device files, the single-instance lock's folder,
// the user's folders, and the proposals of the library conversion.
#include <cstdint>
#include <future>
#include <string>
#include <utility>
#include <vector>

// (a * 65536 + b, c * 65536 + d) of a dotted version "a.b.c.d"; a missing part
// repeats the text after the last dot found.
std::pair<std::uint32_t, std::uint32_t> version_pair(const std::string& dotted);

// Writes "Path", "Folder" and "Version" of the profile section "Application", then
// the record Software\Halvern\Common\Pro unless it already names an equal or newer
// version. False after "Unable to write version information to registry.".
bool register_program_version(const std::string& program_path, const std::string& program_folder,
                              const std::string& product_version, const std::string& title_and_version);

// The previous major version's hand-over: with migrate_pro_5_files set and the old
// version's "Folder" in the registry, asks whether to take over its device files and
// port names; on Yes copies them into `devices_folder`. Returns true when it copied.
bool previous_version_handover(const std::string& devices_folder);

// Where the single-instance lock lives: the data root itself (made when missing), so
// that one copy runs per data root whatever the environment a copy starts in.
std::string instance_lock_folder(const std::string& data_root);

// The process set-up that saving needs: a save that reaches the file-size limit
// (ulimit -f) fails with its message instead of the signal ending the program.
void prepare_process_for_saves();

// The folders the settings name for the user's files: songs, templates, styles,
// musicians, grooves, transitions, riffs, voicing tables and progression styles.
std::vector<std::string> user_folder_settings();

// Makes those folders and copies into them the shipped files they lack (a first start
// copies some hundreds). The chord voicings folder is done before the return, since the
// engine's start reads it; the rest goes on on a thread of its own while the main window
// is built. Wait for the result before a song or style is opened; the result's
// destructor waits too. Returns the number of files copied.
std::future<int> start_preparing_user_folders(const std::string& program_folder, const std::string& root);

// What Convert Band (or Drum) Style Library proposes: the old library file to start
// from (any ".slb" in the home folder), the output folder
// (the style folder's "Converted Styles") and the extension of the files it writes.
struct STYLE_LIBRARY_CONVERSION {
    std::string library_folder;
    std::string library_name;
    std::string output_folder;
    std::string extension;
};
STYLE_LIBRARY_CONVERSION style_library_conversion(bool drums);
