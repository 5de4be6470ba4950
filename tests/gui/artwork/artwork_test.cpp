// The shipped pictures load the way the windows ask for them, at the sizes they are
// built around, and their key colours mask as the controls expect.
#include "gui/base/CResourceManager.h"
#include "gui/controls/drawing_helpers.h"
#include "core/base/artwork_table.h"
#include "core/base/data_folders.h"
#include "core/base/program_folder.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

wxColour key_colour(ARTWORK_KEY key) {
    const ARTWORK_RGB c = artwork_key_colour(key);
    return wxColour(c.red, c.green, c.blue);
}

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

TEST(Cursors, HotSpotsComeFromTheirTableAndAMissingPictureGivesAStockCursor) {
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
    EXPECT_FALSE(CResourceManager::load_cursor_image(9, image));

    CResourceManager cache;
    const wxCursor& drawn = cache.get_cursor(7);
    EXPECT_TRUE(drawn.IsOk());
    EXPECT_EQ(&cache.get_cursor(7), &drawn);   // made once
    // no picture: the stock cursor the caller names, so a drag never shows nothing
    EXPECT_TRUE(cache.get_cursor(9, wxCURSOR_NO_ENTRY).IsOk());
    EXPECT_TRUE(cache.get_cursor(10).IsOk());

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
    for (unsigned id : {113u, 309u, 112u, 109u, 291u, 142u, 143u, 144u, 267u}) {
        const wxImage image = resource_image(id);
        ASSERT_TRUE(image.IsOk()) << id;
        EXPECT_LE(column_step(image, image.GetWidth() - 1, image, 0), largest_inner_step(image)) << id;
        if (id == 113 || id == 309 || id == 112 || id == 109 || id == 291) {   // and down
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

// The black-key rows are filled with pattern 291 from the top of each row, and every row
// height of the vertical zoom levels is a multiple of the pattern's height, so each row
// starts the pattern afresh.
TEST(Artwork, BlackKeyPatternFitsEveryRowHeight) {
    const wxImage pattern = resource_image(291);
    ASSERT_TRUE(pattern.IsOk());
    for (int row : {32, 28, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4}) EXPECT_EQ(row % pattern.GetHeight(), 0) << row;
}

// The lane panel shows a quarter's pressed picture at the quarter's place while it is
// held: the four places lie inside the panel without overlapping, and pressing changes
// what shows there.
TEST(Artwork, LanePanelQuartersPressInPlace) {
    const wxImage panel = resource_image(276);
    ASSERT_TRUE(panel.IsOk());
    const struct { unsigned pressed; wxPoint at; } quarters[] = {{280, {1, 1}}, {277, {16, 1}}, {279, {1, 16}},
                                                                 {278, {16, 16}}};
    std::vector<wxRect> places;
    for (const auto& q : quarters) {
        const wxImage pressed = resource_image(q.pressed);
        ASSERT_TRUE(pressed.IsOk()) << q.pressed;
        const wxRect place(q.at, pressed.GetSize());
        EXPECT_TRUE(wxRect(panel.GetSize()).Contains(place)) << q.pressed;
        for (const wxRect& other : places) EXPECT_FALSE(place.Intersects(other)) << q.pressed;
        places.push_back(place);
        int differ = 0;
        for (int y = 0; y < place.height; ++y)
            for (int x = 0; x < place.width; ++x)
                differ += pressed.GetRed(x, y) != panel.GetRed(place.x + x, place.y + y);
        EXPECT_GT(differ, place.width * place.height / 4) << q.pressed;
    }
}

// The keyboard strips are drawn under a key bed, switch and labels that the keyboard
// control places at fixed points: each picture fits its place, and each label's cells lie
// in a window of the label font's own paper, so a label reads as one piece.
TEST(Artwork, VoicingStripsLeaveTheKeyboardsPlacesFree) {
    const wxImage font = resource_image(135);
    ASSERT_TRUE(font.IsOk());
    const wxColour paper(font.GetRed(0, 0), font.GetGreen(0, 0), font.GetBlue(0, 0));
    const struct { unsigned id; wxRect place; } parts[] = {
        {173, wxRect(wxPoint(35, 42), wxPoint(454, 96))},   // right and bottom given exclusive
        {110, wxRect(wxPoint(130, 21), wxPoint(155, 34))},
        {111, wxRect(wxPoint(130, 21), wxPoint(155, 34))}};
    struct LABEL { int x, y, chars; };
    const struct { unsigned strip; std::vector<LABEL> labels; bool option; } strips[] = {
        {178, {{175, 22, 9}}, false}, {179, {{36, 22, 2}, {364, 22, 4}}, true},
        {174, {{159, 22, 9}}, false}, {175, {{192, 22, 9}}, false}};   // the note range page's two strips
    for (const auto& s : strips) {
        SCOPED_TRACE(s.strip);
        const wxImage strip = resource_image(s.strip);
        ASSERT_TRUE(strip.IsOk());
        for (const auto& p : parts) {
            if (p.id != 173 && !s.option) continue;
            EXPECT_EQ(resource_image(p.id).GetSize(), p.place.GetSize()) << p.id;
            EXPECT_TRUE(wxRect(strip.GetSize()).Contains(p.place)) << p.id;
        }
        auto at = [&](int x, int y) { return wxColour(strip.GetRed(x, y), strip.GetGreen(x, y), strip.GetBlue(x, y)); };
        for (const LABEL& l : s.labels) {
            const int right = l.x + l.chars * 9 - 1, bottom = l.y + 10;
            for (auto [x, y] :
                 {std::pair{l.x - 1, l.y - 1}, {right + 1, l.y - 1}, {l.x - 1, bottom + 1}, {right + 1, bottom + 1}})
                EXPECT_EQ(at(x, y), paper) << l.x << ": " << x << "," << y;
            EXPECT_NE(at(l.x - 5, l.y + 5), paper) << l.x;
        }
    }
}
