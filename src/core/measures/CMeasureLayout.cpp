/*
 * Breaks a song into lines of measure cells and places the template's items inside each cell.
 * layout() walks measure by measure from m_first_clock, keeping one pointer per event list that
 * moves forward with the walk; m_null_event stands in where a list has nothing more to give.
 * prepare_template() must run before place_items(), because it fills the three band vectors, the
 * staff item and the heights that placing reads. The finished cells keep raw pointers into the
 * song's event lists, so they hold good only while those lists stay where they are.
 */
#include "core/measures/CMeasureLayout.h"

#include "core/base/settings_values.h"
#include "core/song/CSong.h"

#include <algorithm>
#include <memory>

namespace {

using K = MEASURE_ITEM_KINDS;
constexpr std::int32_t FULL = CMeasureTemplateItem::FULL_WIDTH;

// One row of the default template, copied field by field into a template item. The order of the
// table matters: items are placed in a band in this order, and end_of_row closes a row within the
// band. So the measure number and the chords share a row above the staff, while the comments get a
// row of their own below the style name and punch marks.
struct DEFAULT_ITEM {
    std::uint8_t kind;
    char band;  // 'a' above, 'b' below, 'o' on staff, 0 none
    bool end_of_row;
    bool clickable;
    std::int32_t x, width, height;
    std::int32_t top, bottom, left, right;
};

// Text kinds take their height from their font; the height column is 0 for them.
constexpr DEFAULT_ITEM DEFAULT_ITEMS[] = {
    {K::STAFF, 0, false, true, 0, 0, 20, 0, 0, 0, 0},
    {K::MEASURE_NUMBER, 'a', false, true, 0, 42, 0, 6, 3, 0, 0},
    {K::CHORDS, 'a', true, true, 25, FULL, 0, 6, 3, 0, 0},
    {K::STYLE_NAME, 'b', false, true, 0, FULL, 0, 0, 2, 0, 0},
    {K::PUNCH_IN, 'b', false, true, 25, FULL, 8, 0, 0, 0, 0},
    {K::PUNCH_OUT, 'b', true, true, 25, FULL, 8, 0, 0, 0, 3},
    {K::COMMENTS, 'b', true, true, 20, FULL, 0, 0, 3, 0, 0},
    {K::TICK_MARKS, 'o', false, false, 25, FULL, 7, 7, 0, 0, 0},
    {K::REPEAT_FROM, 'o', false, true, 0, 9, 21, 0, 0, 0, 0},
    {K::REPEAT_THRU, 'o', false, true, -1, 7, 21, 0, 0, 0, 0},
    {K::TIME_SIG, 'o', false, true, 9, FULL, 20, 0, 0, 0, 0},
    {K::TEMPO, 'o', false, true, 17, 16, 19, 1, 0, 0, 0},
    {K::PROGRESSION_STYLE, 'o', false, true, -1, 10, 12, 8, 0, 0, 0},
    {K::DRUM_FILL, 'o', false, true, 25, FULL, 2, 1, 0, 0, 0},
    {K::PART_NAME, 'o', false, true, 25, FULL, 3, 0, 0, 0, 8},
};

// Length in clocks, at 480 to a whole note: 4/4 gives 480, 3/4 gives 360 and 6/8 gives 360. The
// product is formed before the division so that no fraction is lost early. A null event, another
// status (the null event included) or a denominator of 0 gives 0.
std::uint32_t measure_length_of(const EVENT32* ts) {
    if (!ts || ts->status != EV_TIME_SIG || ts->data2 == 0) return 0;
    return static_cast<std::uint32_t>(ts->data1) * 480u / ts->data2;
}

}  // namespace

CMeasureLayout::CMeasureLayout()
    : m_lines(g_settings_values.measure_lines_grow_by), m_cells(g_settings_values.measures_grow_by) {
    // With the largest possible clock the null event never counts as lying before a measure's end.
    m_null_event.clocks = 0xFFFFFFFFu;
    m_null_event.status = EV_END_OF_TRACK;
    m_template_items_above.reserve(10);
    m_template_items_below.reserve(10);
    m_template_items_on_staff.reserve(10);
}

