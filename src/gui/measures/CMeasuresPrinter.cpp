/*
 * Draws a laid-out chord sheet page by page onto a device context. begin_printing fixes the
 * resolution scales, builds fonts and pens, and gives the layout callbacks that measure text with
 * those same fonts, so that the room reserved matches what is drawn. print_page obtains one page
 * in thousandths of an inch and turns its coordinates into device pixels while drawing. The layout
 * is stepped forward from page 1, so its position and m_next_page have to move together. After
 * end_printing has dropped the layout, begin_printing must run again before a page can print.
 */
#include "gui/measures/CMeasuresPrinter.h"

#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/measures/measure_drawing.h"

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cmath>

namespace {

// A position in this table is the font index shared by record(), m_fonts and the FONT_ constants
// the drawing code passes, so the order has to match those constants. Reordering it would draw
// texts in another text's font and colour.
const PRINT_FONT CPrintSettings::*const FONT_RECORDS[CPrintSettings::FONT_COUNT] = {
    &CPrintSettings::title_font,     &CPrintSettings::subtitle_font,   &CPrintSettings::instructions_font,
    &CPrintSettings::author_font,    &CPrintSettings::copyright_font,  &CPrintSettings::chord_font,
    &CPrintSettings::measure_number_font, &CPrintSettings::comments_font, &CPrintSettings::part_name_font,
    &CPrintSettings::band_style_font, &CPrintSettings::time_sig_font,  &CPrintSettings::page_number_font,
};

// A solid pen of a width in thousandths of an inch; never thinner than one device pixel.
wxPen make_pen(COLORREF colour, double inches, double scale) {
    // With 10 thousandths at 300 pixels per inch (scale 0.3) the pen is 3 pixels wide; 1
    // thousandth gives 0.3, rounds to 0 and is raised to 1.
    const int width = std::max(1, static_cast<int>(std::lround(CChordSheetLayout::inches(inches) * scale)));
    return wxPen(to_colour(colour), width, wxPENSTYLE_SOLID);
}

// Clips to a box for its lifetime. A graphics context's drawing context made over a
// native surface knows no size of its own and would clip everything once the box is
// released, so its context's state is saved and restored instead.
class BoxClip {
public:
    BoxClip(wxDC& dc, const wxRect& box) {
        if (auto* gcdc = dynamic_cast<wxGCDC*>(&dc); gcdc && gcdc->GetGraphicsContext()) {
            m_gc = gcdc->GetGraphicsContext();
            // The state is saved before the clip is set, so that popping it also takes the clip
            // away.
            m_gc->PushState();
            m_gc->Clip(box.x, box.y, box.width, box.height);
        } else {
            m_clipper = std::make_unique<wxDCClipper>(dc, box);
        }
    }
    ~BoxClip() {
        if (m_gc) m_gc->PopState();
    }
    BoxClip(const BoxClip&) = delete;
    BoxClip& operator=(const BoxClip&) = delete;

private:
    // Stays null when wxDCClipper does the work, which tells the destructor that there is no state
    // to pop. The context belongs to the drawing context and is not deleted here.
    wxGraphicsContext* m_gc = nullptr;
    std::unique_ptr<wxDCClipper> m_clipper;
};

}  // namespace

CMeasuresPrinter::~CMeasuresPrinter() = default;

// A song given explicitly wins over the view's. The result is null when there is neither;
// prepare_layout dereferences it unchecked and relies on the test in begin_printing.
CSong* CMeasuresPrinter::song() const {
    if (m_song) return m_song;
    return m_view ? m_view->song() : nullptr;
}

// Returns the record inside the settings, not a copy: prepare_layout finds a font's index by
// comparing these addresses. The index is not checked, and m_settings must be set.
const PRINT_FONT& CMeasuresPrinter::record(int index) const { return m_settings->*FONT_RECORDS[index]; }

void CMeasuresPrinter::set_first_measure(std::uint32_t clock) {
    if (CSong* s = song(); s && m_settings) m_settings->first_measure = s->m_time_sig_list.measure_at(clock);
}

