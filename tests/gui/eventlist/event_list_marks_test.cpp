// The selection column shows what is marked, read from the display's pixels: a range
// marked by a click and a Shift+click, the same events after the list scrolled, and the
// events of a time selection made with the mouse on the chord sheet.
#include "event_list_support.h"

#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/grid/event_list_editing.h"
#include "core/measures/CMeasureTemplateItem.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "gui/eventlist/CEventListEditView.h"
#include "gui/eventlist/CEventListGrid.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "measures/new_song_sheet.h"

#include <wx/aui/tabmdi.h>
#include <wx/image.h>

#include <map>
#include <string>

using namespace eventlist_test;

namespace {

constexpr std::uint32_t BEAT = 120, MEASURE = 4 * BEAT;

class EventListMarks : public EditorWindow {
protected:
    // A note on every beat of fifty measures: more rows than the window shows.
    void SetUp() override {
        EditorWindow::SetUp();
        for (std::uint32_t i = 0; i < 200; ++i) track(0).m_event_list.append(event(i * BEAT, 0x90, std::uint8_t(60 + i % 12)));
    }

    // A real click on the row's selection cell.
    void click_mark(int row, int modifiers) {
        wxRect rect;
        grid->get_cell_rect(rect, row, column_of(EVCOL_SELECT));
        EXPECT_TRUE(gui_test::click_at(grid, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2),
                                       wxMOUSE_BTN_LEFT, modifiers))
            << "the click reached no window";
    }

    // For each row the window shows whole, whether its selection cell looks marked on the
    // display (inverted: dark on the light background) ...
    std::map<int, bool> shown_marks(const std::string& name) const {
        std::map<int, bool> shown;
        const wxImage picture = gui_test::window_picture(grid, name);
        EXPECT_TRUE(picture.IsOk());
        if (!picture.IsOk()) return shown;
        const wxPoint client = grid->ClientToScreen(wxPoint(0, 0)) - grid->GetScreenPosition();
        const int last = std::min(grid->top_row() + grid->rows_in_client(), grid->row_count() - 1);
        for (int row = grid->top_row(); row < last; ++row) {
            wxRect rect;
            grid->get_cell_rect(rect, row, column_of(EVCOL_SELECT));
            const wxPoint at = client + rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
            if (!wxRect(picture.GetSize()).Contains(at)) continue;
            const int light = picture.GetRed(at.x, at.y) + picture.GetGreen(at.x, at.y) + picture.GetBlue(at.x, at.y);
            shown[row] = light < 3 * 128;
        }
        return shown;
    }
    // ... and whether the song holds its event marked.
    std::map<int, bool> held_marks(const std::map<int, bool>& rows) {
        std::map<int, bool> held;
        for (const auto& [row, mark] : rows) held[row] = song().is_event_selected(list()[std::uint32_t(row)], list());
        return held;
    }
    static int count_marked(const std::map<int, bool>& rows) {
        int n = 0;
        for (const auto& [row, mark] : rows) n += mark;
        return n;
    }
};

TEST_F(EventListMarks, TheSelectionColumnShowsEveryMarkedEvent) {
    open_editor();
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    ASSERT_GT(grid->rows_in_client(), 9) << "the list shows too few rows for the test";
    ASSERT_GT(grid->row_count(), grid->rows_in_client() + 3) << "the list shows all its rows: nothing to scroll";

    click_mark(2, wxMOD_NONE);
    click_mark(5, wxMOD_SHIFT);
    ASSERT_EQ(list().count_selected(), 4u);
    std::map<int, bool> shown = shown_marks("event-list-range");
    EXPECT_EQ(count_marked(held_marks(shown)), 4);
    EXPECT_EQ(shown, held_marks(shown)) << "after a click on row 2 and a Shift+click on row 5";
    gui_test::keep_window_shot(view->GetFrame(), "issue-111-event-list-shift-click-range");

    // Scrolled three rows: Down from the last row shown whole.
    const int bottom = grid->top_row() + grid->rows_in_client() - 1;
    wxRect rect;
    grid->get_cell_rect(rect, bottom, column_of(EVCOL_TIME));
    ASSERT_TRUE(gui_test::click_at(grid, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(gui_test::key_to_window(WXK_DOWN));
    ASSERT_TRUE(gui_test::pump_until([&] { return grid->top_row() == 3; })) << "top row " << grid->top_row();
    shown = shown_marks("event-list-scrolled");
    EXPECT_EQ(count_marked(held_marks(shown)), 3);
    EXPECT_EQ(shown, held_marks(shown)) << "after the list scrolled";

    // Measures 2 and 3 selected on the chord sheet: a click on the number of the one, Shift
    // and a click on the right end of the other.
    wxCommandEvent measures(wxEVT_MENU, menu_id(cmd::VIEW_MEASURES));
    g_main_frame->ProcessWindowEvent(measures);
    CMeasuresView* sheet_view = nullptr;
    ASSERT_TRUE(gui_test::pump_until([&] { return (sheet_view = gui_test::measures_view_of(doc)) != nullptr; }));
    CMeasuresCanvas* sheet = sheet_view->canvas();
    gui_test::display_caught_up();
    ASSERT_TRUE(gui_test::click_at(sheet, gui_test::measure_item_point(sheet, 1, MEASURE_ITEM_KINDS::MEASURE_NUMBER, 2)));
    wxPoint end = gui_test::measure_item_point(sheet, 2, MEASURE_ITEM_KINDS::MEASURE_NUMBER, 2);
    end.x = sheet->layout().m_cells[2].m_rect.right - 3;
    ASSERT_TRUE(gui_test::click_at(sheet, end, wxMOUSE_BTN_LEFT, wxMOD_SHIFT));
    ASSERT_EQ(song().get_select_from(), MEASURE);
    ASSERT_EQ(song().get_select_to(), 3 * MEASURE);
    if (!grid->IsShownOnScreen()) {
        static_cast<wxAuiMDIChildFrame*>(view->GetFrame())->Activate();
        ASSERT_TRUE(gui_test::pump_until([&] { return grid->IsShownOnScreen(); }));
    }
    shown = shown_marks("event-list-time-selection");
    EXPECT_GT(count_marked(held_marks(shown)), 0) << "no event of the time selection in view";
    EXPECT_EQ(shown, held_marks(shown)) << "with measures 2 and 3 selected on the chord sheet";
    gui_test::keep_window_shot(g_main_frame, "issue-111-event-list-time-selection");
}

}  // namespace
