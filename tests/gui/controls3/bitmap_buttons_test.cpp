// The bitmap push and toggle buttons under real mouse input: hover, press, auto-release,
// the looks they paint and the commands they send.
#include "core/base/settings_values.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/CBitmapToggleButton.h"
#include "controls3_support.h"

#include <wx/settings.h>

namespace {

using controls3::drawn;
using controls3::pixel;
using controls3::same_block;

// The tests below also load the down picture into the hover and disabled slots, so these two files
// are enough to tell which slot was painted.
const char* const PLAY_UP = "transport_play_up.bmp";
const char* const PLAY_DOWN = "transport_play_down.bmp";
constexpr COLORREF MAGENTA = RGB(255, 0, 255);

// Read from the system at each call, so the expected colour follows the theme in force.
wxColour button_face() { return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE); }

// Each test makes its own button on the fixture's frame. Commands are read from the frame's list,
// and looks by drawing the button into a bitmap, so nothing depends on what reached the screen.
class PushButtons : public controls3::ControlFrame {
protected:
    // The button starts at 10 x 10 and takes its size from the loaded picture, so size_to_bitmap()
    // must come after load_bitmaps(). The hover and disabled slots are left empty. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    CBitmapPushButton* make_button(int id, int x) {
        auto* button = new CBitmapPushButton;
        EXPECT_TRUE(button->create(frame, wxRect(x, 20, 10, 10), id, false));
        EXPECT_TRUE(button->load_bitmaps(PLAY_UP, PLAY_DOWN, nullptr, nullptr, true, 0));
        button->size_to_bitmap();
        return button;
    }
    // Worked out from the size at the time of the call: 29 x 24 gives client point (14, 12).
    wxPoint centre(CBitmapPushButton* b) { return screen(b, b->GetSize().x / 2, b->GetSize().y / 2); }
    // 40 pixels past the right edge at half height. For a button 29 wide at x 20 this is x 89 of
    // the frame, still inside it, so the pointer leaves the button without leaving the frame.
    wxPoint outside(CBitmapPushButton* b) { return screen(b, b->GetSize().x + 40, b->GetSize().y / 2); }
};

// First the plain button, which must ignore the pointer, then three looks that must each answer
// it.
TEST_F(PushButtons, HoverOnlyWithAHoverLook) {
    CBitmapPushButton* button = make_button(801, 20);
    EXPECT_EQ(button->GetSize(), wxSize(29, 24));   // sized to the normal picture
    move_to(centre(button));
    EXPECT_EQ(button->state(), BBS_NORMAL);
    EXPECT_FALSE(button->HasCapture());

    // A hover picture, the flat look and the caption look each give a hover.
    const std::function<void()> looks[] = {
        [&] { button->load_bitmaps(PLAY_UP, PLAY_DOWN, nullptr, PLAY_DOWN, true, 0); },
        [&] {
            // Loading again without a hover picture takes away the one set by the look before, so
            // a hover here can come only from the flat look.
            button->load_bitmaps(PLAY_UP, PLAY_DOWN, nullptr, nullptr, true, 0);
            button->m_flat = 1;
        },
        [&] {
            // Flat goes off again, which leaves the caption look as the only cause of a hover.
            button->m_flat = 0;
            button->set_text_mode("Go", RGB(40, 40, 40), RGB(250, 250, 250), RGB(10, 10, 10), RGB(255, 255, 0),
                                  RGB(90, 90, 90));
        },
    };
    for (const auto& look : looks) {
        // The look changes while the pointer is away, so that the move to the centre is a fresh
        // entry under the new look.
        move_to(outside(button));
        look();
        move_to(centre(button));
        EXPECT_EQ(button->state(), BBS_HOVER);
        EXPECT_FALSE(button->HasCapture());   // a capture would keep the keys from a dialog shown over it
        move_to(outside(button));
        EXPECT_EQ(button->state(), BBS_NORMAL);
        EXPECT_FALSE(button->HasCapture());
    }
    // Four visits by the pointer without a press have sent no command.
    EXPECT_TRUE(commands.empty());
}