void CMeasuresPrinter::set_last_measure(std::uint32_t clock) {
    if (CSong* s = song(); s && m_settings) m_settings->last_measure = s->m_time_sig_list.measure_at(clock);
}

int CMeasuresPrinter::px(std::int32_t thousandths) const {
    return static_cast<int>(std::lround(thousandths * m_scale_x));
}
int CMeasuresPrinter::dx(std::int32_t x) const { return static_cast<int>(std::lround(x * m_scale_x)); }
int CMeasuresPrinter::dy(std::int32_t y) const { return static_cast<int>(std::lround(y * m_scale_y)); }

// The edges are rounded and the size is their difference, so boxes that share an edge in the
// layout share it in pixels. At scale 0.3, left 4 and right 12 become 1 and 4, a width of 3;
// rounding the width 8 by itself would give 2 and leave a gap before the next box.
wxRect CMeasuresPrinter::device_rect(const RECT& r) const {
    const int l = dx(r.left), t = dy(r.top);
    return wxRect(l, t, dx(r.right) - l, dy(r.bottom) - t);
}

void CMeasuresPrinter::create_fonts() {
    // The face is mapped to an installed one, then the size is corrected until the printer
    // measures the height the settings ask for: pixel sizes differ between device kinds.
    for (int i = 0; i < CPrintSettings::FONT_COUNT; ++i) {
        const PRINT_FONT& r = record(i);
        const int target = std::max(1, static_cast<int>(std::lround(CChordSheetLayout::font_height(r) * m_scale_y)));
        wxFont f = make_pixel_font(r.face_name, target);
        f.SetWeight(r.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
        f.SetStyle(r.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
        f.SetUnderlined(r.underline != 0);
        if (m_measuring_dc) {
            for (int pass = 0; pass < 2; ++pass) {
                wxCoord w = 0, h = 0;
                m_measuring_dc->GetTextExtent("Ag", &w, &h, nullptr, nullptr, &f);
                // A height of zero cannot be divided by, and a pixel of difference is accepted as
                // rounding. Otherwise the size is scaled by the ratio: 12 points measuring 60
                // pixels for a target of 50 become 10 points.
                if (h <= 0 || std::abs(h - target) <= 1) break;
                f.SetFractionalPointSize(std::max(0.5, f.GetFractionalPointSize() * target / h));
            }
        }
        m_fonts[i] = f;
    }
}

void CMeasuresPrinter::create_pens() {
    const CPrintSettings& s = *m_settings;
    m_staff_pen = make_pen(s.staff_color, s.staff_pen_width, m_scale_x);
    m_part_name_pen = make_pen(s.part_name_border_color, s.part_name_border_width, m_scale_x);
    m_band_style_pen = make_pen(s.band_style_name_border_color, s.band_style_name_border_width, m_scale_x);
}

// Needs settings and a song. The scales and the measuring context come first because create_fonts
// and create_pens use them. The callbacks capture this object and read m_measuring_dc and m_fonts
// when called, so print_page can switch them to another context without rebuilding the layout.
void CMeasuresPrinter::prepare_layout(wxDC& dc, const PRINT_INFO& info) {
    m_scale_x = info.ppi_x / 1000.0;
    m_scale_y = info.ppi_y / 1000.0;
    m_measuring_dc = &dc;
    create_fonts();
    create_pens();
    // The layout measures with the printer's fonts; it keeps the fonts by their records.
    auto index_of = [this](const PRINT_FONT& f) {
        // Records are matched by address, so two with equal contents still find their own fonts. A
        // record from outside m_settings falls back to index 0, the title font.
        for (int i = 0; i < CPrintSettings::FONT_COUNT; ++i)
            if (&record(i) == &f) return i;
        return 0;
    };
    auto to_thousandths_x = [this](wxCoord v) { return static_cast<std::int32_t>(std::lround(v / m_scale_x)); };
    auto to_thousandths_y = [this](wxCoord v) { return static_cast<std::int32_t>(std::lround(v / m_scale_y)); };
    m_layout = std::make_unique<CChordSheetLayout>(
        *m_settings, *song(), [this, index_of, to_thousandths_y](const PRINT_FONT& f, std::int32_t) {
            wxCoord w = 0, h = 0, descent = 0, leading = 0;
            // The height already contains the descent, so only the leading is added to get the
            // distance between lines.
            m_measuring_dc->GetTextExtent("Ag", &w, &h, &descent, &leading, &m_fonts[index_of(f)]);
            return to_thousandths_y(h + leading);
        });
    if (const auto* doc = m_view ? dynamic_cast<const CVorbelDoc*>(m_view->GetDocument()) : nullptr)
        m_layout->m_untitled_name = doc->song_name();
    m_layout->set_text_extent(
        [this, index_of, to_thousandths_x, to_thousandths_y](const PRINT_FONT& f, std::int32_t,
                                                             const std::string& t) {
            wxCoord w = 0, h = 0;
            m_measuring_dc->GetTextExtent(wxString::FromUTF8(t), &w, &h, nullptr, nullptr, &m_fonts[index_of(f)]);
            return SIZE32{to_thousandths_x(w), to_thousandths_y(h)};
        },
        [this, index_of, to_thousandths_x](const PRINT_FONT& f, std::int32_t) {
            // GetCharWidth takes no font argument, so the font has to be selected into the
            // context. That does not disturb drawing, since text() selects its own font each time.
            m_measuring_dc->SetFont(m_fonts[index_of(f)]);
            return to_thousandths_x(m_measuring_dc->GetCharWidth());
        });
}

void CMeasuresPrinter::begin_printing(wxDC& dc, PRINT_INFO& info) {
    if (!m_settings || !song()) {
        info.continue_printing = false;
        m_done = true;
        return;
    }
    // A range past the song's end would print empty lines without end.
    CSong& s = *song();
    const std::uint32_t end = s.get_end_clocks(false);
    // The end is taken as exclusive: if a song ends on a bar line at clock 1920, that clock
    // already belongs to the next measure and 1919 to the last one. An end of 0 is kept at 0, as
    // the unsigned subtraction would wrap.
    const std::int32_t last = s.m_time_sig_list.measure_at(end > 0 ? end - 1 : 0);
    // The lowered value is written into the caller's settings and is not restored after printing.
    m_settings->last_measure = std::min(m_settings->last_measure, last);
    prepare_layout(dc, info);
    m_layout->begin();
    m_next_page = 1;
    m_done = false;
    info.continue_printing = true;
}

void CMeasuresPrinter::prepare_dc(wxDC&, PRINT_INFO* info) {
    if (info) info->continue_printing = !m_done;
}

// Runs the whole layout without drawing, then rewinds it so that printing can follow directly. The
// count holds only for the same draw_rect. The result is 0 without a layout and otherwise at least
// 1; the cap ends the loop should the layout not report that it is done.
int CMeasuresPrinter::count_pages(wxDC& dc, PRINT_INFO& info) {
    begin_printing(dc, info);
    if (!m_layout) return 0;
    int pages = 0;
    // Every page uses at least one line, so the range bounds the count.
    while (!m_layout->done() && pages < 100000) m_layout->layout_page(++pages, info.draw_rect);
    m_layout->begin();
    m_next_page = 1;
    m_done = false;
    return std::max(1, pages);
}

// Pages before the one wanted are laid out and discarded. After page 5 the counter is 6, so page 6
// follows at once, while page 3 restarts the layout, passes over 1 and 2 and leaves the counter at
// 4. Asking for the same page twice also restarts it.
PRINT_PAGE CMeasuresPrinter::page_at(int number, const RECT& draw) {
    if (number < m_next_page) {
        m_layout->begin();
        m_next_page = 1;
    }
    while (m_next_page < number && !m_layout->done()) m_layout->layout_page(m_next_page++, draw);
    m_next_page = number + 1;
    return m_layout->layout_page(number, draw);
}

void CMeasuresPrinter::print_page(wxDC& dc, PRINT_INFO& info) {
    if (!m_layout) return;
    // Laying out the page calls the measuring callbacks, so they must be pointed at this page's
    // context first.
    m_measuring_dc = &dc;
    const PRINT_PAGE page = page_at(info.current_page, info.draw_rect);
    // Read after the layout has advanced, so that it tells whether anything follows this page.
    m_done = m_layout->done();
    const CPrintSettings& s = *m_settings;


    if (page.fill_background) fill(dc, info.draw_rect, s.page_bk_color);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    draw_header(dc, page);
    for (const PRINT_LINE& line : page.lines) draw_line(dc, line, page);
    info.continue_printing = !m_done;
}

void CMeasuresPrinter::end_printing(wxDC&, PRINT_INFO&) {
    for (wxFont& f : m_fonts) f = wxFont();
    m_staff_pen = m_part_name_pen = m_band_style_pen = wxPen();
    m_layout.reset();
    m_measuring_dc = nullptr;
}

void CMeasuresPrinter::fill(wxDC& dc, const RECT& r, COLORREF colour) const {
    // Without this the rectangle would be outlined in whatever pen was last selected. The
    // transparent pen stays selected, so callers choose a pen again before drawing lines.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(to_colour(colour)));
    dc.DrawRectangle(device_rect(r));
}

// Draws four lines, leaving the inside untouched by the current brush. A box from 0 to 100 at
// scale 0.3 is filled on rows 0 to 29 and has its lower line on row 30; lower_edge_inside moves
// that line up to row 29.
void CMeasuresPrinter::frame(wxDC& dc, const RECT& r, const wxPen& pen, bool lower_edge_inside) const {
    dc.SetPen(pen);
    const int l = dx(r.left), t = dy(r.top), rr = dx(r.right), b = dy(r.bottom) - (lower_edge_inside ? 1 : 0);
    dc.DrawLine(l, t, rr, t);
    dc.DrawLine(rr, t, rr, b);
    dc.DrawLine(rr, b, l, b);
    dc.DrawLine(l, b, l, t);
}

void CMeasuresPrinter::text(wxDC& dc, int font_index, const std::string& s, const RECT& r, TextPlace place,
                            bool clip, bool opaque) const {
    if (s.empty()) return;
    const wxString t = wxString::FromUTF8(s);
    dc.SetFont(m_fonts[font_index]);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(t, &w, &h);
    const wxRect box = device_rect(r);
    int x = box.x, y = box.y;
    switch (place) {
    case TOP_CENTRE: x = box.x + (box.width - w) / 2; break;
    // GetRight() is the last pixel inside the box, hence the + 1: a box at 100 with width 50 and a
    // text 20 wide give x = 130.
    case TOP_RIGHT: x = box.GetRight() + 1 - w; break;
    case BOTTOM_LEFT: y = box.GetBottom() + 1 - h; break;
    case BOTTOM_CENTRE:
        x = box.x + (box.width - w) / 2;
        y = box.GetBottom() + 1 - h;
        break;
    case MIDDLE_LEFT: y = box.y + (box.height - h) / 2; break;
    case MIDDLE_CENTRE:
        x = box.x + (box.width - w) / 2;
        y = box.y + (box.height - h) / 2;
        break;
    }
    // Declared outside the condition so that the clip lasts until the text is drawn; it also
    // bounds the opaque background.
    std::unique_ptr<BoxClip> clipper;
    if (clip) {
        if (box.width <= 0 || box.height <= 0) return;
        clipper = std::make_unique<BoxClip>(dc, box);
    }
    if (opaque) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(to_colour(m_settings->page_bk_color)));
        dc.DrawRectangle(x, y, w, h);
    }
    dc.SetTextForeground(to_colour(record(font_index).color));
    dc.DrawText(t, x, y);
}

