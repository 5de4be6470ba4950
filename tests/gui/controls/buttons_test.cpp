// The owner-draw and shaded buttons: clicks, hover, focus, pictures, and the faces
// and DIB images the shaded button is made of.
#include "gui/base/CResourceManager.h"
#include "gui/controls/CDibImage.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/button_shades.h"
#include "gui_test_support.h"
#include "core/platform/platform_rand.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

// A shown frame holding two buttons and an edit, active and ready for input.
class ButtonFrame : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "Buttons", wxPoint(30, 30), wxSize(320, 160));
        first = new COwnerDrawButton(frame, 701, "First", wxPoint(10, 10), wxSize(90, 30));
        second = new COwnerDrawButton(frame, 702, "Second", wxPoint(110, 10), wxSize(90, 30));
        edit = new wxTextCtrl(frame, 703, "", wxPoint(10, 60));
        frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { clicks.push_back(e.GetId()); });
        frame->Show();
        frame->Raise();
        edit->SetFocus();
        ASSERT_TRUE(gui_test::activate(frame));
    }
    void TearDown() override {
        frame->Destroy();
        gui_test::pump_until_idle();
    }
    wxPoint centre_of(wxWindow* w) const { return w->ClientToScreen(wxPoint(w->GetSize().x / 2, w->GetSize().y / 2)); }
    // The pointer over the button, as the display shows it: the button hovers only once
    // the frame is at its place on top there. On a busy machine the main window can map
    // late over the frame, where a click would hit its tool bar; the frame is raised again.
    bool pointer_over(COwnerDrawButton* button) {
        for (int tries = 0; tries < 3; ++tries) {
            sim.MouseMove(centre_of(button));
            if (gui_test::pump_until([button] { return button->is_hovered(); }, 1000)) return true;
            gui_test::activate(frame);
        }
        return false;
    }

    wxFrame* frame = nullptr;
    COwnerDrawButton* first = nullptr;
    COwnerDrawButton* second = nullptr;
    wxTextCtrl* edit = nullptr;
    std::vector<int> clicks;
    wxUIActionSimulator sim;
};

TEST_F(ButtonFrame, ClickAndDoubleClick) {
    ASSERT_TRUE(pointer_over(first));
    ASSERT_TRUE(gui_test::click_at(first, wxPoint(first->GetSize().x / 2, first->GetSize().y / 2)));
    ASSERT_TRUE(gui_test::pump_until([this] { return clicks.size() == 1; }));
    EXPECT_EQ(clicks[0], 701);
    EXPECT_EQ(wxWindow::FindFocus(), first);   // a click takes the focus

    clicks.clear();
    gui_test::mouse_double_click();
    gui_test::pump_until([this] { return clicks.size() >= 2; });
    gui_test::pump_until_idle();
    EXPECT_EQ(clicks, (std::vector<int>{701, 701}));

    // A press that leaves the button before the release is no click.
    clicks.clear();
    gui_test::mouse_button(wxMOUSE_BTN_LEFT, true);
    gui_test::pointer_to(centre_of(edit));
    gui_test::mouse_button(wxMOUSE_BTN_LEFT, false);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonFrame, HoverOnlyInTheActiveWindowAndNeverFromADragIn) {
    sim.MouseMove(centre_of(first));
    ASSERT_TRUE(gui_test::pump_until([this] { return first->is_hovered(); }));
    sim.MouseMove(centre_of(edit));
    ASSERT_TRUE(gui_test::pump_until([this] { return !first->is_hovered(); }));

    // Dragging in from outside with the button held does not hover.
    gui_test::mouse_button(wxMOUSE_BTN_LEFT, true);
    gui_test::pointer_to(centre_of(second));
    EXPECT_FALSE(second->is_hovered());
    gui_test::mouse_button(wxMOUSE_BTN_LEFT, false);
    EXPECT_TRUE(clicks.empty());

    // Another window active: no hover, and deactivation ends a hover.
    sim.MouseMove(centre_of(first));
    ASSERT_TRUE(gui_test::pump_until([this] { return first->is_hovered(); }));
    auto* other = new wxFrame(nullptr, wxID_ANY, "Other", wxPoint(400, 30), wxSize(200, 100));
    auto* other_edit = new wxTextCtrl(other, wxID_ANY, "");
    other->Show();
    other->Raise();
    other_edit->SetFocus();
    ASSERT_TRUE(gui_test::activate(other));
    EXPECT_FALSE(first->is_hovered());
    gui_test::pointer_to(centre_of(second));
    EXPECT_FALSE(second->is_hovered());
    other->Destroy();
    gui_test::pump_until_idle();
}

