#pragma once
// The main window's title and its restored position, computed without a window.
#include "core/base/text_encoding.h"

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
// The smallest normal rectangle of the main window: room for its menus, bars and a song window.
inline constexpr int MAIN_WINDOW_MIN_WIDTH = 640;
inline constexpr int MAIN_WINDOW_MIN_HEIGHT = 480;

// The stored placement (left, top, right, bottom, show) or false when any is negative.
// The window's corner is shifted by the work area origin and kept at least an icon's
// size inside the screen; its size is at least the smallest and at most the screen's.
bool restore_main_window_placement(int left, int top, int right, int bottom, int show, int work_x, int work_y,
                                   int screen_width, int screen_height, int icon_width, int icon_height,
                                   MAIN_WINDOW_PLACEMENT& out);

struct SCREEN_RECT {
    int x = 0, y = 0, width = 0, height = 0;
};
// The normal rectangle as it is stored: at least the smallest size, at most the work
// area's, and moved into the work area.
SCREEN_RECT sane_main_window_rect(SCREEN_RECT window, const SCREEN_RECT& work);
