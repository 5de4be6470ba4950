// The shipped pictures load the way the windows ask for them, at the sizes they are
// built around, and their key colours mask as the controls expect.
#include "app/ui/CResourceManager.h"
#include "controls/drawing_helpers.h"
#include "base/artwork_table.h"
#include "base/data_folders.h"
#include "base/program_folder.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

wxColour key_colour(ARTWORK_KEY key) { return key == ARTWORK_KEY::GREEN ? wxColour(0, 255, 0) : wxColour(255, 0, 255); }

wxPoint hot_spot(const wxImage& image) {
    return {image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y)};
}

}  // namespace

TEST(Artwork, EveryPictureLoadsAtItsSize) {
    for (const ARTWORK_ITEM& a : artwork_items()) {
        SCOPED_TRACE(std::string(a.role) + " " + (a.file ? a.file : std::to_string(a.id)));
        wxSize size;
        if (a.kind == ARTWORK_KIND::BITMAP) {
            wxBitmap* b = g_resource_manager.get_bitmap(a.id);
            ASSERT_NE(b, nullptr);
            size = b->GetSize();
            g_resource_manager.release_bitmap(b);
        } else if (a.kind == ARTWORK_KIND::FILE) {
            wxBitmap b;
            int w = -1, h = -1;
            ASSERT_EQ(load_bitmap_file(b, a.file, &w, &h, true), 1);   // seeded into the data folder
            size = wxSize(w, h);
        } else {
            EXPECT_TRUE(CResourceManager::load_cursor(a.id).IsOk());
            wxImage image;
            ASSERT_TRUE(CResourceManager::load_cursor_image(a.id, image));
            size = image.GetSize();
            // a listed hot spot on a pixel the cursor draws
            const wxPoint hot = hot_spot(image);
            EXPECT_TRUE(image.HasAlpha() && image.GetAlpha(hot.x, hot.y) > 0) << hot.x << "," << hot.y;
        }
        EXPECT_EQ(size, wxSize(a.width, a.height));
        if (a.glyphs) {   // one row of cells, glyph 0 being character 32
            EXPECT_EQ(size.y, a.cell_height);
            EXPECT_EQ(size.x % a.cell_width, 0);
            EXPECT_EQ(size.x / a.cell_width, a.glyphs);
        }
    }
}

TEST(Artwork, KeyedPicturesShowWhatLiesBehindTheirKeyColour) {
    const wxColour behind(10, 20, 200);
    for (const ARTWORK_ITEM& a : artwork_items()) {
        if (a.key == ARTWORK_KEY::NONE) continue;
        SCOPED_TRACE(a.id);
        wxBitmap* face = g_resource_manager.get_bitmap(a.id);
        ASSERT_NE(face, nullptr);
        const wxImage own = face->ConvertToImage();
        wxBitmap masked(*face);
        masked.SetMask(new wxMask(masked, key_colour(a.key)));
        wxBitmap canvas(a.width, a.height, 24);
        {
            wxMemoryDC dc(canvas);
            dc.SetBackground(wxBrush(behind));
            dc.Clear();
            dc.DrawBitmap(masked, 0, 0, true);
        }
        const wxImage shown = canvas.ConvertToImage();
        int keyed = 0, drawn = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const wxColour c(own.GetRed(x, y), own.GetGreen(x, y), own.GetBlue(x, y));
                const bool is_key = c == key_colour(a.key);
                const wxColour expected = is_key ? behind : c;
                ASSERT_EQ(wxColour(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y)), expected)
                    << x << "," << y;
                ++(is_key ? keyed : drawn);
            }
        EXPECT_GT(keyed, 0);
        EXPECT_GT(drawn, 0);
        g_resource_manager.release_bitmap(face);
    }
}