TEST_F(ButtonFrame, DisablingTheFocusedButtonMovesTheFocusOn) {
    first->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([this] { return wxWindow::FindFocus() == first; }));
    first->Disable();
    EXPECT_TRUE(gui_test::pump_until([this] { return wxWindow::FindFocus() == second; }));
    // A disabled button ignores clicks and keys.
    first->click();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonFrame, SpaceClicksAndCheckModeToggles) {
    auto* check = new COwnerDrawButton(frame, 704, "Check", wxPoint(210, 10), wxSize(90, 30),
                                       COwnerDrawButton::CHECK_BOX);
    bool focused = false;
    check->Bind(wxEVT_SET_FOCUS, [&](wxFocusEvent& e) {
        focused = true;
        e.Skip();
    });
    check->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([&] { return focused; }));
    sim.Char(' ');
    ASSERT_TRUE(gui_test::pump_until([this] { return !clicks.empty(); }));
    EXPECT_EQ(clicks, std::vector<int>{704});
    EXPECT_EQ(check->get_check(), 1);
    EXPECT_TRUE(check->is_pressed());   // a checked button draws pressed
    check->click();
    EXPECT_EQ(check->get_check(), 0);
}

// The button drawn into a bitmap in its present state.
wxImage drawn(COwnerDrawButton& button) {
    wxBitmap bitmap(button.GetSize(), 24);
    {
        wxMemoryDC dc(bitmap);
        button.draw(dc);
    }
    return bitmap.ConvertToImage();
}

wxColour centre_pixel(COwnerDrawButton& button) {
    const wxImage image = drawn(button);
    const int x = image.GetWidth() / 2, y = image.GetHeight() / 2;
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Whether the picture's opaque pixels are what the button shows, centred (moved by
// one pixel while pressed).
bool shows(const wxImage& button, const wxImage& picture, int shift) {
    const int x0 = (button.GetWidth() - picture.GetWidth()) / 2 + shift;
    const int y0 = (button.GetHeight() - picture.GetHeight()) / 2 + shift;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const bool key = picture.GetRed(x, y) == 255 && picture.GetGreen(x, y) == 0 && picture.GetBlue(x, y) == 255;
            if (key || (picture.HasAlpha() && picture.GetAlpha(x, y) < 255)) continue;
            if (button.GetRed(x0 + x, y0 + y) != picture.GetRed(x, y) ||
                button.GetGreen(x0 + x, y0 + y) != picture.GetGreen(x, y) ||
                button.GetBlue(x0 + x, y0 + y) != picture.GetBlue(x, y))
                return false;
        }
    return true;
}

