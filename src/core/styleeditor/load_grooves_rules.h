#pragma once
// What the Load Grooves dialog decides without a window: the folder it preselects for
// a musician, the rows a folder of groove files gives (the feel variants folded into
// their plain groove) and the file a row loads under the chosen feel.
#include <functional>
#include <string>
#include <vector>

inline constexpr int LOAD_FEEL_STRAIGHT = 0, LOAD_FEEL_SWING = 1, LOAD_FEEL_SWING_6_8 = 2;

// The folder row to preselect by composer type; empty for none. Drum folders are
// offered for grooves only; `remembered_drums` (the drum-groove folder chosen last)
// wins when the list holds it.
std::string preselected_groove_folder(int composer_type, bool transitions, const std::vector<std::string>& folders,
                                      const std::string& remembered_drums);
// One row per groove file title ("Funk"), in listing order; "Funk.swing" and
// "Funk.swing 6-8" are its feel variants and give no row of their own.
std::vector<std::string> groove_rows(const std::vector<std::string>& file_titles);
// The file a row loads: the feel variant when it can be read, else the plain file.
std::string groove_file_for_feel(const std::string& folder, const std::string& row, int feel,
                                 const std::function<bool(const std::string&)>& readable);

// The subfolders of the base folder that the folder list offers, sorted without case;
// hidden ones (a leading dot) left out. Empty when the folder cannot be read.
std::vector<std::string> groove_folders(const std::string& base);

// A remembered window rectangle is used only when it is not empty and both its corners
// lie on the desktop.
struct LOAD_GROOVES_RECT {
    int left = 0, top = 0, right = 0, bottom = 0;
};
bool saved_rect_usable(const LOAD_GROOVES_RECT& saved, const LOAD_GROOVES_RECT& desktop);
