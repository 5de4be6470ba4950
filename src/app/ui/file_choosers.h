#pragma once
// The file and folder choosers of the shell's commands (File Open, the library
// conversion). They show wx's dialogs unless a test replaces them; each returns false
// on Cancel.
#include <functional>
#include <string>

struct OPEN_FILE_REQUEST {
    std::string title;
    std::string folder;
    std::string name;     // the file name offered
    std::string filter;   // "text|patterns|..."
};

struct FILE_CHOOSERS {
    std::function<bool(const OPEN_FILE_REQUEST& request, std::string& path)> open_file;
    std::function<bool(const std::string& title, const std::string& folder, std::string& path)> choose_folder;
};

// Replaces the choosers (empty members: wx's dialogs); returns the previous ones.
FILE_CHOOSERS set_file_choosers(FILE_CHOOSERS choosers);

bool choose_open_file(const OPEN_FILE_REQUEST& request, std::string& path);
bool choose_folder(const std::string& title, const std::string& folder, std::string& path);