TEST_F(ButtonFrame, OneBitmapShowsInEveryState) {
    // Two of the shipped tool bar faces stand in for a button's pictures.
    const unsigned hover_id = 57600, normal_id = 57601;
    const auto hover_bitmap = CResourceManager::load_resource_file(hover_id);
    const auto normal_bitmap = CResourceManager::load_resource_file(normal_id);
    ASSERT_TRUE(hover_bitmap && normal_bitmap);
    const wxImage hover = hover_bitmap->ConvertToImage(), normal = normal_bitmap->ConvertToImage();
    auto* pictured = new COwnerDrawButton(frame, 705, "", wxPoint(210, 60), wxSize(40, 40));

    EXPECT_EQ(pictured->set_bitmaps(hover_id, RGB(255, 0, 255), 0, RGB(255, 0, 255)), 0);
    EXPECT_TRUE(shows(drawn(*pictured), hover, 0));
    sim.MouseMove(centre_of(pictured));
    ASSERT_TRUE(gui_test::pump_until([&] { return pictured->is_hovered(); }));
    EXPECT_TRUE(shows(drawn(*pictured), hover, 0));
    sim.MouseDown();
    ASSERT_TRUE(gui_test::pump_until([&] { return pictured->is_pressed(); }));
    EXPECT_TRUE(shows(drawn(*pictured), hover, 1));
    gui_test::mouse_button(wxMOUSE_BTN_LEFT, false);

    // With both, the normal picture shows unless hovered or pressed.
    EXPECT_EQ(pictured->set_bitmaps(hover_id, RGB(255, 0, 255), normal_id, RGB(255, 0, 255)), 0);
    EXPECT_TRUE(shows(drawn(*pictured), hover, 0));   // still hovered
    sim.MouseMove(centre_of(edit));
    ASSERT_TRUE(gui_test::pump_until([&] { return !pictured->is_hovered(); }));
    EXPECT_TRUE(shows(drawn(*pictured), normal, 0));

    // A missing hover picture leaves the button without pictures.
    EXPECT_EQ(pictured->set_bitmaps(64999, RGB(255, 0, 255), normal_id, RGB(255, 0, 255)), 0);
    EXPECT_FALSE(shows(drawn(*pictured), normal, 0));
}

// --- faces --------------------------------------------------------------------------

const SHADE_COLOURS GREYS{RGB(64, 64, 64), RGB(192, 192, 192), RGB(255, 255, 255)};

TEST(ButtonShades, HorizontalBumpRowsWithTheirGrain) {
    struct Case {
        int granularity;
        int row;
        int base;   // the index before grain
    };
    const Case cases[] = {{8, 0, 11}, {8, 10, 128}, {8, 19, 214}, {0, 0, 3}, {0, 19, 220}};
    for (const Case& c : cases) {
        plat::srand(1234);
        CDibImage image;
        ASSERT_TRUE(make_shade_image(image, 6, 20, SHADE_HORIZONTAL_BUMP, static_cast<std::uint8_t>(c.granularity), 0,
                                     0, GREYS));
        // The same generator sequence gives the grain of every pixel, row by row from the bottom.
        plat::srand(1234);
        const int grain = 32767 / std::max(1, 2 * c.granularity);
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 6; ++j) {
                const int noise = plat::rand() / grain - c.granularity;
                if (i != c.row) continue;
                const std::uint8_t expected = static_cast<std::uint8_t>(c.base + noise);
                EXPECT_EQ(image.get_bits()[i * image.row_bytes() + j], expected) << c.granularity << " row " << i;
                if (c.granularity == 0) {
                    EXPECT_EQ(noise, 0);   // unless rand() gives 32767
                }
            }
    }
}

TEST(ButtonShades, PaletteRunsFromShadowOverFaceToLight) {
    CDibImage image;
    ASSERT_TRUE(make_shade_image(image, 4, 4, SHADE_NOISE, 8, 0, 0, GREYS));
    const std::uint8_t* palette = image.block().data() + CDibImage::HEADER_SIZE;
    auto entry = [&](int i) { return palette[4 * i]; };   // blue = red = green here
    EXPECT_EQ(entry(0), 64);
    EXPECT_EQ(entry(64), 128);
    EXPECT_EQ(entry(128), 192);   // written twice; the second value stays
    EXPECT_EQ(entry(255), 255);
    // Colouring 150 % acts as 100 %: every entry becomes the colour.
    image.blend_palette(RGB(10, 20, 30), 150);
    for (int i : {0, 100, 255}) {
        EXPECT_EQ(palette[4 * i], 30);
        EXPECT_EQ(palette[4 * i + 1], 20);
        EXPECT_EQ(palette[4 * i + 2], 10);
        EXPECT_EQ(palette[4 * i + 3], 0);
    }
}

