// An edit open in one pane (a chord typed on the chord sheet, a track's name typed in the
// tracks grid) ends at a press in the other pane: the window pressed comes forward and
// has the keys, and the text typed is kept as the edit's end keeps it. The window of the
// edit took the keys back as the edit ended, and came forward again.
#include "focus_support.h"

#include "core/document/measure_chords.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "gui/app/CMainApp.h"
#include "gui/controls/CSuggestionEdit.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <functional>
#include <string>

namespace {

class EditEndsAtPress : public focus_test::SongWindows {};

TEST_F(EditEndsAtPress, TheWindowPressedComesForwardWithTheKeys) {
    const auto& kinds = focus_test::window_kinds();
    const focus_test::WINDOW_KIND& tracks_kind = kinds[0];
    const focus_test::WINDOW_KIND& sheet_kind = kinds[1];
    wxView* tracks = view_of(tracks_kind);
    wxView* sheet = view_of(sheet_kind);
    CTracksGrid* grid = static_cast<CTracksView*>(tracks)->grid();
    CMeasuresCanvas* canvas = static_cast<CMeasuresView*>(sheet)->canvas();
    CSong& song = doc->song();
    std::uint32_t at = 0;
    const auto chord = [&] {
        EVENT32* c = chord_exactly_at(song, at);
        return c ? chord_name_at_position(song, *c) : std::string();
    };
    struct CASE {
        const char* name;
        wxView* edited;
        wxView* pressed;
        wxWindow* edit_owner;
        const char* typed;
        std::function<bool()> editing;
        std::function<std::string()> kept;
        const char* expected;
    };
    const CASE cases[] = {
        {"a chord on the sheet", sheet, tracks, canvas, "g7", [&] { return canvas->chord_edit() != nullptr; }, chord, "G7"},
        {"a track's name", tracks, sheet, grid, "zz", [&] { return grid->inplace_edit() != nullptr; },
         [&] { return song.m_tracks.get_at(0)->m_name; }, "zz"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        arrange(c.edited, c.pressed);
        const focus_test::WINDOW_KIND& edited_kind = c.edited == sheet ? sheet_kind : tracks_kind;
        const focus_test::WINDOW_KIND& pressed_kind = c.pressed == sheet ? sheet_kind : tracks_kind;
        if (c.edited == tracks) {
            int column = 0;   // track 1's Name
            while (column < grid->column_count() && grid->columns()[std::size_t(column)].type != TRACK_NAME) ++column;
            wxRect name;
            grid->get_cell_rect(name, 0, column);
            focus_test::click(grid, name.GetPosition() + wxPoint(name.width / 2, name.height / 2));
        } else {
            focus_test::click(edited_kind.clicked(*c.edited), edited_kind.click_point(*c.edited));
            at = canvas->navigator().cursor();
        }
        ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == c.edit_owner; })) << "no keys to type into";
        focus_test::type(c.typed);
        ASSERT_TRUE(gui_test::pump_until(c.editing)) << "no edit opened";
        focus_test::click(pressed_kind.clicked(*c.pressed), pressed_kind.click_point(*c.pressed));
        EXPECT_TRUE(gui_test::pump_until([&] { return !c.editing(); }));
        gui_test::pump_until_idle();
        EXPECT_EQ(wxGetApp().get_active_view(), c.pressed);
        EXPECT_EQ(wxWindow::FindFocus(), pressed_kind.clicked(*c.pressed));
        EXPECT_EQ(c.kept(), c.expected);
    }
}

}  // namespace