void CMeasuresPrinter::draw_header(wxDC& dc, const PRINT_PAGE& page) const {
    for (const PRINT_TEXT& t : page.header)
        text(dc, t.font, t.text, t.rect, t.align == PRINT_ALIGN_RIGHT ? TOP_RIGHT : TOP_CENTRE, false);
    if (page.has_footer) text(dc, page.footer.font, page.footer.text, page.footer.rect, TOP_CENTRE, false);
}

void CMeasuresPrinter::draw_line(wxDC& dc, const PRINT_LINE& line, const PRINT_PAGE&) const {
    dc.SetPen(m_staff_pen);
    const int l = dx(line.staff.left), r = dx(line.staff.right), t = dy(line.staff.top), b = dy(line.staff.bottom);
    for (std::int32_t y : line.staff_lines) dc.DrawLine(l, dy(y), r, dy(y));
    dc.DrawLine(r, t, r, b);
    for (const PRINT_MEASURE& m : line.measures) {
        // draw_measure leaves pens of its own selected, so the staff pen is chosen again for each
        // bar line.
        dc.SetPen(m_staff_pen);
        dc.DrawLine(dx(m.left), t, dx(m.left), b);
        draw_measure(dc, m, line);
    }
    if (line.part_name_break) {
        // Comes after the measures because it wipes out what they and the staff lines drew in this
        // area; the bar line at the break is then drawn over it.
        fill(dc, line.clear_rect, m_settings->page_bk_color);
        dc.SetPen(m_staff_pen);
        dc.DrawLine(dx(line.break_x), t, dx(line.break_x), b);
    }
}