void CMeasureLayout::set_font(int which, const void* font, std::int32_t text_height) {
    // An index out of range is ignored. The items take their font in prepare_template(), so a font
    // set here reaches them at the next preparation, which layout() makes at its start.
    if (which < 0 || which >= FONT_COUNT) return;
    m_fonts[which] = font;
    m_font_heights[which] = text_height;
}

void CMeasureLayout::build_default_template(CMeasureLayoutList& list) {
    // The list must be emptied first: a template's index is the number of templates already held,
    // so the default one gets index 0.
    list.remove_all();
    auto layout = std::make_unique<CMeasureTemplate>();
    for (const DEFAULT_ITEM& d : DEFAULT_ITEMS) {
        auto item = std::make_unique<CMeasureTemplateItem>();
        item->m_kind = d.kind;
        item->m_above_staff = d.band == 'a';
        item->m_below_staff = d.band == 'b';
        item->m_on_staff = d.band == 'o';
        item->m_end_of_row = d.end_of_row;
        item->m_clickable = d.clickable;
        item->m_x = d.x;
        item->m_width = d.width;
        item->m_height = d.height;
        item->m_top_inset = d.top;
        item->m_bottom_inset = d.bottom;
        item->m_left_inset = d.left;
        item->m_right_inset = d.right;
        layout->add(std::move(item));
    }
    list.add_template(0, std::move(layout));
}

// Sorts the template's items into the band vectors, gives them their fonts and adds up the
// heights. The vectors hold plain pointers to items that the template owns, so it must outlive
// their use. An item flagged for more than one band goes to the first that matches: above, below,
// on staff. One with no flag, as the default staff, joins no band.
void CMeasureLayout::prepare_template(CMeasureTemplate& layout) {
    m_current_template = &layout;
    m_staff_item = nullptr;
    // The first staff item wins; a template without one gets a staff height of 0.
    for (int i = 0; i < layout.size(); ++i) {
        if (layout.at(i)->m_kind == K::STAFF) {
            m_staff_item = layout.at(i);
            break;
        }
    }
    m_template_items_above.clear();
    m_template_items_below.clear();
    m_template_items_on_staff.clear();
    for (int i = 0; i < layout.size(); ++i) {
        CMeasureTemplateItem* item = layout.at(i);
        int font = -1;
        switch (item->m_kind) {
        case K::MEASURE_NUMBER: font = FONT_MEASURE_NUMBER; break;
        case K::STYLE_NAME: font = FONT_STYLE_NAME; break;
        case K::PART_NAME: font = FONT_PART_NAME; break;
        case K::COMMENTS: font = FONT_COMMENTS; break;
        case K::CHORDS: font = FONT_CHORD; break;
        default: break;
        }
        // Kinds without a font are set to null and 0, which also clears what an earlier
        // preparation left.
        item->m_font = font >= 0 ? m_fonts[font] : nullptr;
        item->m_font_height = font >= 0 ? m_font_heights[font] : 0;
        if (item->m_above_staff)
            m_template_items_above.push_back(item);
        else if (item->m_below_staff)
            m_template_items_below.push_back(item);
        else if (item->m_on_staff)
            m_template_items_on_staff.push_back(item);
    }
    layout.m_above_height = CMeasureTemplate::get_band_height(m_template_items_above);
    layout.m_below_height = CMeasureTemplate::get_band_height(m_template_items_below);
    layout.m_on_staff_height = CMeasureTemplate::get_band_height(m_template_items_on_staff);
    layout.m_staff_height = m_staff_item ? m_staff_item->m_height + m_staff_item->m_top_inset +
                                               m_staff_item->m_bottom_inset
                                         : 0;
    layout.m_total_height =
        layout.m_above_height + layout.m_below_height + layout.m_on_staff_height + layout.m_staff_height;
}