// With auto-release the command belongs to the press, and the button comes up by itself while the
// mouse button is still held. The real release afterwards must add nothing.
TEST_F(PushButtons, AutoReleaseCommandsOnceAtThePress) {
    CBitmapPushButton* button = make_button(802, 20);
    button->m_auto_release = 1;
    const wxImage pressed = controls3::data_picture(PLAY_DOWN), normal = controls3::data_picture(PLAY_UP);
    // The setting is global to the program, so its value is kept here and put back at the end for
    // the tests that follow.
    const int saved = g_settings_values.vwbitmap_button_auto_popup_release_time;
    g_settings_values.vwbitmap_button_auto_popup_release_time = 250;

    // The command comes with the press, while the pressed look shows.
    BITMAP_BUTTON_STATE state_at_command = BBS_NORMAL;
    std::chrono::steady_clock::time_point commanded;
    // wxWidgets runs the handler bound last first, so this one sees the command before the
    // fixture's. Skip() passes it on; without that, commands would stay empty and the wait below
    // would run out.
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        // The state is copied inside the handler because the button may have come up again by the
        // time the test looks.
        state_at_command = button->state();
        commanded = std::chrono::steady_clock::now();
        e.Skip();
    });
    move_to(centre(button));
    // Goes round press() and its double-click wait. The pump on the next line is what lets the
    // press arrive.
    sim.MouseDown();
    ASSERT_TRUE(gui_test::pump_until([&] { return !commands.empty(); }));
    EXPECT_EQ(commands, std::vector<int>{802});
    EXPECT_EQ(state_at_command, BBS_PRESSED);
    EXPECT_TRUE(same_block(drawn(*button), 0, 0, pressed, 0, 0, 29, 24));

    // Held: pressed until the release time is over (never before it), then normal, one command.
    ASSERT_TRUE(gui_test::pump_until([&] { return button->state() != BBS_PRESSED; }));
    // The time is counted from the command, and 240 against the 250 set leaves 10 ms for the
    // inexactness of timers.
    EXPECT_GE(std::chrono::steady_clock::now() - commanded, std::chrono::milliseconds(240));
    EXPECT_TRUE(same_block(drawn(*button), 0, 0, normal, 0, 0, 29, 24));
    // The mouse button really goes up only now, with the button already back to normal; the list
    // must still hold the one command.
    release();
    EXPECT_EQ(commands, std::vector<int>{802});
    g_settings_values.vwbitmap_button_auto_popup_release_time = saved;
}

// A plain click commands once. A press that leaves the button is given up for good, even if the
// release comes over the button again.
TEST_F(PushButtons, ReleaseCountsOnlyWithoutLeaving) {
    CBitmapPushButton* button = make_button(803, 20);
    click_at(centre(button));
    EXPECT_EQ(commands, std::vector<int>{803});

    commands.clear();
    move_to(centre(button));
    press();
    EXPECT_EQ(button->state(), BBS_PRESSED);
    move_to(outside(button));
    EXPECT_EQ(button->state(), BBS_NORMAL);
    move_to(centre(button));
    EXPECT_EQ(button->state(), BBS_NORMAL);   // coming back does not press it again
    release();
    EXPECT_TRUE(commands.empty());

    // A right click posts the owner's message, and nothing while disabled.
    controls3::MessageLog log(frame);
    // This number must come back as the message, with both parameters 0.
    button->m_right_click_message = 4321;
    click_at(centre(button), wxMOUSE_BTN_RIGHT);
    // Only the look is disabled; the window stays enabled and still receives the mouse, so the
    // button itself has to ignore the right and the left click that follow.
    button->set_enabled_look(false);
    click_at(centre(button), wxMOUSE_BTN_RIGHT);
    click_at(centre(button));
    // Two right clicks were made and one entry is expected, the one from before the disabling.
    EXPECT_EQ(log.entries, (std::vector<controls3::MessageLog::ENTRY>{{4321, 0, 0}}));
    EXPECT_TRUE(commands.empty());
}

