// The song closed with File > Close while an in-place edit is open over an event list
// cell: the edit ends as its window goes, after the song and its tracks are gone, and
// must read none of them.
#include "event_list_support.h"
#include "menu_clicks.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/eventlist/CEventListGrid.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/grid/event_list_editing.h"

#include <wx/menu.h>

#include <algorithm>

using namespace eventlist_test;

namespace {

class CloseWithAnEditOpen : public EditorWindow {
protected:
    wxPoint cell_centre(int row, int type) const {
        wxRect rect;
        grid->get_cell_rect(rect, row, column_of(type));
        return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
    }
    bool song_open() const {
        const wxList& docs = wxGetApp().doc_manager()->GetDocuments();
        return std::find(docs.begin(), docs.end(), doc) != docs.end();
    }
};

}  // namespace

// The edit opened by a double click (a Time cell) or by a typed digit (a Channel cell),
// then File > Close by the mouse: the song closes and nothing reads what it held.
TEST_F(CloseWithAnEditOpen, TheEditEndsWithoutTheSong) {
    struct CASE {
        const char* what;
        int column;
        bool typed;   // else a double click
    };
    const CASE cases[] = {
        {"a double click on a Time cell", EVCOL_TIME, false},
        {"\"1\" typed on a Channel cell", EVCOL_CHANNEL, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        if (!doc) SetUp();
        for (std::uint32_t clocks : {0u, 240u, 480u}) track(0).m_event_list.append(event(clocks, 0x90));
        open_editor();
        ASSERT_GE(column_of(c.column), 0);
        if (c.typed) {
            ASSERT_TRUE(gui_test::click_at(grid, cell_centre(1, c.column)));
            ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == grid; }));
            gui_test::key('1');
        } else {
            ASSERT_TRUE(gui_test::double_click_at(grid, cell_centre(1, c.column)));
        }
        ASSERT_TRUE(gui_test::pump_until([&] { return open_edit() != nullptr; })) << "no edit opened";
        doc->Modify(false);
        wxMenuItem* close = g_main_frame->GetMenuBar()->FindItem(menu_id(cmd::FILE_CLOSE));
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(gui_test::click_menu_title(close->GetMenu()));
        ASSERT_TRUE(gui_test::point_at_menu_item(close, true));
        EXPECT_TRUE(gui_test::pump_until([&] { return !song_open(); })) << "the song stayed open";
        gui_test::pump_until_idle();
        doc = nullptr;
        view = nullptr;
        grid = nullptr;
    }
}