// The read-outs are separate windows drawn over the background at (x, y) while the
// background is drawn at the left border (2): each must land in one of its dark windows,
// whose colour is that of the font's cells, with the metal around the window.
TEST(Artwork, TransportBackgroundHasAWindowUnderEveryReadOut) {
    struct READOUT { int x, y, chars; };
    const READOUT readouts[] = {{34, 8, 10}, {136, 8, 10}, {283, 8, 5},  {384, 7, 10},  {486, 7, 10}, {384, 27, 10},
                                {486, 27, 10}, {384, 47, 10}, {486, 47, 10}, {666, 17, 3}, {643, 40, 13}};
    wxBitmap background, font;
    ASSERT_EQ(load_bitmap_file(background, "transport_background_cyan.bmp", nullptr, nullptr, true), 1);
    ASSERT_EQ(load_bitmap_file(font, "transport_led_font_cyan.bmp", nullptr, nullptr, true), 1);
    const wxImage bg = background.ConvertToImage(), glyphs = font.ConvertToImage();
    const wxColour cell(glyphs.GetRed(0, 0), glyphs.GetGreen(0, 0), glyphs.GetBlue(0, 0));
    auto at = [&](int x, int y) { return wxColour(bg.GetRed(x, y), bg.GetGreen(x, y), bg.GetBlue(x, y)); };
    for (const READOUT& r : readouts) {
        const int left = r.x - 2, right = left + r.chars * 9 - 3, bottom = r.y + 10;
        SCOPED_TRACE(r.x);
        for (auto [x, y] : {std::pair{left - 1, r.y - 1}, {right + 1, r.y - 1}, {left - 1, bottom + 1}, {right + 1, bottom + 1}})
            EXPECT_EQ(at(x, y), cell) << x << "," << y;
        EXPECT_NE(at(left - 5, r.y + 5), cell);
        EXPECT_NE(at(right + 5, r.y + 5), cell);
    }
}

TEST(BitmapFiles, OnlyTheFileNameCountsInTheBitmapsFolder) {
    wxBitmap b;
    int w = -1, h = -1;
    // an old setting written with a Windows folder still finds the picture in the data folder
    EXPECT_EQ(load_bitmap_file(b, "C:\\Program Files\\Old\\transport_stop_up.bmp", &w, &h, true), 1);
    EXPECT_EQ(wxSize(w, h), wxSize(29, 24));
    EXPECT_EQ(load_bitmap_file(b, g_bitmaps_folder + "transport_red_light_on.bmp", &w, nullptr, false), 1);
    EXPECT_EQ(w, 15);

    wxBitmap untouched;
    w = h = -1;
    EXPECT_EQ(load_bitmap_file(untouched, "no such picture.bmp", &w, &h, true), 0);
    EXPECT_EQ(load_bitmap_file(untouched, g_data_folder + "Devices/devices.ini", &w, &h, false), 0);   // not a picture
    EXPECT_FALSE(untouched.IsOk());
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
}

TEST(Cursors, HotSpotsComeFromTheirTableAndStayInsideThePicture) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "vorbel-cursor-test";
    fs::remove_all(root);
    fs::create_directories(root / "Bitmaps" / "cursors");
    wxImage picture(8, 8);
    for (unsigned id : {7u, 8u})
        ASSERT_TRUE(picture.SaveFile((root / "Bitmaps" / "cursors" / (std::to_string(id) + ".png")).string(),
                                     wxBITMAP_TYPE_PNG));
    std::ofstream(root / "Bitmaps" / "cursors" / "hotspots.txt") << "# id x y\n7 three 4\n7\n7 100 3\n";
    const std::string saved = get_program_folder();
    set_program_folder(root.string() + "/");

    wxImage image;
    ASSERT_TRUE(CResourceManager::load_cursor_image(7, image));
    EXPECT_EQ(hot_spot(image), wxPoint(7, 3));   // the first readable line, pulled inside
    ASSERT_TRUE(CResourceManager::load_cursor_image(8, image));
    EXPECT_EQ(hot_spot(image), wxPoint(0, 0));
    EXPECT_TRUE(CResourceManager::load_cursor(8).IsOk());
    EXPECT_FALSE(CResourceManager::load_cursor(9).IsOk());

    set_program_folder(saved);
    fs::remove_all(root);
}

