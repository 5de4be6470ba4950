/*
 * Turns print settings and a song into page geometry. begin builds one line template and puts the
 * measure cursor at first_measure; each layout_page call then fills one page and leaves the cursor
 * where the next page starts. So begin has to come first, and pages have to be asked for in order
 * until done() is true. A page gets its header, then its footer, then as many lines as fit between
 * them, and each measure's place, clocks and flags are set before layout_measure fills in its
 * contents.
 */
#include "core/measures/CChordSheetLayout.h"

#include "core/measures/print_file_names.h"

#include "core/model/CTextEventList.h"
#include "core/song/CSong.h"

#include <algorithm>

// Settings and song are held by reference, so both must outlive this object.
CChordSheetLayout::CChordSheetLayout(const CPrintSettings& settings, CSong& song, TextMetrics metrics)
    : m_settings(settings), m_song(song), m_metrics(std::move(metrics)) {}

// A list holding just its end-of-track marker counts as empty, as does a lookup that finds
// nothing.
bool CChordSheetLayout::list_has_events(CEventList& list) {
    const EVENT32* ev = list.find_first_at_or_after(0);
    return ev && ev->status != EV_END_OF_TRACK;
}

bool CChordSheetLayout::text_list_has_events(CTextEventList& list) {
    list.items().ensure_start_item();
    return list_has_events(list.items());
}

// Each part is truncated to whole thousandths by itself; a 12-point font, for instance, has the
// height 12 * 1000 / 72 = 166.
std::int32_t CChordSheetLayout::row_height(const PRINT_FONT& f) const {
    return m_metrics(f, font_height(f)) + inches(f.top_margin) + inches(f.bottom_margin);
}

void CChordSheetLayout::layout_row() {
    const CPrintSettings& s = m_settings;
    // A chord, band style or comment row that is switched off or has no events in the song gets
    // height 0, so what follows moves up and all lines stay equally high.
    const std::int32_t chord_row =
        s.print_chords && list_has_events(m_song.m_chord_list) ? row_height(s.chord_font) : 0;
    const std::int32_t number_row = s.print_measure_number ? row_height(s.measure_number_font) : 0;
    // Number and chords share one row: 250 for chords and 180 for numbers gives 250.
    const std::int32_t head = std::max(chord_row, number_row);
    const std::int32_t top_margin = inches(s.measures_top_margin);
    const std::int32_t staff_height = inches(s.staff_height);

    m_number_rect = RECT{0, top_margin, 0, top_margin + head};
    m_chord_rect = m_number_rect;
    m_staff_rect.top = m_number_rect.bottom + inches(s.chords_staff_padding);
    m_staff_rect.bottom = m_staff_rect.top + staff_height;
    // The mark hangs from the staff top and adds nothing to the line height.
    m_drum_fill_rect.top = m_staff_rect.top + inches(s.drum_fill_top_margin);
    // A zero modifier from the file would divide by zero: no mark height then.
    const double fill = s.drum_fill_height_modifier != 0.0 ? staff_height / s.drum_fill_height_modifier : 0.0;
    m_drum_fill_rect.bottom = m_drum_fill_rect.top + static_cast<std::int32_t>(fill);
    const std::int32_t band_row = s.print_band_style_changes && list_has_events(m_song.m_band_style_list)
                                      ? row_height(s.band_style_font)
                                      : 0;
    m_band_style_rect = RECT{0, m_staff_rect.bottom, 0, m_staff_rect.bottom + band_row};
    const std::int32_t comments_row =
        s.print_comments && text_list_has_events(m_song.m_comments_list) ? row_height(s.comments_font) : 0;
    m_comments_rect = RECT{0, m_band_style_rect.bottom, 0, m_band_style_rect.bottom + comments_row};
    // The bottom is the line height layout_page steps by; it equals m_comments_rect.bottom plus
    // the bottom margin, so a new row must be added to this sum too.
    m_row_rect = RECT{0, 0, 0,
                      top_margin + inches(s.measures_bottom_margin) + staff_height + inches(s.chords_staff_padding) +
                          head + band_row + comments_row};
}

void CChordSheetLayout::begin() {
    layout_row();
    m_current_measure = m_settings.first_measure;
    m_done = false;
}

bool CChordSheetLayout::part_name_inside(std::uint32_t from, std::uint32_t to) {
    CMeasureItemEventList& items = m_song.m_part_name_list.items();
    const EVENT32* ev = items.find_first_at_or_after(from);
    return ev && ev->status != EV_END_OF_TRACK && ev->clocks <= to;
}

