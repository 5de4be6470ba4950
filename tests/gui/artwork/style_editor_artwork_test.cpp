// The style editor's pictures against the geometry its windows hit-test with: the
// header bars' tabs under the panel's regions, the mixing board's elements over the
// strip's painted parts, the tree's picture strip and the forms' text colour.
#include "gui/base/CResourceManager.h"
#include "gui/controls/CBitmapPanel.h"
#include "core/styleeditor/style_editor_layouts.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>

namespace {

wxImage picture(unsigned id) {
    wxBitmap* b = g_resource_manager.get_bitmap(id);
    wxImage image = b ? b->ConvertToImage() : wxImage();
    g_resource_manager.release_bitmap(b);
    return image;
}

wxColour at(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

double luminance(const wxColour& c) {
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.Red()) + 0.7152 * lin(c.Green()) + 0.0722 * lin(c.Blue());
}

wxImage drawn(CBitmapPanel& panel) {
    wxBitmap out(HEADER_BAR_WIDTH, HEADER_BAR_HEIGHT, 24);
    {
        wxMemoryDC dc(out);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        panel.draw(dc);
    }
    return out.ConvertToImage();
}

}  // namespace

// The panel is built the way the form pages build it; a point at the centre of each
// region hits that region and shows its tab, in every look, and the tab's edges are the
// region's edges.
TEST(StyleEditorArtwork, HeaderBarTabsLieUnderTheRegionsThePanelHitTests) {
    for (const HEADER_BAR_LAYOUT& layout : header_bar_layouts) {
        SCOPED_TRACE(layout.background);
        CBitmapPanel panel;
        panel.m_background_id = static_cast<int>(layout.background);
        for (const HEADER_BAR_REGION& r : layout.regions)
            panel.add_region(static_cast<int>(r.selected), static_cast<int>(r.disabled), r.x, 0, r.width,
                             r.width ? HEADER_BAR_TAB_HEIGHT : 0);
        const wxImage plain = drawn(panel);
        const int mid = HEADER_BAR_TAB_HEIGHT / 2;
        const wxColour band = at(plain, 2, mid);
        for (int i = 0; i < static_cast<int>(layout.regions.size()); ++i) {
            const HEADER_BAR_REGION& r = layout.regions[i];
            if (!r.width) continue;
            SCOPED_TRACE(i);
            const int cx = r.x + r.width / 2;
            EXPECT_EQ(panel_region_at(panel.m_regions, cx, mid), i);
            EXPECT_EQ(at(plain, r.x - 1, mid), band);
            EXPECT_EQ(at(plain, r.x + r.width, mid), band);
            EXPECT_NE(at(plain, r.x, mid), band);
            EXPECT_NE(at(plain, r.x + r.width - 1, mid), band);

            const wxImage selected = picture(r.selected);
            ASSERT_EQ(selected.GetSize(), wxSize(r.width, HEADER_BAR_TAB_HEIGHT));
            panel.select_region(i);
            const wxImage shown = drawn(panel);
            EXPECT_EQ(at(shown, cx, mid), at(selected, r.width / 2, mid));
            EXPECT_NE(at(shown, cx, mid), at(plain, cx, mid));
            panel.select_region(-1);

            if (!r.disabled) continue;
            const wxImage grey = picture(r.disabled);
            ASSERT_EQ(grey.GetSize(), wxSize(r.width, HEADER_BAR_TAB_HEIGHT));
            panel.set_region_state(i, PANEL_REGION_DISABLED);
            const wxImage off = drawn(panel);
            EXPECT_EQ(at(off, cx, mid), at(grey, r.width / 2, mid));
            EXPECT_NE(at(off, cx, mid), at(plain, cx, mid));
            EXPECT_NE(panel_region_at(panel.m_regions, cx, mid), i);
            panel.set_region_state(i, PANEL_REGION_NORMAL);
        }
    }
}

// Each read-out lies in a dark window the colour of the digits' blank cells, each
// stepper zone shows an arrow in either half, and the knob face is under the whole
// sweep of the board's pointer.
TEST(StyleEditorArtwork, MixerStripPaintsEveryElementsPlace) {
    const wxImage strip = picture(MIXER_STRIP_BITMAP), digits = picture(MIXER_DIGITS_BITMAP);
    const wxImage knob = picture(MIXER_KNOB_BITMAP);
    ASSERT_EQ(strip.GetSize(), wxSize(MIXER_STRIP_WIDTH, MIXER_STRIP_HEIGHT));
    const wxColour blank = at(digits, 0, 0);
    for (const MIXER_STRIP_ELEMENT& e : mixer_strip_elements) {
        SCOPED_TRACE(e.id);
        if (e.kind == MIXER_DISPLAY) {
            for (auto [x, y] : {std::pair{e.x - 1, e.y - 1}, {e.x + e.width, e.y - 1}, {e.x - 1, e.y + e.height},
                                {e.x + e.width, e.y + e.height}})
                EXPECT_EQ(at(strip, x, y), blank) << x << "," << y;
        } else if (e.kind == MIXER_SPINNER) {
            const int cx = e.x + e.width / 2;
            EXPECT_GT(luminance(at(strip, cx, e.y + 4)), 0.5);
            EXPECT_GT(luminance(at(strip, cx, e.y + e.height - 5)), 0.5);
            EXPECT_LT(luminance(at(strip, cx, e.y + e.height / 2)), 0.5);
        } else if (e.kind == MIXER_KNOB) {
            ASSERT_EQ(knob.GetSize(), wxSize(e.width, e.height));
            const wxColour around = at(knob, 0, 0);
            for (int degrees = 0; degrees < 360; degrees += 15) {
                const double a = degrees * M_PI / 180;
                const int x = e.width / 2 + static_cast<int>(10 * std::cos(a));
                const int y = e.height / 2 - static_cast<int>(10 * std::sin(a));
                EXPECT_NE(at(knob, x, y), around) << degrees;
            }
        }
    }
}

