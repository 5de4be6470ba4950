// Values and names typed straight into a tracks cell on the display's keyboard, at human
// speeds: every key arrives, the first one included.
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "tracks_support.h"
#include "gui/tracks/CTracksGrid.h"

#include <wx/uiaction.h>

namespace {

class TypedIntoCells : public tracks_test::TracksWindow {
protected:
    void focus_grid() {
        wxGetTopLevelParent(grid)->Raise();
        grid->SetFocus();
        ASSERT_TRUE(gui_test::pump_until([this] { return wxWindow::FindFocus() == grid; }, 2000));
    }
    void enter() {
        wxUIActionSimulator sim;
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(gui_test::pump_until([this] { return open_edit() == nullptr; }, 3000));
    }
};

}  // namespace

TEST_F(TypedIntoCells, EveryKeyArrivesAtHumanSpeeds) {
    CSongTrack& t = midi_track(0, 0, 0);
    for (int interval : {50, 150, 300}) {
        SCOPED_TRACE("keys " + std::to_string(interval) + " ms apart");
        focus_grid();
        go_to(0, TRACK_LEVEL);
        {
            gui_test::QueuedWorkWaits busy;   // the program's queued work runs after the keys
            gui_test::type_keys("64", interval);
        }
        enter();
        EXPECT_EQ(t.m_level, 64);
        focus_grid();
        go_to(0, TRACK_NAME);
        {
            gui_test::QueuedWorkWaits busy;
            gui_test::type_keys("Horn", interval);
        }
        enter();
        EXPECT_EQ(t.m_name, "Horn");
        t.m_name = "x";
        t.m_level = 1;
        grid->Refresh();
    }
}
