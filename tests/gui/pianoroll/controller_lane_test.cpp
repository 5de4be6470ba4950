// The piano roll's controller lane with the real mouse under Xvfb: a CC7 curve drawn
// and erased (the eraser chosen from the lane's own menu), each undone with Edit >
// Undo; velocities dragged to the lowest row with one undo item; Escape and a lost
// capture cancelling a drag; and what the lane and its legend paint.
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/base/engine_messages.h"
#include "gui/controls/CPopupMenu.h"
#include "core/document/CUndoManager.h"
#include "core/pianoroll/piano_roll_edit_commands.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "tracks/tracks_support.h"
#include "gui/pianoroll/CPianoRollControllers.h"
#include "gui/pianoroll/CPianoRollToolbar.h"
#include "gui/pianoroll/CPianoRollView.h"
#include "gui/pianoroll/CPianoRollWnd.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

namespace {

class ControllerLane : public tracks_test::TracksWindow {
protected:
    void SetUp() override {
        TracksWindow::SetUp();
        if (HasFatalFailure()) return;
        g_piano_roll_tool = PR_TOOL_EDIT;   // a new piano roll starts with the last tool chosen
        CSongTrack& t = midi_track(0, 0, 0);
        CEventList& events = t.m_event_list;
        events.free_events();
        for (std::uint32_t clock = 0; clock < 1920; clock += 120) events.append_event(clock, 0x90, 60, 100, 60);
        grid->set_current_row(0);
        const int id = menu_id(cmd::VIEW_PIANO_ROLL);
        wxCommandEvent run(wxEVT_MENU, id);
        g_main_frame->ProcessWindowEvent(run);
        gui_test::pump_until_idle();
        for (wxView* v : doc->GetViewsVector())
            if (auto* pr = dynamic_cast<CPianoRollView*>(v)) roll = pr;
        ASSERT_NE(roll, nullptr);
        window = roll->window();
        roll->GetFrame()->Raise();
        CPianoRollModel& m = window->model();
        m.m_controller_height = 128;
        m.set_h_level(2);   // 4 clocks a pixel
        m.m_left_clock = 0;
        window->layout_panes();
        lane = window->controllers();
        roll->GetFrame()->Bind(EVT_ENGINE_MESSAGE, [this](CEngineMessageEvent& e) {
            notices += e.message() == WM_PIANO_ROLL_CHANGED ? 1 : 0;
            e.Skip();
        });
        // What the lane was last given, so that a simulated drag waits for each step.
        lane->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            last_move = e.GetPosition();
            e.Skip();
        });
        lane->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            ++presses;
            e.Skip();
        });
        lane->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            ++releases;
            e.Skip();
        });
        window->SetFocus();
        gui_test::pump_until([this] { return wxWindow::FindFocus() == window; });
        gui_test::display_caught_up();
        ASSERT_GE(lane->GetClientSize().y, 128);
    }

    CEventList& list() { return *roll->list(); }
    CUndoManager& undo() { return *doc->get_undo_manager(); }
    int count_cc7() {
        int n = 0;
        for (std::uint32_t i = 0; i < list().count(); ++i)
            n += is_controller_status(list()[i].status) && list()[i].data1 == 7 ? 1 : 0;
        return n;
    }
    void edit_undo() {
        wxCommandEvent e(wxEVT_MENU, menu_id(CVorbelDoc::ID_EDIT_UNDO));
        doc->ProcessEvent(e);
        gui_test::pump_until_idle();
    }
    wxPoint on_screen(int x, int y) const { return lane->ClientToScreen(wxPoint(x, y)); }
    // Moves the real mouse to a lane point and waits until the lane has had the move
    // (none comes when the pointer is already there).
    void move_to(const wxPoint& p) {
        const bool there = wxGetMousePosition() == on_screen(p.x, p.y);
        wxUIActionSimulator().MouseMove(on_screen(p.x, p.y));
        if (!there) gui_test::pump_until([&] { return last_move == p; }, 5000);
    }
    // A press with the real mouse at a lane point, then moves through the others, each
    // handled by the lane before the next.
    void press_and_move(const std::vector<wxPoint>& points) {
        move_to(points.front());
        const int pressed = presses;
        wxUIActionSimulator().MouseDown();
        EXPECT_TRUE(gui_test::pump_until([&] { return presses > pressed; }, 5000)) << "the press never arrived";
        for (std::size_t i = 1; i < points.size(); ++i) move_to(points[i]);
    }
    void drag(const std::vector<wxPoint>& points) {
        press_and_move(points);
        const int released = releases;
        wxUIActionSimulator().MouseUp();
        EXPECT_TRUE(gui_test::pump_until([&] { return releases > released; }, 5000)) << "the release never arrived";
    }
    wxPoint last_move{-1, -1};
    int presses = 0, releases = 0;
    wxImage picture(wxWindow* pane) {
        const wxSize size = pane->GetClientSize();
        wxBitmap bitmap(size);
        wxMemoryDC dc(bitmap);
        static_cast<CPianoRollPane*>(pane)->paint(dc, size);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    CPianoRollView* roll = nullptr;
    CPianoRollWnd* window = nullptr;
    CPianoRollControllers* lane = nullptr;
    int notices = 0;   // change messages the host got
};

