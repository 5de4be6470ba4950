#pragma once
// Inverted drawing for the grid views: GTK has no raster inversion, so the current-cell
// frame and the column-move highlight invert the pixels of the off-screen picture.
#include <wx/gdicmn.h>

#include <functional>

class wxBitmap;
class wxDC;
class wxString;
class wxMemoryDC;
class wxWindow;

// Inverts every pixel of the rectangle (clipped to the picture).
void invert_area(wxMemoryDC& dc, const wxRect& rect);
// Inverts the pixels of `outer` that are not in `inner`: two inversions, the second undoing
// the first inside.
void invert_ring(wxMemoryDC& dc, const wxRect& outer, const wxRect& inner);

// Draws text at (x, y) in the DC's font and text colour with a transparent background, as
// wxDC::DrawText does but without measuring the text afterwards; on GTK the measuring costs
// as much as the drawing, and cells draw a text for every cell they paint.
void draw_cell_text(wxDC& dc, const wxString& text, int x, int y);

// A window's paint handler: paints through `paint` (memory DC, size) into the off-screen
// picture `buffer`, kept at the client size, and puts the picture on the window in one copy.
void paint_through_buffer(wxWindow* window, wxBitmap& buffer,
                          const std::function<void(wxMemoryDC&, const wxSize&)>& paint);
