// The popup value slider opened from a real press, followed by real pointer moves
// while it runs its own modal loop.
#include "gui/base/CResourceManager.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CPopupValueTarget.h"
#include "gui/controls/CValueSliderDlg.h"
#include "controls3_support.h"

#include <wx/display.h>
#include <wx/textctrl.h>

namespace {

using controls3::Script;

// Keeps the values reported while the slider moves apart from the one reported at its end, each
// list in order of arrival.
class Target : public CPopupValueTarget {
public:
    void on_popup_value_changed(int value) override { changes.push_back(value); }
    void on_popup_value_done(int value) override { done.push_back(value); }
    std::vector<int> changes, done;
};

// The slider runs its own modal loop, so a test cannot act after opening it in the usual way. It
// hands over a list of steps, which a timer runs inside that loop, and checks the results once the
// slider has closed.
class PopupSlider : public controls3::ControlFrame {
protected:
    void SetUp() override {
        ControlFrame::SetUp();
        owner = new wxWindow(frame, wxID_ANY, wxPoint(200, 150), wxSize(60, 60));
        // Gives the focus a known place before the slider opens. Focus can arrive late, hence the
        // wait; without it focus_before might be null.
        auto* edit = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(10, 10));
        edit->SetFocus();
        gui_test::pump_until([edit] { return wxWindow::FindFocus() == edit; });
        params.notify_target = &target;
        params.initial_value = 100;
        params.caption = "LEVEL: Track 1: Piano";
    }
    // Presses on the owner, whose press opens the slider; the script runs meanwhile.
    void open_from_press(std::vector<std::function<void()>> steps) {
        // The handler does not return until the slider closes, because run() blocks in it. The
        // steps are copied into it, but they hold references to the test's locals, which stay
        // valid since the function waits for the result.
        owner->Bind(wxEVT_LEFT_DOWN, [this, steps](wxMouseEvent&) {
            CValueSliderDlg slider(frame);
            // Points to a local of this handler, so steps may use it only while run() is going on;
            // it is cleared before the slider dies.
            dialog = &slider;
            // Made before run(), as nothing after that call happens until the slider is closed.
            // The timer ticks in the modal loop and stops when the script goes out of scope.
            Script script(steps);
            focus_before = wxWindow::FindFocus();
            result = slider.run(params);
            focus_after = wxWindow::FindFocus();
            last_value = slider.m_last_value;
            dialog = nullptr;
        });
        move_to(screen(owner, 30, 30));
        // The mouse button stays down. Releasing it is left to the steps or to the test.
        sim.MouseDown();
        ASSERT_TRUE(gui_test::pump_until([this] { return result != -1; }, 5000));
    }
    wxRect popup_rect() const { return dialog->window()->GetScreenRect(); }
    static void sim_move(int x, int y) { gui_test::pointer_to(wxPoint(x, y)); }
    static void sim_release() { gui_test::mouse_button(wxMOUSE_BTN_LEFT, false); }

    wxWindow* owner = nullptr;
    Target target;
    SLIDER_POPUP_PARAMS params;
    CValueSliderDlg* dialog = nullptr;
    // -1 means that run() has not returned yet; open_from_press() waits for it to change.
    int result = -1;
    int last_value = -1;
    wxWindow* focus_before = nullptr;
    wxWindow* focus_after = nullptr;
};

// The position is read inside the step, because the popup's window can be asked only while the
// slider runs.
TEST_F(PopupSlider, ReleasedWithoutMovingReportsOnlyTheEnd) {
    wxRect rect;
    wxPoint pointer;
    open_from_press({[&] {
        rect = popup_rect();
        pointer = wxGetMousePosition();
        sim_release();
    }});
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(target.changes.empty());
    EXPECT_EQ(target.done, std::vector<int>{100});
    EXPECT_EQ(last_value, 100);
    EXPECT_NE(focus_before, nullptr);
    EXPECT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == focus_before; }, 1000));
    EXPECT_EQ(focus_after, focus_before);   // the caller keeps the focus
    EXPECT_TRUE(frame->IsEnabled());        // and its windows take input again
    // Background 420 with the knob 422 (24 × 44) at x 14, y 127 - 100 + 2, centred on the pointer.
    EXPECT_EQ(rect.GetSize(), wxSize(69, 190));
    EXPECT_EQ(rect.x + 14 + 12, pointer.x);
    // The knob's top is at 127 - 100 + 2 = 29 for the value 100, and 22 is half its height, so the
    // pointer holds the knob in the middle.
    EXPECT_EQ(rect.y + 29 + 22, pointer.y);
}

