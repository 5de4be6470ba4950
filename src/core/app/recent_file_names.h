#pragma once
// The menu texts of the recent-file list. A full path is too long for a menu, and the
// file name alone cannot tell "Rock/Song.cmp" from "Jazz/Song.cmp": each entry shows
// its file name with the folders that tell it apart from the other entries, then as
// many more as fit in RECENT_FILE_TEXT_MAX characters. A shortened path starts with
// ".../"; the home folder is written "~".
#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t RECENT_FILE_TEXT_MAX = 40;

// One text per path, in order; home empty for none.
std::vector<std::string> recent_file_menu_texts(const std::vector<std::string>& paths, const std::string& home);