namespace {

wxImage resource_image(unsigned id) {
    wxBitmap* b = g_resource_manager.get_bitmap(id);
    const wxImage image = b ? b->ConvertToImage() : wxImage();
    g_resource_manager.release_bitmap(b);
    return image;
}

wxImage file_image(const char* name) {
    wxBitmap b;
    load_bitmap_file(b, name, nullptr, nullptr, true);
    return b.IsOk() ? b.ConvertToImage() : wxImage();
}

// Mean difference of the colours of column xa of a and column xb of b.
double column_step(const wxImage& a, int xa, const wxImage& b, int xb) {
    double sum = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        sum += std::abs(a.GetRed(xa, y) - b.GetRed(xb, y)) + std::abs(a.GetGreen(xa, y) - b.GetGreen(xb, y)) +
               std::abs(a.GetBlue(xa, y) - b.GetBlue(xb, y));
    return sum / a.GetHeight();
}

// The largest step between two neighbouring columns inside the picture.
double largest_inner_step(const wxImage& image) {
    double most = 0;
    for (int x = 0; x + 1 < image.GetWidth(); ++x) most = std::max(most, column_step(image, x, image, x + 1));
    return most;
}

}  // namespace

// Tiled pictures: where one copy meets the next, the step is no larger than anywhere
// inside a copy, so no seam shows.
TEST(Artwork, TiledPicturesMeetWithoutASeam) {
    for (unsigned id : {113u, 309u, 142u, 143u, 144u}) {
        const wxImage image = resource_image(id);
        ASSERT_TRUE(image.IsOk()) << id;
        EXPECT_LE(column_step(image, image.GetWidth() - 1, image, 0), largest_inner_step(image)) << id;
        if (id == 113 || id == 309) {   // and down
            const wxImage turned = image.Rotate90();
            EXPECT_LE(column_step(turned, turned.GetWidth() - 1, turned, 0), largest_inner_step(turned)) << id;
        }
    }
    // The metal tiles from x 761 of the bar, whose background starts 2 pixels in: the first
    // tile covers the background's last two columns, which are that same metal, so the
    // brushing runs on without a break.
    const wxImage background = file_image("transport_background_cyan.bmp");
    const wxImage metal = file_image("transport_background_blank_metal.bmp");
    ASSERT_TRUE(background.IsOk() && metal.IsOk());
    EXPECT_LE(column_step(metal, metal.GetWidth() - 1, metal, 0), largest_inner_step(metal));
    for (int x : {0, 1}) EXPECT_EQ(column_step(background, background.GetWidth() - 2 + x, metal, x), 0) << x;
}

// The key bed is hit-tested by fixed key rectangles and marked at fixed places: every
// mark must sit on the colour of its own key in every octave drawn.
TEST(Artwork, KeyBedMarksSitOnTheirKeys) {
    const wxImage bed = resource_image(173);
    const wxImage mark = resource_image(176);
    ASSERT_TRUE(bed.IsOk() && mark.IsOk());
    struct PLACE { int x, y; bool black; };
    const PLACE marks[12] = {{3, 46, false}, {7, 27, true},  {15, 46, false}, {19, 27, true},
                             {26, 46, false}, {38, 46, false}, {42, 27, true}, {50, 46, false},
                             {54, 27, true},  {62, 46, false}, {66, 27, true}, {73, 46, false}};
    for (int octave = 0; octave * 82 + 81 < bed.GetWidth(); ++octave)
        for (int pc = 0; pc < 12; ++pc)
            for (int dy = 0; dy < mark.GetHeight(); ++dy)
                for (int dx = 0; dx < mark.GetWidth(); ++dx) {
                    const int x = octave * 82 + marks[pc].x + dx, y = marks[pc].y + dy;
                    const int light = bed.GetRed(x, y) + bed.GetGreen(x, y) + bed.GetBlue(x, y);
                    if (marks[pc].black)
                        EXPECT_LT(light, 3 * 110) << "octave " << octave << " class " << pc << " at " << x << "," << y;
                    else
                        EXPECT_GT(light, 3 * 170) << "octave " << octave << " class " << pc << " at " << x << "," << y;
                }
}
