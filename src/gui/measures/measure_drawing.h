#pragma once
// Replays the measure painter's drawing on a device context: single-line texts centred
// vertically and clipped to their box, boxes, fills, lines and cached bitmaps. Also the
// measures view's fonts: the face names of the settings map to an installed sans-serif
// face, the stored names unchanged.
#include "core/base/win_types.h"
#include "core/measures/CMeasurePainter.h"

#include <wx/font.h>

#include <string>
#include <vector>

class MeasureTextCache;
class wxDC;

wxColour to_colour(COLORREF c);
// A font by its text height in pixels (point fonts: make_point_font of the grid views).
wxFont make_pixel_font(const std::string& face, int height);
// The text's extent in the font (its height the font's whole line height).
SIZE32 text_extent(wxDC& dc, const void* font, const std::string& text);
// One line of text in a box: vertically centred, clipped to the box, its own extent
// filled first when opaque.
void draw_text_box(wxDC& dc, const RECT& box, const std::string& text, const wxFont* font, COLORREF colour,
                   bool opaque, COLORREF background);
// The text in the DC's font and the colour, its top left corner at (x, y), over what
// is there.
void draw_text_at(wxDC& dc, const wxString& text, int x, int y, COLORREF colour);
// With a cache, each text is measured and laid out once per font.
void draw_measure_ops(wxDC& dc, const std::vector<MEASURE_DRAW>& ops, MeasureTextCache* texts = nullptr);
