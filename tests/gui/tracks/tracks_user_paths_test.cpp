// The tracks window's context menu as a user opens it, with the right button on a cell:
// its items show the main menu bar's states for the same commands, and a chosen item acts.
#include "gui/base/command_ids.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "tracks_support.h"
#include "gui/eventlist/CEventListEditView.h"
#include "gui/tracks/CTracksGrid.h"

#include <wx/uiaction.h>

namespace {

// Moves and clicks the real pointer, so the menu opens through the toolkit's own input path,
// unlike press, which hands events to the grid.
class TracksUserPaths : public tracks_test::TracksWindow {
protected:
    // The centre of the cell, worked out at each call because a column that changed width moves
    // the cells after it.
    wxPoint screen_point(int row, int type) {
        wxRect rect;
        grid->get_cell_rect(rect, row, column_of(type));
        return grid->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    }
    void right_click(int row, int type) {
        // The simulated click lands wherever the pointer is, so it is moved first.
        gui_test::pointer_to(screen_point(row, type));
        wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    }
    // Counts event list editors of this document only.
    int editors() const {
        int n = 0;
        for (wxView* v : doc->GetViewsVector()) n += dynamic_cast<CEventListEditView*>(v) ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(TracksUserPaths, ContextMenuStatesAgreeWithTheMenuBarAndItsItemsAct) {
    midi_track(0, 0, 0);
    // Real clicks go to whichever window is on top at that point.
    wxGetTopLevelParent(grid)->Raise();
    struct SITUATION {
        const char* name;
        bool selected;
    };
    for (const SITUATION s : {SITUATION{"no selected track", false}, SITUATION{"track 1 selected", true}}) {
        SCOPED_TRACE(s.name);
        // Set on the track directly, without a click that could change other state; Refresh then
        // repaints the row.
        track(0).m_selected = s.selected ? 1 : 0;
        grid->Refresh();
        const gui_test::SHOWN_MENU menu = gui_test::use_popup(grid, [&] { right_click(0, TRACK_NAME); });
        ASSERT_TRUE(menu.shown);
        int compared = 0;
        for (const gui_test::SHOWN_ITEM& item : menu.items) {
            const gui_test::SHOWN_ITEM bar = gui_test::menu_bar_item(item.id);
            // An id of 0 means the menu bar has no such command, so there is nothing to compare.
            if (bar.id == 0) continue;
            ++compared;
            EXPECT_EQ(item.enabled, bar.enabled) << "tracks context menu: \"" << item.label << "\" enabled";
            if (item.checkable && bar.checkable) {
                EXPECT_EQ(item.checked, bar.checked) << "tracks context menu: \"" << item.label << "\" checked";
            }
        }
        // Without this the loop could skip every item and still pass; at least 16 must have a
        // partner in the menu bar.
        EXPECT_GT(compared, 15);
    }
    // Event List chosen from the menu opens the editor of the track.
    track(0).m_selected = 0;
    // Counted beforehand so the check is for exactly one more editor, whatever was open already.
    const int before = editors();
    const gui_test::SHOWN_MENU chosen =
        gui_test::use_popup(grid, [&] { right_click(0, TRACK_NAME); }, menu_id(cmd::VIEW_EVENT_LIST));
    ASSERT_TRUE(chosen.shown);
    // The editor may appear only after the popup has closed, so events are pumped until the count
    // rises.
    EXPECT_TRUE(gui_test::pump_until([&] { return editors() == before + 1; })) << "tracks context menu: Event List";
}