TEST(ButtonShades, EveryKindFillsTheFaceWithoutLeavingIt) {
    for (int kind = 0; kind <= 8; ++kind)
        for (const wxSize& size : {wxSize(1, 1), wxSize(5, 1), wxSize(75, 23)}) {
            CDibImage image;
            ASSERT_TRUE(make_shade_image(image, size.x, size.y, kind, 8, 5, RGB(92, 92, 92), GREYS)) << kind;
            EXPECT_EQ(image.get_size(), CDibImage::HEADER_SIZE + 1024 + image.row_bytes() * size.y);
        }
}

TEST(DibImage, SizesRowsAndPixels) {
    struct Case {
        int width, height, bits;
        int bit_count, row_bytes, colours;
    };
    const Case cases[] = {
        {5, 3, 16, 24, 16, 0}, {33, 2, 1, 1, 8, 2}, {7, 2, 6, 8, 8, 256}, {9, 1, 3, 4, 8, 16}, {1, 1, 0, 1, 4, 2},
    };
    for (const Case& c : cases) {
        CDibImage image;
        ASSERT_NE(image.create(c.width, c.height, c.bits), nullptr);
        EXPECT_EQ(image.bits_per_pixel(), c.bit_count) << c.bits;
        EXPECT_EQ(image.row_bytes(), c.row_bytes) << c.bits;
        EXPECT_EQ(image.color_count(), c.colours) << c.bits;
        EXPECT_EQ(image.get_size(), 40u + 4u * c.colours + c.row_bytes * c.height);
        EXPECT_EQ(image.header().biSizeImage, static_cast<std::uint32_t>(c.row_bytes * c.height));
        EXPECT_EQ(image.block()[0], 40);   // the header is in the block
    }
    // y counts from the top of the picture, which is the last row of the block.
    CDibImage image;
    image.create(4, 3, 8);
    image.clear(0);
    image.set_pixel_index(2, 0, 77);
    image.set_pixel_index(4, 0, 99);    // outside: ignored
    image.set_pixel_index(0, -1, 99);
    EXPECT_EQ(image.get_bits()[2 * image.row_bytes() + 2], 77);
    EXPECT_EQ(std::count(image.get_bits(), image.get_bits() + 3 * image.row_bytes(), 99), 0);
    CDibImage copy;
    copy.clone(image);
    EXPECT_EQ(copy.block(), image.block());
    // A 24-bit image has no palette to blend or index.
    CDibImage rgb;
    rgb.create(2, 2, 24);
    rgb.clear(5);
    rgb.blend_palette(RGB(255, 255, 255), 50);
    rgb.set_pixel_index(0, 0, 9);
    EXPECT_EQ(std::count(rgb.get_bits(), rgb.get_bits() + rgb.header().biSizeImage, 5),
              static_cast<long>(rgb.header().biSizeImage));
}

TEST(ShadedButton, DrawsItsFaceAndTheLighterFaceWhileHovered) {
    wxFrame frame(nullptr, wxID_ANY, "Shade");
    CShadedButton button(&frame, 710, "", wxPoint(0, 0), wxSize(40, 20));
    EXPECT_FALSE(button.normal_image().has_block());   // nothing before set_shade
    button.set_shade(SHADE_NOISE, 0, 100, 100, RGB(0, 0, 200));
    // Colouring 100 % makes every entry the colour; the highlight moves all of it to the light.
    EXPECT_EQ(centre_pixel(button), wxColour(0, 0, 200));
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const std::uint8_t* lit = button.highlight_image().block().data() + CDibImage::HEADER_SIZE;
    EXPECT_EQ(wxColour(lit[2], lit[1], lit[0]), light);
}

}  // namespace
