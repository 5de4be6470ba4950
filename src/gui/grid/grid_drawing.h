#pragma once
// Inverted drawing for the grid views (the current-cell frame, the column-move highlight,
// selections): white drawn with the difference operator turns each channel into 255 minus
// itself, on a window as on a picture.
#include <wx/gdicmn.h>

#include <functional>

class wxDC;
class wxString;
class wxWindow;

// Inverts every pixel of the rectangle (clipped to the DC's size).
void invert_area(wxDC& dc, const wxRect& rect);
// Inverts the pixels of `outer` that are not in `inner`: two inversions, the second undoing
// the first inside.
void invert_ring(wxDC& dc, const wxRect& outer, const wxRect& inner);

// Draws text at (x, y) in the DC's font and text colour with a transparent background, as
// wxDC::DrawText does but without measuring the text afterwards; on GTK the measuring costs
// as much as the drawing, and cells draw a text for every cell they paint.
void draw_cell_text(wxDC& dc, const wxString& text, int x, int y);

// A window's paint handler: paints through `paint` (DC, client size) straight onto the
// window. GTK 3 already draws a window into an off-screen surface of the X server's own and
// shows it in one step; a picture of our own on top of that held a client-side image of the
// window's size and sent it to the server on every paint through a shared-memory segment as
// large, about 10 MB at start.
void paint_window(wxWindow* window, const std::function<void(wxDC&, const wxSize&)>& paint);
