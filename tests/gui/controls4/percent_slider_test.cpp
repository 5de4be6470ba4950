// The percent slider driven by real keys and mouse: clamping, typing, clicks at each
// modifier, drags at each speed, key steps, what it posts and its focused look.
#include "gui/controls/CPercentSlider.h"
#include "controls3/controls3_support.h"

#include <wx/button.h>
#include <wx/panel.h>

namespace {

constexpr std::uint32_t NOTIFY = WM_WEIGHT_SLIDER_CHANGED;

// A slider 200 pixels wide on a panel whose log collects what the slider posts. Two pixels are one
// percent when a position is turned into a value. The button exists only to take the focus away.
class PercentSlider : public controls3::ControlFrame {
protected:
    void SetUp() override {
        ControlFrame::SetUp();
        panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 200));
        log = std::make_unique<controls3::MessageLog>(panel);
        slider = new CPercentSlider;
        // wxWANTS_CHARS lets arrows and Return reach the slider instead of being used for moving
        // between controls.
        ASSERT_TRUE(slider->create_control(panel, wxRect(20, 20, 200, 21), 700, wxWANTS_CHARS));
        slider->init_percent(NOTIFY);
        other = new wxButton(panel, 701, "x", wxPoint(20, 80));
        gui_test::display_caught_up();
    }
    void hold(int keycode, bool down) {
        if (down) sim.KeyDown(keycode);
        else sim.KeyUp(keycode);
        // The modifier must be visible to the toolkit before the mouse acts, or the drag would run
        // at the wrong speed.
        gui_test::pump_until([keycode, down] { return wxGetKeyState(static_cast<wxKeyCode>(keycode)) == down; });
    }
    static void key(int keycode, int modifiers = wxMOD_NONE) { gui_test::key(keycode, modifiers); }
    void focus() {
        slider->SetFocus();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(gui_test::pump_until([this] { return slider->HasFocus(); }, 3000));
    }
    // A left drag of dx pixels from x with the keys held.
    void drag(int x, int dx, std::initializer_list<int> keys = {}) {
        move_to(screen(slider, x, 10));
        for (int k : keys) hold(k, true);
        press();
        // Moves in three steps so that the slider sees real motion; 30 pixels go 10, 20, 30.
        // Multiplying before dividing makes the last step land exactly on x + dx.
        for (int step = 1; step <= 3; ++step) move_to(screen(slider, x + dx * step / 3, 10));
        release();
        for (int k : keys) hold(k, false);
    }
    // Returns the posted values in order since SetUp, as the log isn't cleared in between, and
    // checks on the way that each entry names this slider.
    std::vector<std::intptr_t> posted() const {
        std::vector<std::intptr_t> values;
        for (const auto& e : log->entries) {
            EXPECT_EQ(e.message, NOTIFY);
            EXPECT_EQ(e.wparam, reinterpret_cast<std::uintptr_t>(slider));
            values.push_back(e.lparam);
        }
        return values;
    }

    wxPanel* panel = nullptr;
    CPercentSlider* slider = nullptr;
    wxButton* other = nullptr;
    std::unique_ptr<controls3::MessageLog> log;
};

TEST_F(PercentSlider, ClampsAndTakesTypedDigits) {
    // The value is clamped before it is shown and posted, so the log below holds 100, not 150.
    slider->set_value(150, true);
    EXPECT_EQ(slider->GetLabel(), "100");
    EXPECT_EQ(slider->get_value(), 100);
    slider->set_value(100, true);   // the same value again posts nothing
    gui_test::pump_until_idle();
    EXPECT_EQ(posted(), (std::vector<std::intptr_t>{100}));

    slider->SetLabel("abc");        // text that is no number reads as the minimum
    EXPECT_EQ(slider->get_value(), 0);

    focus();
    // A digit typed on the focused slider opens the editor and replaces the old text. Return takes
    // the number over and hands the focus back to the slider.
    key('7');
    ASSERT_TRUE(slider->is_editing());
    key(WXK_RETURN);
    ASSERT_TRUE(gui_test::pump_until([this] { return !slider->is_editing(); }));
    EXPECT_EQ(slider->get_value(), 7);
    EXPECT_TRUE(slider->HasFocus());
}