PRINT_PAGE CChordSheetLayout::layout_page(int number, const RECT& draw) {
    const CPrintSettings& s = m_settings;
    PRINT_PAGE page;
    page.number = number;
    page.fill_background = s.page_bk_color != 0xFFFFFFu;
    page.page = RECT{draw.left + inches(s.extra_left_margin), draw.top + inches(s.extra_top_margin),
                     draw.right - inches(s.extra_right_margin), draw.bottom - inches(s.extra_bottom_margin)};
    page.body = page.page;
    page.body.right -= inches(s.right_margin_body_adjustment);
    std::int32_t y = page.page.top;

    if (number == 1 || s.display_header_on_page_1_only == 0) {
        struct HEADER_ITEM {
            std::int32_t on;
            int font;
            const PRINT_FONT* record;
            const std::string* text;
            int align;
        };
        const std::string title =
            m_untitled_name.empty() ? m_song.m_title : printed_song_title(m_song.m_title, m_untitled_name);
        const HEADER_ITEM items[] = {
            {s.print_title, CPrintSettings::FONT_TITLE, &s.title_font, &title, PRINT_ALIGN_CENTER},
            {s.print_subtitle, CPrintSettings::FONT_SUBTITLE, &s.subtitle_font, &m_song.m_subtitle,
             PRINT_ALIGN_CENTER},
            {s.print_instructions, CPrintSettings::FONT_INSTRUCTIONS, &s.instructions_font, &m_song.m_instructions,
             PRINT_ALIGN_CENTER},
            {s.print_author, CPrintSettings::FONT_AUTHOR, &s.author_font, &m_song.m_author, PRINT_ALIGN_RIGHT},
            {s.print_copyright, CPrintSettings::FONT_COPYRIGHT, &s.copyright_font, &m_song.m_copyright,
             PRINT_ALIGN_RIGHT},
        };
        for (const HEADER_ITEM& h : items) {
            // An item that is off or empty takes no height, so the next one moves up.
            if (!h.on || h.text->empty()) continue;
            y += inches(h.record->top_margin);
            PRINT_TEXT t;
            t.font = h.font;
            t.text = *h.text;
            t.align = h.align;
            t.rect = RECT{page.page.left, y, h.align == PRINT_ALIGN_CENTER ? page.page.right : page.body.right,
                          page.page.bottom};
            page.header.push_back(std::move(t));
            y += m_metrics(*h.record, font_height(*h.record)) + inches(h.record->bottom_margin);
        }
    }

    std::int32_t body_bottom = page.page.bottom;
    if (s.print_page_numbers && (number != 1 || s.skip_page_number_on_page_1 == 0)) {
        const PRINT_FONT& f = s.page_number_font;
        const std::int32_t footer = row_height(f);
        page.has_footer = true;
        page.footer.font = CPrintSettings::FONT_PAGE_NUMBER;
        page.footer.text = "- " + std::to_string(number) + " -";
        // The text starts below the font's top margin: with a page bottom of 10000, a footer of
        // 300 and a top margin of 50 it starts at 9750, while the body ends at 9700.
        page.footer.rect =
            RECT{page.page.left, page.page.bottom - (footer - inches(f.top_margin)), page.body.right, page.page.bottom};
        body_bottom -= footer;
    }

    const int per_line = measures_per_line();
    const std::int32_t line_height = m_row_rect.bottom;
    bool first_on_page = true;
    for (;;) {
        if (s.last_measure < m_current_measure) {
            m_done = true;
            return page;
        }
        PRINT_LINE line;
        line.top = y;
        line.staff = RECT{page.body.left, y + m_staff_rect.top, page.body.right, y + m_staff_rect.bottom};
        const std::int32_t t = line.staff.top, b = line.staff.bottom, h = b - t, q = h / 4;
        // The order is top, bottom, then the inner lines. The last is measured up from the bottom
        // to keep rounding symmetrical: a height of 502 gives 0, 502, 125, 251, 377.
        const std::int32_t staff_lines[5] = {t, b, t + q, t + h / 2, b - q};
        std::copy(std::begin(staff_lines), std::end(staff_lines), line.staff_lines);

        const std::int32_t w = (line.staff.right - line.staff.left) / per_line;
        std::int32_t x = line.staff.left;
        bool first_in_line = true;
        const std::int32_t line_first = m_current_measure;
        for (std::int32_t m = m_current_measure; m <= line_first + per_line - 1; ++m) {
            CTimeSigEventList& ts = m_song.m_time_sig_list;
            const std::uint32_t from = ts.measure_to_clocks(m);
            const std::uint32_t next = ts.measure_to_clocks(m + 1);
            // The last clock is inclusive; a measure without length falls back to its first clock
            // instead of ending before it.
            const std::uint32_t to = next > from ? next - 1 : from;
            // The first measure of a line is exempt: breaking there would leave the line empty and
            // the cursor unmoved, and the layout would never finish.
            if (s.line_break_before_part_names && m != line_first && part_name_inside(from, to)) {
                line.part_name_break = true;
                line.break_x = x;
                line.clear_rect = RECT{x, t - inches(s.line_break_extra_clear_padding_top), page.page.right,
                                       b + inches(s.line_break_extra_clear_padding_bottom)};
                break;
            }
            PRINT_MEASURE pm;
            pm.measure = m;
            pm.from = from;
            pm.to = to;
            pm.left = x;
            pm.right = x + w;
            pm.first_in_line = first_in_line;
            pm.first_on_page = first_on_page;
            layout_measure(pm, line.staff, y);
            line.measures.push_back(pm);
            x += w;
            // Advances just for measures placed, so one cut off by a part name break opens the
            // next line.
            ++m_current_measure;
            first_in_line = false;
            first_on_page = false;
        }
        page.lines.push_back(std::move(line));
        y += line_height;
        // Tested after a line is placed, so even a very low page takes one line and the job moves
        // on.
        if (y + line_height > body_bottom) break;
    }
    // Catches the last measure landing on the last line that fits, which would otherwise cause an
    // extra page without measures.
    if (s.last_measure < m_current_measure) m_done = true;
    return page;
}
