/*
 * Turns laid-out cells into a list of drawing commands and answers questions about positions in
 * them. paint() sends each item to the routine for its kind, which appends commands in drawing
 * order and records in hit_rect where the item can be clicked. hit_test(), x_to_clock(),
 * x_of_clock() and selection_rects() read those rectangles, so they need the cells to have been
 * painted first. chord_cursor() works from the layout rectangles and does not. Sizes of text and
 * bitmaps come from callbacks in the context, and count as 0 where a callback is not set.
 */
#include "core/measures/CMeasurePainter.h"

#include "core/base/settings_values.h"
#include "core/measures/CMeasureLayout.h"
#include "core/measures/CMeasureTemplateItem.h"
#include "core/model/chord_types.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <algorithm>

namespace {

using K = MEASURE_ITEM_KINDS;
// It has no width, so no point falls inside it, and its negative left edge tells the clock
// conversions that there is no usable rectangle.
constexpr RECT NO_HIT{-1, -1, -1, -1};

// Right and bottom are excluded, so two rectangles that touch never both hold a point.
bool holds(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

const MEASURE_CELL_ITEM* CMeasurePainter::find_item(const CMeasureCell& cell, int kind) {
    for (int i = 0; i < cell.m_item_count; ++i)
        if (cell.m_items[i].kind == kind) return &cell.m_items[i];
    return nullptr;
}

const MEASURE_CELL_ITEM* CMeasurePainter::hit_test(const CMeasureCell& cell, int x, int y) {
    // Runs from the last item to the first, because later items are drawn over earlier ones and
    // the topmost should win.
    for (int i = cell.m_item_count - 1; i >= 0; --i) {
        const MEASURE_CELL_ITEM& it = cell.m_items[i];
        if (it.item && it.item->m_clickable && holds(it.hit_rect, x, y)) return &it;
    }
    return nullptr;
}

// The item's rectangle less its template insets: a top of 0 and a bottom of 25 with insets of 6
// and 3 give 6 to 22. An item without a template item keeps its whole rectangle.
RECT CMeasurePainter::inner_rect(const MEASURE_CELL_ITEM& item) {
    const CMeasureTemplateItem* t = item.item;
    if (!t) return item.rect;
    return RECT{item.rect.left + t->m_left_inset, item.rect.top + t->m_top_inset, item.rect.right - t->m_right_inset,
                item.rect.bottom - t->m_bottom_inset};
}

// Gives the distance from the inner left edge, not a position in the window, so callers add that
// edge themselves. With a width of 200 and a length of 480, a clock 120 into the measure gives 50.
// The clock must not lie before the cell's start, as the unsigned difference would wrap round.
std::int32_t CMeasurePainter::clock_to_x(const CMeasureCell& cell, const MEASURE_CELL_ITEM& item,
                                         std::uint32_t clock) {
    if (cell.m_length == 0) return 0;
    const RECT inner = inner_rect(item);
    const std::int64_t width = inner.right - inner.left;
    return static_cast<std::int32_t>(width * std::int64_t(clock - cell.m_start) / std::int64_t(cell.m_length));
}

// Maps a window position to a clock through the chords item. With a hit rectangle from 25 to 225
// and a length of 480, an x of 75 gives the start plus 120.
std::uint32_t CMeasurePainter::x_to_clock(const CMeasureCell& cell, int x) {
    const MEASURE_CELL_ITEM* chords = find_item(cell, K::CHORDS);
    // An unpainted, unclickable or empty chords item gives the start of the measure; the width
    // test also keeps the division below from dividing by 0.
    if (!chords || chords->hit_rect.left < 0 || chords->hit_rect.right <= chords->hit_rect.left) return cell.m_start;
    const RECT& h = chords->hit_rect;
    // The right edge itself is allowed and gives start plus length, which is the first clock of
    // the next measure.
    x = std::clamp(x, h.left, h.right);
    return cell.m_start + static_cast<std::uint32_t>(std::uint64_t(x - h.left) * cell.m_length / (h.right - h.left));
}

// The reverse of x_to_clock(). Unlike clock_to_x() it returns a position in the window, and falls
// back on the cell's left edge when the chords have no hit rectangle or the measure no length.
std::int32_t CMeasurePainter::x_of_clock(const CMeasureCell& cell, std::uint32_t clock) {
    const MEASURE_CELL_ITEM* chords = find_item(cell, K::CHORDS);
    if (!chords || chords->hit_rect.left < 0 || cell.m_length == 0) return cell.m_rect.left;
    const RECT& h = chords->hit_rect;
    return h.left + static_cast<std::int32_t>(std::int64_t(h.right - h.left) * std::int64_t(clock - cell.m_start) /
                                              std::int64_t(cell.m_length));
}

COLORREF CMeasurePainter::state_color(const CMeasureCell& c, COLORREF own) const {
    // The playing measure comes before the partial line, and that before the item's own colour.
    // m_playing is set on each painted cell while the song plays, so the measure number has to
    // pick out the one that is sounding.
    if (c.m_playing && m_ctx.playing_measure == c.m_measure)
        return m_ctx.engine_state == 5 ? g_settings_values.measure_recording_color
                                       : g_settings_values.measure_playback_color;
    if (c.m_partial_line) return g_settings_values.measure_partial_line_color;
    return own;
}

// Callers that pass opaque as false give 0 for the background.
void CMeasurePainter::text(std::vector<MEASURE_DRAW>& out, std::uint8_t kind, const RECT& r, std::string s,
                           const void* font, COLORREF color, bool opaque, COLORREF background) const {
    MEASURE_DRAW d;
    d.op = MEASURE_DRAW::TEXT;
    d.item_kind = kind;
    d.rect = r;
    d.text = std::move(s);
    d.font = font;
    d.color = color;
    d.opaque = opaque;
    d.fill = background;
    out.push_back(std::move(d));
}

void CMeasurePainter::bitmap(std::vector<MEASURE_DRAW>& out, std::uint8_t kind, unsigned id, int x, int y,
                             bool transparent, RECT* hit) const {
    const SIZE32 sz = m_ctx.bitmap_size ? m_ctx.bitmap_size(id) : SIZE32{};
    // Without a size callback the rectangle is empty and cannot be hit.
    if (hit) *hit = RECT{x, y, x + sz.cx, y + sz.cy};
    MEASURE_DRAW d;
    d.op = MEASURE_DRAW::BITMAP;
    d.item_kind = kind;
    d.rect = RECT{x, y, x + sz.cx, y + sz.cy};
    d.bitmap = id;
    d.transparent = transparent;
    out.push_back(std::move(d));
}

void CMeasurePainter::fill(std::vector<MEASURE_DRAW>& out, std::uint8_t kind, const RECT& r, COLORREF color) const {
    MEASURE_DRAW d;
    d.op = MEASURE_DRAW::FILL;
    d.item_kind = kind;
    d.rect = r;
    // A fill carries its colour in color, whereas a box uses color for the outline and fill for
    // the inside.
    d.color = color;
    out.push_back(std::move(d));
}

// A name's box; on the partially shown line in the partial-line colour on the background.
void CMeasurePainter::name_box(std::vector<MEASURE_DRAW>& out, std::uint8_t kind, const RECT& r, bool partial,
                               std::int32_t width, COLORREF outline, COLORREF fill) const {
    MEASURE_DRAW d;
    d.op = MEASURE_DRAW::BOX;
    d.item_kind = kind;
    d.rect = r;
    d.width = width;
    d.color = partial ? g_settings_values.measure_partial_line_color : outline;
    d.fill = partial ? g_settings_values.measures_view_background_color : fill;
    out.push_back(std::move(d));
}

void CMeasurePainter::paint(CMeasureCell& cell, std::vector<MEASURE_DRAW>& out) {
    // Must be set before the items are painted, because state_color() reads it.
    cell.m_playing = m_ctx.song_playing ? 1 : 0;
    for (int i = 0; i < cell.m_item_count; ++i) {
        MEASURE_CELL_ITEM& item = cell.m_items[i];
        // Cleared first, so a routine that returns early leaves no rectangle from an earlier
        // painting.
        item.hit_rect = NO_HIT;
        switch (item.kind) {
        case K::STAFF: paint_staff(cell, item, out); break;
        case K::TIME_SIG: paint_time_sig(cell, item, out); break;
        case K::REPEAT_FROM:
        case K::REPEAT_THRU: {
            const std::uint32_t at = item.kind == K::REPEAT_FROM ? m_song.m_loop_from : m_song.m_loop_to;
            // The loop mark is drawn, and can be clicked, just in the measure that holds the loop
            // clock.
            if (!in_range(cell, at)) break;
            const RECT in = inner_rect(item);
            bitmap(out, item.kind, item.kind == K::REPEAT_FROM ? BMP_LOOP_FROM : BMP_LOOP_THRU, in.left, in.top, true,
                   item.item->m_clickable ? &item.hit_rect : nullptr);
            break;
        }
        case K::TEMPO: paint_tempo(cell, item, out); break;
        case K::MEASURE_NUMBER: paint_number(cell, item, out); break;
        case K::PUNCH_IN: paint_punch(cell, item, out, true); break;
        case K::PUNCH_OUT: paint_punch(cell, item, out, false); break;
        case K::STYLE_NAME: paint_style_name(cell, item, out); break;
        case K::PART_NAME: paint_part_name(cell, item, out); break;
        case K::COMMENTS: paint_comments(cell, item, out); break;
        case K::CHORDS: paint_chords(cell, item, out); break;
        case K::TICK_MARKS: paint_hash_marks(cell, item, out); break;
        case K::DRUM_FILL: paint_drum_fill(cell, item, out); break;
        case K::PROGRESSION_STYLE: paint_progression(cell, item, out); break;
        default: break;
        }
        // Takes back what the routines recorded for items that are not clickable. For the chords
        // item this also means that x_to_clock() and x_of_clock() use their fallbacks.
        if (!item.item || !item.item->m_clickable) item.hit_rect = NO_HIT;
    }
}

void CMeasurePainter::paint_staff(CMeasureCell& c, MEASURE_CELL_ITEM& it, std::vector<MEASURE_DRAW>& out) {
    const COLORREF color = state_color(c, g_settings_values.measure_staff_color);
    const int top = it.rect.top + (it.item ? it.item->m_top_inset : 0);
    const int bottom = it.rect.bottom - (it.item ? it.item->m_bottom_inset : 0);
    auto line = [&](int x1, int y1, int x2, int y2) {
        MEASURE_DRAW d;
        d.op = MEASURE_DRAW::LINE;
        d.item_kind = K::STAFF;
        d.rect = RECT{x1, y1, x2, y2};
        d.color = color;
        out.push_back(std::move(d));
    };
    for (int k = 0; k < 5; ++k) line(it.rect.left, top + 5 * k, it.rect.right, top + 5 * k);
    line(it.rect.left, top, it.rect.left, bottom);
    // The right bar lies on the next cell's left bar when that cell is on the same line, as its
    // left edge is this cell's right edge.
    line(it.rect.right, top, it.rect.right, bottom);
    it.hit_rect = it.rect;
}

void CMeasurePainter::paint_time_sig(CMeasureCell& c, MEASURE_CELL_ITEM& it, std::vector<MEASURE_DRAW>& out) {
    const EVENT32* ts = c.m_time_sig;
    const bool changes = in_range(c, ts);
    // The signature is shown where it changes, and again as a reminder in the first measure of a
    // line, which has a colour of its own.
    if (!ts || ts->status != EV_TIME_SIG || (!changes && !c.m_first_in_line)) return;
    const COLORREF own = changes || !c.m_first_in_line ? g_settings_values.measure_time_sig_text_color
                                                       : g_settings_values.measure_time_sig_beginning_of_line_text_color;
    const COLORREF color = state_color(c, own);
    const COLORREF bg = g_settings_values.measures_view_background_color;
    // The numerator goes in the upper half and the denominator in the lower: a height of 20 from 0
    // gives 1 to 10 and 10 to 20.
    const int middle = it.rect.top + (it.rect.bottom - it.rect.top) / 2;
    const RECT upper{it.rect.left, it.rect.top + 1, it.rect.right, middle};
    const RECT lower{it.rect.left, middle, it.rect.right, it.rect.bottom};
    const std::string denominator = std::to_string(ts->data2);
    text(out, K::TIME_SIG, upper, std::to_string(ts->data1), m_ctx.time_sig_font, color, true, bg);
    text(out, K::TIME_SIG, lower, denominator, m_ctx.time_sig_font, color, true, bg);
    const SIZE32 w = m_ctx.text_size ? m_ctx.text_size(m_ctx.time_sig_font, denominator) : SIZE32{};
    it.hit_rect = RECT{upper.left, upper.top, upper.left + w.cx, it.rect.bottom};
}

void CMeasurePainter::paint_tempo(CMeasureCell& c, MEASURE_CELL_ITEM& it, std::vector<MEASURE_DRAW>& out) {
    const RECT in = inner_rect(it);
    const SIZE32 sz = m_ctx.bitmap_size ? m_ctx.bitmap_size(BMP_TEMPO) : SIZE32{};
    // Recorded before the range test, so the place can be clicked even in a measure without a
    // tempo change. The style name, comments, chords, drum fill and progression routines do the
    // same.
    it.hit_rect = RECT{in.left, in.top, in.left + sz.cx, in.top + sz.cy};
    if (!in_range(c, c.m_tempo)) return;
    CEventList& tempos = m_song.m_tempo_list;
    const std::uint32_t index = tempos.index_of(c.m_tempo);
    // The following event is the next element of the list, so the index is checked before it is
    // looked at. A second tempo event in the same measure selects the other bitmap.
    const EVENT32* next = index + 1 < tempos.count() ? c.m_tempo + 1 : nullptr;
    const bool several = in_range(c, next);
    bitmap(out, K::TEMPO, several ? BMP_TEMPOS : BMP_TEMPO, in.left, in.top, true, nullptr);
}

void CMeasurePainter::paint_number(CMeasureCell& c, MEASURE_CELL_ITEM& it, std::vector<MEASURE_DRAW>& out) {
    // m_measure counts from 0, the number shown from 1.
    const std::string number = std::to_string(c.m_measure + 1);
    // The cell's copy is cut to six characters and the terminator; the drawn text is the full
    // number.
    std::snprintf(c.m_number_text, sizeof c.m_number_text, "%s", number.c_str());
    const std::uint32_t last = c.m_start + (c.m_length ? c.m_length - 1 : 0);
    const std::uint32_t in = m_song.m_punch_in, out_clock = m_song.m_punch_out;
    // The measure counts as punched when either of its ends lies in the punch range, or either
    // punch point lies in the measure. The second half is needed for a range inside one measure:
    // with a punch from 500 to 700, both ends of a measure from 480 to 959 are outside it.
    const bool punched = (c.m_start >= in && c.m_start <= out_clock) || (last >= in && last <= out_clock) ||
                         in_range(c, in) || in_range(c, out_clock);
    const COLORREF color = state_color(
        c, punched ? g_settings_values.measure_number_color_punch : g_settings_values.measure_number_color);
    const RECT r = inner_rect(it);
    const void* font = it.item ? it.item->m_font : nullptr;
    text(out, K::MEASURE_NUMBER, r, number, font, color, false, 0);
    const SIZE32 sz = m_ctx.text_size ? m_ctx.text_size(font, number) : SIZE32{};
    // The hit rectangle follows the text, centred in the height: text 12 high in a space of 16
    // starts 2 lower.
    const int top = r.top + ((r.bottom - r.top) - sz.cy) / 2;
    it.hit_rect = RECT{r.left, top, std::min(r.right, r.left + sz.cx), std::min(r.bottom, top + sz.cy)};
}

void CMeasurePainter::paint_punch(CMeasureCell& c, MEASURE_CELL_ITEM& it, std::vector<MEASURE_DRAW>& out, bool in) {
    const std::uint32_t at = in ? m_song.m_punch_in : m_song.m_punch_out;
    // Without the punch point in this measure the item keeps no hit rectangle.
    if (!in_range(c, at)) return;
    const RECT r = inner_rect(it);
    // The offset moves the punch-in bitmap to the left of its clock position and the punch-out
    // bitmap to the right.
    const int x = r.left + clock_to_x(c, it, at) +
                  (in ? -g_settings_values.measure_punch_in_bmp_x_offset : g_settings_values.measure_punch_out_bmp_x_offset);
    bitmap(out, it.kind, in ? BMP_PUNCH_IN : BMP_PUNCH_OUT, x, r.top, true, &it.hit_rect);
}

void CMeasurePainter::paint_style_name(CMeasureCell& c, MEASURE_CELL_ITEM& it, std::vector<MEASURE_DRAW>& out) {
    const RECT in = inner_rect(it);
    const RECT box{in.left, in.top - 1, in.right + 1, in.bottom};
    it.hit_rect = box;
    // This test comes before c.m_band_style is dereferenced below.
    if (!in_range(c, c.m_band_style)) return;
    const auto& v = g_settings_values;
    const bool partial = c.m_partial_line != 0;
    name_box(out, K::STYLE_NAME, box, partial, v.measure_style_name_outline_width, v.measure_style_name_outline_color,
             v.measure_style_name_background_color);
    // A style event whose id finds no band style still gets its box, with a fixed text in place of
    // the name.
    const BAND_STYLE* style = m_song.find_band_style(event_id(*c.m_band_style));
    const RECT r{box.left + v.measure_style_name_left_border, box.top, box.right - v.measure_style_name_right_border,
                 box.bottom};
    text(out, K::STYLE_NAME, r, style ? std::string(style->name) : "No matching style", it.item->m_font,
         partial ? v.measure_partial_line_color : v.measure_style_name_text_color, false, 0);
}

void CMeasurePainter::paint_part_name(CMeasureCell& c, MEASURE_CELL_ITEM& it, std::vector<MEASURE_DRAW>& out) {
    // Returning before hit_rect is set means that a measure without a part name has nothing to
    // click here.
    if (!in_range(c, c.m_part_name)) return;
    const auto& v = g_settings_values;
    std::string name = m_song.m_part_name_list.get_event_text(*c.m_part_name);
    // A blank keeps the text from being empty, so an unnamed part still gets a box.
    if (name.empty()) name = " ";
    const RECT in = inner_rect(it);
    const void* font = it.item->m_font;
    const std::int32_t w = m_ctx.text_size ? m_ctx.text_size(font, name).cx : 0;
    RECT box = in;
    // If the text fits with 3 on either side, the box shrinks to it and is centred on the full
    // item rectangle. For an item from 25 to 225 and a text width of 44, the box is 50 wide and
    // runs from 100 to 150. Longer text gets the whole inner rectangle.
    if (in.right - in.left - 6 >= w) {
        box.left = it.rect.left + (it.rect.right - it.rect.left) / 2 - (w + 6) / 2;
        box.right = box.left + w + 6;
    }
    const bool partial = c.m_partial_line != 0;
    name_box(out, K::PART_NAME, box, partial, v.measure_part_name_outline_width, v.measure_part_name_outline_color,
             v.measure_part_name_background_color);
    text(out, K::PART_NAME, RECT{box.left + 3, box.top + 2, box.right - 3, box.bottom - 2}, name, font,
         partial ? v.measure_partial_line_color : v.measure_part_name_text_color, false, 0);
    it.hit_rect = box;
}

void CMeasurePainter::paint_comments(CMeasureCell& c, MEASURE_CELL_ITEM& it, std::vector<MEASURE_DRAW>& out) {
    const RECT in = inner_rect(it);
    // The bottom inset is left out here, so the text area and the click area reach down to the
    // item's lower edge.
    const RECT r{in.left, in.top, in.right, it.rect.bottom};
    it.hit_rect = r;
    if (!in_range(c, c.m_comment)) return;
    text(out, K::COMMENTS, r, m_song.m_comments_list.get_event_text(*c.m_comment), it.item->m_font,
         state_color(c, g_settings_values.measure_comment_text_color), false, 0);
}

void CMeasurePainter::paint_chords(CMeasureCell& c, MEASURE_CELL_ITEM& it, std::vector<MEASURE_DRAW>& out) {
    const RECT in = inner_rect(it);
    it.hit_rect = in;
    if (!in_range(c, c.m_chord)) return;
    m_chord_painting_list.clear();
    CEventList& chords = m_song.m_chord_list;
    EVENT32* const stop = chords.events() + chords.count();
    // Collects the chords of this measure, starting with the cell's own chord and going on through
    // the list until one is out of range. The bound keeps the walk inside the list.
    for (EVENT32* ev = c.m_chord; ev < stop && in_range(c, ev); ++ev) m_chord_painting_list.push_back(ev);
    const COLORREF color = state_color(c, g_settings_values.measure_chord_color);
    const void* font = it.item->m_font;
    // The earlier chord is drawn last, so its name stays readable where names overlap.
    for (auto i = m_chord_painting_list.rbegin(); i != m_chord_painting_list.rend(); ++i) {
        EVENT32* chord = *i;
        // The name depends on the key in force at the chord's own clock, which can differ within a
        // measure.
        const std::string name = format_chord_name(chord, m_song.m_key_sig_list.key_sig_at(chord->clocks));
        const SIZE32 sz = m_ctx.text_size ? m_ctx.text_size(font, name) : SIZE32{};
        const int left = in.left + clock_to_x(c, it, chord->clocks);
        // Clipped at the item's right and bottom edges, so a long name late in the measure is cut
        // off there.
        const RECT r{left, in.top, std::min(in.right, left + sz.cx), std::min(in.bottom, in.top + sz.cy)};
        text(out, K::CHORDS, r, name, font, color, true, g_settings_values.measures_view_background_color);
    }
}

void CMeasurePainter::paint_hash_marks(CMeasureCell& c, MEASURE_CELL_ITEM& it, std::vector<MEASURE_DRAW>& out) {
    const COLORREF color = state_color(c, g_settings_values.measure_tick_mark_color);
    const RECT in = inner_rect(it);
    const int x0 = in.left, y0 = in.top, h = it.item ? it.item->m_height : 0;
    const std::uint32_t len = c.m_length;
    auto bar = [&](int x, int y, int w, int bh) { fill(out, K::TICK_MARKS, RECT{x, y, x + w, y + bh}, color); };
    // Draws one mark per full step, placing each from its own clock so that rounding does not add
    // up. A remainder shorter than a step gets no mark, and neither does the end of the measure.
    auto by_clock = [&](std::uint32_t step, int group, auto&& draw) {
        for (std::uint32_t k = 0, n = len / step; k < n; ++k)
            draw(int(k), x0 + clock_to_x(c, it, c.m_start + step * k), group);
    };
    const int item_width = it.rect.right - it.rect.left;
    switch (m_song.m_hash_mark_type) {
    case 1:
        // Steps of 30 clocks give 16 marks in a length of 480. Each fourth one has full height,
        // the one midway between is short and 2 wide, and the others are short and 1 wide.
        by_clock(30, 4, [&](int k, int x, int) {
            if (k % 4 == 0)
                bar(x, y0, 2, h);
            else
                bar(x, y0 + 2, k % 4 == 2 ? 2 : 1, 3);
        });
        break;
    case 2:
        // Steps of 40 clocks give 12 marks in a length of 480, with full height on each third one,
        // which is once in 120 clocks.
        by_clock(40, 3, [&](int k, int x, int) { k % 3 == 0 ? bar(x, y0, 2, h) : bar(x, y0 + 2, 2, 3); });
        break;
    case 3: {
        const int n = int(len / 60);
        // One whole-number step serves for all marks, unlike by_clock: a width of 203 with 8 marks
        // gives 25, and the 3 left over stay at the right end.
        const int step = n ? item_width / n : 0;
        for (int k = 0; k < n; ++k) {
            MEASURE_DRAW d;
            d.op = MEASURE_DRAW::LINE;
            d.item_kind = K::TICK_MARKS;
            // The line runs from the bottom up to the top and 2 to the right, which makes the mark
            // a slanted stroke.
            d.rect = RECT{x0 + k * step, y0 + h, x0 + k * step + 2, y0 - 1};
            d.color = color;
            out.push_back(std::move(d));
        }
        break;
    }
    case 5: break;
    default: {
        // 4 quarters; anything else 8ths. A measure too short for one mark draws none.
        const bool quarters = m_song.m_hash_mark_type == 4;
        // A length of 480 gives 4 marks as quarters and 8 otherwise; in the latter case the odd
        // ones are short.
        const int n = int(len / (quarters ? 120 : 60));
        const int step = n ? item_width / n : 0;
        for (int k = 0; k < n; ++k) {
            if (quarters || k % 2 == 0)
                bar(x0 + k * step, y0, 2, h);
            else
                bar(x0 + k * step, y0 + 2, 2, 3);
        }
        break;
    }
    }
}

void CMeasurePainter::paint_drum_fill(CMeasureCell& c, MEASURE_CELL_ITEM& it, std::vector<MEASURE_DRAW>& out) {
    RECT r = inner_rect(it);
    // The click area reaches below the bar, which is just 2 high in the default template.
    it.hit_rect = RECT{r.left, r.top, r.right, r.bottom + g_settings_values.measure_drum_fill_click_padding};
    if (!in_range(c, c.m_drum_fill)) return;
    // The value sets how much of the measure's end the bar covers: 1 the right half, 2 the whole
    // width, 3 a length in clocks. Another value draws nothing but keeps the click area.
    switch (c.m_drum_fill->data1) {
    case 1: r.left = r.left + (r.right - r.left) / 2; break;
    case 2: break;
    case 3: {
        // The length is held between 1 and the measure's length, and the bar is at least 1 wide.
        // With a width of 200 and a measure of 480, a fill of 120 clocks covers the last 50.
        const std::uint32_t len = std::clamp<std::uint32_t>(item_index(*c.m_drum_fill), 1, c.m_length);
        const std::int32_t w = std::max<std::int32_t>(
            1, static_cast<std::int32_t>(std::int64_t(r.right - r.left) * len / c.m_length));
        r.left = r.right - w;
        break;
    }
    default: return;
    }
    const auto& v = g_settings_values;
    // The partial line's colour comes before the choice between enabled and disabled fills.
    const COLORREF color = c.m_partial_line             ? v.measure_partial_line_color
                           : m_song.m_drum_fills_enabled ? v.measure_drum_fill_active_color
                                                         : v.measure_drum_fill_inactive_color;
    fill(out, K::DRUM_FILL, r, color);
}

void CMeasurePainter::paint_progression(CMeasureCell& c, MEASURE_CELL_ITEM& it, std::vector<MEASURE_DRAW>& out) {
    const RECT in = inner_rect(it);
    const SIZE32 sz = m_ctx.bitmap_size ? m_ctx.bitmap_size(BMP_PROGRESSION) : SIZE32{};
    it.hit_rect = RECT{in.left, in.top, in.left + sz.cx, in.top + sz.cy};
    if (!in_range(c, c.m_progression_style)) return;
    // The lowest flag bit of the event decides first; the composer setting matters just when that
    // bit is clear.
    const unsigned id = (c.m_progression_style->flags & 1)     ? BMP_PROGRESSION_KEEP
                        : m_song.m_progression_composer_enabled ? BMP_PROGRESSION
                                                                : BMP_PROGRESSION_OFF;
    bitmap(out, K::PROGRESSION_STYLE, id, in.left, in.top, false, nullptr);
}

// Finds the box for the chord cursor. It stays not shown when there are no cells, when the
// cursor's measure is outside the laid-out ones, or when the cell has no chords item.
CMeasurePainter::CURSOR_BOX CMeasurePainter::chord_cursor(
    CSong& song, CMeasureLayout& layout, std::uint32_t cursor, std::uint32_t position, const void* font,
    const std::function<SIZE32(const void*, const std::string&)>& text_size) {
    CURSOR_BOX out;
    if (layout.m_cells.count == 0) return out;
    const int m = song.m_time_sig_list.measure_at(cursor);
    const int first = layout.m_cells[0].m_measure;
    const int last = layout.m_cells[layout.m_cells.count - 1].m_measure;
    if (m < first || m > last) return out;
    // The cells hold consecutive measures, so the distance from the first measure is the index.
    const CMeasureCell& cell = layout.m_cells[m - first];
    const MEASURE_CELL_ITEM* chords = find_item(cell, K::CHORDS);
    if (!chords) return out;
    out.text = " ";
    EVENT32* chord = song.m_chord_list.find_first_at_or_after(cursor);
    // A chord is named just when it starts exactly at the cursor; otherwise the text stays a
    // blank. The key is taken at position, not at the cursor.
    if (chord && chord->status == EV_CHORD && chord->clocks == cursor)
        out.text = format_chord_name(chord, song.m_key_sig_list.key_sig_at(position));
    const RECT in = inner_rect(*chords);
    const int left = in.left + clock_to_x(cell, *chords, cursor);
    // A blank gets the set cursor width, and a name widens the box when it needs more.
    const int width = std::max(g_settings_values.measure_chord_cursor_width,
                               out.text != " " && text_size ? text_size(font, out.text).cx : 0);
    out.box = RECT{left, in.top, left + width, in.bottom};
    out.shown = true;
    return out;
}

// Gives one rectangle for each cell that the range touches. The range includes from and excludes
// to, so an empty or reversed one gives no rectangles.
std::vector<RECT> CMeasurePainter::selection_rects(CMeasureLayout& layout, std::uint32_t from,
                                                   std::uint32_t to) {
    std::vector<RECT> out;
    if (from >= to) return out;
    for (int i = 0; i < layout.m_cells.count; ++i) {
        const CMeasureCell& c = layout.m_cells[i];
        if (c.m_length == 0) continue;
        const std::uint32_t last = c.m_start + c.m_length - 1;
        if (last < from || c.m_start >= to) continue;
        RECT r = c.m_rect;
        // Just the cells at the ends of the range are trimmed. From 600 to 1200, the measure from
        // 480 to 959 has its left edge moved to 600 and the one from 960 to 1439 its right edge to
        // 1200. If to is 960, the first measure keeps its full right edge.
        if (last >= to) r.right = x_of_clock(c, to);
        if (c.m_start < from) r.left = x_of_clock(c, from);
        out.push_back(r);
    }
    return out;
}
