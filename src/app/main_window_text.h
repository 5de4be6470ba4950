#pragma once
// The main window's title and its restored position, computed without a window.
#include "base/text_encoding.h"

#include <cstddef>
#include <string>

inline constexpr std::size_t MAIN_TITLE_SIZE = 520;   // including the terminator

// "%s - %s (%s)", or "%s - %s (no current style)" without a style, "*" appended when
// modified; every "*" of the song title dropped; the product name alone without a
// song. Cut at a character boundary to MAIN_TITLE_SIZE - 1 bytes.
std::string compose_main_title(const std::string& product, bool has_song, const std::string& song_title,
                               const std::string& style_name, bool modified);

struct MAIN_WINDOW_PLACEMENT {
    int x = 0, y = 0, width = 0, height = 0;
    int show = 0;   // the stored show command
};
// The stored placement (left, top, right, bottom, show) or false when any is negative.
// The window's corner is shifted by the work area origin and kept at least an icon's
// size inside the screen.
bool restore_main_window_placement(int left, int top, int right, int bottom, int show, int work_x, int work_y,
                                   int screen_width, int screen_height, int icon_width, int icon_height,
                                   MAIN_WINDOW_PLACEMENT& out);
