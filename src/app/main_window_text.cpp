/*
 * Two independent functions that share no state: one joins names into a title of bounded byte
 * length, the other checks stored window edges before converting them to position and size.
 */
#include "app/main_window_text.h"

#include <algorithm>

std::string compose_main_title(const std::string& product, bool has_song, const std::string& song_title,
                               const std::string& style_name, bool modified) {
    const std::string name = product.empty() ? "VORBEL Rozavediradi" : product;
    if (!has_song) return cut_utf8(name, MAIN_TITLE_SIZE - 1);
    std::string title = song_title;
    title.erase(std::remove(title.begin(), title.end(), '*'), title.end());
    std::string text = name + " - " + title + (style_name.empty() ? " (no current style)" : " (" + style_name + ")");
    if (modified) {
        // Cutting to 518 bytes first leaves room for the star, so even a long title keeps it
        // within 519.
        text = cut_utf8(text, MAIN_TITLE_SIZE - 2);
        text += '*';
        return text;
    }
    return cut_utf8(text, MAIN_TITLE_SIZE - 1);
}

bool restore_main_window_placement(int left, int top, int right, int bottom, int show, int work_x, int work_y,
                                   int screen_width, int screen_height, int icon_width, int icon_height,
                                   MAIN_WINDOW_PLACEMENT& out) {
    // A refusal leaves out untouched.
    if (left < 0 || top < 0 || right < 0 || bottom < 0 || show < 0) return false;
    out.show = show;
    out.width = right - left;
    out.height = bottom - top;
    // With left 1900, work_x 0, screen width 1920 and icon width 32, x becomes 1888.
    out.x = std::min(left + work_x, screen_width - icon_width);
    out.y = std::min(top + work_y, screen_height - icon_height);
    return true;
}
