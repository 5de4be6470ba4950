// The measures window's commands the way a user reaches them: the context menu opened
// with the right button, double clicks on each region of a measure, the tool bar's
// buttons and its punch menu, all with the display's mouse and keyboard. States shown on
// every surface agree with the main menu bar's for the same command.
#include "gui/base/command_ids.h"
#include "gui/controls/CBitmapPushButton.h"
#include "core/measures/CMeasurePainter.h"
#include "gui_test_support.h"
#include "new_song_sheet.h"
#include "core/song/CSong.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresToolBar.h"
#include "gui/measures/measures_command_ids.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>
#include <wx/uiaction.h>

namespace {

using K = MEASURE_ITEM_KINDS;

class MeasuresUserPaths : public ::testing::Test {
protected:
    void SetUp() override {
        gui_test::open_new_song_sheet(doc, view);
        if (HasFatalFailure()) return;
        canvas = view->canvas();
        gui_test::focus_sheet(view);
    }
    void TearDown() override {
        gui_test::close_song(doc);
    }
    CSong& song() { return doc->song(); }
    // The screen point on an item of a measure's cell.
    wxPoint on(int measure, int kind, int dx = 3) {
        return canvas->ClientToScreen(gui_test::measure_item_point(canvas, measure, kind, dx));
    }
    // A click at a screen point, on the window there; the events run until it arrived.
    static void click_at(wxPoint screen, int button = wxMOUSE_BTN_LEFT, bool twice = false) {
        wxWindow* at = wxFindWindowAtPoint(screen);
        ASSERT_NE(at, nullptr) << "no window at " << screen.x << "," << screen.y;
        const wxPoint inside = at->ScreenToClient(screen);
        EXPECT_TRUE(twice ? gui_test::double_click_at(at, inside, button) : gui_test::click_at(at, inside, button))
            << "the click reached no window";
    }
    void click_button(int id) {
        CBitmapPushButton* b = view->toolbar()->button(id);
        ASSERT_NE(b, nullptr) << id;
        click_at(b->GetScreenRect().GetPosition() + wxPoint(b->GetSize().x / 2, b->GetSize().y / 2));
    }
    std::uint32_t measure(int m) { return song().m_time_sig_list.measure_to_clocks(m); }
    // Every item of a shown menu that the menu bar also offers shows the menu bar's state.
    static int agree_with_menu_bar(const gui_test::SHOWN_MENU& menu, const std::string& surface) {
        int compared = 0;
        for (const gui_test::SHOWN_ITEM& item : menu.items) {
            const gui_test::SHOWN_ITEM bar = gui_test::menu_bar_item(item.id);
            if (bar.id == 0) continue;
            ++compared;
            EXPECT_EQ(item.enabled, bar.enabled) << surface << ": \"" << item.label << "\" enabled";
            if (item.checkable && bar.checkable) {
                EXPECT_EQ(item.checked, bar.checked) << surface << ": \"" << item.label << "\" checked";
            }
        }
        return compared;
    }

    CVorbelDoc* doc = nullptr;
    CMeasuresView* view = nullptr;
    CMeasuresCanvas* canvas = nullptr;
};

}  // namespace

