// The progress bar's fill and text, the progress box dragged by its background, a
// quit request during `update`, Cancel, and the splitter's drag limits and centring.
#include "core/base/progress_math.h"
#include "gui/controls/CProgressBar.h"
#include "gui/controls/CProgressDlg.h"
#include "gui/controls/CSplitterBar.h"
#include "gui/base/window_placement.h"
#include "controls3/controls3_support.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/panel.h>
#include <wx/stattext.h>

namespace {

using Progress = controls3::ControlFrame;

TEST_F(Progress, BarFillsTheFractionOfItsInnerWidth) {
    auto* bar = new CProgressBar;
    ASSERT_TRUE(bar->create_control(frame, wxRect(10, 10, 302, 20), 1));
    const wxColour complete(136, 128, 246), incomplete(255, 255, 255);
    wxImage image = controls3::drawn(*bar);
    EXPECT_EQ(controls3::pixel(image, 1, 2), incomplete);   // range 0: empty
    EXPECT_EQ(controls3::pixel(image, 0, 2), *wxBLACK);
    EXPECT_EQ(progress_percent(5, 0), 0);

    bar->set_range(3, true);
    bar->set_pos(1, true);
    image = controls3::drawn(*bar);
    EXPECT_EQ(controls3::pixel(image, 100, 2), complete);     // 300 / 3 inner pixels from x 1
    EXPECT_EQ(controls3::pixel(image, 101, 2), incomplete);
    EXPECT_EQ(progress_percent(1, 3), 33);
    EXPECT_EQ(progress_fill_width(300, 1, 3), 100);
    EXPECT_EQ(progress_percent(4, 3), 133);                   // past the range: more than 100 %
    bar->set_pos(4, true);
    image = controls3::drawn(*bar);
    EXPECT_EQ(controls3::pixel(image, 300, 2), complete);     // clipped to the bar
    EXPECT_EQ(controls3::pixel(image, 301, 2), *wxBLACK);
}

TEST_F(Progress, DialogDragsByItsBackgroundAndDisablesTheRest) {
    CProgressDlg progress(frame);
    ASSERT_EQ(progress.create(3, "Converting", frame), 1);
    progress.Show();
    ASSERT_TRUE(gui_test::pump_until([&] { return progress.window()->IsShownOnScreen(); }, 3000));
    // Without a title bar its frame is the box itself: placed as soon as it shows there.
    EXPECT_TRUE(gui_test::pump_until([&] { return window_placed(progress.window()); }));
    EXPECT_FALSE(frame->IsEnabled());
    EXPECT_EQ(progress.update(1, "Pass 1"), 1);
    EXPECT_EQ(progress.label()->GetLabel(), "Pass 1");
    EXPECT_EQ(progress.bar()->pos(), 1);

    const wxPoint start = progress.window()->GetPosition();
    const wxSize size = progress.window()->GetClientSize();
    const wxPoint grip = screen(progress.window(), 4, size.y - 4);   // below the bar, left of Cancel
    move_to(grip);
    press();
    move_to(grip + wxPoint(20, 0));
    move_to(grip + wxPoint(40, 30));
    release();
    ASSERT_TRUE(gui_test::pump_until([&] { return progress.window()->GetPosition() == start + wxPoint(40, 30); }));

    wxWindow* cancel = progress.window()->FindWindow(wxID_CANCEL);
    ASSERT_NE(cancel, nullptr);
    click_at(cancel->GetScreenRect().GetPosition() + wxPoint(10, 5));
    ASSERT_TRUE(gui_test::pump_until([&] { return progress.m_cancelled; }));
    EXPECT_FALSE(progress.is_open());
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_EQ(progress.update(2, "late"), 1);   // the creator may still call it
    progress.close();
}

TEST_F(Progress, QuitDuringUpdateStaysForTheLoop) {
    CProgressDlg progress(frame);
    ASSERT_EQ(progress.create(10, "Working", frame), 1);
    progress.Show();
    wxGUIEventLoop loop;
    int result = -1;
    wxTimer start;
    start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxTheApp->CallAfter([&] { loop.ScheduleExit(7); });   // the quit arrives while update pumps
        result = progress.update(3, nullptr);
    });
    start.StartOnce(20);
    EXPECT_EQ(loop.Run(), 7);   // the request reached the loop as well
    EXPECT_EQ(result, 0);
    progress.close();
}

class TwoPanes : public CSplitterBar {
public:
    bool give_right = true;
    int moves = 0;

protected:
    wxWindow* create_left_pane() override { return new wxPanel(this, wxID_ANY); }
    wxWindow* create_right_pane() override { return give_right ? new wxPanel(this, wxID_ANY) : nullptr; }
    void on_split_moved() override { ++moves; }
};

TEST_F(Progress, SplitterKeepsItsMinimumAndCentresOnDoubleClick) {
    // On a panel of its own: a frame fits its only child to its client area whenever its
    // size event comes, which the window manager may send late.
    auto* holder = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize());
    auto* splitter = new TwoPanes;
    ASSERT_TRUE(splitter->create(holder, 0, wxRect(0, 0, 407, 200), 1));
    gui_test::pump_until_idle();
    EXPECT_EQ(splitter->get_position(), 200);   // 407 / 2 - 7 / 2
    EXPECT_EQ(splitter->moves, 1);
    EXPECT_EQ(splitter->left_pane()->GetSize(), wxSize(200, 200));
    EXPECT_EQ(splitter->right_pane()->GetRect(), wxRect(207, 0, 200, 200));

    move_to(screen(splitter, 203, 100));
    press();
    move_to(screen(splitter, 150, 100));
    EXPECT_EQ(splitter->left_pane()->GetSize().x, 150);   // live
    move_to(screen(splitter, 5, 100));
    release();
    EXPECT_EQ(splitter->get_position(), 20);
    EXPECT_EQ(splitter->right_pane()->GetPosition().x, 27);
    EXPECT_GE(splitter->moves, 2);

    move_to(screen(splitter, 23, 100));
    double_click();
    EXPECT_EQ(splitter->get_position(), 200);

    auto* broken = new TwoPanes;
    broken->give_right = false;
    EXPECT_FALSE(broken->create(frame, 0, wxRect(0, 0, 100, 100), 2));
}

}  // namespace