// Needs cell.m_rect to be set and the same template to be the one last prepared, since the bands
// come from the members and the heights from the argument.
void CMeasureLayout::place_items(CMeasureCell& cell, const CMeasureTemplate& layout) {
    const RECT& r = cell.m_rect;
    // The staff goes in first. Painting runs forwards through the items, so the others are drawn
    // over it, and hit testing runs backwards, so they are found before it.
    if (m_staff_item) {
        if (MEASURE_CELL_ITEM* p = cell.add_item()) {
            p->kind = K::STAFF;
            p->rect.left = r.left;
            p->rect.right = r.right;
            p->rect.top = r.top + layout.m_above_height;
            p->rect.bottom = p->rect.top + layout.m_staff_height;
            p->item = m_staff_item;
        }
    }
    const std::int32_t width = r.right - r.left;
    // The order must match that of bands below. With a top of 0, 25 above and a staff of 20, the
    // band above starts at 0, the one below at 46, and the on-staff band at 25, level with the
    // staff.
    const std::int32_t band_tops[3] = {
        r.top,
        r.top + layout.m_above_height + layout.m_staff_height + 1,
        r.top + layout.m_above_height,
    };
    const std::vector<CMeasureTemplateItem*>* bands[3] = {&m_template_items_above, &m_template_items_below,
                                                          &m_template_items_on_staff};
    for (int b = 0; b < 3; ++b) {
        std::int32_t row_offset = 0, row_height = 0;
        for (CMeasureTemplateItem* item : *bands[b]) {
            // This is a test on a numeric range, so a new kind numbered outside it would not be
            // placed.
            if (item->m_kind < K::TIME_SIG || item->m_kind > K::PROGRESSION_STYLE) continue;
            MEASURE_CELL_ITEM* p = cell.add_item();
            // The cell is full, so the items still to come in this and later bands are left out.
            if (!p) return;
            const std::int32_t h = item->get_height();
            p->kind = item->m_kind;
            // The rectangle is clipped to the cell. For an item that starts beyond the right edge
            // this leaves right smaller than left.
            p->rect.left = std::max(r.left, r.left + item->get_x(width));
            p->rect.right = std::min(r.right, r.left + item->get_x(width) + item->get_width());
            p->rect.top = std::max(r.top, band_tops[b] + row_offset);
            p->rect.bottom = std::min(r.bottom, band_tops[b] + row_offset + h);
            p->item = item;
            row_height = std::max(row_height, h);
            // A row is as tall as its tallest item: after items of 14 and 8, the second ending the
            // row, the next row starts 14 lower.
            if (item->m_end_of_row) {
                row_offset += row_height;
                row_height = 0;
            }
        }
    }
}

EVENT32* CMeasureLayout::next_measures_per_line_item(CSong& song, std::uint32_t clock) {
    CMeasureItemEventList& list = song.m_measures_per_line_list;
    if (list.count() == 0) {
        // The count passes through one byte, so it ranges from 0 to 255; layout() reads 0 as 4.
        const std::int32_t n = g_settings_values.measures_view_default_measures_per_line;
        list.append_event(0, EV_MEASURE_ITEM, MEASURE_ITEM_MEASURES_PER_LINE, static_cast<std::uint8_t>(n), 0);
    }
    list.ensure_start_item();
    return or_null(list.find_first_at_or_after(clock));
}

// Moves ev to the first event at or after end. With events at 0, 240 and 480 and an end of 480, it
// goes from the first to the third.
void CMeasureLayout::step_before(CEventList& list, EVENT32*& ev, std::uint32_t end) {
    // The null event is not part of the list, so it must not be compared with stop or stepped on
    // from.
    if (is_null(ev)) return;
    EVENT32* const stop = list.events() + list.count();
    while (ev < stop && ev->status != EV_END_OF_TRACK && ev->clocks < end) ++ev;
    if (ev >= stop || ev->status == EV_END_OF_TRACK) ev = &m_null_event;
}

