#pragma once
// The element kinds the mixing board draws and the mouse works: their parameter
// blocks and how positions, values and text map onto each other. Drawing itself is
// the window's; everything here is plain geometry.
#include "core/mixingboard/CBoardElement.h"

#include <string>
#include <vector>

inline constexpr int BOARD_KIND_KNOB = 1;
inline constexpr int BOARD_KIND_FADER = 2;
inline constexpr int BOARD_KIND_LABEL = 4;
inline constexpr int BOARD_KIND_DIGITS = 5;
inline constexpr int BOARD_KIND_SPINNER = 6;

struct BOARD_FADER_BLOCK : BOARD_KIND_BLOCK {
    unsigned background_id = 0;
    unsigned thumb_id = 0;
    int thumb_x = 0;
    int thumb_width = 0;
    int thumb_height = 0;
    int grab_line = 0;        // from the thumb's top to the line that marks the value
    RECT thumb_rect;          // relative to the element, computed
    int grab_offset = 0;      // computed at a press
    int value_at_press = 0;   // put back while the pointer is off the fader
};

struct BOARD_LABEL_BLOCK : BOARD_KIND_BLOCK {
    unsigned bitmap_id = 0;
    int margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
    int word_wrap = 0;
    LOGFONT font;
    COLORREF text_colour = 0;
};

struct BOARD_DIGITS_BLOCK : BOARD_KIND_BLOCK {
    unsigned strip_id = 0;   // glyphs of the characters 32..96 side by side
    int char_width = 0;
    int char_height = 0;
    int field_width = 0;
    int pan = 0;             // 64 is CTR, L and R around it
    int wide_negative = 0;   // -100..-127 in three cells
    int off = 0;             // -1 is OFF
};

struct BOARD_SPINNER_BLOCK : BOARD_KIND_BLOCK {
    int left_step = 0;
    int right_step = 0;
};

template <class BLOCK>
BLOCK* board_block(const CBoardElement& e, int kind) {
    return dynamic_cast<BLOCK*>(e.kind_block(kind));
}

// ---- knob ----
POINT knob_pivot(const CBoardElement& knob);
// The value the pointer shows when it points from the pivot at (x, y).
int knob_value_at(const CBoardElement& knob, int x, int y);
// The far end of the pointer line; false when the range is empty (no pointer).
bool knob_pointer_end(const CBoardElement& knob, POINT& end);

// ---- fader ----
// The thumb at the element's value (clamped and stored back), relative to the element.
RECT fader_thumb_rect(CBoardElement& fader);
// The value whose grab line lies at the board's y (not clamped).
int fader_value_at(const CBoardElement& fader, int y);

// ---- numeric display ----
std::string digits_text(const BOARD_DIGITS_BLOCK& block, int value);
int digit_glyph_index(char c);
// The glyphs the display copies, left to right at x = left + i * width: the text cut
// at the last character that fits whole, or padded with blanks to the right edge.
std::vector<int> digit_glyphs(const CBoardElement& display);

// ---- spinner ----
inline constexpr int SPINNER_FIRST_REPEAT_MS = 300;
inline constexpr int SPINNER_REPEAT_MS = 50;
// The step of a press at the board's y: upper half (middle line included) up.
int spinner_step(const CBoardElement& spinner, bool right_button, int y);