// The context menu's states come through the window that shows it: the same as the menu
// bar's, with and without a selection; its selection commands act.
TEST_F(MeasuresUserPaths, ContextMenuStatesAgreeWithTheMenuBarAndItsItemsAct) {
    struct SITUATION {
        const char* name;
        bool selection;
    };
    for (const SITUATION s : {SITUATION{"no selection", false}, SITUATION{"a selection", true}}) {
        SCOPED_TRACE(s.name);
        if (s.selection) song().set_selection(measure(1), measure(3), true, nullptr);
        else song().clear_selection(true, nullptr, false, false);
        // The right button on the staff keeps a selection only outside it: press in measure 0.
        const gui_test::SHOWN_MENU menu =
            gui_test::use_popup(canvas, [&] { click_at(on(0, K::STAFF), wxMOUSE_BTN_RIGHT); });
        ASSERT_TRUE(menu.shown);
        EXPECT_GT(agree_with_menu_bar(menu, "measures context menu"), 20);
        const gui_test::SHOWN_ITEM* to_selection = menu.find(menu_id(mcmd::SET_PUNCH_TO_SELECTION));
        ASSERT_NE(to_selection, nullptr);
        EXPECT_EQ(to_selection->enabled, song().has_selection());
        const gui_test::SHOWN_ITEM* snap = menu.find(menu_id(mcmd::SNAP));
        ASSERT_NE(snap, nullptr);
        EXPECT_EQ(snap->checked, song().m_measures_snap_active != 0);
        const gui_test::SHOWN_ITEM* toolbar = menu.find(menu_id(mcmd::VIEW_TOOL_BAR));
        ASSERT_NE(toolbar, nullptr);
        EXPECT_TRUE(toolbar->checked);
        const gui_test::SHOWN_ITEM* hash = menu.find(menu_id(mcmd::HASH_NONE));
        ASSERT_NE(hash, nullptr);
        const gui_test::SHOWN_ITEM* delete_chords = menu.find(menu_id(mcmd::DELETE_CHORDS));
        ASSERT_NE(delete_chords, nullptr);
        EXPECT_EQ(delete_chords->label, s.selection ? "Delete Selected Chords" : "Delete Current Chord...");
        const gui_test::SHOWN_ITEM* delete_measures = menu.find(menu_id(mcmd::DELETE_MEASURES_KEY));
        ASSERT_NE(delete_measures, nullptr);
        EXPECT_EQ(delete_measures->label, "Delete Measures...");
    }
    // Chosen from the menu, Set Punch to Selection sets the punch range to the selection.
    song().set_selection(measure(1), measure(3), true, nullptr);
    const gui_test::SHOWN_MENU chosen = gui_test::use_popup(
        canvas, [&] { click_at(on(2, K::STAFF), wxMOUSE_BTN_RIGHT); }, menu_id(mcmd::SET_PUNCH_TO_SELECTION),
        [&] { gui_test::keep_window_shot(wxGetTopLevelParent(canvas), "issue-50-chord-sheet-context-menu"); });
    ASSERT_TRUE(chosen.shown);
    EXPECT_TRUE(gui_test::pump_until([&] { return song().m_punch_in == measure(1); }));
    EXPECT_EQ(song().m_punch_out, measure(3) - 1);
}

// A double click on each region of a measure opens what belongs to it; the measure number
// opens the punch and loop menu, whose items act.
TEST_F(MeasuresUserPaths, DoubleClickOnTheMeasureNumberOpensThePunchMenu) {
    canvas->navigator().set_cursor(measure(2), true);
    const gui_test::SHOWN_MENU menu = gui_test::use_popup(
        canvas, [&] { click_at(on(2, K::MEASURE_NUMBER, 2), wxMOUSE_BTN_LEFT, true); },
        menu_id(mcmd::PUNCH_IN_BEFORE_MEASURE));
    ASSERT_TRUE(menu.shown);
    const gui_test::SHOWN_ITEM* punch_in = menu.find(menu_id(mcmd::PUNCH_IN_BEFORE_MEASURE));
    ASSERT_NE(punch_in, nullptr) << "the double click opened another menu";
    EXPECT_TRUE(punch_in->enabled);
    agree_with_menu_bar(menu, "measure number menu");
    EXPECT_TRUE(gui_test::pump_until([&] { return song().m_punch_in == measure(2); }));
    // The staff still opens the drum fill menu.
    const gui_test::SHOWN_MENU fills =
        gui_test::use_popup(canvas, [&] { click_at(on(1, K::STAFF, 4), wxMOUSE_BTN_LEFT, true); });
    ASSERT_TRUE(fills.shown);
    EXPECT_EQ(fills.find(menu_id(mcmd::PUNCH_IN_BEFORE_MEASURE)), nullptr);
}

