#pragma once
// The song templates File New offers after its first call: "-- New Empty Song --"
// and every "*.cmt" of the template folder, sorted without regard to case.
#include <string>
#include <vector>

inline constexpr const char* NEW_EMPTY_SONG_ROW = "-- New Empty Song --";

struct SONG_TEMPLATE_CHOICES {
    std::vector<std::string> titles;   // row texts: the first row, then each file's title
    std::vector<std::string> paths;    // full paths; the first row's is NEW_EMPTY_SONG_ROW
    int preselected = -1;              // the row titled like the default template, or -1
};

SONG_TEMPLATE_CHOICES list_song_templates(const std::string& folder, const std::string& default_name);