// The order is the stacking order: the drum fill mark lies under the chords, whose opaque
// background covers it, and the part name box comes last, over everything else in the measure.
void CMeasuresPrinter::draw_measure(wxDC& dc, const PRINT_MEASURE& m, const PRINT_LINE&) const {
    const CPrintSettings& s = *m_settings;
    if (m.has_time_sig) {
        fill(dc, m.time_sig_box, s.time_sig_bk_color);
        // The numerator rests on the bottom of its rectangle and the denominator hangs from the
        // top of its own, so spare height falls above the one and below the other.
        text(dc, CPrintSettings::FONT_TIME_SIG, m.numerator.text, m.numerator.rect, BOTTOM_CENTRE, false);
        text(dc, CPrintSettings::FONT_TIME_SIG, m.denominator.text, m.denominator.rect, TOP_CENTRE, false);
    }
    if (m.has_number)
        text(dc, CPrintSettings::FONT_MEASURE_NUMBER, m.number.text, m.number.rect, BOTTOM_LEFT, true);
    if (m.has_drum_fill) fill(dc, m.drum_fill, s.drum_fill_mark_color);
    for (const PRINT_MEASURE_TEXT& c : m.chords)
        text(dc, CPrintSettings::FONT_CHORD, c.text, c.rect, BOTTOM_LEFT, true, true);
    if (m.has_band_style) {
        const wxRect box = device_rect(m.band_style_box);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(to_colour(s.band_style_name_bk_color)));
        dc.DrawRectangle(box);
        frame(dc, m.band_style_box, m_band_style_pen, false);
        text(dc, CPrintSettings::FONT_BAND_STYLE, m.band_style.text, m.band_style.rect, BOTTOM_LEFT, true);
    }
    if (m.has_comment)
        text(dc, CPrintSettings::FONT_COMMENTS, m.comment.text, m.comment.rect, BOTTOM_LEFT, true);
    if (!m.hash_marks.empty()) {
        const wxPen slash = make_pen(s.hash_mark_color, s.hash_mark_width_slash_pen, m_scale_x);
        for (const PRINT_HASH_MARK& h : m.hash_marks) {
            if (h.kind == HASH_MARK_SLASH) {
                dc.SetPen(slash);
                dc.DrawLine(dx(h.rect.left), dy(h.rect.bottom), dx(h.rect.right), dy(h.rect.top));
            } else {
                // A mark never vanishes below one device pixel.
                wxRect r = device_rect(h.rect);
                // At scale 0.3 a mark from 2 to 4 has both edges rounded to 1, a width of 0 that
                // would not show.
                r.width = std::max(1, r.width);
                r.height = std::max(1, r.height);
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(wxBrush(to_colour(s.hash_mark_color)));
                dc.DrawRectangle(r);
            }
        }
    }
    if (m.has_part_name) {
        fill(dc, m.part_name_box, s.part_name_bk_color);
        frame(dc, m.part_name_box, m_part_name_pen, true);
        text(dc, CPrintSettings::FONT_PART_NAME, m.part_name.text, m.part_name.rect,
             m.part_name_centered ? MIDDLE_CENTRE : MIDDLE_LEFT, true);
    }
}