// A row's last measure ends at the right edge of the sheet's client area. A click on its
// end lands on the measure, even after the pointer has rested there: the scroll bar lies
// beside the measures, never over them.
TEST_F(MeasuresUserPaths, AClickOnTheEndOfARowsLastMeasureLandsOnIt) {
    auto& cells = canvas->layout().m_cells;
    ASSERT_GT(cells.count, 1);
    int last = 0;
    while (last + 1 < cells.count && cells[last + 1].m_rect.top == cells[0].m_rect.top) ++last;
    ASSERT_GT(last, 0) << "the first row holds one measure";
    wxPoint at = on(last, K::MEASURE_NUMBER);
    at.x = canvas->ClientToScreen(wxPoint(cells[last].m_rect.right - 2, 0)).x;
    gui_test::pointer_to(at);
    gui_test::pump_events(500);   // the pointer rests there
    EXPECT_TRUE(gui_test::mouse_button(wxMOUSE_BTN_LEFT, true)) << "the press reached no window";
    gui_test::mouse_button(wxMOUSE_BTN_LEFT, false);
    ASSERT_TRUE(gui_test::pump_until([&] { return canvas->navigator().cursor() >= cells[last].m_start; }, 2000))
        << "the click did not reach the sheet";
    EXPECT_LT(canvas->navigator().cursor(), cells[last].m_start + cells[last].m_length);
}

// The tool bar's punch and delete buttons are enabled when the view does something with
// them, a click acts, and the punch menu's items show the same states.
TEST_F(MeasuresUserPaths, ToolBarPunchButtonsAndMenuAct) {
    CMeasuresToolBar* bar = view->toolbar();
    ASSERT_NE(bar, nullptr);
    canvas->navigator().set_cursor(measure(3) + 480, true);
    struct BUTTON_ROW {
        int id;
        const char* name;
    };
    const BUTTON_ROW rows[] = {{114, "punch in"}, {115, "punch out"}, {104, "delete measures"}};
    for (const BUTTON_ROW& r : rows) {
        CBitmapPushButton* b = bar->button(r.id);
        ASSERT_NE(b, nullptr) << r.name;
        // The tool bar's update runs at idle time.
        EXPECT_TRUE(gui_test::pump_until([&] { return b->IsThisEnabled(); }, 5000)) << "tool bar: " << r.name;
    }
    gui_test::keep_window_shot(bar, "issue-50-measures-tool-bar");
    song().set_punch_range(0, measure(8) - 1, true);
    CTimeSigEventList& ts = song().m_time_sig_list;
    const int at = ts.measure_at(canvas->navigator().cursor());
    click_button(114);
    EXPECT_TRUE(gui_test::pump_until([&] { return song().m_punch_in == measure(at); })) << "tool bar: punch in";
    click_button(115);
    EXPECT_TRUE(gui_test::pump_until([&] { return song().m_punch_out == measure(at + 1) - 1; }))
        << "tool bar: punch out";
    // The punch menu drops from its button with the items enabled as the view answers.
    CBitmapPushButton* punch_menu = bar->button(CMeasuresToolBar::PUNCH_MENU_ID);
    ASSERT_NE(punch_menu, nullptr);
    song().set_punch_range(0, measure(1) - 1, true);
    canvas->navigator().set_cursor(measure(2), true);
    const gui_test::SHOWN_MENU menu = gui_test::use_popup(
        bar, [&] { click_button(CMeasuresToolBar::PUNCH_MENU_ID); }, menu_id(mcmd::PUNCH_OUT_AFTER_MEASURE));
    ASSERT_TRUE(menu.shown);
    for (int command : {mcmd::PUNCH_IN_BEFORE_MEASURE, mcmd::PUNCH_OUT_AFTER_MEASURE}) {
        const gui_test::SHOWN_ITEM* item = menu.find(menu_id(command));
        ASSERT_NE(item, nullptr) << command;
        EXPECT_TRUE(item->enabled) << "punch menu: \"" << item->label << "\"";
    }
    const gui_test::SHOWN_ITEM* to_selection = menu.find(menu_id(mcmd::SET_PUNCH_TO_SELECTION));
    ASSERT_NE(to_selection, nullptr);
    EXPECT_FALSE(to_selection->enabled);
    agree_with_menu_bar(menu, "punch menu");
    const int now = ts.measure_at(canvas->navigator().cursor());
    EXPECT_TRUE(gui_test::pump_until([&] { return song().m_punch_out == measure(now + 1) - 1; }))
        << "punch menu: punch out";
}
