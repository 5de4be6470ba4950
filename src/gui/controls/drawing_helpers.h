#pragma once
// Bitmaps and simple shapes on a device context: whole and partial blits, blits with
// a transparent key colour, the same by bitmap resource id from the cache, one-pixel
// frames and fills that include their right column and bottom row, bitmap sizes and
// bitmap files from disk. Cached variants draw nothing for id 0 or a missing bitmap.
#include "core/base/win_types.h"

#include <wx/colour.h>

#include <string>

class wxBitmap;
class wxDC;

inline wxColour colour_of(COLORREF c) { return wxColour(GetRValue(c), GetGValue(c), GetBValue(c)); }

void blit_bitmap(wxDC& dc, const wxBitmap* bitmap, int x, int y, int width, int height);
void draw_bitmap(wxDC& dc, const wxBitmap* bitmap, int x, int y);
void draw_cached_bitmap(wxDC& dc, unsigned bitmap_id, int x, int y);
// x, y, width and height from the record's four values in that order.
void draw_bitmap_in_rect(wxDC& dc, const wxBitmap* bitmap, const RECT& rect);
void draw_cached_bitmap_in_rect(wxDC& dc, unsigned bitmap_id, const RECT& rect);
void blit_bitmap_part(wxDC& dc, const wxBitmap* bitmap, int x, int y, int source_x, int source_y, int width,
                      int height);
// Pixels of the transparent colour leave the destination as it was; the bitmap stays unchanged.
void draw_bitmap_transparent(wxDC& dc, const wxBitmap* bitmap, int x, int y, COLORREF transparent);
void draw_cached_bitmap_transparent(wxDC& dc, unsigned bitmap_id, int x, int y, COLORREF transparent);

void fill_rect_inclusive(wxDC& dc, int left, int top, int right, int bottom, COLORREF colour);
void fill_rect_inclusive(wxDC& dc, const RECT& rect, COLORREF colour);
// One-pixel frame with all four corners.
void draw_frame_rect(wxDC& dc, int left, int top, int right, int bottom, COLORREF colour);
void draw_filled_rect(wxDC& dc, int left, int top, int right, int bottom, COLORREF border, COLORREF fill);
// The first colour on the left and top, the second on the right and bottom.
void draw_two_tone_frame(wxDC& dc, int left, int top, int right, int bottom, COLORREF first, COLORREF second);
void draw_two_tone_box(wxDC& dc, int left, int top, int right, int bottom, COLORREF first, COLORREF second,
                       COLORREF fill);

// The outputs stay unchanged for a bitmap that is not there.
void measure_bitmap(const wxBitmap* bitmap, int& width, int& height);
// Both 0 first; id 0 never asks the cache.
void measure_cached_bitmap(unsigned bitmap_id, int& width, int& height);
int bitmap_pixel_width(const wxBitmap* bitmap);
int bitmap_pixel_height(const wxBitmap* bitmap);
int cached_bitmap_pixel_width(unsigned bitmap_id);
int cached_bitmap_pixel_height(unsigned bitmap_id);

// Loads a picture file (with from_bitmaps_folder only its name counts, inside the data
// folder "Bitmaps/"); 1 when loaded, 0 with the bitmap and outputs untouched and `why`
// naming the file and what is wrong with it. A picture larger than the program's bars
// and buttons use is refused before it is decoded (see picture_files.h).
int load_bitmap_file(wxBitmap& bitmap, const std::string& path, int* width, int* height, bool from_bitmaps_folder,
                     std::string* why = nullptr);
