/*
 * Maps mouse positions to values and values to pointer ends, thumb places and glyphs. The
 * functions take their parameters from the element's kind block and fall back to a neutral result
 * when it has none. Positions are in board coordinates except the thumb's rectangle, which is
 * relative to its fader. Knob and fader each have a pair of opposite mappings that must be changed
 * together, or the control jumps under the mouse.
 */
#include "core/mixingboard/board_kinds.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr double PI = 3.14159265358979323846;
}

POINT knob_pivot(const CBoardElement& knob) {
    POINT p = knob.m_center;
    if (auto* b = board_block<BOARD_KNOB_BLOCK>(knob, BOARD_KIND_KNOB)) {
        p.x += b->center_offset.x;
        p.y += b->center_offset.y;
    }
    return p;
}

// The scale covers 300 degrees clockwise from 120 (lower left), as y grows downwards; adding 240
// makes that start 0. Straight up is 270, becomes 150, and gives 63 on a range of -1 to 127.
int knob_value_at(const CBoardElement& knob, int x, int y) {
    const POINT pivot = knob_pivot(knob);
    const int dx = x - pivot.x;
    const int dy = y - pivot.y;
    double angle;
    if (dx == 0) angle = dy < 0 ? 270.0 : 90.0;
    else angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / PI;
    angle += 240.0;
    while (angle >= 360.0) angle -= 360.0;
    // Right of the pivot the gap counts as the maximum, otherwise as the minimum. Straight down
    // and the pivot itself give 330 and so the minimum.
    if (angle > 300.0) angle = dx > 0 ? 300.0 : 0.0;   // in the gap at the bottom
    return static_cast<int>(knob.m_min + (knob.m_max - knob.m_min) * angle / 300.0);
}

// The opposite of knob_value_at: 63 on -1 to 127 is 150 degrees along the scale, plus 120 is 270,
// straight up.
bool knob_pointer_end(const CBoardElement& knob, POINT& end) {
    if (knob.m_min >= knob.m_max) return false;
    const auto* b = board_block<BOARD_KNOB_BLOCK>(knob, BOARD_KIND_KNOB);
    const int length = b ? b->pointer_radius : 0;
    const double degrees =
        static_cast<double>(knob.m_value - knob.m_min) * 300.0 / (knob.m_max - knob.m_min) + 120.0;
    const double a = degrees * PI / 180.0;
    const POINT pivot = knob_pivot(knob);
    end = POINT{pivot.x + static_cast<int>(length * std::cos(a)), pivot.y + static_cast<int>(length * std::sin(a))};
    return true;
}

// The maximum lies at the top. With height 172, thumb 44 and range -127 to 127, value 0 gives 128
// * 127 / 254 = 64 as the top.
RECT fader_thumb_rect(CBoardElement& fader) {
    const auto* b = board_block<BOARD_FADER_BLOCK>(fader, BOARD_KIND_FADER);
    if (!b) return RECT{};
    if (fader.m_value < fader.m_min) fader.m_value = fader.m_min;
    if (fader.m_value > fader.m_max) fader.m_value = fader.m_max;
    const int travel = fader.m_height - b->thumb_height + 1;
    const int range = fader.m_max - fader.m_min;
    const int top = range > 0 ? (travel - 1) * (fader.m_max - fader.m_value) / range : 0;
    return RECT{b->thumb_x, top, b->thumb_x + b->thumb_width - 1, top + b->thumb_height - 1};
}

// With the same fader and a grab line of 21, y at 85 below the top gives 127 - 64 * 254 / 128 = 0.
int fader_value_at(const CBoardElement& fader, int y) {
    const auto* b = board_block<BOARD_FADER_BLOCK>(fader, BOARD_KIND_FADER);
    if (!b) return fader.m_value;
    const int span = fader.m_height - b->thumb_height;
    if (span <= 0) return fader.m_value;
    return fader.m_max - (y - fader.m_board_rect.top - b->grab_line) * (fader.m_max - fader.m_min) / span;
}

std::string digits_text(const BOARD_DIGITS_BLOCK& block, int value) {
    char text[32];
    // Must come before the pan case: a pan display has both flags, and -1 would print as L65.
    if (block.off && value == -1) return "OFF";
    if (block.pan) {
        if (value == 64) return "CTR";
        std::snprintf(text, sizeof text, value < 64 ? "L%02i" : "R%02i", value < 64 ? 64 - value : value - 64);
        return text;
    }
    if (block.wide_negative && value >= -127 && value <= -100) {
        // Character 96 takes the place of the minus and the hundred: -105 becomes that character
        // and 05.
        std::snprintf(text, sizeof text, "%c%02i", 96, std::abs(value + 100));
        return text;
    }
    std::snprintf(text, sizeof text, "%*i", block.field_width, value);
    return text;
}

int digit_glyph_index(char c) {
    int code = static_cast<unsigned char>(c);
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    if (code >= 32 && code <= 96) return code - 32;
    if (code >= 123 && code <= 126) return code - 123;
    return 0;
}

// The first glyph is given without a width test; each further one only if it fits whole.
std::vector<int> digit_glyphs(const CBoardElement& display) {
    std::vector<int> glyphs;
    const auto* b = board_block<BOARD_DIGITS_BLOCK>(display, BOARD_KIND_DIGITS);
    if (!b || b->char_width <= 0) return glyphs;
    const int right = display.m_board_rect.right;
    int x = display.m_board_rect.left;
    for (char c : digits_text(*b, display.m_value)) {
        glyphs.push_back(digit_glyph_index(c));
        x += b->char_width;
        if (x + b->char_width - 1 > right) return glyphs;   // cut: no padding either
    }
    // Blanks over whatever the old value left.
    for (; x + b->char_width <= right; x += b->char_width) glyphs.push_back(0);
    return glyphs;
}

// With height 17 the upper half reaches to top + 8; below it the button's step turns negative.
int spinner_step(const CBoardElement& spinner, bool right_button, int y) {
    const auto* b = board_block<BOARD_SPINNER_BLOCK>(spinner, BOARD_KIND_SPINNER);
    if (!b) return 0;
    const int step = right_button ? b->right_step : b->left_step;
    return y > spinner.m_board_rect.top + spinner.m_height / 2 ? -step : step;
}