TEST_F(PercentSlider, ClicksAndDragsAtEachSpeed) {
    slider->set_value(0, true);
    move_to(screen(slider, 100, 10));
    hold(WXK_SHIFT, true);
    press();
    release();
    hold(WXK_SHIFT, false);
    EXPECT_EQ(slider->get_value(), 50);   // 100 of 200 pixels
    EXPECT_TRUE(slider->HasFocus());

    struct CASE { std::initializer_list<int> keys; int change; };
    // A drag changes the value relative to where it started: x 60 would be 30 percent as a
    // position, yet the result builds on 50. Without keys a pixel is one percent; the modifiers
    // slow it down, with the fraction dropped.
    for (const CASE& c : {CASE{{}, 30}, CASE{{WXK_CONTROL}, 7}, CASE{{WXK_CONTROL, WXK_SHIFT}, 3}}) {
        slider->set_value(50, true);
        drag(60, 30, c.keys);
        EXPECT_EQ(slider->get_value(), 50 + c.change) << c.keys.size() << " keys";
        EXPECT_FALSE(slider->HasCapture());
    }
    slider->set_value(50, true);
    // The pointer ends at x 260, outside the 200 pixel slider, and the drag still counts.
    drag(60, 200);
    EXPECT_EQ(slider->get_value(), 100);   // clamped

    // A right click ignores the position, since x 30 would be 15 percent. Plain it sets the
    // minimum, with Control the maximum, and `m_right_click_value` replaces the plain result.
    click_at(screen(slider, 30, 10), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(slider->get_value(), 0);
    hold(WXK_CONTROL, true);
    click_at(screen(slider, 30, 10), wxMOUSE_BTN_RIGHT);
    hold(WXK_CONTROL, false);
    EXPECT_EQ(slider->get_value(), 100);
    slider->m_right_click_value = 25;
    click_at(screen(slider, 30, 10), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(slider->get_value(), 25);
}

TEST_F(PercentSlider, KeySteps) {
    focus();
    struct CASE { int key; int modifiers; int expected; };
    slider->set_value(50, true);
    // Each row continues from the value before it: Control steps by 5, Shift by 10, both together
    // by 10, and a plain arrow or bracket by 1.
    for (const CASE& c : {CASE{WXK_RIGHT, wxMOD_CONTROL, 55}, CASE{WXK_RIGHT, wxMOD_SHIFT, 65},
                          CASE{WXK_LEFT, wxMOD_NONE, 64}, CASE{WXK_UP, wxMOD_CONTROL | wxMOD_SHIFT, 74},
                          CASE{']', wxMOD_NONE, 75}, CASE{'[', wxMOD_NONE, 74}, CASE{WXK_END, wxMOD_NONE, 100},
                          CASE{WXK_RIGHT, wxMOD_NONE, 100}, CASE{WXK_HOME, wxMOD_NONE, 0}}) {
        key(c.key, c.modifiers);
        EXPECT_EQ(slider->get_value(), c.expected) << c.key << " " << c.modifiers;
    }
    gui_test::pump_until_idle();
    // Each change posted once, in order; the step past the end posted nothing.
    EXPECT_EQ(posted(), (std::vector<std::intptr_t>{50, 55, 65, 64, 74, 75, 74, 100, 0}));
}

TEST_F(PercentSlider, FocusedLookAtTheMinimum) {
    slider->set_value(0, true);
    focus();
    gui_test::pump_until_idle();
    const wxImage focused = controls3::drawn(*slider);
    other->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([this] { return other->HasFocus(); }, 3000));
    const wxImage plain = controls3::drawn(*slider);
    // The "0%" in the focused fill colour (209, 54, 71): reddish pixels, none without the focus.
    auto reddish = [](const wxImage& image) {
        int n = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                const wxColour c = controls3::pixel(image, x, y);
                // The fill colour passes easily, with 209 - 54 = 155 against the limit of 60,
                // which leaves room for softened text edges. Greys have equal channels and can't
                // pass.
                n += c.Red() > 150 && c.Green() < 150 && c.Red() - c.Green() > 60;
            }
        return n;
    };
    EXPECT_GT(reddish(focused), 0);
    EXPECT_EQ(reddish(plain), 0);
}

}  // namespace
