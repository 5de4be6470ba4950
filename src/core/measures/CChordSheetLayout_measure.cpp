// What one printed measure holds: time signature, number, drum fill mark, chords, band
// style name, comment, hash marks and part name, placed in thousandths of an inch.
#include "core/measures/CChordSheetLayout.h"

#include "core/model/CTextEventList.h"
#include "core/model/chord_types.h"
#include "core/song/CSong.h"

#include <algorithm>

namespace {

// The first item of the list at or after s when it lies at most at e.
EVENT32* item_in(CEventList& list, std::uint32_t s, std::uint32_t e) {
    EVENT32* ev = list.find_first_at_or_after(s);
    // The end-of-track marker can itself lie inside the range, so its status is checked as well as
    // its clock.
    return ev && ev->status != EV_END_OF_TRACK && ev->clocks <= e ? ev : nullptr;
}

EVENT32* text_item_in(CTextEventList& list, std::uint32_t s, std::uint32_t e) {
    list.items().ensure_start_item();
    return item_in(list.items(), s, e);
}

// Values of 10000 and above all count as five digits.
int decimal_digits(std::int32_t i) {
    if (i < 10) return 1;
    if (i < 100) return 2;
    if (i < 1000) return 3;
    if (i < 10000) return 4;
    return 5;
}

}  // namespace

// Either function may be empty; extent and char_width each fall back on their own.
void CChordSheetLayout::set_text_extent(TextExtent extent, CharWidth char_width) {
    m_extent = std::move(extent);
    m_char_width = std::move(char_width);
}

SIZE32 CChordSheetLayout::extent(const PRINT_FONT& f, const std::string& text) const {
    const std::int32_t h = font_height(f);
    if (m_extent) return m_extent(f, h, text);
    // With a 12-point font, 166 high, a text of four bytes is taken as 4 * 83 = 332 wide.
    return SIZE32{static_cast<std::int32_t>(text.size()) * (h / 2), h};
}

std::int32_t CChordSheetLayout::char_width(const PRINT_FONT& f) const {
    const std::int32_t h = font_height(f);
    return m_char_width ? m_char_width(f, h) : h / 2;
}

// Template rows are relative to the line, so y makes them absolute. The font's margins come off
// vertically only; left and right are used as given.
RECT CChordSheetLayout::text_row(const RECT& row, const PRINT_FONT& f, std::int32_t left, std::int32_t right,
                                 std::int32_t y) const {
    return RECT{left, y + row.top + inches(f.top_margin), right, y + row.bottom - inches(f.bottom_margin)};
}