TEST_F(PushButtons, DisabledAndCaptionLooks) {
    CBitmapPushButton* button = make_button(804, 20);
    // The third picture is the disabled one. It differs from the normal one, so the comparisons
    // below can tell the two states apart.
    button->load_bitmaps(PLAY_UP, PLAY_DOWN, PLAY_DOWN, nullptr, true, 0);
    const wxImage normal = controls3::data_picture(PLAY_UP), disabled = controls3::data_picture(PLAY_DOWN);
    EXPECT_TRUE(same_block(drawn(*button), 0, 0, normal, 0, 0, 29, 24));
    // By the window's own disabled state, and by the look alone.
    button->enable(false);
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_TRUE(same_block(drawn(*button), 0, 0, disabled, 0, 0, 29, 24));
    button->enable(true);
    button->set_enabled_look(false);
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_TRUE(same_block(drawn(*button), 0, 0, disabled, 0, 0, 29, 24));
    button->set_enabled_look(true);
    EXPECT_EQ(button->state(), BBS_NORMAL);

    // Caption look: raised under the mouse, no frame and the disabled colour when disabled.
    const wxColour ground(40, 40, 40), light(250, 250, 250), dark(10, 10, 10);
    // In order: ground, light edge, dark edge, caption, disabled caption. The five colours differ,
    // so a single pixel tells which part was painted.
    button->set_text_mode("WWWW", RGB(40, 40, 40), RGB(250, 250, 250), RGB(10, 10, 10), RGB(255, 255, 0),
                          RGB(0, 200, 255));
    // Counts exact matches only. Glyph pixels blended with the ground are missed, so the checks
    // ask for more than 5 and not for a fixed number.
    auto count = [](const wxImage& image, const wxColour& colour) {
        int n = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) n += pixel(image, x, y) == colour;
        return n;
    };
    const wxImage plain = drawn(*button);
    EXPECT_EQ(pixel(plain, 0, 0), ground);
    EXPECT_GT(count(plain, wxColour(255, 255, 0)), 5);
    move_to(centre(button));
    ASSERT_EQ(button->state(), BBS_HOVER);
    const wxImage hover = drawn(*button);
    EXPECT_EQ(pixel(hover, 0, 0), light);
    // (28, 23) is the last pixel of the 29 x 24 button. Light at the top left and dark here make
    // the raised frame.
    EXPECT_EQ(pixel(hover, 28, 23), dark);
    // The pointer is still over the button, so this also shows that the disabled look wins over
    // the hover: both corners are ground again.
    button->set_enabled_look(false);
    const wxImage greyed = drawn(*button);
    EXPECT_EQ(pixel(greyed, 0, 0), ground);
    EXPECT_EQ(pixel(greyed, 28, 23), ground);
    EXPECT_EQ(count(greyed, wxColour(255, 255, 0)), 0);
    EXPECT_GT(count(greyed, wxColour(0, 200, 255)), 5);
}

// Picture 104 has black pixels: colour 0 draws them, except in the flat look.
TEST_F(PushButtons, TransparentColourZeroIsOpaqueButNotFlat) {
    const wxImage picture = controls3::resource_picture(104);
    auto* button = new CBitmapPushButton;
    ASSERT_TRUE(button->create(frame, wxRect(20, 20, 5, 5), 805, false));
    // One picture for every state. The last argument is the transparent colour, and 0 is also the
    // COLORREF of black, which is why black pixels are the ones to watch.
    button->set_bitmaps(104, 0, 0, 0, 0);
    button->size_to_bitmap();
    ASSERT_EQ(button->GetSize(), picture.GetSize());
    // Counts the pixels really compared, so that the loop cannot pass by finding no black at all.
    int black = 0;
    const wxImage opaque = drawn(*button);
    EXPECT_TRUE(same_block(opaque, 0, 0, picture, 0, 0, 18, 21));

    button->m_flat = 1;
    const wxImage flat = drawn(*button);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 18; ++x) {
            if (pixel(picture, x, y) != *wxBLACK) continue;
            ++black;
            EXPECT_EQ(pixel(flat, x, y), button_face()) << x << "," << y;
        }
    EXPECT_GT(black, 20);

    // A key colour lets the face through in the plain look too.
    auto* keyed = new CBitmapPushButton;
    ASSERT_TRUE(keyed->create(frame, wxRect(80, 20, 5, 5), 806, false));
    // m_flat is not set here, so the key colour alone must let the button face through; pixels of
    // other colours must come out unchanged.
    keyed->set_bitmaps(629, 0, 0, 0, MAGENTA);
    keyed->size_to_bitmap();
    const wxImage face = controls3::resource_picture(629), shown = drawn(*keyed);
    for (int y = 0; y < face.GetHeight(); ++y)
        for (int x = 0; x < face.GetWidth(); ++x)
            if (pixel(face, x, y) == wxColour(255, 0, 255)) ASSERT_EQ(pixel(shown, x, y), button_face());
            else ASSERT_EQ(pixel(shown, x, y), pixel(face, x, y));
}

