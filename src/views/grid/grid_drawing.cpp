/*
 * Paints a window through an off-screen picture and offers the inversions and text drawing used on
 * such a picture. The inversions rely on a second pass restoring the pixels of the first.
 */
#include "views/grid/grid_drawing.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/window.h>

void invert_area(wxMemoryDC& dc, const wxRect& rect) {
    const wxRect area = rect.Intersect(wxRect(dc.GetSize()));
    if (area.IsEmpty()) return;
    wxBitmap part(area.GetSize(), 24);
    {
        // The inner block ends the memory DC, which releases the bitmap before it is converted.
        wxMemoryDC copy(part);
        copy.Blit(0, 0, area.width, area.height, &dc, area.x, area.y);
    }
    wxImage image = part.ConvertToImage();
    unsigned char* p = image.GetData();
    // Three colour bytes per pixel, so a 10 by 4 area has 120; a byte of 200 becomes 55.
    for (long i = 0, n = long(area.width) * area.height * 3; i < n; ++i) p[i] = static_cast<unsigned char>(255 - p[i]);
    dc.DrawBitmap(wxBitmap(image), area.x, area.y);
}

void invert_ring(wxMemoryDC& dc, const wxRect& outer, const wxRect& inner) {
    if (inner.IsEmpty() || !outer.Contains(inner)) {
        invert_area(dc, outer);
        if (!inner.IsEmpty()) invert_area(dc, inner);
        return;
    }
    // Four strips invert each ring pixel once. For a 10 by 10 outer and a centred 6 by 6 inner
    // they are 10 by 2 above and below and 2 by 6 at the sides: 64 pixels, or 100 less 36.
    invert_area(dc, wxRect(outer.x, outer.y, outer.width, inner.y - outer.y));
    invert_area(dc, wxRect(wxPoint(outer.x, inner.GetBottom() + 1), outer.GetBottomRight()));
    invert_area(dc, wxRect(outer.x, inner.y, inner.x - outer.x, inner.height));
    invert_area(dc, wxRect(wxPoint(inner.GetRight() + 1, inner.y), wxPoint(outer.GetRight(), inner.GetBottom())));
}

void draw_cell_text(wxDC& dc, const wxString& text, int x, int y) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // The direct way paints no text background, so an opaque mode or a DC without a graphics
    // context uses the ordinary call.
    if (!gc || dc.GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT) {
        dc.DrawText(text, x, y);
        return;
    }
    // The context already has the DC's font and text colour.
    gc->DrawText(text, x, y);
}

void paint_through_buffer(wxWindow* window, wxBitmap& buffer,
                          const std::function<void(wxMemoryDC&, const wxSize&)>& paint) {
    // Made before the size check because a paint handler must create a wxPaintDC even when it
    // draws nothing.
    wxPaintDC dc(window);
    const wxSize size = window->GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    // A new picture only when the size changed: making one while the old one is still held
    // needed both at once, and the heap keeps its high-water mark.
    if (!buffer.IsOk() || buffer.GetSize() != size) {
        buffer = wxBitmap();
        buffer = wxBitmap(size, 24);
    }
    {
        // The block releases the picture from the memory DC before it is drawn to the window.
        wxMemoryDC memory(buffer);
        paint(memory, size);
    }
    dc.DrawBitmap(buffer, 0, 0);
}