wxColour pixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// A rising curve across 160 pixels.
std::vector<wxPoint> curve(int from, int to) {
    std::vector<wxPoint> points;
    for (int x = from; x <= to; x += 4) points.emplace_back(x, 120 - (x - from) / 2);
    return points;
}

}  // namespace

TEST_F(ControllerLane, ACc7CurveIsDrawnAndErasedWithTheMouseEachUndone) {
    // "7. Volume" chosen in the tool bar's lane list.
    wxChoice* lanes = window->toolbar()->lane_list();
    lanes->SetSelection(9);
    gui_test::send_command(lanes, wxEVT_CHOICE, 9);
    ASSERT_EQ(window->model().m_lane_kind, LANE_CONTROLLER);
    ASSERT_EQ(window->model().m_lane_controller, 7);
    gui_test::pump_until_idle();
    const int items = undo().undo_count();
    drag(curve(20, 180));
    EXPECT_EQ(undo().undo_count(), items + 1);
    EXPECT_EQ(undo().undo_name(), "Piano Roll - Edit Controllers");
    const int drawn = count_cc7();
    EXPECT_GT(drawn, 10);
    EXPECT_TRUE(doc->IsModified());
    // The curve as the lane paints it: a bar in the lane's colour under a drawn value.
    for (std::uint32_t i = 0; i < list().count(); ++i)
        if (is_controller_status(list()[i].status) && list()[i].data1 == 7) {
            const EVENT32& ev = list()[i];
            const wxImage lane_picture = picture(lane);
            const int x = window->model().x_of(ev.clocks) + 1;
            EXPECT_EQ(pixel(lane_picture, x, 126), wxColour(128, 74, 136));
            EXPECT_EQ(pixel(lane_picture, x, 127 - ev.data2 - 2), *wxWHITE);
            break;
        }
    window->Refresh();
    gui_test::display_caught_up();
    gui_test::keep_window_shot(roll->GetFrame(), "issue-40-controller-lane");

    edit_undo();
    EXPECT_EQ(count_cc7(), 0);

    // Drawn again, then the eraser, chosen from the lane's menu, takes the middle.
    drag(curve(20, 180));
    ASSERT_EQ(count_cc7(), drawn);
    const gui_test::SHOWN_MENU menu = gui_test::use_popup(lane, [&] {
        gui_test::click_at(lane, wxPoint(100, 60), wxMOUSE_BTN_RIGHT);
    }, menu_id(CPianoRollControllers::ID_LANE_ERASER));
    ASSERT_TRUE(menu.shown) << "the lane's menu";
    ASSERT_TRUE(gui_test::pump_until([&] { return window->model().m_tool == PR_TOOL_ERASE; }, 3000));
    gui_test::menus_closed();   // GTK lets go of the closed menu's grab
    const int before_erase = undo().undo_count();
    drag({{60, 20}, {80, 30}, {100, 40}, {120, 40}});
    EXPECT_EQ(undo().undo_count(), before_erase + 1);
    EXPECT_EQ(undo().undo_name(), "Piano Roll - Erase Controllers");
    const int left = count_cc7();
    EXPECT_LT(left, drawn);
    EXPECT_GT(left, 0);
    for (std::uint32_t i = 0; i < list().count(); ++i)
        if (is_controller_status(list()[i].status)) {
            EXPECT_TRUE(list()[i].clocks < 240 || list()[i].clocks > 480) << list()[i].clocks;
        }
    edit_undo();
    EXPECT_EQ(count_cc7(), drawn);
}

TEST_F(ControllerLane, VelocitiesDraggedToTheLowestRowBecomeOneWithOneUndoItem) {
    lane->set_lane(LANE_VELOCITY, 0, true);
    // The eraser is greyed over velocities.
    CPopupMenu menu;
    lane->build_menu(menu);
    EXPECT_FALSE(menu.menu()->IsEnabled(menu_id(CPianoRollControllers::ID_LANE_ERASER)));
    EXPECT_TRUE(menu.menu()->IsChecked(menu_id(CPianoRollControllers::ID_LANE_EDIT)));

    // The change notices the host gets: one a mouse move at the most.
    notices = 0;
    const int items = undo().undo_count();
    drag({{0, 40}, {30, 127}, {60, 127}, {90, 127}});   // clocks 0..363
    EXPECT_GE(notices, 1);
    EXPECT_LE(notices, 3);
    EXPECT_EQ(undo().undo_count(), items + 1);
    EXPECT_EQ(undo().undo_name(), "Piano Roll - Edit Velocities");
    for (std::uint32_t i = 0; i < list().count(); ++i) {
        if (!is_note_on_status(list()[i].status)) continue;
        EXPECT_EQ(list()[i].data2, list()[i].clocks <= 360 ? 1 : 100) << list()[i].clocks;
    }
    // The lane's bars follow.
    const wxImage shown = picture(lane);
    EXPECT_EQ(pixel(shown, window->model().x_of(480) + 1, 127 - 100 + 2), wxColour(128, 74, 136));

    // An Erase drag over velocities does nothing.
    window->set_tool(PR_TOOL_ERASE);
    drag({{120, 10}, {160, 10}});
    EXPECT_EQ(undo().undo_count(), items + 1);
    EXPECT_EQ(list()[4].data2, 100);   // the note at clock 480
    window->set_tool(PR_TOOL_EDIT);
}

