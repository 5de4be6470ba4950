// Off-screen painting, the redraw lock and the drawing helpers, checked by pixels.
#include "gui/base/CResourceManager.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/controls/CFlickerFreeDC.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/controls/drawing_helpers.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <functional>

namespace {

constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr COLORREF WHITE = RGB(255, 255, 255);

// A white w × h bitmap drawn on by `paint`, returned as an image.
wxImage paint_into(int w, int h, const std::function<void(wxDC&)>& paint) {
    wxBitmap bitmap(w, h, 24);
    {
        // The inner scope ends the DC's life before the conversion below, because a bitmap still
        // selected into a DC may not give up its finished pixels.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        paint(dc);
    }
    return bitmap.ConvertToImage();
}

COLORREF at(const wxImage& image, int x, int y) { return RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); }

int count_colour(const wxImage& image, COLORREF colour) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) n += at(image, x, y) == colour;
    return n;
}

// Shapes a view would draw, in logical coordinates, partly outside the painted rectangle.
void scene(wxDC& dc) {
    // The right and bottom coordinates are painted too: this fill covers x 3 to 40 and y 4 to 30.
    fill_rect_inclusive(dc, 3, 4, 40, 30, BLUE);
    draw_frame_rect(dc, 10, 12, 50, 44, RED);
    dc.SetPen(*wxGREEN_PEN);
    dc.DrawLine(0, 0, 60, 50);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText("Ab", 14, 16);
}

// Draws the same scene with flag 1 (buffered) and flag 0 (direct) and compares the two images
// pixel by pixel, under several scales and origins.
TEST(FlickerFreeDC, OffScreenAndDirectGiveTheSamePixels) {
    struct Case {
        double scale;
        wxPoint origin;
        wxRect rect;
    };
    // In the last case device x is (2 + 4) * 1.5 = 9 and y is (4 - 2) * 1.5 = 3, with a size of 45
    // by 39. A rectangle with fractional device edges could round differently on the two routes.
    const Case cases[] = {
        {1.0, {0, 0}, {0, 0, 80, 60}},
        {1.0, {0, 0}, {7, 9, 30, 25}},
        {2.0, {0, 0}, {5, 6, 25, 20}},
        {1.5, {-4, 2}, {2, 4, 30, 26}},   // a rectangle that meets whole device pixels
    };
    for (const Case& c : cases) {
        auto draw = [&](int flag, bool* off_screen) {
            return paint_into(120, 100, [&](wxDC& target) {
                target.SetUserScale(c.scale, c.scale);
                target.SetLogicalOrigin(c.origin.x, c.origin.y);
                // The scene reaches beyond the rectangle, so without this clip the direct route
                // would paint pixels that the buffered one leaves white.
                target.SetClippingRegion(c.rect);
                // The object dies when this lambda returns, before paint_into converts the bitmap,
                // so whatever it copies to the target on destruction is in the image.
                CFlickerFreeDC dc(target, c.rect, flag);
                *off_screen = dc.off_screen();
                scene(*dc);
            });
        };
        // Both start at the opposite of the expected value, so a draw that failed to report its
        // route would not pass.
        bool buffered = false, direct = true;
        const wxImage a = draw(1, &buffered);
        const wxImage b = draw(0, &direct);
        EXPECT_TRUE(buffered);
        EXPECT_FALSE(direct);
        int different = 0;
        for (int y = 0; y < a.GetHeight(); ++y)
            for (int x = 0; x < a.GetWidth(); ++x) different += at(a, x, y) != at(b, x, y);
        EXPECT_EQ(different, 0) << "scale " << c.scale << " rect " << c.rect.x << "," << c.rect.y;
        // Two equally blank images would also have no differences; this shows that the scene was
        // really drawn.
        EXPECT_GT(count_colour(a, BLUE), 0);
    }
}

TEST(FlickerFreeDC, SettingAndPrinterDecideTheRoute) {
    test::TempDir dir;
    // The setting is global to the program, so its value is kept for putting back.
    const int kept = g_settings_values.draw_flicker_free;
    bool off = true;
    paint_into(10, 10, [&](wxDC& target) {
        g_settings_values.draw_flicker_free = 0;
        // Flag -1 follows the setting: 0 draws directly, 1 goes off screen. Flag 1 further down
        // goes off screen even with the setting at 0.
        off = CFlickerFreeDC(target, wxRect(0, 0, 10, 10), -1).off_screen();
        EXPECT_FALSE(off);
        g_settings_values.draw_flicker_free = 1;
        EXPECT_TRUE(CFlickerFreeDC(target, wxRect(0, 0, 10, 10), -1).off_screen());
        g_settings_values.draw_flicker_free = 0;
        EXPECT_TRUE(CFlickerFreeDC(target, wxRect(0, 0, 10, 10), 1).off_screen());
    });
    // Put back before the printer part, where a failed ASSERT_TRUE leaves the test at once.
    g_settings_values.draw_flicker_free = kept;
    wxPrintData print;
    print.SetFilename((dir / "page.ps").string());
    wxPostScriptDC printer(print);
    ASSERT_TRUE(printer.StartDoc("page"));
    printer.StartPage();
    // On a printer DC even flag 1, which forced buffering above, draws directly.
    EXPECT_FALSE(CFlickerFreeDC(printer, wxRect(0, 0, 100, 100), 1).off_screen());
    printer.EndPage();
    printer.EndDoc();
}

