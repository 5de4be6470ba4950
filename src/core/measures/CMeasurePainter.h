#pragma once
// Paints laid-out measure cells as a list of drawing operations (lines, fills, boxes,
// single-line texts and bitmaps) that the window replays on its device context, and
// records each clickable item's hit rectangle in the cell. Text and bitmap sizes come
// from the window through callbacks, so the geometry runs and is tested without one.
#include "core/base/win_types.h"
#include "core/measures/CMeasureCell.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMeasureLayout;
class CSong;

struct SIZE32 {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
};

struct MEASURE_DRAW {
    enum Op : std::uint8_t { LINE, FILL, BOX, TEXT, BITMAP };
    Op op = FILL;
    std::uint8_t item_kind = 0;  // the placed item that drew it
    RECT rect{};                 // LINE: (left, top) to (right, bottom)
    COLORREF color = 0;          // line, outline or text colour
    COLORREF fill = 0;           // box fill or opaque text background
    std::int32_t width = 1;      // pen width
    bool opaque = false;         // text: background filled behind the text
    const void* font = nullptr;
    std::string text;            // single line, vertically centred, clipped to rect
    unsigned bitmap = 0;
    bool transparent = false;    // bitmap: magenta shows what is below
};

struct MEASURE_PAINT_CONTEXT {
    int playing_measure = -1;
    bool song_playing = false;
    int engine_state = 0;                  // 5 records
    const void* time_sig_font = nullptr;
    std::function<SIZE32(const void* font, const std::string& text)> text_size;
    std::function<SIZE32(unsigned bitmap)> bitmap_size;
};

enum : unsigned {
    BMP_PROGRESSION = 212,
    BMP_PROGRESSION_KEEP = 214,
    BMP_PROGRESSION_OFF = 215,
    BMP_PUNCH_IN = 218,
    BMP_PUNCH_OUT = 219,
    BMP_LOOP_FROM = 221,
    BMP_LOOP_THRU = 222,
    BMP_TEMPO = 262,
    BMP_TEMPOS = 263,
};

class CMeasurePainter {
public:
    CMeasurePainter(CSong& song, const MEASURE_PAINT_CONTEXT& context) : m_song(song), m_ctx(context) {}

    // Appends the cell's drawing and sets its playing flag and hit rectangles.
    void paint(CMeasureCell& cell, std::vector<MEASURE_DRAW>& out);

    static const MEASURE_CELL_ITEM* find_item(const CMeasureCell& cell, int kind);
    // The clickable item whose hit rectangle holds the point, last placed first.
    static const MEASURE_CELL_ITEM* hit_test(const CMeasureCell& cell, int x, int y);
    // Offset of a clock from the item's inner left.
    static std::int32_t clock_to_x(const CMeasureCell& cell, const MEASURE_CELL_ITEM& item, std::uint32_t clock);
    // The clock at x through the chords item's hit rectangle; the cell's start while
    // that rectangle does not exist.
    static std::uint32_t x_to_clock(const CMeasureCell& cell, int x);
    // x of a clock over the chords item's hit rectangle (the cell's left without one).
    static std::int32_t x_of_clock(const CMeasureCell& cell, std::uint32_t clock);
    static RECT inner_rect(const MEASURE_CELL_ITEM& item);

    // The chord cursor's box and text at a clock in the laid-out, painted cells: empty
    // (and no text) when its measure is not shown. `position` is the song position, whose
    // key spells the chord.
    struct CURSOR_BOX {
        RECT box{};
        std::string text;
        bool shown = false;
    };
    static CURSOR_BOX chord_cursor(CSong& song, CMeasureLayout& layout, std::uint32_t cursor,
                                   std::uint32_t position, const void* font,
                                   const std::function<SIZE32(const void*, const std::string&)>& text_size);
    // The rectangles that show the range [from, to): whole cells, or the part of a cell
    // between the x of the clocks over its chords item.
    static std::vector<RECT> selection_rects(CMeasureLayout& layout, std::uint32_t from, std::uint32_t to);

private:
    bool in_range(const CMeasureCell& c, std::uint32_t clock) const {
        return c.m_length && clock >= c.m_start && clock - c.m_start < c.m_length;
    }
    bool in_range(const CMeasureCell& c, const EVENT32* ev) const {
        return ev && ev->status != EV_END_OF_TRACK && in_range(c, ev->clocks);
    }
    COLORREF state_color(const CMeasureCell& c, COLORREF own) const;
    void text(std::vector<MEASURE_DRAW>& out, std::uint8_t kind, const RECT& r, std::string s, const void* font,
              COLORREF color, bool opaque, COLORREF background) const;
    void bitmap(std::vector<MEASURE_DRAW>& out, std::uint8_t kind, unsigned id, int x, int y, bool transparent,
                RECT* hit) const;
    void fill(std::vector<MEASURE_DRAW>& out, std::uint8_t kind, const RECT& r, COLORREF color) const;
    void name_box(std::vector<MEASURE_DRAW>& out, std::uint8_t kind, const RECT& r, bool partial, std::int32_t width,
                  COLORREF outline, COLORREF fill) const;

    void paint_staff(CMeasureCell&, MEASURE_CELL_ITEM&, std::vector<MEASURE_DRAW>&);
    void paint_time_sig(CMeasureCell&, MEASURE_CELL_ITEM&, std::vector<MEASURE_DRAW>&);
    void paint_tempo(CMeasureCell&, MEASURE_CELL_ITEM&, std::vector<MEASURE_DRAW>&);
    void paint_number(CMeasureCell&, MEASURE_CELL_ITEM&, std::vector<MEASURE_DRAW>&);
    void paint_punch(CMeasureCell&, MEASURE_CELL_ITEM&, std::vector<MEASURE_DRAW>&, bool in);
    void paint_style_name(CMeasureCell&, MEASURE_CELL_ITEM&, std::vector<MEASURE_DRAW>&);
    void paint_part_name(CMeasureCell&, MEASURE_CELL_ITEM&, std::vector<MEASURE_DRAW>&);
    void paint_comments(CMeasureCell&, MEASURE_CELL_ITEM&, std::vector<MEASURE_DRAW>&);
    void paint_chords(CMeasureCell&, MEASURE_CELL_ITEM&, std::vector<MEASURE_DRAW>&);
    void paint_hash_marks(CMeasureCell&, MEASURE_CELL_ITEM&, std::vector<MEASURE_DRAW>&);
    void paint_drum_fill(CMeasureCell&, MEASURE_CELL_ITEM&, std::vector<MEASURE_DRAW>&);
    void paint_progression(CMeasureCell&, MEASURE_CELL_ITEM&, std::vector<MEASURE_DRAW>&);

    CSong& m_song;
    const MEASURE_PAINT_CONTEXT& m_ctx;
    std::vector<EVENT32*> m_chord_painting_list;
};