TEST_F(ControllerLane, EscapeOrALostCaptureCancelsADrag) {
    lane->set_lane(LANE_VELOCITY, 0, true);
    const int items = undo().undo_count();
    press_and_move({{0, 20}, {60, 100}});
    ASSERT_TRUE(lane->lane().dragging());
    EXPECT_EQ(list()[0].data2, 27);
    gui_test::key(WXK_ESCAPE);
    EXPECT_FALSE(lane->lane().dragging());
    EXPECT_FALSE(lane->HasCapture());
    gui_test::mouse_button(wxMOUSE_BTN_LEFT, false);
    EXPECT_EQ(list()[0].data2, 100);
    EXPECT_EQ(undo().undo_count(), items);

    // A controller curve half drawn when the capture goes leaves no trace.
    lane->set_lane(LANE_CONTROLLER, 7, true);
    press_and_move({{10, 20}, {50, 60}});
    ASSERT_TRUE(lane->HasCapture());
    // What the toolkit does when another program takes the pointer.
    lane->ReleaseMouse();
    wxMouseCaptureLostEvent lost(lane->GetId());
    lost.SetEventObject(lane);
    lane->GetEventHandler()->ProcessEvent(lost);
    gui_test::mouse_button(wxMOUSE_BTN_LEFT, false);
    EXPECT_FALSE(lane->lane().dragging());
    EXPECT_EQ(count_cc7(), 0);
    EXPECT_EQ(undo().undo_count(), items);
}

TEST_F(ControllerLane, TheLegendPrintsTheScaleOfTheLane) {
    CPianoRollControllerLegend* legend = window->legend();
    lane->set_lane(LANE_PITCH_WHEEL, 0, true);
    const wxImage wheel = picture(legend);
    const int right = wheel.GetWidth() - 2;
    for (int y : {32, 64, 96}) EXPECT_EQ(pixel(wheel, right, y), *wxBLACK) << y;
    EXPECT_EQ(pixel(wheel, right, 7), wxColour(192, 192, 192));
    auto dark_in_rows = [](const wxImage& image, int top, int bottom) {
        int n = 0;
        for (int y = std::max(top, 0); y < bottom && y < image.GetHeight(); ++y)
            for (int x = 0; x < 20; ++x) n += image.GetRed(x, y) < 100 ? 1 : 0;
        return n;
    };
    EXPECT_GT(dark_in_rows(wheel, 58, 70), 0);   // "0" on the centre line

    lane->set_lane(LANE_CONTROLLER, 7, true);
    const wxImage values = picture(legend);
    EXPECT_EQ(pixel(values, right, 7), *wxBLACK);
    EXPECT_EQ(pixel(values, right, 127), *wxBLACK);
    EXPECT_GT(dark_in_rows(values, 1, 14), 0);     // "120"
    EXPECT_EQ(dark_in_rows(values, 119, 127), 0);  // no "0" over the bottom line
}

TEST_F(ControllerLane, EscapeAfterTheListChangedUnderADragTouchesNoOtherNote) {
    lane->set_lane(LANE_VELOCITY, 0, true);
    for (std::uint32_t i = 0; i < list().count() - 1; ++i) list()[i].data2 = std::uint8_t(50 + i);
    const int items = undo().undo_count();
    press_and_move({{0, 20}, {60, 100}});
    ASSERT_TRUE(lane->lane().dragging());
    ASSERT_EQ(list()[1].data2, 27);
    // The Delete key takes the first note while the button is held.
    list()[0].flags |= EVF_SELECTED;
    window->delete_events();
    ASSERT_EQ(list()[0].clocks, 120u);
    gui_test::key(WXK_ESCAPE);
    gui_test::mouse_button(wxMOUSE_BTN_LEFT, false);
    EXPECT_FALSE(lane->lane().dragging());
    // No old velocity lands on a note it did not come from.
    EXPECT_NE(list()[0].data2, 50);
    EXPECT_EQ(list()[3].data2, 54);
    // What the drag did keeps its undo item, below the deletion's.
    EXPECT_EQ(undo().undo_count(), items + 2);
}