TEST(RedrawLock, FreezesWithAWaitCursorAndNests) {
    wxFrame frame(nullptr, wxID_ANY, "Lock");
    {
        CRedrawLock outer(&frame);
        EXPECT_TRUE(frame.IsFrozen());
        EXPECT_TRUE(wxIsBusy());
        {
            CRedrawLock inner(&frame);
        }
        // Freezes are counted by the window, so the end of the inner lock must not thaw what the
        // outer one still holds.
        EXPECT_TRUE(frame.IsFrozen());
    }
    EXPECT_FALSE(frame.IsFrozen());
    EXPECT_FALSE(wxIsBusy());
    {
        // With no window there is nothing to freeze, but the wait cursor is still shown for the
        // lock's lifetime.
        CRedrawLock cursor_only(nullptr);
        EXPECT_TRUE(wxIsBusy());
    }
    EXPECT_FALSE(wxIsBusy());
}

TEST(DrawingHelpers, InclusiveFillsAndFrames) {
    struct Case {
        const char* what;
        std::function<void(wxDC&)> draw;
        std::vector<wxPoint> red;   // every red pixel, no more
    };
    // Coordinates are inclusive at both ends: equal corners give one pixel, and 1,1 to 2,2 gives
    // four. In the two-tone frame the first colour keeps the bottom-left pixel but not the
    // top-right one.
    const Case cases[] = {
        {"one-pixel fill", [](wxDC& dc) { fill_rect_inclusive(dc, 0, 0, 0, 0, RED); }, {{0, 0}}},
        {"one-pixel frame", [](wxDC& dc) { draw_frame_rect(dc, 4, 5, 4, 5, RED); }, {{4, 5}}},
        {"2x2 fill", [](wxDC& dc) { fill_rect_inclusive(dc, RECT{1, 1, 2, 2}, RED); }, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {"3x3 frame with corners",
         [](wxDC& dc) { draw_frame_rect(dc, 1, 1, 3, 3, RED); },
         {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
        {"two-tone: first colour left and top",
         [](wxDC& dc) { draw_two_tone_frame(dc, 1, 1, 3, 3, RED, BLUE); },
         {{1, 1}, {2, 1}, {1, 2}, {1, 3}}},
    };
    for (const Case& c : cases) {
        const wxImage image = paint_into(6, 8, c.draw);
        for (const wxPoint& p : c.red) EXPECT_EQ(at(image, p.x, p.y), RED) << c.what << " " << p.x << "," << p.y;
        // Together with the checks above, an equal count proves that no pixel outside the list is
        // red.
        EXPECT_EQ(count_colour(image, RED), static_cast<int>(c.red.size())) << c.what;
    }
    const wxImage box = paint_into(6, 6, [](wxDC& dc) { draw_two_tone_box(dc, 0, 0, 4, 4, RED, BLUE, WHITE); });
    EXPECT_EQ(at(box, 4, 0), BLUE);   // the second colour takes the top-right corner
    EXPECT_EQ(at(box, 0, 4), RED);    // the first the bottom-left
    // Corners 0 and 4 span 5 * 5 = 25 pixels: a border of 16 in the first colour and an inside of
    // 3 * 3 = 9 in the second.
    const wxImage filled = paint_into(6, 6, [](wxDC& dc) { draw_filled_rect(dc, 0, 0, 4, 4, RED, BLUE); });
    EXPECT_EQ(count_colour(filled, RED), 16);
    EXPECT_EQ(count_colour(filled, BLUE), 9);
}

TEST(DrawingHelpers, BitmapsPlainPartialAndTransparent) {
    // Only the two left pixels of the top row end up blue; the other six keep the key colour.
    wxImage source(4, 2);
    source.SetRGB(wxRect(0, 0, 4, 2), 255, 0, 255);   // the key colour
    source.SetRGB(wxRect(0, 0, 2, 1), 0, 0, 255);
    const wxBitmap bitmap(source);
    // Drawn at 2,3, source pixel 0,0 lands on 2,3 and source pixel 3,1 on 5,4. A plain draw copies
    // the key colour like any other.
    const wxImage plain = paint_into(8, 8, [&](wxDC& dc) { draw_bitmap(dc, &bitmap, 2, 3); });
    EXPECT_EQ(at(plain, 2, 3), BLUE);
    EXPECT_EQ(at(plain, 5, 4), RGB(255, 0, 255));
    // Takes a 2 by 1 piece starting at source pixel 1,0, which is one blue and one key pixel.
    // Target pixel 2,0 lies past the piece and stays white.
    const wxImage part = paint_into(8, 8, [&](wxDC& dc) { blit_bitmap_part(dc, &bitmap, 0, 0, 1, 0, 2, 1); });
    EXPECT_EQ(at(part, 0, 0), BLUE);
    EXPECT_EQ(at(part, 1, 0), RGB(255, 0, 255));
    EXPECT_EQ(at(part, 2, 0), WHITE);
    const wxImage see_through = paint_into(8, 8, [&](wxDC& dc) {
        // The red ground makes the skipped key pixels visible: 5,4 must show it instead of the key
        // colour.
        fill_rect_inclusive(dc, 0, 0, 7, 7, RED);
        draw_bitmap_transparent(dc, &bitmap, 2, 3, RGB(255, 0, 255));
    });
    EXPECT_EQ(at(see_through, 2, 3), BLUE);
    EXPECT_EQ(at(see_through, 5, 4), RED);
    EXPECT_FALSE(bitmap.GetMask());   // the caller's bitmap keeps no mask
    // Null bitmaps and id 0 are accepted and draw nothing, so all 4 * 4 = 16 pixels stay white.
    const wxImage nothing = paint_into(4, 4, [](wxDC& dc) {
        draw_bitmap(dc, nullptr, 0, 0);
        draw_cached_bitmap(dc, 0, 0, 0);
        tile_bitmap(dc, nullptr, wxRect(0, 0, 4, 4));
    });
    EXPECT_EQ(count_colour(nothing, WHITE), 16);
}

TEST(DrawingHelpers, TilingCoversTheRectangleFromItsCorner) {
    // The six tile pixels all differ in colour, so a tile that starts at the wrong offset is
    // noticed.
    wxImage tile(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) tile.SetRGB(x, y, x * 80, y * 200, 7);
    const wxBitmap bitmap(tile);
    // Neither 10 by 5 side is a whole number of 3 by 2 tiles, so the last column and row are cut:
    // x = 10 shows tile column (10 - 1) % 3 = 0. The white margin would reveal any spill.
    const wxImage image = paint_into(12, 9, [&](wxDC& dc) { tile_bitmap(dc, &bitmap, wxRect(1, 2, 10, 5)); });
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 1 && x < 11 && y >= 2 && y < 7;
            const COLORREF expected = inside ? RGB(((x - 1) % 3) * 80, ((y - 2) % 2) * 200, 7) : WHITE;
            EXPECT_EQ(at(image, x, y), expected) << x << "," << y;
        }
}

TEST(DrawingHelpers, SizesOfCachedAndMissingBitmaps) {
    int w = 5, h = 5;
    // Id 0 sets both sizes to 0 and must not leave a reference behind in the manager.
    measure_cached_bitmap(0, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(g_resource_manager.reference_count(0), 0);
    wxBitmap* texture = g_resource_manager.get_bitmap(DIALOG_BACKGROUND_BITMAP_ID);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cached_bitmap_pixel_width(DIALOG_BACKGROUND_BITMAP_ID), texture->GetWidth());
    EXPECT_EQ(cached_bitmap_pixel_height(DIALOG_BACKGROUND_BITMAP_ID), texture->GetHeight());
    // Gives back the reference taken by get_bitmap, after the last use of the pointer.
    g_resource_manager.release_bitmap(texture);
    EXPECT_EQ(cached_bitmap_pixel_width(64998), 0);
    // Unlike id 0 above, a null bitmap leaves the caller's values as they were.
    w = h = 9;
    measure_bitmap(nullptr, w, h);
    EXPECT_EQ(w, 9);

    test::TempDir dir;
    wxBitmap loaded;
    // The -1 marks show that a failed load returns 0 without touching the width; the same bitmap
    // object then serves the successful load, which returns 1 and fills in both sizes.
    w = h = -1;
    EXPECT_EQ(load_bitmap_file(loaded, (dir / "missing.bmp").string(), &w, &h, false), 0);
    EXPECT_EQ(w, -1);
    EXPECT_FALSE(loaded.IsOk());
    wxImage picture(6, 3);
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8((dir / "face.bmp").string()), wxBITMAP_TYPE_BMP));
    EXPECT_EQ(load_bitmap_file(loaded, (dir / "face.bmp").string(), &w, &h, false), 1);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 3);
}

}  // namespace
