/*
 * Gives the board logic of CMixingBoard a window: mouse events, tick times and timer events go
 * into the base class, which calls back through draw_element, capture_mouse, release_mouse and
 * schedule_repeat. Drawing goes through m_canvas. A paint composes the whole board there,
 * background first, then each strip with its elements, and copies it to the screen; draw_element
 * updates one element on the canvas between paints. Both use draw_kind, so an element looks the
 * same either way. Bitmaps are fetched once per id and held until the window is destroyed.
 */
#include "gui/mixingboard/CMixingBoardWnd.h"

#include "gui/base/mouse_capture.h"
#include "gui/controls/drawing_helpers.h"
#include "core/mixingboard/CBoardElement.h"
#include "core/mixingboard/CBoardElementGroup.h"
#include "core/mixingboard/board_kinds.h"
#include "core/platform/platform_time.h"
#include "gui/base/CResourceManager.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

wxFont font_of(const LOGFONT& f, int pixel_height) {
    // Height 0 keeps the toolkit's default size. A weight of 0 or less becomes 400, the normal
    // weight.
    wxFontInfo info = pixel_height == 0 ? wxFontInfo() : wxFontInfo(wxSize(0, pixel_height));
    if (f.lfFaceName[0]) info.FaceName(wxString::FromUTF8(f.lfFaceName));
    info.Weight(f.lfWeight > 0 ? f.lfWeight : 400).Italic(f.lfItalic != 0).Underlined(f.lfUnderline != 0);
    return wxFont(info);
}

// The text broken at spaces into lines no wider than width (a single word longer
// than the width keeps its own line).
std::vector<wxString> wrap_words(wxDC& dc, const wxString& text, int width) {
    std::vector<wxString> lines;
    wxString line;
    std::istringstream words(text.utf8_string());
    std::string word;
    while (words >> word) {
        const wxString w = wxString::FromUTF8(word);
        const wxString candidate = line.empty() ? w : line + " " + w;
        // The test for an empty line keeps a too wide first word from pushing an empty line ahead
        // of it. If "Bass Drum" fits but "Bass Drum Left" does not, the lines are "Bass Drum" and
        // "Left".
        if (!line.empty() && dc.GetTextExtent(candidate).x > width) {
            lines.push_back(line);
            line = w;
        } else {
            line = candidate;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Right and bottom count as part of the rectangle, hence the + 1: left 10 and right 19 make a
// width of 10.
wxRect rect_of(const RECT& r) { return wxRect(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1); }

// A label's text at the size of the desktop's own texts (or the label's font where that is
// larger), made smaller only as far as the text needs to fit the label's area; its lines
// with the font that fits.
std::vector<wxString> fit_label_text(wxDC& dc, const LOGFONT& f, bool word_wrap, const wxString& text, const wxRect& area) {
    // The lower bound of 1 keeps the size positive when lfHeight is 0. With lfHeight -11 and a
    // desktop font of 16 pixels, the sizes tried run from 16 down to 11, and 11 is taken even if
    // the text still does not fit.
    const int smallest = std::max(1, std::abs(f.lfHeight));
    int size = std::max(smallest, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPixelSize().y);
    for (;; --size) {
        // The font of the last try stays selected in dc; draw_label relies on this when it
        // measures and draws the lines.
        dc.SetFont(font_of(f, size));
        const std::vector<wxString> lines = word_wrap ? wrap_words(dc, text, area.width) : std::vector<wxString>{text};
        int widest = 0;
        for (const wxString& line : lines) widest = std::max(widest, dc.GetTextExtent(line).x);
        if (size <= smallest || (widest <= area.width && int(lines.size()) * dc.GetCharHeight() <= area.height))
            return lines;
    }
}

}  // namespace

CMixingBoardWnd::CMixingBoardWnd() : m_repeat_timer(this) {}

CMixingBoardWnd::~CMixingBoardWnd() {
    m_repeat_timer.Stop();
    // One release for each id in the cache, matching the single get_bitmap call that bitmap() made
    // for it.
    for (auto& [id, bmp] : m_bitmaps) g_resource_manager.release_bitmap(bmp);
}

bool CMixingBoardWnd::create(wxWindow* parent, const wxRect& rect, int id) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);   // every pixel comes from the canvas
    if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE,
                          "Mixing Board"))
        return false;
    Bind(wxEVT_PAINT, &CMixingBoardWnd::on_paint, this);
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN,
                             wxEVT_RIGHT_DCLICK, wxEVT_RIGHT_UP, wxEVT_MOTION})
        Bind(type, &CMixingBoardWnd::on_mouse, this);
    Bind(wxEVT_TIMER, &CMixingBoardWnd::on_timer, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMixingBoardWnd::on_capture_lost, this);
    // The board's id is no command: no frame above may enable or disable it.
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {});
    return true;
}

