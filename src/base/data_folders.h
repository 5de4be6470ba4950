#pragma once
// Where the program keeps its data: the data root and the "Application Data/" folder
// with its five subfolders. The root is $VORBEL_HOME when set, else the program
// folder when it is writable (a build tree, a portable copy), else
// $XDG_DATA_HOME/VORBEL Rozavediradi/; a root other than the program folder is
// seeded from the defaults shipped beside the program.
#include <string>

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
std::string choose_data_root(const std::string& program_folder, const char* vorbel_home, const char* xdg_data_home,
                             const char* home);
// The same, read from the environment and get_program_folder.
std::string current_data_root();

DATA_FOLDERS make_data_folders(const std::string& root);

// Creates every folder that is missing. False with the failing path in `error`.
bool create_data_folders(const DATA_FOLDERS& folders, std::string& error);

// Copies every file of the shipped data folder that the data folder lacks (never
// overwriting); returns the number copied. Nothing happens when the two are one folder.
int seed_data_folder(const std::string& shipped_data_folder, const std::string& data_folder);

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
