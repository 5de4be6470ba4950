/*
 * Draws bitmaps and pixel-exact rectangles on a wxDC and loads picture files into bitmaps. Opaque
 * bitmap calls all narrow down to blit_bitmap_part, while the transparent one draws a masked copy;
 * the shape calls all end in fill_rect_inclusive. Variants that take a resource id borrow the
 * bitmap from g_resource_manager for the length of one call and run the plain variant on it. No
 * state is kept here between calls.
 */
#include "gui/controls/drawing_helpers.h"

#include "gui/base/CResourceManager.h"
#include "core/base/CFilePath.h"
#include "core/base/data_folders.h"
#include "gui/controls/picture_files.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

wxColour to_colour(COLORREF c) { return wxColour(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Asked before any size or pixel is read, so callers may pass a null or an invalid wxBitmap.
bool usable(const wxBitmap* bitmap) { return bitmap && bitmap->IsOk(); }

// Runs draw with the cached bitmap of the id, handing it back afterwards.
template <class Draw>
void with_cached_bitmap(unsigned bitmap_id, Draw draw) {
    if (bitmap_id == 0) return;
    wxBitmap* bitmap = g_resource_manager.get_bitmap(bitmap_id);
    if (!bitmap) return;
    draw(bitmap);
    // Pairs with the get_bitmap above, so draw must not keep the pointer after it returns.
    g_resource_manager.release_bitmap(bitmap);
}

}  // namespace

void blit_bitmap_part(wxDC& dc, const wxBitmap* bitmap, int x, int y, int source_x, int source_y, int width,
                      int height) {
    if (!usable(bitmap) || width <= 0 || height <= 0) return;
    wxMemoryDC source;
    // Selecting as a source only reads the bitmap, which is what allows a const one here; nothing
    // may be drawn on this memory DC.
    source.SelectObjectAsSource(*bitmap);
    dc.Blit(x, y, width, height, &source, source_x, source_y);
    source.SelectObject(wxNullBitmap);
}

void blit_bitmap(wxDC& dc, const wxBitmap* bitmap, int x, int y, int width, int height) {
    blit_bitmap_part(dc, bitmap, x, y, 0, 0, width, height);
}

void draw_bitmap(wxDC& dc, const wxBitmap* bitmap, int x, int y) {
    if (usable(bitmap)) blit_bitmap(dc, bitmap, x, y, bitmap->GetWidth(), bitmap->GetHeight());
}

void draw_cached_bitmap(wxDC& dc, unsigned bitmap_id, int x, int y) {
    with_cached_bitmap(bitmap_id, [&](const wxBitmap* b) { draw_bitmap(dc, b, x, y); });
}

// The record's right and bottom serve as width and height: {10, 20, 100, 50} covers 100 by 50
// pixels from (10, 20), not 90 by 30.
void draw_bitmap_in_rect(wxDC& dc, const wxBitmap* bitmap, const RECT& rect) {
    blit_bitmap(dc, bitmap, rect.left, rect.top, rect.right, rect.bottom);
}

void draw_cached_bitmap_in_rect(wxDC& dc, unsigned bitmap_id, const RECT& rect) {
    with_cached_bitmap(bitmap_id, [&](const wxBitmap* b) { draw_bitmap_in_rect(dc, b, rect); });
}

void draw_bitmap_transparent(wxDC& dc, const wxBitmap* bitmap, int x, int y, COLORREF transparent) {
    if (!usable(bitmap)) return;
    // A masked copy, so the caller's bitmap keeps no mask of ours.
    wxBitmap masked = bitmap->GetSubBitmap(wxRect(0, 0, bitmap->GetWidth(), bitmap->GetHeight()));
    // The bitmap takes ownership of the new mask, so it is not deleted here. Only pixels of
    // exactly this colour are masked out.
    masked.SetMask(new wxMask(masked, to_colour(transparent)));
    dc.DrawBitmap(masked, x, y, true);
}

void draw_cached_bitmap_transparent(wxDC& dc, unsigned bitmap_id, int x, int y, COLORREF transparent) {
    with_cached_bitmap(bitmap_id, [&](const wxBitmap* b) { draw_bitmap_transparent(dc, b, x, y, transparent); });
}

// Both end coordinates belong to the fill: left 2 and right 5 paint 4 columns, and equal ends
// paint one. Reversed ends paint nothing, which the frame and box functions rely on for tiny
// sizes.
void fill_rect_inclusive(wxDC& dc, int left, int top, int right, int bottom, COLORREF colour) {
    if (right < left || bottom < top) return;
    const wxBrush old_brush = dc.GetBrush();
    const wxPen old_pen = dc.GetPen();
    dc.SetBrush(wxBrush(to_colour(colour)));
    // With a visible pen DrawRectangle would also stroke an outline in the pen's colour; without
    // one the brush alone covers the exact area.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(left, top, right - left + 1, bottom - top + 1);
    // The caller's brush and pen go back, so a fill never changes how later drawing on the same DC
    // looks.
    dc.SetBrush(old_brush);
    dc.SetPen(old_pen);
}

void fill_rect_inclusive(wxDC& dc, const RECT& r, COLORREF colour) {
    fill_rect_inclusive(dc, r.left, r.top, r.right, r.bottom, colour);
}

// Lines are drawn as one-pixel fills, so their ends are exact on every back end.
void draw_frame_rect(wxDC& dc, int left, int top, int right, int bottom, COLORREF colour) {
    fill_rect_inclusive(dc, left, top, right, top, colour);
    fill_rect_inclusive(dc, right, top, right, bottom, colour);
    fill_rect_inclusive(dc, left, bottom, right, bottom, colour);
    fill_rect_inclusive(dc, left, top, left, bottom, colour);
}

void draw_filled_rect(wxDC& dc, int left, int top, int right, int bottom, COLORREF border, COLORREF fill) {
    // The fill covers the whole rectangle, border pixels too, so the frame has to come second or
    // it would be painted over.
    fill_rect_inclusive(dc, left, top, right, bottom, fill);
    draw_frame_rect(dc, left, top, right, bottom, border);
}

void draw_two_tone_frame(wxDC& dc, int left, int top, int right, int bottom, COLORREF first, COLORREF second) {
    // As the pen strokes (left, bottom) -> (left, top) -> (right, top), then on to
    // (right, bottom) -> (left, bottom), each stroke leaving out its end point.
    fill_rect_inclusive(dc, left, top, left, bottom, first);
    // Who gets the shared corners: for (0, 0) to (3, 3) the first colour takes column 0 in rows 0
    // to 3 and row 0 up to column 2; the second takes column 3 in rows 0 to 2 and row 3 from
    // column 1. So top right is the second colour and bottom left the first.
    fill_rect_inclusive(dc, left, top, right - 1, top, first);
    fill_rect_inclusive(dc, right, top, right, bottom - 1, second);
    fill_rect_inclusive(dc, left + 1, bottom, right, bottom, second);
}

void draw_two_tone_box(wxDC& dc, int left, int top, int right, int bottom, COLORREF first, COLORREF second,
                       COLORREF fill) {
    draw_two_tone_frame(dc, left, top, right, bottom, first, second);
    // Only the inside is filled, so the frame drawn before it survives. A box two pixels wide,
    // left 0 and right 1, gives the range 1 to 0 and no fill.
    fill_rect_inclusive(dc, left + 1, top + 1, right - 1, bottom - 1, fill);
}

void measure_bitmap(const wxBitmap* bitmap, int& width, int& height) {
    if (!usable(bitmap)) return;
    width = bitmap->GetWidth();
    height = bitmap->GetHeight();
}

void measure_cached_bitmap(unsigned bitmap_id, int& width, int& height) {
    // measure_bitmap leaves its outputs alone when there is no bitmap, so without these zeros the
    // caller would read stale sizes.
    width = height = 0;
    with_cached_bitmap(bitmap_id, [&](const wxBitmap* b) { measure_bitmap(b, width, height); });
}

int bitmap_pixel_width(const wxBitmap* bitmap) { return usable(bitmap) ? bitmap->GetWidth() : 0; }
int bitmap_pixel_height(const wxBitmap* bitmap) { return usable(bitmap) ? bitmap->GetHeight() : 0; }

// Goes to the cache for both sizes and drops one; code that needs both does one lookup with
// measure_cached_bitmap instead of two.
int cached_bitmap_pixel_width(unsigned bitmap_id) {
    int w = 0, h = 0;
    measure_cached_bitmap(bitmap_id, w, h);
    return w;
}

int cached_bitmap_pixel_height(unsigned bitmap_id) {
    int w = 0, h = 0;
    measure_cached_bitmap(bitmap_id, w, h);
    return h;
}

int load_bitmap_file(wxBitmap& bitmap, const std::string& path, int* width, int* height, bool from_bitmaps_folder,
                     std::string* why) {
    std::string file = path;
    // Any folder in the given path is dropped. No separator is added, so g_bitmaps_folder must
    // already end in one.
    if (from_bitmaps_folder) file = g_bitmaps_folder + CFilePath(path).get_file_name();
    wxImage image;
    std::string refusal;
    if (!read_picture_file(file, image, &refusal)) {
        if (why) *why = file + ": " + refusal;
        return 0;
    }
    // Reached only after a successful read, which keeps the caller's bitmap intact on failure.
    // Either size pointer may be null.
    bitmap = wxBitmap(image);
    if (width) *width = bitmap.GetWidth();
    if (height) *height = bitmap.GetHeight();
    return 1;
}
