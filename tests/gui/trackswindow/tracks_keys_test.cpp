// The tracks window's own keys and context menu, driven by real input: Insert and Delete
// run the track commands, and a right press or Shift+F10 opens the Tracks menu.
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/song/CSong.h"
#include "tracks/tracks_support.h"
#include "trackswindow/command_support.h"
#include "gui/tracks/CTracksGrid.h"

#include <wx/textctrl.h>
#include <wx/uiaction.h>

using namespace tracks_test;

namespace {

class TracksKeys : public TracksCommandWindow {
protected:
    // A key pressed on the keyboard while `focus` has the focus.
    void real_key(wxWindow* focus, int code, int modifiers = wxMOD_NONE) {
        focus->SetFocus();
        ASSERT_TRUE(gui_test::pump_until([focus] { return wxWindow::FindFocus() == focus; }, 1000));
        gui_test::key(code, modifiers);
    }
    wxUIActionSimulator sim;
};

TEST_F(TracksKeys, InsertAndDeleteRunTheTrackCommandsButAnOpenEditKeepsThem) {
    CSongTrack* first = &midi_track(0, 0, 0);
    CSongTrack* second = &midi_track(1, 0, 1);
    go_to(1, TRACK_NAME);
    real_key(grid, WXK_INSERT);
    EXPECT_TRUE(track(1).is_blank());
    EXPECT_EQ(&track(2), second);
    EXPECT_EQ(undo().undo_name(), "Insert Track");

    real_key(grid, WXK_DELETE);   // the inserted blank track goes again
    EXPECT_EQ(&track(1), second);
    EXPECT_EQ(undo().undo_name(), "Delete Track");

    // A blank row with only blank rows under it: Delete changes nothing and records nothing.
    go_to(5, TRACK_NAME);
    const int recorded = undo().undo_count();
    real_key(grid, WXK_DELETE);
    EXPECT_EQ(undo().undo_count(), recorded);
    EXPECT_EQ(&track(0), first);
    EXPECT_EQ(&track(1), second);

    // With the name being edited, Delete edits the text and no track goes.
    go_to(0, TRACK_NAME);
    first->m_name = "Piano";
    type("Organ");
    wxTextCtrl* edit = open_edit();
    ASSERT_NE(edit, nullptr);
    edit->SetInsertionPoint(0);
    const int items = undo().undo_count();
    real_key(edit, WXK_DELETE);
    real_key(edit, WXK_INSERT);
    EXPECT_LT(edit->GetValue().size(), 5u);   // the key went to the text
    EXPECT_EQ(undo().undo_count(), items);
    EXPECT_EQ(&track(0), first);
    EXPECT_EQ(&track(1), second);
    real_key(edit, WXK_ESCAPE);
    EXPECT_EQ(open_edit(), nullptr);
    EXPECT_EQ(first->m_name, "Piano");
    real_key(grid, WXK_INSERT);   // the keys are the grid's again
    EXPECT_TRUE(track(0).is_blank());
    EXPECT_EQ(&track(1), first);
}

TEST_F(TracksKeys, RightPressAndShiftF10OpenTheTracksMenuWithSelectBelow) {
    midi_track(0, 0, 0);
    CSongTrack* second = &midi_track(1, 0, 1);
    {
        // Its first item is Insert Track, for the row the press made current.
        gui_test::WhenReady choose(gui_test::menu_up, [this] {
            keep_screenshot(g_main_frame, "issue-26-context-menu");
            sim.Char(WXK_DOWN);
            sim.Char(WXK_RETURN);
        });
        press(1, TRACK_PORT, false, false, false, true);
        gui_test::pump_until_idle();
    }
    EXPECT_EQ(grid->current_row(), 1);
    EXPECT_TRUE(track(1).is_blank());
    EXPECT_EQ(&track(2), second);
    EXPECT_EQ(undo().undo_name(), "Insert Track");
    gui_test::menus_closed();   // GTK lets go of the closed menu's grab

    {
        // The last item opens the Select menu; its first item selects every track.
        gui_test::WhenReady choose(gui_test::menu_up, [this] {
            sim.Char(WXK_UP);
            sim.Char(WXK_RIGHT);
            sim.Char(WXK_RETURN);
        });
        real_key(grid, WXK_F10, wxMOD_SHIFT);
        gui_test::pump_until_idle();
    }
    EXPECT_TRUE(track(0).m_selected);
    EXPECT_TRUE(track(2).m_selected);
}

}  // namespace