wxBitmap* CMixingBoardWnd::bitmap(unsigned id) {
    if (id == 0) return nullptr;
    auto it = m_bitmaps.find(id);
    if (it != m_bitmaps.end()) return it->second;
    wxBitmap* b = g_resource_manager.get_bitmap(id);
    // The result is stored whatever it is, so a null is remembered too and the id is not looked up
    // again.
    m_bitmaps[id] = b;
    return b;
}

void CMixingBoardWnd::ensure_canvas() {
    const wxSize size = GetClientSize();
    if (m_canvas.IsOk() && m_canvas.GetWidth() >= size.x && m_canvas.GetHeight() >= size.y) return;
    // The canvas only grows, each side on its own: from 800 x 600, a client area of 1000 x 500
    // gives 1000 x 600. The floor of 1 avoids an empty bitmap when the window has no size yet.
    wxBitmap grown(std::max(size.x, m_canvas.IsOk() ? m_canvas.GetWidth() : 1),
                   std::max(size.y, m_canvas.IsOk() ? m_canvas.GetHeight() : 1), 24);
    wxMemoryDC dc(grown);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    if (m_canvas.IsOk()) dc.DrawBitmap(m_canvas, 0, 0);
    // A bitmap may be selected into only one device context at a time, and the next drawing
    // selects the canvas again.
    dc.SelectObject(wxNullBitmap);
    m_canvas = grown;
}

void CMixingBoardWnd::on_paint(wxPaintEvent&) {
    wxPaintDC screen(this);
    ensure_canvas();
    {
        // The inner block ends this context before the canvas is drawn to the screen, which needs
        // the bitmap deselected.
        wxMemoryDC dc(m_canvas);
        if (m_first_paint) {
            // Once per board: whatever no strip or element covers stays black.
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            m_first_paint = false;
        }
        if (wxBitmap* bg = bitmap(m_background_id)) {
            const wxSize size = GetClientSize();
            // A bitmap with no width or height would keep the tiling loops from ever advancing.
            // With a width of 128 and a client width of 300, tiles start at x = 0, 128 and 256.
            if (m_tile_background && bg->GetWidth() > 0 && bg->GetHeight() > 0) {
                for (int y = 0; y < size.y; y += bg->GetHeight())
                    for (int x = 0; x < size.x; x += bg->GetWidth()) dc.DrawBitmap(*bg, x, y);
            } else {
                dc.DrawBitmap(*bg, 0, 0);
            }
        }
        // Drawing order is stacking order: a strip's picture goes under its own elements, and a
        // later strip covers an earlier one where they overlap.
        for (int g = 0; g < group_count(); ++g) {
            CBoardElementGroup& strip = *get_group(g);
            if (wxBitmap* bg = bitmap(strip.m_background_id))
                blit_bitmap(dc, bg, strip.m_origin.x, strip.m_origin.y, strip.m_width, strip.m_height);
            for (int i = 0; i < strip.element_count(); ++i) draw_kind(dc, *strip.get_element(i));
        }
    }
    screen.DrawBitmap(m_canvas, 0, 0);
}

void CMixingBoardWnd::draw_element(CBoardElement& element) {
    if (!m_canvas.IsOk()) return;   // the first paint draws everything
    {
        wxMemoryDC dc(m_canvas);
        draw_kind(dc, element);
    }
    // The canvas is already up to date here; the refresh only asks for a paint, without erasing
    // the background first.
    RefreshRect(rect_of(element.m_board_rect), false);
}

void CMixingBoardWnd::draw_kind(wxDC& dc, CBoardElement& e) {
    switch (e.m_kind) {
        case BOARD_KIND_KNOB: draw_knob(dc, e); break;
        case BOARD_KIND_FADER: draw_fader(dc, e); break;
        case BOARD_KIND_LABEL: draw_label(dc, e); break;
        case BOARD_KIND_DIGITS: draw_digits(dc, e); break;
        default: break;   // spinners are zones over the strip's arrows
    }
}

void CMixingBoardWnd::draw_knob(wxDC& dc, CBoardElement& e) {
    const auto* b = board_block<BOARD_KNOB_BLOCK>(e, BOARD_KIND_KNOB);
    if (!b) return;
    if (wxBitmap* face = bitmap(b->bitmap_id)) dc.DrawBitmap(*face, e.m_board_rect.left, e.m_board_rect.top);
    POINT end;
    // Without a pointer end only the knob's face is shown.
    if (!knob_pointer_end(e, end)) return;
    const POINT pivot = knob_pivot(e);
    dc.SetPen(wxPen(colour_of(b->pen_colour), b->pen_width));
    dc.DrawLine(pivot.x, pivot.y, end.x, end.y);
    dc.SetPen(wxNullPen);
}

void CMixingBoardWnd::draw_fader(wxDC& dc, CBoardElement& e) {
    auto* b = board_block<BOARD_FADER_BLOCK>(e, BOARD_KIND_FADER);
    if (!b) return;
    // The thumb's rectangle is relative to the element, so the element's left and top are added
    // when it is drawn. It is also kept in the block, which therefore changes with each drawing.
    b->thumb_rect = fader_thumb_rect(e);
    // The canvas is the off-screen picture: background then thumb, shown in one copy.
    if (wxBitmap* bg = bitmap(b->background_id)) blit_bitmap(dc, bg, e.m_board_rect.left, e.m_board_rect.top, e.m_width, e.m_height);
    if (wxBitmap* thumb = bitmap(b->thumb_id))
        dc.DrawBitmap(*thumb, e.m_board_rect.left + b->thumb_rect.left, e.m_board_rect.top + b->thumb_rect.top);
}

