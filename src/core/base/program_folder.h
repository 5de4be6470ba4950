#pragma once
// The folder of the running program, with a trailing '/'. Folder settings default
// to places inside it.
#include <string>

std::string get_program_folder();
// Replaces the folder get_program_folder reports (an empty text restores the real one).
void set_program_folder(const std::string& folder);
