/*
 * Provides the inversion, text and paint helpers that the grid views draw with. The inversions
 * work through the DC's graphics context and do nothing without one, while text falls back to the
 * plain DC.
 */
#include "gui/grid/grid_drawing.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/window.h>

void invert_area(wxDC& dc, const wxRect& rect) {
    const wxRect area = rect.Intersect(wxRect(dc.GetSize()));
    if (area.IsEmpty()) return;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc) return;
    const wxCompositionMode mode = gc->GetCompositionMode();
    // Nothing has been changed yet if the mode is refused, so leaving here needs no restoring.
    if (!gc->SetCompositionMode(wxCOMPOSITION_DIFF)) return;
    const wxAntialiasMode antialias = gc->GetAntialiasMode();
    // Smoothed edges would invert border pixels only in part, and a second inversion would not
    // bring them back.
    gc->SetAntialiasMode(wxANTIALIAS_NONE);
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(*wxWHITE_BRUSH);
    gc->DrawRectangle(area.x, area.y, area.width, area.height);
    // The context draws the DC's next shapes: it gets the DC's own pen and brush back.
    gc->SetBrush(dc.GetBrush());
    gc->SetPen(dc.GetPen());
    gc->SetAntialiasMode(antialias);
    gc->SetCompositionMode(mode);
}

void invert_ring(wxDC& dc, const wxRect& outer, const wxRect& inner) {
    if (inner.IsEmpty() || !outer.Contains(inner)) {
        // If `inner` is not contained, the overlap is inverted twice and so restored, but the part
        // of it outside `outer` stays inverted.
        invert_area(dc, outer);
        if (!inner.IsEmpty()) invert_area(dc, inner);
        return;
    }
    // Four strips that never overlap, as a pixel inverted twice would vanish from the ring. For a
    // 10 by 10 outer at (0, 0) and a 6 by 6 inner at (2, 2), the top and bottom strips are 10 by 2
    // and the side strips 2 by 6.
    invert_area(dc, wxRect(outer.x, outer.y, outer.width, inner.y - outer.y));
    invert_area(dc, wxRect(wxPoint(outer.x, inner.GetBottom() + 1), outer.GetBottomRight()));
    invert_area(dc, wxRect(outer.x, inner.y, inner.x - outer.x, inner.height));
    invert_area(dc, wxRect(wxPoint(inner.GetRight() + 1, inner.y), wxPoint(outer.GetRight(), inner.GetBottom())));
}

void draw_cell_text(wxDC& dc, const wxString& text, int x, int y) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc || dc.GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT) {
        dc.DrawText(text, x, y);
        return;
    }
    // The context already has the DC's font and text colour.
    gc->DrawText(text, x, y);
}

void paint_window(wxWindow* window, const std::function<void(wxDC&, const wxSize&)>& paint) {
    // The paint DC is made before the size test because a paint handler must create one even when
    // it draws nothing.
    wxPaintDC dc(window);
    const wxSize size = window->GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    paint(dc, size);
}
