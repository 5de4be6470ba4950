// The shared input helpers of the GUI tests: what they hold reaches the window with the
// event, and an opener whose event went to another window is made again.
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <vector>

namespace {

// Two panels stand side by side in one frame. The target notes its left button and motion events
// and opens a menu on a right press; the other panel handles nothing, so input that lands there
// leaves no trace in the notes.
class SimulatedInput : public ::testing::Test {
protected:
    struct Press {
        wxPoint at;
        bool shift, control, dragging;
        wxEventType type;
    };

    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "Input", wxPoint(30, 30), wxSize(400, 300));
        target = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 300));
        elsewhere = new wxPanel(frame, wxID_ANY, wxPoint(200, 0), wxSize(200, 300));
        const auto note = [this](wxMouseEvent& e) {
            seen.push_back({e.GetPosition(), e.ShiftDown(), e.ControlDown(), e.LeftIsDown(), e.GetEventType()});
            e.Skip();
        };
        target->Bind(wxEVT_LEFT_DOWN, note);
        target->Bind(wxEVT_LEFT_UP, note);
        target->Bind(wxEVT_MOTION, note);
        target->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) {
            wxMenu menu;
            menu.Append(1001, "First");
            menu.Append(1002, "Second");
            // PopupMenu returns only when the menu has closed, so a menu on the stack lives long
            // enough. The choice arrives separately, through the wxEVT_MENU handler below.
            target->PopupMenu(&menu);
        });
        target->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { chosen = e.GetId(); });
        frame->Show();
        ASSERT_TRUE(gui_test::activate(frame));
    }
    void TearDown() override {
        frame->Destroy();
        gui_test::pump_until_idle();
    }
    int count(wxEventType type) const {
        int n = 0;
        for (const Press& p : seen) n += p.type == type;
        return n;
    }
    // The first press seen (the pointer's way there moves over the window first).
    Press press() const {
        for (const Press& p : seen)
            if (p.type == wxEVT_LEFT_DOWN) return p;
        ADD_FAILURE() << "no press";
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller still gets an
        // empty Press to go on with.
        return {};
    }

    wxFrame* frame = nullptr;
    wxPanel* target = nullptr;
    wxPanel* elsewhere = nullptr;
    std::vector<Press> seen;
    int chosen = 0;
};

TEST_F(SimulatedInput, APopupWhoseOpenerWentToAnotherWindowIsOpenedAgain) {
    int opens = 0;
    // The first call of the opener clicks the panel without a menu, so use_popup has to notice
    // that nothing opened and call it again. Two calls in all show that it stops once the menu is
    // up.
    const gui_test::SHOWN_MENU menu = gui_test::use_popup(
        target,
        [&] { gui_test::click_at(++opens == 1 ? elsewhere : target, wxPoint(50, 50), wxMOUSE_BTN_RIGHT); },
        1002);
    EXPECT_TRUE(menu.shown);
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(chosen, 1002);
}

TEST_F(SimulatedInput, ModifiersAreHeldForTheClickOnlyAndADragMovesWithTheButtonDown) {
    ASSERT_TRUE(gui_test::click_at(target, wxPoint(20, 30), wxMOUSE_BTN_LEFT, wxMOD_SHIFT | wxMOD_CONTROL));
    EXPECT_TRUE(press().shift && press().control);
    // press returns the first press in the notes, so the earlier click has to be cleared before
    // the next one is checked.
    seen.clear();
    // Sent without modifiers: Shift or Control still held from the first click would show up in
    // this press.
    ASSERT_TRUE(gui_test::click_at(target, wxPoint(20, 60)));
    EXPECT_FALSE(press().shift || press().control);

    seen.clear();
    // The drag presses at the start point, moves through the listed points and lets go at the last
    // one, so the release is expected at (100, 140).
    ASSERT_TRUE(gui_test::drag(target, wxPoint(20, 100), {wxPoint(60, 120), wxPoint(100, 140)}));
    EXPECT_EQ(count(wxEVT_LEFT_DOWN), 1);
    EXPECT_EQ(count(wxEVT_LEFT_UP), 1);
    EXPECT_EQ(press().at, wxPoint(20, 100));
    EXPECT_EQ(seen.back().type, wxEVT_LEFT_UP);
    EXPECT_EQ(seen.back().at, wxPoint(100, 140));
    bool moved_held = false;
    // Other moves may be reported on the way. It is enough that one of them is at the middle point
    // with the left button down.
    for (const Press& p : seen) moved_held |= p.type == wxEVT_MOTION && p.dragging && p.at == wxPoint(60, 120);
    EXPECT_TRUE(moved_held);
}

}  // namespace
