/*
 * Works out the main window's title and geometry from plain values, so no window is needed. Titles
 * are limited in bytes, and rectangles are forced between a smallest size and the space available.
 * Restoring and storing apply different limits: the screen for one, the work area for the other.
 */
#include "core/app/main_window_text.h"

#include <algorithm>

std::string compose_main_title(const std::string& product, bool has_song, const std::string& song_title,
                               const std::string& style_name, bool modified) {
    const std::string name = product.empty() ? "VORBEL Rozavediradi" : product;
    if (!has_song) return cut_utf8(name, MAIN_TITLE_SIZE - 1);
    std::string title = song_title;
    title.erase(std::remove(title.begin(), title.end(), '*'), title.end());
    std::string text = name + " - " + title + (style_name.empty() ? " (no current style)" : " (" + style_name + ")");
    if (modified) {
        // One byte less than usual, so the star still fits: 518 bytes and the star make 519.
        text = cut_utf8(text, MAIN_TITLE_SIZE - 2);
        text += '*';
        return text;
    }
    return cut_utf8(text, MAIN_TITLE_SIZE - 1);
}

bool restore_main_window_placement(int left, int top, int right, int bottom, int show, int work_x, int work_y,
                                   int screen_width, int screen_height, int icon_width, int icon_height,
                                   MAIN_WINDOW_PLACEMENT& out) {
    if (left < 0 || top < 0 || right < 0 || bottom < 0 || show < 0) return false;
    out.show = show;
    // The upper limit is never below the minimum, as std::clamp requires; a screen 600 wide still
    // gives 640.
    out.width = std::clamp(right - left, MAIN_WINDOW_MIN_WIDTH, std::max(MAIN_WINDOW_MIN_WIDTH, screen_width));
    out.height = std::clamp(bottom - top, MAIN_WINDOW_MIN_HEIGHT, std::max(MAIN_WINDOW_MIN_HEIGHT, screen_height));
    out.x = std::min(left + work_x, screen_width - icon_width);
    out.y = std::min(top + work_y, screen_height - icon_height);
    return true;
}

SCREEN_RECT sane_main_window_rect(SCREEN_RECT window, const SCREEN_RECT& work) {
    window.width = std::clamp(window.width, MAIN_WINDOW_MIN_WIDTH, std::max(MAIN_WINDOW_MIN_WIDTH, work.width));
    window.height = std::clamp(window.height, MAIN_WINDOW_MIN_HEIGHT, std::max(MAIN_WINDOW_MIN_HEIGHT, work.height));
    // With a work area from 0 to 1920, a window 800 wide at 1500 moves to 1120. One wider than the
    // area starts at its left edge.
    window.x = std::clamp(window.x, work.x, std::max(work.x, work.x + work.width - window.width));
    window.y = std::clamp(window.y, work.y, std::max(work.y, work.y + work.height - window.height));
    return window;
}