class ToggleButtons : public controls3::ControlFrame {
protected:
    // The base SetUp() must run first, since it makes the frame that the toggle is created on. As
    // with the push buttons, the size is taken after the pictures are set.
    void SetUp() override {
        ControlFrame::SetUp();
        toggle = new CBitmapToggleButton;
        ASSERT_TRUE(toggle->create(frame, wxRect(30, 30, 4, 4), 810, false));
        toggle->set_bitmaps(111, 110, 143, 144);   // off, on, and two hover faces
        toggle->size_to_bitmap();
    }
    wxPoint centre() { return screen(toggle, toggle->GetSize().x / 2, toggle->GetSize().y / 2); }
    CBitmapToggleButton* toggle = nullptr;
};

// One click turns the toggle on and commands once. With the pointer still over it, it then shows
// picture 144, the hover face of the on state.
TEST_F(ToggleButtons, HoverClicksAndTheLock) {
    EXPECT_EQ(toggle->GetSize(), wxSize(26, 14));
    const wxImage off = controls3::resource_picture(111), on_hover = controls3::resource_picture(144);
    move_to(centre());
    EXPECT_EQ(toggle->m_hover, 1);
    press();
    release();
    EXPECT_EQ(toggle->m_on, 1);
    EXPECT_EQ(commands, std::vector<int>{810});
    EXPECT_TRUE(same_block(drawn(*toggle), 0, 0, on_hover, 0, 0, 26, 14));
    // x 60 lies well past the 26 pixels of width, so the hover must end and no capture may remain.
    move_to(screen(toggle, 60, 5));
    EXPECT_EQ(toggle->m_hover, 0);
    EXPECT_FALSE(toggle->HasCapture());

    // Locked: no flip, no hover; the owner's m_on shows at the next paint.
    toggle->m_locked = 1;
    commands.clear();
    click_at(centre());
    EXPECT_EQ(toggle->m_on, 1);
    EXPECT_EQ(toggle->m_hover, 0);
    EXPECT_FALSE(toggle->HasCapture());
    EXPECT_TRUE(commands.empty());
    // Set directly, as an owner would. The pointer is still over the toggle, yet the plain off
    // picture is expected, because a locked toggle took no hover.
    toggle->m_on = 0;
    EXPECT_TRUE(same_block(drawn(*toggle), 0, 0, off, 0, 0, 26, 14));
}

// The second press of a pair arrives as a double-click event, and the toggle must treat it like
// any other press or quick clicking would lose flips.
TEST_F(ToggleButtons, DoubleClickFlipsTwice) {
    move_to(centre());
    std::vector<int> states;
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        // The command carries the new state in its int: 1 for the first flip, 0 for the second.
        states.push_back(e.GetInt());
        e.Skip();
    });
    double_click();
    ASSERT_TRUE(gui_test::pump_until([&] { return commands.size() >= 2; }));
    // Two commands end the wait above; emptying the queue then gives an unwanted third one the
    // chance to show up.
    gui_test::pump_until_idle();
    EXPECT_EQ(commands, (std::vector<int>{810, 810}));
    EXPECT_EQ(states, (std::vector<int>{1, 0}));
    EXPECT_EQ(toggle->m_on, 0);
}

}  // namespace