// The thumb's grab line rests on the scale's long ticks at the top, middle and bottom of
// its travel: the values max, 0 and min of a 172-high fader put its top at 0, 64, 128.
TEST(StyleEditorArtwork, FaderThumbTravelsAlongTheScale) {
    const wxImage back = picture(MIXER_FADER_BITMAP), thumb = picture(MIXER_THUMB_BITMAP);
    ASSERT_EQ(thumb.GetSize(), wxSize(MIXER_FADER_THUMB_WIDTH, MIXER_FADER_THUMB_HEIGHT));
    ASSERT_EQ(MIXER_FADER_THUMB_X * 2 + MIXER_FADER_THUMB_WIDTH, back.GetWidth());
    double brightest = 0;
    int grab = -1;
    for (int y = 3; y < thumb.GetHeight() - 3; ++y)   // inside the cap's bevelled rim
        if (luminance(at(thumb, MIXER_FADER_THUMB_WIDTH / 2, y)) > brightest) {
            brightest = luminance(at(thumb, MIXER_FADER_THUMB_WIDTH / 2, y));
            grab = y;
        }
    EXPECT_EQ(grab, MIXER_FADER_GRAB_LINE);
    const int travel = back.GetHeight() - MIXER_FADER_THUMB_HEIGHT;
    for (int top : {0, travel / 2, travel}) {
        const int y = top + MIXER_FADER_GRAB_LINE;
        SCOPED_TRACE(top);
        EXPECT_GT(luminance(at(back, 5, y)), luminance(at(back, 5, y - 2)) + 0.2);
        EXPECT_GT(luminance(at(back, 5, y)), luminance(at(back, 5, y + 2)) + 0.2);
    }
}

// Every glyph cell is its own picture; code 96 (the narrow minus one) is neither the
// minus nor a blank.
TEST(StyleEditorArtwork, ReadOutGlyphsAreDistinct) {
    const wxImage digits = picture(MIXER_DIGITS_BITMAP);
    ASSERT_EQ(digits.GetWidth(), MIXER_DIGIT_COUNT * MIXER_DIGIT_WIDTH);
    auto cell = [&](int code) {
        std::string pixels;
        for (int y = 0; y < MIXER_DIGIT_HEIGHT; ++y)
            for (int x = 0; x < MIXER_DIGIT_WIDTH; ++x)
                pixels += at(digits, (code - MIXER_DIGIT_FIRST) * MIXER_DIGIT_WIDTH + x, y).GetAsString(wxC2S_HTML_SYNTAX);
        return pixels;
    };
    std::set<std::string> seen;
    for (int code : std::initializer_list<int>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '-', ' ', 'O', 'F', 'L', 'R', 'C', 'T', 96})
        EXPECT_TRUE(seen.insert(cell(code)).second) << code;
}

// Each tree picture draws something and lets the tree show through; the six letter
// pictures draw exactly where their shared mask is black.
TEST(StyleEditorArtwork, EveryTreePictureHasItsMask) {
    const wxColour key(STYLE_TREE_KEY_RGB[0], STYLE_TREE_KEY_RGB[1], STYLE_TREE_KEY_RGB[2]);
    const wxImage mask = picture(STYLE_TREE_LETTER_MASK);
    ASSERT_EQ(mask.GetSize(), wxSize(STYLE_TREE_PICTURE_SIZE, STYLE_TREE_PICTURE_SIZE));
    for (int k = 0; k < static_cast<int>(std::size(style_tree_pictures)); ++k) {
        SCOPED_TRACE(style_tree_pictures[k]);
        const wxImage image = picture(style_tree_pictures[k]);
        ASSERT_EQ(image.GetSize(), wxSize(STYLE_TREE_PICTURE_SIZE, STYLE_TREE_PICTURE_SIZE));
        int keyed = 0;
        for (int y = 0; y < STYLE_TREE_PICTURE_SIZE; ++y)
            for (int x = 0; x < STYLE_TREE_PICTURE_SIZE; ++x) {
                const bool is_key = at(image, x, y) == key;
                keyed += is_key;
                if (k >= 1 && k <= 6) {
                    EXPECT_EQ(is_key, at(mask, x, y) == *wxWHITE) << x << "," << y;
                }
            }
        EXPECT_GT(keyed, 0);
        EXPECT_GT(STYLE_TREE_PICTURE_SIZE * STYLE_TREE_PICTURE_SIZE - keyed, 40);
    }
}

// The form pages draw their static texts in RGB(244, 255, 204) straight on these
// backgrounds: every pixel keeps a contrast of at least 7:1 with that colour.
TEST(StyleEditorArtwork, FormBackgroundsCarryTheLightText) {
    const double text = luminance(wxColour(244, 255, 204));
    for (unsigned id : {309u, MIXER_PAGE_TILE_BITMAP}) {
        const wxImage image = picture(id);
        ASSERT_TRUE(image.IsOk()) << id;
        double worst = 100;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                worst = std::min(worst, (text + 0.05) / (luminance(at(image, x, y)) + 0.05));
        EXPECT_GE(worst, 7.0) << id;
    }
}