void CMixingBoardWnd::draw_label(wxDC& dc, CBoardElement& e) {
    const auto* b = board_block<BOARD_LABEL_BLOCK>(e, BOARD_KIND_LABEL);
    if (!b) return;
    if (wxBitmap* face = bitmap(b->bitmap_id)) dc.DrawBitmap(*face, e.m_board_rect.left, e.m_board_rect.top);
    const wxRect area(e.m_board_rect.left + b->margin_left, e.m_board_rect.top + b->margin_top,
                      e.m_width - b->margin_left - b->margin_right, e.m_height - b->margin_top - b->margin_bottom);
    // Margins can use up the whole plate: a width of 10 with margins of 6 and 6 leaves -2, and no
    // text is drawn.
    if (area.width <= 0 || area.height <= 0) return;
    wxDCClipper clip(dc, area);
    dc.SetTextForeground(colour_of(b->text_colour));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // The name in the middle of its plate, as large as the plate takes it.
    const std::vector<wxString> lines = fit_label_text(dc, b->font, b->word_wrap != 0, wxString::FromUTF8(e.m_label), area);
    const int line_height = dc.GetCharHeight();
    // Two lines of 14 pixels in a height of 40 start 6 pixels down. Text taller than the area
    // starts at its top edge, and the clipper cuts the rest.
    int y = area.y + std::max(0, (area.height - int(lines.size()) * line_height) / 2);
    for (const wxString& line : lines) {
        dc.DrawText(line, area.x + std::max(0, (area.width - dc.GetTextExtent(line).x) / 2), y);
        y += line_height;
        // GetBottom() is the last row inside the area, so the loop stops once a line would start
        // below it.
        if (y >= area.GetBottom() + 1) break;
    }
}

void CMixingBoardWnd::draw_digits(wxDC& dc, CBoardElement& e) {
    const auto* b = board_block<BOARD_DIGITS_BLOCK>(e, BOARD_KIND_DIGITS);
    if (!b) return;
    wxBitmap* strip = bitmap(b->strip_id);
    if (!strip) return;
    int x = e.m_board_rect.left;
    for (int glyph : digit_glyphs(e)) {
        // The strip holds glyphs side by side in cells of equal width: glyph 3 at a width of 12 is
        // copied from x = 36.
        blit_bitmap_part(dc, strip, x, e.m_board_rect.top, glyph * b->char_width, 0, b->char_width, b->char_height);
        x += b->char_width;
    }
}

void CMixingBoardWnd::on_mouse(wxMouseEvent& event) {
    const POINT p{event.GetX(), event.GetY()};
    const std::uint32_t now = plat::tick_count_ms();
    const wxEventType type = event.GetEventType();
    // A press takes the keys, so that keys typed after it never act on a window the
    // user did not click (the style tree beside the page); the board itself uses none.
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN) SetFocus();
    // A double click is a second press.
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) left_down(p, now);
    else if (type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_DCLICK) right_down(p, now);
    else if (type == wxEVT_LEFT_UP) left_up(p);
    else if (type == wxEVT_RIGHT_UP) right_up(p);
    else if (type == wxEVT_MOTION) mouse_move(p);
}

void CMixingBoardWnd::capture_mouse() {
    start_mouse_capture(this);
}

void CMixingBoardWnd::release_mouse() {
    // Stopped along with the capture, so that no pending repeat fires after the press has ended.
    m_repeat_timer.Stop();
    end_mouse_capture(this);
}

void CMixingBoardWnd::schedule_repeat(std::uint32_t when) {
    // The signed difference stays right when the tick count wraps: now 0xFFFFFFFB and when 5 give
    // 10 ms. A time already past gives a negative wait, raised to 1 because wxTimer takes -1 to
    // mean its previous interval.
    const std::int32_t wait = static_cast<std::int32_t>(when - plat::tick_count_ms());
    m_repeat_timer.StartOnce(std::max(1, wait));
}

void CMixingBoardWnd::on_timer(wxTimerEvent&) {
    const std::uint32_t next = repeat_due(plat::tick_count_ms());
    // The timer fires once per start, so a result of 0 from repeat_due ends the repeating.
    if (next) schedule_repeat(next);
}

void CMixingBoardWnd::on_capture_lost(wxMouseCaptureLostEvent&) {
    // Another window took the mouse: end the press as a release would.
    const POINT p{0, 0};
    // The event carries no mouse position, so (0, 0) is passed. Each button is checked by itself,
    // since both may be down.
    if (m_left_down) left_up(p);
    if (m_right_down) right_up(p);
}
