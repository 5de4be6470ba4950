/*
 * Replays a list of drawing operations on a wxDC in list order, so later operations paint over
 * earlier ones. A text takes one of two paths: without a cache or a font of its own it is measured
 * and drawn through the DC, with both it goes through MeasureTextCache. Either way draw_in_box
 * does the clipping, centring and background. The DC's pen, brush and font are set as needed and
 * not put back, so a caller can't count on them afterwards.
 */
#include "gui/measures/measure_drawing.h"

#include "gui/controls/drawing_helpers.h"
#include "gui/grid/grid_drawing.h"
#include "gui/measures/measure_text_cache.h"

#include <wx/dc.h>

#include <algorithm>

namespace {

wxFontInfo face_info(wxFontInfo info, const std::string& face) {
    // "MS Sans Serif" and "Verdana" are rarely installed here: any sans-serif face stands in.
    if (face.empty() || face == "MS Sans Serif" || face == "Verdana" || face == "Arial")
        return info.Family(wxFONTFAMILY_SWISS);
    // The family stays set beside the name, so a face that isn't installed still falls back to a
    // sans-serif one.
    return info.FaceName(wxString::FromUTF8(face)).Family(wxFONTFAMILY_SWISS);
}

}  // namespace

wxColour to_colour(COLORREF c) { return wxColour(GetRValue(c), GetGValue(c), GetBValue(c)); }

wxFont make_pixel_font(const std::string& face, int height) {
    // The zero width leaves the width to the font. A height of 0 or less becomes 1.
    return wxFont(face_info(wxFontInfo(wxSize(0, std::max(1, height))), face));
}

SIZE32 text_extent(wxDC& dc, const void* font, const std::string& text) {
    // A null font measures with whatever the DC holds; a given one must point to a wxFont and
    // stays selected afterwards.
    if (font) dc.SetFont(*static_cast<const wxFont*>(font));
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(wxString::FromUTF8(text), &w, &h);
    return SIZE32{w, h};
}

void draw_text_at(wxDC& dc, const wxString& text, int x, int y, COLORREF colour) {
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(to_colour(colour));
    draw_cell_text(dc, text, x, y);
}

namespace {

// Clips to the box, fills the text's background when opaque, and has the text drawn
// at the box's left, centred in its height: its extent is known, not measured again.
template <class Draw>
void draw_in_box(wxDC& dc, const RECT& box, wxCoord w, wxCoord h, bool opaque, COLORREF background, Draw draw) {
    const wxRect clip(box.left, box.top, box.right - box.left, box.bottom - box.top);
    wxDCClipper clipper(dc, clip);
    // A box from 10 to 30 and a text 15 high give y = 10 + 5 / 2 = 12. A text taller than its box
    // starts above the top, and the clip cuts it.
    const int y = box.top + ((box.bottom - box.top) - h) / 2;
    if (opaque) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(to_colour(background)));
        dc.DrawRectangle(wxRect(box.left, y, w, h).Intersect(clip));
    }
    draw(box.left, y);
}

}  // namespace

void draw_text_box(wxDC& dc, const RECT& box, const std::string& text, const wxFont* font, COLORREF colour,
                   bool opaque, COLORREF background) {
    // Returns before the DC is touched, so its font stays as it was.
    if (box.right <= box.left || box.bottom <= box.top || text.empty()) return;
    if (font) dc.SetFont(*font);
    const wxString s = wxString::FromUTF8(text);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(s, &w, &h);
    draw_in_box(dc, box, w, h, opaque, background, [&](int x, int y) { draw_text_at(dc, s, x, y, colour); });
}

void draw_measure_ops(wxDC& dc, const std::vector<MEASURE_DRAW>& ops, MeasureTextCache* texts) {
    for (const MEASURE_DRAW& d : ops) {
        const RECT& r = d.rect;
        switch (d.op) {
        case MEASURE_DRAW::LINE:
            // A width of 0 still draws a one pixel line here; for BOX it means no border.
            dc.SetPen(wxPen(to_colour(d.color), std::max(1, d.width)));
            dc.DrawLine(r.left, r.top, r.right, r.bottom);
            break;
        case MEASURE_DRAW::FILL:
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(to_colour(d.color)));
            dc.DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
            break;
        case MEASURE_DRAW::BOX:
            if (d.width > 0)
                dc.SetPen(wxPen(to_colour(d.color), d.width));
            else
                dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(to_colour(d.fill)));
            dc.DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
            break;
        case MEASURE_DRAW::TEXT: {
            const auto* font = static_cast<const wxFont*>(d.font);
            if (!texts || !font) {
                draw_text_box(dc, r, d.text, font, d.color, d.opaque, d.fill);
                break;
            }
            // The same test as in draw_text_box, made before the cache is asked, so texts that
            // can't show take no entry.
            if (r.right <= r.left || r.bottom <= r.top || d.text.empty()) break;
            const SIZE32 size = texts->extent(dc, font, d.text);
            draw_in_box(dc, r, size.cx, size.cy, d.opaque, d.fill,
                        [&](int x, int y) { texts->draw(dc, *font, d.text, x, y, d.color); });
            break;
        }
        case MEASURE_DRAW::BITMAP:
            // Only left and top place a bitmap; the rectangle's right and bottom play no part.
            if (d.transparent)
                draw_cached_bitmap_transparent(dc, d.bitmap, r.left, r.top, RGB(0xFF, 0x00, 0xFF));
            else
                draw_cached_bitmap(dc, d.bitmap, r.left, r.top);
            break;
        }
    }
}