// The order of steps matters: the time signature and number set their widths, these fix
// content_left, and drum fill, chords and hash marks are placed from there.
void CChordSheetLayout::layout_measure(PRINT_MEASURE& m, const RECT& staff, std::int32_t y) {
    const CPrintSettings& s = m_settings;
    const std::int32_t x = m.left, xr = m.right;
    // The song maps refuse empty measures; a length of 0 must still never divide.
    const std::uint32_t length = m.to >= m.from ? m.to - m.from + 1 : 1;

    layout_time_sig(m, staff);

    // Type 1 numbers the first measure of each line, type 2 the first of each page, and other
    // values number every measure.
    const int type = s.measure_number_display_type;
    if (s.print_measure_number && (type == 1 ? m.first_in_line : type == 2 ? m.first_on_page : true)) {
        m.has_number = true;
        m.number.text = std::to_string(m.measure + 1);
        m.number.rect = text_row(m_number_rect, s.measure_number_font, x, xr, y);
        // Reserves two average characters beyond the digits: measure 41, printed as 42, takes 2 +
        // 2 = 4 of them.
        m.number_width = (decimal_digits(m.measure) + 2) * char_width(s.measure_number_font);
    }

    // The widest of the three counts, not their sum: with widths of 400 and 332 and a minimum of
    // 100, the contents start 400 after the bar line.
    const std::int32_t cl =
        x + std::max({m.time_sig_width, m.number_width, inches(s.min_chord_hash_fill_left_margin)});
    m.content_left = cl;
    // Clamped to 0 when the left part fills the measure, since the unsigned difference would wrap
    // to a huge width.
    const std::uint32_t span = xr > cl ? static_cast<std::uint32_t>(xr - cl) : 0;

    if (s.print_drum_fill_marks) {
        m_song.m_drum_fill_list.ensure_start_item();
        if (EVENT32* fill = item_in(m_song.m_drum_fill_list, m.from, m.to)) {
            std::int32_t left = cl;
            bool mark = true;
            switch (fill->data1) {
            case DRUM_FILL_HALF_MEASURE: left = cl + static_cast<std::int32_t>(span / 2); break;
            case DRUM_FILL_FULL_MEASURE: break;
            case DRUM_FILL_CLOCKS: {
                // Capping at the measure's length keeps the mark from starting left of
                // content_left. With 60 of 240 clocks and a span of 1600 it starts 400 before the
                // right bar line.
                const std::uint32_t n = std::min<std::uint32_t>(item_index(*fill), length);
                left = xr - static_cast<std::int32_t>(static_cast<std::uint64_t>(span) * n / length);
                break;
            }
            // An unknown fill kind draws nothing.
            default: mark = false; break;
            }
            if (mark) {
                m.has_drum_fill = true;
                m.drum_fill = RECT{left, y + m_drum_fill_rect.top, xr, y + m_drum_fill_rect.bottom};
            }
        }
    }

    if (s.print_chords) {
        CEventList& chords = m_song.m_chord_list;
        EVENT32* ev = chords.find_first_at_or_after(m.from);
        // Starting at count() skips the loop when no item was found.
        for (std::uint32_t i = ev ? chords.index_of(ev) : chords.count(); i < chords.count(); ++i) {
            EVENT32& c = chords[i];
            // The end-of-track marker is not a chord, so it stops the walk too.
            if (c.status != EV_CHORD || c.clocks > m.to) break;
            PRINT_MEASURE_TEXT t;
            // Chords are spaced by time: one 120 clocks into a 240-clock measure with a span of
            // 1600 starts 800 after content_left. The product is 64-bit so that it cannot
            // overflow.
            const std::int32_t left =
                cl + static_cast<std::int32_t>(static_cast<std::uint64_t>(c.clocks - m.from) * span / length);
            t.rect = text_row(m_chord_rect, s.chord_font, left, xr, y);
            // The key signature is looked up at the chord's own clock, so a key change inside the
            // measure is taken into account.
            t.text = format_chord_name(&c, m_song.m_key_sig_list.key_sig_at(c.clocks));
            m.chords.push_back(std::move(t));
        }
    }

    if (s.print_band_style_changes) {
        EVENT32* ev = m_song.m_band_style_list.find_next(m.from, EV_BAND_STYLE);
        // The search is not limited to this measure, so the clock is checked here. One change per
        // measure is printed, the first found.
        if (ev && ev->status == EV_BAND_STYLE && ev->clocks <= m.to) {
            const BAND_STYLE* style = m_song.find_band_style(event_id(*ev));
            m.has_band_style = true;
            m.band_style_box = RECT{x, y + m_band_style_rect.top, xr, y + m_band_style_rect.bottom};
            // The text is set in by one average character from each side of its box.
            const std::int32_t aw = char_width(s.band_style_font);
            m.band_style.rect = text_row(m_band_style_rect, s.band_style_font, x + aw, xr - aw, y);
            m.band_style.text = style ? std::string(style->name) : "No matching style";
        }
    }

    if (s.print_comments) {
        if (EVENT32* ev = text_item_in(m_song.m_comments_list, m.from, m.to)) {
            m.has_comment = true;
            m.comment.text = m_song.m_comments_list.get_event_text(*ev);
            m.comment.rect = text_row(m_comments_rect, s.comments_font, x, xr, y);
        }
    }

    // Both come last because they read what earlier steps set: hash marks start at content_left,
    // and the part name box keeps clear of time_sig_width.
    layout_hash_marks(m, staff);
    layout_part_name(m, staff);
}

