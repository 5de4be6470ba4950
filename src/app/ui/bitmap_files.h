#pragma once
// Pictures loaded from files rather than from the program's resources: the transport
// bar's user-replaceable pictures.
#include <wx/bitmap.h>

#include <string>

// Loads the picture at path into bitmap (any format the toolkit reads; the shipped
// ones are 24-bit BMP). With from_bitmaps_folder only the file name of path counts,
// looked up in the data folder's "Bitmaps/". Returns 1 and the size through the
// outputs that are not null; 0 leaves bitmap and outputs untouched.
int load_bitmap_file(wxBitmap& bitmap, const std::string& path, int* width, int* height, bool from_bitmaps_folder);
