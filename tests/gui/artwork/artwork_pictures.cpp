/*
 * Loads shipped pictures as bitmaps and turns them into PNG sheets to look at. picture_of picks
 * the loader by an item's kind, and a picture that does not load comes back as an invalid bitmap,
 * not as an error. contact_sheet passes each item of the wanted groups through picture_of and
 * enlarged and lays the results out in rows; save writes a finished bitmap.
 */
#include "artwork_pictures.h"

#include "gui/base/CResourceManager.h"
#include "gui/controls/drawing_helpers.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>

namespace artwork_pictures {

wxColour sheet_colour() { return wxColour(206, 206, 206); }

// The copy shares the cached bitmap's reference-counted data, so it stays valid after the release.
wxBitmap resource(unsigned id) {
    wxBitmap* cached = g_resource_manager.get_bitmap(id);
    wxBitmap copy = cached ? *cached : wxBitmap();
    g_resource_manager.release_bitmap(cached);
    return copy;
}

wxBitmap file_bitmap(const std::string& name) {
    wxBitmap b;
    load_bitmap_file(b, name, nullptr, nullptr, true);
    return b;
}

wxBitmap masked(wxBitmap b, ARTWORK_KEY key) {
    if (key != ARTWORK_KEY::NONE && b.IsOk()) {
        const ARTWORK_RGB c = artwork_key_colour(key);
        b.SetMask(new wxMask(b, wxColour(c.red, c.green, c.blue)));
    }
    return b;
}

wxBitmap picture_of(const ARTWORK_ITEM& a) {
    if (a.kind == ARTWORK_KIND::FILE) return file_bitmap(a.file);
    if (a.kind == ARTWORK_KIND::CURSOR) {
        wxImage image;
        CResourceManager::load_cursor_image(a.id, image);
        return image.IsOk() ? wxBitmap(image) : wxBitmap();
    }
    return masked(resource(a.id), a.key);
}

wxBitmap enlarged(const wxBitmap& b, int k) {
    if (k == 1) return b;
    const wxImage image = b.ConvertToImage();   // keeps the mask
    // Nearest-neighbour scaling repeats each pixel as a k by k block and blends in no new colours.
    return wxBitmap(image.Scale(b.GetWidth() * k, b.GetHeight() * k, wxIMAGE_QUALITY_NEAREST));
}

wxBitmap stacked(const std::vector<wxBitmap>& parts, int gap) {
    int w = 0, h = 0;
    for (const wxBitmap& p : parts) {
        w = std::max(w, p.GetWidth());
        h += p.GetHeight() + gap;
    }
    // The loop counts a gap after the last part too: two parts 192 high with a gap of 6 sum to
    // 396, so the bitmap is 390 high.
    wxBitmap out(w, h - gap, 24);
    wxMemoryDC dc(out);
    dc.SetBackground(wxBrush(sheet_colour()));
    dc.Clear();
    int y = 0;
    for (const wxBitmap& p : parts) {
        dc.DrawBitmap(p, 0, y, true);
        y += p.GetHeight() + gap;
    }
    return out;
}

namespace {

std::string label_of(const ARTWORK_ITEM& a) {
    if (!a.file) return std::to_string(a.id);
    const std::string s = a.file, prefix = "transport_";
    const std::size_t from = s.rfind(prefix, 0) == 0 ? prefix.size() : 0;
    // Drops the prefix and the four characters of the extension: of the 21 in
    // "transport_stop_up.bmp", 21 - 4 - 10 = 7 remain, "stop_up".
    return s.substr(from, s.size() - 4 - from);
}

}  // namespace

// A picture wider than a row is cut into strips laid one under the other.
wxBitmap contact_sheet(std::initializer_list<ARTWORK_GROUP> groups, int k, int row_width) {
    struct PLACED { wxBitmap b; std::string label; int x, y; };
    // Placing comes before drawing because the sheet's height is known only once the last row is
    // laid out.
    std::vector<PLACED> placed;
    int x = 8, y = 8, row = 0;
    wxBitmap probe(1, 1);
    wxMemoryDC measure(probe);
    measure.SetFont(wxFont(wxFontInfo(8)));
    for (const ARTWORK_ITEM& a : artwork_items()) {
        if (std::find(groups.begin(), groups.end(), a.group) == groups.end()) continue;
        const wxBitmap big = enlarged(picture_of(a), k);
        const int strip = std::min(big.GetWidth(), row_width - 16);
        // Rounds up: at a row width of 2400 a strip holds 2384 pixels, so a picture 3044 wide
        // takes two, the second 660 wide.
        const int strips = (big.GetWidth() + strip - 1) / strip;
        const int w = std::max(strip, measure.GetTextExtent(label_of(a)).x);
        const int h = 14 + strips * (big.GetHeight() + 4);
        if (x + w > row_width - 8) {
            x = 8;
            y += row + 10;
            row = 0;
        }
        for (int s = 0; s < strips; ++s) {
            const int sw = std::min(strip, big.GetWidth() - s * strip);
            placed.push_back({big.GetSubBitmap(wxRect(s * strip, 0, sw, big.GetHeight())), s ? "" : label_of(a), x,
                              y + s * (big.GetHeight() + 4)});
        }
        x += w + 12;
        row = std::max(row, h);
    }
    wxBitmap sheet(row_width, y + row + 8, 24);
    wxMemoryDC dc(sheet);
    dc.SetBackground(wxBrush(sheet_colour()));
    dc.Clear();
    dc.SetFont(wxFont(wxFontInfo(8)));
    for (const PLACED& p : placed) {
        dc.DrawText(p.label, p.x, p.y);
        dc.DrawBitmap(p.b, p.x, p.y + 14, true);
    }
    return sheet;
}

void save(const wxBitmap& b, const std::string& name) {
    // The variable must be set before the call, as std::string cannot be built from null. A failed
    // ASSERT_TRUE leaves only this function, so the caller goes on to its next picture.
    const std::string dir = std::getenv("VORBEL_SCREENSHOT_DIR");
    ASSERT_TRUE(b.ConvertToImage().SaveFile(dir + "/" + name, wxBITMAP_TYPE_PNG)) << name;
}

}  // namespace artwork_pictures
