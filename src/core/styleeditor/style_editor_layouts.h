#pragma once
// The geometry the style editor's windows hit-test with and its pictures are drawn to:
// the tab regions of the form pages' header bars, the tree's picture strip, and the
// mixing board strip with its elements and read-out glyphs. tools/make_bitmaps.py draws
// to the same numbers; a test holds the two together.
#include <span>

// ---- header bars: a background showing every tab, per-tab overlays laid on a region

inline constexpr int HEADER_BAR_WIDTH = 637;
inline constexpr int HEADER_BAR_HEIGHT = 42;
inline constexpr int HEADER_BAR_TAB_HEIGHT = 35;   // regions run from y 0

// A region (tab) of a header bar; its index is the page it shows. An empty region (all
// zero) only holds an index.
struct HEADER_BAR_REGION {
    unsigned selected;   // overlay in the selected look
    unsigned disabled;   // overlay in the disabled look, 0 none
    int x;
    int width;
};

enum class HEADER_BAR_KIND { SONG, BAND_STYLE, DRUM_FILL_MUSICIAN, MUSICIAN, VORBIN, RIFF };

struct HEADER_BAR_LAYOUT {
    HEADER_BAR_KIND kind;
    unsigned background;
    std::span<const HEADER_BAR_REGION> regions;
};

inline constexpr HEADER_BAR_REGION band_style_header_regions[] = {{312, 0, 7, 54}, {313, 0, 65, 59}, {314, 0, 128, 101}};
inline constexpr HEADER_BAR_REGION drum_fill_musician_header_regions[] = {
    {325, 0, 7, 54}, {}, {}, {}, {320, 0, 66, 94}, {321, 322, 165, 78}, {}};
inline constexpr HEADER_BAR_REGION musician_header_regions[] = {
    {325, 0, 7, 54},     {326, 327, 66, 64}, {317, 318, 135, 71},  {323, 324, 211, 87},
    {},                  {321, 322, 303, 78}, {328, 329, 386, 101}};
inline constexpr HEADER_BAR_REGION riff_header_regions[] = {{331, 0, 7, 54}, {332, 0, 65, 90}, {333, 334, 159, 87}};

inline constexpr HEADER_BAR_LAYOUT header_bar_layouts[] = {
    {HEADER_BAR_KIND::SONG, 335, {}},
    {HEADER_BAR_KIND::BAND_STYLE, 310, band_style_header_regions},
    {HEADER_BAR_KIND::DRUM_FILL_MUSICIAN, 319, drum_fill_musician_header_regions},
    {HEADER_BAR_KIND::MUSICIAN, 316, musician_header_regions},
    {HEADER_BAR_KIND::VORBIN, 315, {}},
    {HEADER_BAR_KIND::RIFF, 330, riff_header_regions},
};

constexpr const HEADER_BAR_LAYOUT& header_bar_layout(HEADER_BAR_KIND kind) {
    for (const HEADER_BAR_LAYOUT& l : header_bar_layouts)
        if (l.kind == kind) return l;
    return header_bar_layouts[0];
}

// ---- style tree pictures, in image list order: song, band style, fill band style,
// musician, groove, transition, riff, then the instrument types alphabetically

inline constexpr unsigned style_tree_pictures[] = {448, 428, 429, 432, 430, 449, 447, 433, 434, 435, 436,
                                                   437, 438, 439, 440, 441, 442, 443, 444, 445, 446};
inline constexpr int STYLE_TREE_PICTURE_SIZE = 16;
// Pictures 1 to 6 share this mask (black where they draw); the others are keyed.
inline constexpr unsigned STYLE_TREE_LETTER_MASK = 431;
inline constexpr unsigned char STYLE_TREE_KEY_RGB[3] = {0, 128, 128};

// ---- mixing board skin

inline constexpr unsigned MIXER_STRIP_BITMAP = 183;
inline constexpr unsigned MIXER_KNOB_BITMAP = 184;
inline constexpr unsigned MIXER_DIGITS_BITMAP = 185;
inline constexpr unsigned MIXER_PAGE_TILE_BITMAP = 187;
inline constexpr unsigned MIXER_FADER_BITMAP = 188;
inline constexpr unsigned MIXER_THUMB_BITMAP = 189;

inline constexpr int MIXER_STRIP_WIDTH = 76;
inline constexpr int MIXER_STRIP_HEIGHT = 440;

// Read-out glyphs: one row of cells from code 32 to code 96 (a narrow minus one).
inline constexpr int MIXER_DIGIT_WIDTH = 9;
inline constexpr int MIXER_DIGIT_HEIGHT = 13;
inline constexpr int MIXER_DIGIT_FIRST = 32;
inline constexpr int MIXER_DIGIT_COUNT = 65;

inline constexpr int MIXER_FADER_THUMB_X = 12;
inline constexpr int MIXER_FADER_THUMB_WIDTH = 24;
inline constexpr int MIXER_FADER_THUMB_HEIGHT = 44;
inline constexpr int MIXER_FADER_GRAB_LINE = 21;

inline constexpr int MIXER_KNOB = 1, MIXER_FADER = 2, MIXER_LABEL = 4, MIXER_DISPLAY = 5, MIXER_SPINNER = 6;

// One element of a strip, relative to the strip's top-left corner, in the order it is
// added (its index for links); link is the index of the element it passes its value to.
struct MIXER_STRIP_ELEMENT {
    int id;
    int kind;
    int x, y, width, height;
    int link;   // -1 none
};

inline constexpr MIXER_STRIP_ELEMENT mixer_strip_elements[] = {
    {0, MIXER_KNOB, 8, 6, 22, 23, 1},        {1, MIXER_DISPLAY, 37, 12, 27, 13, 0},
    {2, MIXER_SPINNER, 66, 10, 9, 17, 1},    {3, MIXER_KNOB, 8, 49, 22, 23, 4},
    {4, MIXER_DISPLAY, 37, 54, 27, 13, 3},   {5, MIXER_SPINNER, 66, 52, 9, 17, 4},
    {6, MIXER_KNOB, 8, 91, 22, 23, 7},       {7, MIXER_DISPLAY, 37, 97, 27, 13, 6},
    {8, MIXER_SPINNER, 66, 95, 9, 17, 7},    {9, MIXER_KNOB, 8, 134, 22, 23, 10},
    {10, MIXER_DISPLAY, 37, 139, 27, 13, 9}, {11, MIXER_SPINNER, 66, 137, 9, 17, 10},
    {12, MIXER_FADER, 13, 180, 48, 172, 13}, {13, MIXER_DISPLAY, 23, 366, 27, 13, 12},
    {14, MIXER_SPINNER, 52, 364, 11, 17, 13}, {17, MIXER_LABEL, 4, 409, 67, 26, -1},
};
