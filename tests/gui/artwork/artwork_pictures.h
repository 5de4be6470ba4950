#pragma once
// Drawing the shipped pictures for the eye: loaded the way the windows load them, laid
// out on sheets and composed into the windows' shapes, saved to VORBEL_SCREENSHOT_DIR.
#include "core/base/artwork_table.h"

#include <wx/bitmap.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace artwork_pictures {

// The grey the sheets are laid on.
wxColour sheet_colour();

wxBitmap resource(unsigned id);
wxBitmap file_bitmap(const std::string& name);
// A keyed picture as the controls draw it: its key colour shows what lies behind.
wxBitmap masked(wxBitmap b, ARTWORK_KEY key);
wxBitmap picture_of(const ARTWORK_ITEM& a);
wxBitmap enlarged(const wxBitmap& b, int k);
// The parts one under the other, gap pixels apart.
wxBitmap stacked(const std::vector<wxBitmap>& parts, int gap);
// Every picture of the groups with its id or file name, wrapped into rows of the width.
wxBitmap contact_sheet(std::initializer_list<ARTWORK_GROUP> groups, int k, int row_width);
void save(const wxBitmap& b, const std::string& name);

}  // namespace artwork_pictures