void CChordSheetLayout::layout_time_sig(PRINT_MEASURE& m, const RECT& staff) {
    const CPrintSettings& s = m_settings;
    if (!s.print_time_sigs) return;
    CTimeSigEventList& list = m_song.m_time_sig_list;
    list.ensure_start_time_sig();
    const EVENT32* ts = list.find_prev_of_kind(m.from, EV_TIME_SIG);
    // Without any time signature 4/4 is printed.
    const int num = ts ? ts->data1 : 4, den = ts ? ts->data2 : 4;
    const bool changes_here = ts && ts->clocks >= m.from && ts->clocks <= m.to;
    // On this return time_sig_width stays 0, so the contents may move left into the free space.
    if (!changes_here && !m.first_on_page && !(s.m_show_time_sigs_on_every_line && m.first_in_line)) return;

    const PRINT_FONT& f = s.time_sig_font;
    m.numerator.text = std::to_string(num);
    m.denominator.text = std::to_string(den);
    const SIZE32 n = extent(f, m.numerator.text), d = extent(f, m.denominator.text);
    const std::int32_t il = inches(s.time_sig_inner_left_margin), ir = inches(s.time_sig_inner_right_margin);
    RECT box;
    box.left = m.left + inches(s.time_sig_outer_left_margin);
    // The wider number sets the width, so 12 over 8 gets a box wide enough for the 12.
    box.right = box.left + std::max(n.cx, d.cx) + il + ir;
    box.top = staff.top;
    box.bottom = staff.bottom;
    const std::int32_t staff_height = staff.bottom - staff.top;
    const std::int32_t t = n.cy + d.cy + inches(f.top_margin) + inches(f.bottom_margin);
    // A box lower than the staff is centred on it: 300 in a staff of 500 leaves 100 above and
    // below. Otherwise it keeps the staff's height.
    if (t < staff_height) {
        box.top += (staff_height - t) / 2;
        box.bottom -= (staff_height - t) / 2;
    }
    m.has_time_sig = true;
    m.time_sig_box = box;
    const std::int32_t top = box.top + inches(f.top_margin);
    m.numerator.rect = RECT{box.left + il, top, box.right - ir, top + n.cy};
    m.denominator.rect = RECT{box.left + il, top + n.cy, box.right - ir, top + n.cy + d.cy};
    // Measured from the bar line, with both outer margins included.
    m.time_sig_width = box.right + inches(s.time_sig_outer_right_margin) - m.left;
}