// Each step first notes the value that the move of the step before produced, then makes the next
// move. Beyond either end the value stops at the limit.
TEST_F(PopupSlider, TravelEndsAndSidewaysBackToTheStart) {
    wxRect rect;
    std::vector<int> seen;
    open_from_press({
        [&] {
            rect = popup_rect();
            sim_move(rect.x + 30, rect.y - 40);
        },
        [&] {
            // A missing report is noted as -1, so it fails the comparison below and back() is not
            // called on an empty list.
            seen.push_back(target.changes.empty() ? -1 : target.changes.back());
            sim_move(rect.x + 30, rect.GetBottom() + 40);
        },
        [&] {
            seen.push_back(target.changes.back());
            sim_move(rect.x + 30, rect.y + 100);
        },
        [&] {
            seen.push_back(target.changes.back());
            sim_move(rect.GetRight() + 30, rect.y + 100);   // off the slider sideways
        },
        [&] {
            // Going off sideways brings back the initial 100, and this is itself reported as a
            // change.
            seen.push_back(target.changes.back());
            sim_release();
        },
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], 127);
    EXPECT_EQ(seen[1], 0);
    // The pointer holds the knob's middle, so its top is at 100 - 22 = 78, which is 76 below the
    // start of the travel: 127 - 76 = 51.
    EXPECT_EQ(seen[2], 127 - 100 + 22 + 2);   // y 100 of the travel
    EXPECT_EQ(seen[3], 100);
    EXPECT_EQ(target.done, std::vector<int>{100});
    EXPECT_EQ(last_value, 100);
    for (int v : target.changes) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 127);
    }
}

// The slider is opened directly here, with the pointer in each corner of the usable area and
// without an owner's press, once upright and once lying.
TEST_F(PopupSlider, LiesWhollyOnTheScreenAtEveryCorner) {
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxPoint corners[] = {area.GetTopLeft(), area.GetTopRight(), area.GetBottomLeft(), area.GetBottomRight()};
    // Also shows that the slider runs and closes with nobody to report to.
    params.notify_target = nullptr;
    for (int orientation : {1, 0}) {
        for (const wxPoint& corner : corners) {
            params.orientation = orientation;
            move_to(corner);
            CValueSliderDlg slider(frame);
            wxRect rect;
            Script script({[&] {
                rect = slider.window()->GetScreenRect();
                gui_test::mouse_button(wxMOUSE_BTN_LEFT, true);   // a press does nothing; the release closes it
                sim_release();
            }});
            EXPECT_EQ(slider.run(params), IDOK);
            EXPECT_TRUE(area.Contains(rect)) << "at " << corner.x << "," << corner.y << ": " << rect.x << ","
                                             << rect.y << " " << rect.width << "x" << rect.height;
            EXPECT_EQ(rect.GetSize(), orientation ? wxSize(69, 190) : wxSize(176, 69));
        }
    }
}

// As when another program's grab breaks the slider's hold of the pointer.
TEST_F(PopupSlider, LosingTheMouseClosesIt) {
    open_from_press({
        [&] { sim_move(popup_rect().x + 30, popup_rect().y + 24); },
        [&] {
            wxWindow* slider = dialog->window()->GetChildren().front();
            wxMouseCaptureLostEvent lost(slider->GetId());
            lost.SetEventObject(slider);
            // Processed on the spot, so the slider learns of the loss while the real mouse button
            // is still down.
            slider->GetEventHandler()->ProcessEvent(lost);
        },
    });
    EXPECT_FALSE(wxWindow::GetCapture());
    // Lets go of the button that open_from_press() pressed, now that the slider is gone. The loss
    // counts as a normal end, with the last value kept.
    sim_release();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(target.changes, std::vector<int>{127});
    EXPECT_EQ(target.done, std::vector<int>{127});
    EXPECT_EQ(last_value, 127);
}

// Drops the cache's copy of a picture, so that its next use loads it again.
void forget_cached(unsigned id) {
    const int saved = g_settings_values.persistent_resource_usage;
    // Set to 0 only for the releases below and then put back, since the setting is shared by the
    // whole program.
    g_settings_values.persistent_resource_usage = 0;
    if (wxBitmap* bitmap = g_resource_manager.get_bitmap(id))
        while (g_resource_manager.reference_count(id) > 0) g_resource_manager.release_bitmap(bitmap);
    g_settings_values.persistent_resource_usage = saved;
}

TEST_F(PopupSlider, WithoutItsPictureItCancels) {
    // Must come before the loader is changed: a picture still in the cache would be used without
    // asking the loader.
    forget_cached(421);
    // Fails for this one picture and loads the others as usual, so the cancel can be put down to
    // 421 alone.
    g_resource_manager.set_loader([](unsigned id) {
        return id == 421 ? nullptr : CResourceManager::load_resource_file(id);
    });
    params.orientation = 0;
    // Differs from the fixture's 100, so the last value checked below must come from these
    // parameters.
    params.initial_value = 37;
    CValueSliderDlg slider(frame);
    EXPECT_EQ(slider.run(params), IDCANCEL);
    // The manager is global, so the failing loader is taken out before the checks.
    g_resource_manager.set_loader({});
    EXPECT_EQ(slider.m_last_value, 37);
    EXPECT_EQ(slider.window(), nullptr);
    // A slider that never opened reports neither a change nor an end.
    EXPECT_TRUE(target.changes.empty());
    EXPECT_TRUE(target.done.empty());
}

}  // namespace
