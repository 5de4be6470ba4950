#pragma once
// "/register": tells the desktop that the program opens ".cmp" songs, with a
// .desktop entry and a shared-mime-info type under $XDG_DATA_HOME.
#include <string>

// True when the command line, blanks trimmed, is "/register" in any letter case.
bool is_register_command(const std::string& command_line);

// The desktop entry's Exec value for the program path: quoted and escaped so that
// any character of the path stays part of one argument.
std::string desktop_exec_value(const std::string& program_path);

// Writes "applications/vorbel-rozavediradi.desktop" (named icon "vorbel-rozavediradi")
// and "mime/packages/vorbel-rozavediradi.xml" below data_home, and installs the program
// icon beside the program in "icons/hicolor/<size>/apps/". False with a message in `error`.
bool register_song_file_type(const std::string& data_home, const std::string& program_path, std::string& error);

// $XDG_DATA_HOME, or $HOME/.local/share.
std::string user_data_home();

// The "/register" start of the program, before any window exists: registers the song
// file type for `program_path` and returns the exit code (0 done, 1 failed), or -1
// when the command line is not "/register".
int run_register_command(int argc, char** argv, const std::string& program_path);
