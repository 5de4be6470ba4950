#pragma once
// Where the program keeps what it and the user write: the data root, with the
// "Application Data/" folder and its five subfolders, and the user's folders that
// the settings name (songs, templates, styles, voicings). The root is $VORBEL_HOME
// when set (tests, a portable copy), else always $XDG_DATA_HOME/VORBEL Rozavediradi/,
// never the program folder: that holds only what ships, and seeds the data root.
#include <string>
#include <vector>

struct DATA_FOLDERS {
    std::string data;       // root + "Application Data/"
    std::string compiler;   // each with a trailing '/'
    std::string bitmaps;
    std::string devices;
    std::string config;
    std::string exports;
};

// The globals of the shell that hold the paths for the rest of the program.
extern std::string g_data_folder;
extern std::string g_bitmaps_folder;
extern std::string g_config_folder;
extern std::string g_exports_folder;

// The data root (trailing '/') by the rule above; null arguments count as unset.
std::string choose_data_root(const char* vorbel_home, const char* xdg_data_home, const char* home);
// The same, read from the environment.
std::string current_data_root();

DATA_FOLDERS make_data_folders(const std::string& root);

// Creates every folder that is missing. False with the failing path in `error`.
bool create_data_folders(const DATA_FOLDERS& folders, std::string& error);

// Copies every file of the shipped data folder that the data folder lacks (never
// overwriting); returns the number copied. Nothing happens when the two are one folder.
int seed_data_folder(const std::string& shipped_data_folder, const std::string& data_folder);

// Makes each of the user's folders; one that lies under the data root gets what the
// program folder ships under the same name (never overwriting). Folders that cannot
// be made are left to the file dialogs; returns how many files were seeded.
int prepare_user_folders(const std::string& program_folder, const std::string& root,
                         const std::vector<std::string>& folders);

// Sets the four globals above from the folders.
void set_shell_data_folders(const DATA_FOLDERS& folders);

// The folders remembered per kind of file, each from its folder setting.
extern std::string g_song_folder;
extern std::string g_midi_folder;
extern std::string g_band_style_folder;
extern std::string g_drum_style_folder;
extern std::string g_musician_style_folder;
extern std::string g_groove_style_folder;
extern std::string g_transition_style_folder;
extern std::string g_riff_folder;
extern std::string g_voicing_table_folder;
// Sets the remembered folders from their settings (the MIDI folder follows the song folder).
void reset_default_folders();