// Each round builds a cell for the measure from s to e, then decides whether it still belongs on
// the current line. If not, the line is closed, the cell dropped, and the same measure built again
// for the next line.
bool CMeasureLayout::layout(CSong& song, const RECT& client) {
    m_lines.clear();
    m_cells.clear();
    // m_first_clock has to be the start of measure m_first_measure, because clocks and measure
    // numbers are counted on from them separately.
    std::uint32_t s = m_first_clock;
    std::int32_t x = client.left, y = 0, h = 0;
    int n = 0, i = 0;
    bool last_line = false, need_line = true;

    CTimeSigEventList& ts_list = song.m_time_sig_list;
    ts_list.ensure_start_time_sig();
    EVENT32* ts = or_null(ts_list.find_prev_of_kind(s, EV_TIME_SIG));
    std::uint32_t len = measure_length_of(ts);
    std::uint32_t e = s + len;
    // The next event is the next array element, so the index is checked before stepping to it.
    auto after = [&](EVENT32* ev) {
        return is_null(ev) || ts_list.index_of(ev) + 1 >= ts_list.count() ? &m_null_event : or_null(ev + 1);
    };
    EVENT32* next_ts = after(ts);
    EVENT32* tempo = or_null(song.m_tempo_list.tempo_event_at(s));
    CMeasureItemEventList& prog = song.m_progression_style_list.items();
    // Starts from the item at or before s, and takes the next one only when there is none.
    EVENT32* progression = prog.find_prev_of_kind(s, EV_MEASURE_ITEM);
    progression = or_null(progression ? progression : prog.find_first_at_or_after(s));
    EVENT32* drum_fill = or_null(song.m_drum_fill_list.find_first_at_or_after(s));
    EVENT32* line_break = or_null(song.m_measure_line_breaks_list.find_first_at_or_after(s));
    EVENT32* chord = or_null(song.m_chord_list.find_first_at_or_after(s));
    EVENT32* comment = or_null(song.m_comments_list.items().find_first_at_or_after(s));
    EVENT32* part_name = or_null(song.m_part_name_list.items().find_first_at_or_after(s));
    EVENT32* band_style = or_null(song.m_band_style_list.find_next(s, EV_BAND_STYLE));

    // The list gets its start item first, so that every pass sees the same items.
    EVENT32* next_mpl = next_measures_per_line_item(song, s + 1);
    int per_line = 4;
    if (EVENT32* mpl = song.m_measures_per_line_list.find_prev_of_kind(s, EV_MEASURE_ITEM)) per_line = mpl->data2;

    CMeasureLayoutList& layouts = CMeasureLayoutList::of(song);
    EVENT32* template_item = layouts.template_item_at(s);
    CMeasureTemplate* layout = template_item ? layouts.get_template(CMeasureLayoutList::template_index(*template_item))
                                             : nullptr;
    // The arrays were emptied above, so a failed pass leaves no cells of the previous one.
    if (!layout) return false;
    // The search starts at s + 1 because an item at s itself is already in force.
    EVENT32* next_template = or_null(layouts.next_template_item(s + 1));
    prepare_template(*layout);

    const int line_capacity = std::max(1, static_cast<int>(g_settings_values.measure_line_initial_measure_count));
    CMeasureLine* line = nullptr;
    for (;;) {
        if (need_line) {
            if (last_line) break;
            // y is already below the finished line and h is still that line's height, a guess for
            // the next one. With a bottom of 250 and lines of 100, the third line would reach 300
            // and is marked as the last, partly shown one. The first two lines are never marked.
            if (client.bottom < y + h && n > 1) last_line = true;
            line = m_lines.add_line(line_capacity);
            line->m_index = n++;
            h = 0;
            need_line = false;
        }
        // A template item inside a measure takes effect at the next measure start. An index with
        // no template keeps the current one.
        if (!is_null(next_template) && s >= next_template->clocks) {
            if (CMeasureTemplate* t = layouts.get_template(CMeasureLayoutList::template_index(*next_template))) {
                layout = t;
                prepare_template(*layout);
            }
            next_template = or_null(layouts.next_template_item(s + 1));
        }
        const int cell_index = m_cells.count;
        CMeasureCell* cell = m_cells.add_cell();
        cell->m_index = i;
        cell->m_measure = i + m_first_measure;
        cell->m_fully_visible = last_line ? 0 : 1;
        cell->m_partial_line = last_line ? 1 : 0;
        cell->m_start = s;
        cell->m_length = e - s;
        cell->m_band_style = band_style;
        cell->m_time_sig = ts;
        cell->m_tempo = tempo;
        cell->m_progression_style = progression;
        cell->m_drum_fill = drum_fill;
        cell->m_chord = chord;
        cell->m_comment = comment;
        cell->m_part_name = part_name;

        const std::int32_t t = layout->m_total_height;
        // A client narrower than the measures of a line still advances: never a width of 0.
        const std::int32_t w = std::max<std::int32_t>(1, (client.right - client.left) / (per_line ? per_line : 4));
        h = std::max(h, t);

        // A line ends at a measures-per-line item, after the measure that holds a line
        // break, and when it holds its count of measures; never by the window's width, so
        // that the scrolling arithmetic, which knows no width, finds the same lines.
        bool forced = false;
        if (!is_null(next_mpl) && s >= next_mpl->clocks) {
            forced = true;
            // More than one item may have been passed since the last measure, so the one in force
            // at s is looked up.
            EVENT32* in_force = song.m_measures_per_line_list.find_prev_of_kind(s, EV_MEASURE_ITEM);
            per_line = in_force ? in_force->data2 : next_mpl->data2;
            next_mpl = next_measures_per_line_item(song, s + 1);
        } else if (!is_null(line_break) && s > line_break->clocks) {
            forced = true;
            line_break = or_null(song.m_measure_line_breaks_list.find_first_at_or_after(s));
        }
        const int in_line = static_cast<int>(line->m_cells.size());
        // An empty line is not closed, so a break that falls together with a full line does not
        // add a blank one.
        if (in_line > 0 && (forced || in_line >= (per_line ? per_line : 4))) {
            line->m_rect = RECT{0, y, client.right, y + h};
            x = client.left;
            // A template of height 0 must still move down, or the pass would never end.
            y += std::max<std::int32_t>(h, 1);
            need_line = true;
            // s, e and i have not moved yet, so the next round builds this measure again in the
            // same slot.
            --m_cells.count;
            continue;
        }
        cell->m_first_in_line = line->m_cells.empty() ? 1 : 0;
        line->m_cells.push_back(cell_index);
        // A cell has its own template's height, which may be less than that of its line.
        cell->m_rect = RECT{x, y, x + w, y + t};
        place_items(*cell, *layout);
        x += w;
        ++i;

        // The pointers move on after the cell has taken its copies, so each cell keeps the first
        // event at or after its start, which may lie beyond its end. The painter checks the range
        // before drawing.
        step_before(song.m_band_style_list, band_style, e);
        step_before(song.m_drum_fill_list, drum_fill, e);
        step_before(prog, progression, e);
        step_before(song.m_chord_list, chord, e);
        step_before(song.m_comments_list.items(), comment, e);
        step_before(song.m_part_name_list.items(), part_name, e);
        if (!is_null(tempo) && tempo->clocks < e) tempo = or_null(song.m_tempo_list.find_next_of_kind(e, EV_TEMPO));
        // A new signature counts from the first measure start at or after its clock. With 3/4 at
        // 960, the measure that ends at 960 keeps its length and the next runs from 960 to 1319.
        if (!is_null(next_ts) && e >= next_ts->clocks) {
            // The start signature was ensured before the pass; ensuring it again here could
            // move the list under the pointers held by earlier cells.
            ts = next_ts;
            len = measure_length_of(ts);
            next_ts = after(ts);
        }
        s = e;
        e = s + len;
    }
    return true;
}