void CChordSheetLayout::layout_hash_marks(PRINT_MEASURE& m, const RECT& staff) {
    const CPrintSettings& s = m_settings;
    if (!s.print_hash_marks || s.hash_mark_type == 5) return;
    // Type 5 prints no marks; other values outside 1 to 4 are treated as type 0.
    const int type = s.hash_mark_type >= 1 && s.hash_mark_type <= 4 ? s.hash_mark_type : 0;
    static constexpr std::uint32_t clocks_per_mark[] = {60, 30, 40, 60, 120};
    const std::uint32_t length = m.to >= m.from ? m.to - m.from + 1 : 1;
    // A measure of 480 clocks gets 16 marks at 30 clocks each. Clocks left over get none, and a
    // measure shorter than one spacing returns before the division by n.
    const std::uint32_t n = length / clocks_per_mark[type];
    if (n == 0) return;
    const std::int32_t cl = m.content_left;
    const std::int32_t step = (m.right - cl) / static_cast<std::int32_t>(n);

    const std::int32_t t = staff.top, b = staff.bottom;
    // Loading keeps the modifiers at 1 or more; a record built in code must not divide by 0.
    auto safe = [](double mod) { return mod > 0.0 ? mod : 1.0; };
    // The mark is centred on the staff: a staff of 500 with a modifier of 2 gives a height of 250,
    // from 125 to 375 below the staff top.
    const double hq = (b - t) / safe(type == 3 ? s.hash_mark_height_modifier_slash : s.hash_mark_height_modifier_quarter);
    const double qt_exact = (t + (b - t) / 2) - hq / 2;
    const std::int32_t qt = static_cast<std::int32_t>(qt_exact);
    const std::int32_t qb = static_cast<std::int32_t>(qt_exact + hq);
    // The modifier divides the quarter mark's height, not the staff's: with a quarter mark from
    // 125 to 375, a modifier of 2 gives a height of 125, from 187 to 312.
    auto short_mark = [&](int kind, double modifier, double width, std::int32_t mx) {
        const std::int32_t h = static_cast<std::int32_t>((qb - qt) / safe(modifier));
        const std::int32_t top = qt + h / 2;
        return PRINT_HASH_MARK{kind, RECT{mx, top, mx + inches(width), top + h}};
    };

    for (std::uint32_t i = 0; i < n; ++i) {
        const std::int32_t mx = cl + static_cast<std::int32_t>(i) * step;
        const PRINT_HASH_MARK quarter{HASH_MARK_QUARTER, RECT{mx, qt, mx + inches(s.hash_mark_width_quarter), qb}};
        const PRINT_HASH_MARK eighth =
            short_mark(HASH_MARK_8TH, s.hash_mark_height_modifier_8th, s.hash_mark_width_8th, mx);
        switch (type) {
        case 0: m.hash_marks.push_back(i % 2 == 0 ? quarter : eighth); break;
        case 1:
            // Each group of four runs quarter, 16th, 8th, 16th.
            m.hash_marks.push_back(i % 4 == 0   ? quarter
                                   : i % 4 == 2 ? eighth
                                                : short_mark(HASH_MARK_16TH, s.hash_mark_height_modifier_16th,
                                                             s.hash_mark_width_16th, mx));
            break;
        case 2: m.hash_marks.push_back(i % 3 == 0 ? quarter : eighth); break;
        case 3:
            m.hash_marks.push_back(PRINT_HASH_MARK{HASH_MARK_SLASH, RECT{mx, qt, mx + inches(s.hash_mark_width_slash), qb}});
            break;
        default: m.hash_marks.push_back(quarter); break;
        }
    }
}

void CChordSheetLayout::layout_part_name(PRINT_MEASURE& m, const RECT& staff) {
    const CPrintSettings& s = m_settings;
    if (!s.print_part_names) return;
    EVENT32* ev = text_item_in(m_song.m_part_name_list, m.from, m.to);
    if (!ev) return;
    const PRINT_FONT& f = s.part_name_font;
    const std::int32_t border = inches(s.part_name_border_width);
    const std::int32_t il = inches(s.part_name_inner_left_margin), ir = inches(s.part_name_inner_right_margin);
    // The box starts after the time signature or the minimum margin, whichever reaches further
    // right.
    RECT box{std::max(m.left + m.time_sig_width, m.left + inches(s.part_name_min_outer_left_margin)),
             staff.top + inches(s.part_name_outer_top_margin),
             m.right - inches(s.part_name_min_outer_right_margin),
             staff.bottom - inches(s.part_name_outer_bottom_margin)};
    auto text_rect = [&](const RECT& b) {
        return RECT{b.left + border + il, b.top + border + inches(f.top_margin), b.right - border - ir,
                    b.bottom - border - inches(f.bottom_margin)};
    };
    m.part_name.text = m_song.m_part_name_list.get_event_text(*ev);
    const std::int32_t text_width = extent(f, m.part_name.text).cx;
    const std::int32_t needed = text_width + il + ir + 2 * border;
    // Spare width is split evenly, which centres the box: 1500 available and 900 needed moves each
    // side in by 300. A longer text keeps the full width.
    if (box.right - box.left > needed) {
        const std::int32_t excess = (box.right - box.left - needed) / 2;
        box.left += excess;
        box.right -= excess;
    }
    m.has_part_name = true;
    m.part_name_box = box;
    // Taken after the box has shrunk, so the fit test below compares against the final rectangle.
    m.part_name.rect = text_rect(box);
    m.part_name_centered = text_width <= m.part_name.rect.right - m.part_name.rect.left;
}
