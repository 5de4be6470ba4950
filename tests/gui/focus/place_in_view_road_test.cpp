// Keys act where the user sees them, on the roads of the first start's songs. A key typed
// at a tracks cell that the wheel scrolled out of view brings the cell back and acts
// there; an edit open over a cell is stored before the wheel scrolls it away, so that the
// next click moves to the cell it lands on; the event list's Delete shows the event it
// deletes, the piano roll's nudge the notes it changes. Tab scrolls a style page to the field it reaches; a press on a label of a
// scrolled page, or on the tree's chosen node, leaves the keys in the style editor.
#include "focus_support.h"
#include "style_page_cases.h"

#include "common/test_support.h"
#include "core/base/data_folders.h"
#include "core/song/CSong.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include "gui/controls/CInPlaceEdit.h"
#include "gui/eventlist/CEventListEditView.h"
#include "gui/eventlist/CEventListGrid.h"
#include "gui/base/command_ids.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollView.h"
#include "gui/pianoroll/CPianoRollWnd.h"
#include "gui/styleeditor/CEditMusicianForm.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using focus_test::cell_centre;
using focus_test::describe;

// The first start's song ("Normal": Piano on track 2) in its tracks window.
class TracksOutOfView : public ::testing::Test {
protected:
    void SetUp() override {
        doc = gui_test::open_song_file(current_data_root() + "/Templates/Normal.cmt");
        ASSERT_NE(doc, nullptr);
        gui_test::settle_song_windows(doc);
        tracks = dynamic_cast<CTracksView*>(doc->find_tracks_view());
        ASSERT_NE(tracks, nullptr);
        grid = tracks->grid();
        ASSERT_FALSE(track(1).m_name.empty()) << "track 2 is blank";
    }
    void TearDown() override {
        if (!doc) return;
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    CSongTrack& track(int t) { return *doc->song().m_tracks.get_at(t); }
    bool row_shown(int row) const {
        return row >= grid->first_visible_row() && row < grid->first_visible_row() + grid->count_visible_rows();
    }
    // A click on track 2's cell of the column, then 20 notches of the wheel over the grid.
    void click_then_wheel_away(int type) {
        focus_test::click(grid, cell_centre(*grid, 1, type));
        ASSERT_TRUE(gui_test::pump_until([&] { return grid->current_row() == 1 && wxWindow::FindFocus() == grid; }));
        ASSERT_TRUE(gui_test::wheel(20)) << "the wheel reached no window";
        ASSERT_FALSE(row_shown(1)) << "the wheel left track 2 in view (first row " << grid->first_visible_row() << ")";
    }

    CVorbelDoc* doc = nullptr;
    CTracksView* tracks = nullptr;
    CTracksGrid* grid = nullptr;
};

// "44" Enter, "zz" Enter, M and S at track 2's cell scrolled away: the grid shows track 2
// again and the key acts there.
TEST_F(TracksOutOfView, AKeyBringsTheCurrentCellBackAndActsThere) {
    struct CASE {
        const char* what;
        int column;
        const char* typed;
        std::function<bool(const CSongTrack&)> done;
    };
    const CASE cases[] = {
        {"\"44\" Enter on Level", TRACK_LEVEL, "44\n", [](const CSongTrack& t) { return t.m_level == 44; }},
        {"\"zz\" Enter on Name", TRACK_NAME, "zz\n", [](const CSongTrack& t) { return t.m_name == "zz"; }},
        {"M on Level", TRACK_LEVEL, "m", [](const CSongTrack& t) { return t.m_mute != 0; }},
        {"S on Level", TRACK_LEVEL, "s", [](const CSongTrack& t) { return t.m_solo != 0; }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        click_then_wheel_away(c.column);
        for (const char* k = c.typed; *k; ++k) focus_test::key(*k == '\n' ? int(WXK_RETURN) : int(*k));
        EXPECT_TRUE(gui_test::pump_until([&] { return c.done(track(1)); })) << "the key did not act on track 2";
        EXPECT_TRUE(row_shown(1)) << "track 2 changed out of view (first row " << grid->first_visible_row() << ")";
        EXPECT_EQ(grid->current_row(), 1);
        if (c.column == TRACK_LEVEL && c.typed[0] == '4') gui_test::keep_window_shot(g_main_frame, "level-44-on-a-cell-scrolled-away");
    }
}

// "zz" typed into track 2's Name cell, the wheel, then a click on another row's Level
// cell: the name was stored as the wheel began, in view, and the click moves there.
TEST_F(TracksOutOfView, AnEditIsStoredBeforeTheWheelScrollsItAwayAndTheNextClickMoves) {
    focus_test::click(grid, cell_centre(*grid, 1, TRACK_NAME));
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == grid; }));
    const std::string name = track(1).m_name;
    focus_test::type("zz");
    ASSERT_TRUE(gui_test::pump_until([&] { return grid->inplace_edit() && grid->inplace_edit()->is_open(); }));
    ASSERT_TRUE(gui_test::wheel(20));
    EXPECT_TRUE(!grid->inplace_edit() || !grid->inplace_edit()->is_open()) << "an edit is open out of view";
    EXPECT_EQ(track(1).m_name, "zz");
    const int row = grid->first_visible_row() + 2;
    focus_test::click(grid, cell_centre(*grid, row, TRACK_LEVEL));
    EXPECT_TRUE(gui_test::pump_until([&] { return grid->current_row() == row; })) << "the click did not move to its cell";
    EXPECT_EQ(track(1).m_name, "zz");
}

// Track 2's notes in the event list; the first event clicked, the wheel down to the end,
// Delete: the list shows the row it deleted from.
TEST_F(TracksOutOfView, TheEventListsDeleteShowsTheEventItDeletes) {
    CEventList& events = track(1).m_event_list;
    for (std::uint32_t i = events.count(); i < 200; ++i) events.insert_event_values(true, 4800 + i * 120, 0x90, 60, 90, 100);
    focus_test::click(grid, cell_centre(*grid, 1, TRACK_LEVEL));
    CEventListEditView* editor = open_event_list_for_current_track(doc);
    ASSERT_NE(editor, nullptr);
    gui_test::pump_until_idle();
    CEventListGrid* list = editor->grid();
    const std::uint32_t count = list->list()->count();
    focus_test::click(list, cell_centre(*list, 0, EVCOL_TYPE));
    ASSERT_TRUE(gui_test::pump_until([&] { return list->current_row() == 0 && wxWindow::FindFocus() == list; }));
    ASSERT_TRUE(gui_test::wheel(30));
    ASSERT_GT(list->top_row(), 0) << "the wheel did not scroll the list";
    focus_test::key(WXK_DELETE);
    gui_test::pump_until_idle();
    EXPECT_EQ(list->top_row(), 0) << "the event was deleted out of view";
    EXPECT_EQ(list->list()->count(), count - 1);
}

// Track 1's two notes chosen with a rubber band in its piano roll, the view moved on with
// Right until they are out of it (the arrows move the view, never back to them): "v" then
// brings them back into view and raises their velocity there.
TEST_F(TracksOutOfView, ThePianoRollsNudgeShowsTheNotesItChanges) {
    CSongTrack& first = track(0);
    CEventList& events = first.m_event_list;
    events.remove_events_of_status(0x90, true);
    events.append_event(480, 0x90, 60, 100, 120);
    events.append_event(960, 0x90, 62, 100, 120);
    focus_test::click(grid, cell_centre(*grid, 0, TRACK_LEVEL));
    wxCommandEvent run(wxEVT_MENU, menu_id(cmd::VIEW_PIANO_ROLL));
    g_main_frame->ProcessWindowEvent(run);
    CPianoRollView* roll = nullptr;
    ASSERT_TRUE(gui_test::pump_until([&] {
        for (wxView* v : doc->GetViewsVector())
            if (auto* r = dynamic_cast<CPianoRollView*>(v)) roll = r;
        return roll && roll->window()->edit_area()->IsShownOnScreen();
    }));
    CPianoRollWnd* window = roll->window();
    CPianoRollEditArea* area = window->edit_area();
    CPianoRollModel& model = window->model();
    model.m_left_clock = 0;
    model.m_top_note = 66;
    window->Refresh();
    gui_test::display_caught_up();
    const auto row = [&](int note) { return model.y_of(note) + model.m_row_height / 2; };
    ASSERT_TRUE(gui_test::drag(area, wxPoint(model.x_of(300), row(64)), {wxPoint(model.x_of(1200), row(58))}));
    ASSERT_TRUE((events[0].flags & EVF_SELECTED) && (events[1].flags & EVF_SELECTED)) << "the rubber band chose no notes";
    const auto notes_shown = [&] { return window->key_place().Intersects(area->GetRect()); };
    for (int i = 0; i < 40 && notes_shown(); ++i) focus_test::key(WXK_RIGHT);
    ASSERT_FALSE(notes_shown()) << "Right did not move the view past the notes";
    const std::uint32_t left = model.m_left_clock;
    focus_test::key(WXK_RIGHT);
    EXPECT_GT(model.m_left_clock, left) << "Right moved the view back to the notes";
    focus_test::key('v');
    EXPECT_TRUE(gui_test::pump_until([&] { return events[0].data2 == 101 && events[1].data2 == 101; })) << "v did not nudge the notes";
    EXPECT_TRUE(notes_shown()) << "the notes changed out of view";
}

// ---- the style editor over the tracks window -----------------------------------------

class PopEighthsBass : public StylePagesOverTracks {
protected:
    void SetUp() override {
        doc = gui_test::open_song_file(current_data_root() + "/Templates/Pop 8ths.cmt");
        ASSERT_NE(doc, nullptr);
        open_over_tracks();
        for (std::size_t m = 0; m < band(0).musicians.count(); ++m)
            if (std::strcmp(band(0).musicians[m].name, "Bass") == 0) bass = int(m);
        ASSERT_GE(bass, 0);
        show({"MusicianMain", STYLE_PAGE::MUSICIAN_MAIN, MUSICIAN_PAGE_MAIN});
    }
    std::uint32_t node_of(const PAGE_CASE&) { return musician(0, bass).id; }
    void show(const PAGE_CASE& c) {
        if (view->selected_id() != musician(0, bass).id) click_node(musician(0, bass).id);
        if (shown_page() != c.page) click_tab(c.tab);
        ASSERT_TRUE(gui_test::pump_until([&] { return shown_page() == c.page && view->page()->initialised(); }));
        gui_test::display_caught_up();
    }
    wxWindow* field(int id) { return view->page()->FindWindow(id); }
    bool shown(const wxWindow* w) { return !shown_part(w, view->page()).IsEmpty(); }
    bool shown_whole(const wxWindow* w) { return shown_part(w, view->page()).GetSize() == w->GetSize(); }
    std::string tracks_state() {
        std::string s;
        for (int t = 0; t < 4; ++t) s += std::string(song().m_tracks.get_at(t)->m_name) + ";";
        return s;
    }
    int bass = -1;
};

// A click into Transpose, with Sub pattern length below the pane's edge: Tab reaches it
// and scrolls the page to it; a digit typed then changes it in view.
TEST_F(PopEighthsBass, TabScrollsThePageToTheFieldItReaches) {
    wxWindow* transpose = field(MUSICIAN_FORM_TRANSPOSE_ID);
    wxWindow* sub_pattern = field(MUSICIAN_FORM_SUB_PATTERN_ID);
    ASSERT_NE(transpose, nullptr);
    ASSERT_NE(sub_pattern, nullptr);
    // The pane's lower edge between the two fields: Transpose shows whole, Sub pattern
    // length not at all.
    const int height = g_main_frame->GetNotebook()->GetClientSize().y;
    int lower = height / 2;
    for (int i = 0; i < 4 && !(shown_whole(transpose) && !shown(sub_pattern)); ++i) {
        const int gap_middle = (transpose->GetScreenRect().GetBottom() + sub_pattern->GetScreenPosition().y) / 2;
        const int pane_bottom = view->page()->ClientToScreen(wxPoint(0, view->page()->GetClientSize().y)).y;
        lower += pane_bottom - gap_middle;
        stack_song_windows(view, tracks, lower);
        gui_test::pump_until_idle();
        gui_test::display_caught_up();
    }
    ASSERT_TRUE(shown(transpose));
    ASSERT_FALSE(shown(sub_pattern)) << "the pane shows Sub pattern length";
    focus_test::click(transpose, wxPoint(4, transpose->GetSize().y / 2));
    ASSERT_TRUE(gui_test::pump_until([&] { return transpose->IsDescendant(wxWindow::FindFocus()) || wxWindow::FindFocus() == transpose; }));
    focus_test::key(WXK_TAB);
    ASSERT_TRUE(gui_test::pump_until([&] {
        wxWindow* f = wxWindow::FindFocus();
        return f && (f == sub_pattern || sub_pattern->IsDescendant(f));
    })) << "Tab reached " << describe(wxWindow::FindFocus());
    EXPECT_TRUE(shown(sub_pattern)) << "the page did not scroll to the field Tab reached";
    EXPECT_TRUE(shown_whole(sub_pattern)) << "the field shows only in part";
}

// The page scrolled down with the wheel, a click on track 2's Bank cell below, then one on
// the page's label "Transpose:": Down, Down, Delete leave the tracks alone.
TEST_F(PopEighthsBass, APressOnALabelOfAScrolledPageLeavesTheKeysInTheStyleEditor) {
    const wxPoint over_page = view->page()->ClientToScreen(wxPoint(view->page()->GetClientSize().x / 2, view->page()->GetClientSize().y / 2));
    gui_test::pointer_to(over_page);
    ASSERT_TRUE(gui_test::wheel(12));
    wxStaticText* label = nullptr;
    for (wxWindow* child : view->page()->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetLabel() == "Transpose:") label = text;
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(shown(label)) << "the wheel took the label out of view";
    focus_test::click(tracks->grid(), cell_centre(*tracks->grid(), 1, TRACK_BANK));
    ASSERT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == tracks; }));
    const std::string before = tracks_state();
    focus_test::click(label, wxPoint(3, label->GetSize().y / 2));
    EXPECT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == view && wxWindow::FindFocus() == view->GetFrame(); }))
        << "the keys are on " << describe(wxWindow::FindFocus());
    for (const int code : {WXK_DOWN, WXK_DOWN, WXK_DELETE}) focus_test::key(code);
    gui_test::pump_until_idle();
    EXPECT_EQ(tracks_state(), before) << "a track changed";
    EXPECT_EQ(wxGetApp().get_active_view(), view);
    gui_test::keep_window_shot(g_main_frame, "down-down-delete-after-a-label-press");
}

// The Tracks window has the keys; a click on the tree's chosen node gives them to the
// tree, which starts the name edit as a click on a chosen node does: Down, Down there
// move nothing in the Tracks window; after Escape, Down moves the tree's selection.
TEST_F(PopEighthsBass, APressOnTheChosenNodeLeavesTheKeysWithTheTree) {
    click_tracks();
    const int row = tracks->grid()->current_row();
    focus_test::click(tree(), node_point(musician(0, bass).id));
    ASSERT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == view; }));
    const auto with_tree = [&] {
        wxWindow* f = wxWindow::FindFocus();
        return f && (f == tree() || tree()->IsDescendant(f));
    };
    EXPECT_TRUE(gui_test::pump_until(with_tree)) << "the keys are on " << describe(wxWindow::FindFocus());
    EXPECT_TRUE(gui_test::pump_until([&] { return tree()->GetEditControl() != nullptr; })) << "no name edit began";
    for (const int code : {WXK_DOWN, WXK_DOWN}) focus_test::key(code);
    gui_test::pump_until_idle();
    EXPECT_EQ(wxGetApp().get_active_view(), view);
    EXPECT_TRUE(with_tree()) << "the keys went to " << describe(wxWindow::FindFocus());
    EXPECT_EQ(tracks->grid()->current_row(), row) << "Down moved the tracks window's cursor";
    focus_test::key(WXK_ESCAPE);
    ASSERT_TRUE(gui_test::pump_until([&] { return tree()->GetEditControl() == nullptr; }));
    focus_test::key(WXK_DOWN);
    EXPECT_TRUE(gui_test::pump_until([&] { return view->selected_id() != musician(0, bass).id; })) << "Down did not move the tree";
    EXPECT_EQ(tracks->grid()->current_row(), row) << "Down moved the tracks window's cursor";
}

// A click on the chosen node starts its rename half a second later; a right press within
// that time opens the node's menu instead. After Escape no rename opens (it opened over
// the menu and took the keys typed next), and Down moves the tree.
TEST_F(PopEighthsBass, ARightPressSoonAfterAClickOnTheChosenNodeStartsNoRename) {
    const std::uint32_t id = musician(0, bass).id;
    const wxString name = tree()->GetItemText(view->find_item_by_id(id));
    // Both clicks sent before either is handled: on a busy machine the second comes well
    // inside the half second all the same.
    gui_test::pointer_to(tree()->ClientToScreen(node_point(id)));
    wxUIActionSimulator sim;
    const gui_test::SHOWN_MENU menu = gui_test::use_popup(
        tree(), [&] {
            sim.MouseClick(wxMOUSE_BTN_LEFT);
            sim.MouseClick(wxMOUSE_BTN_RIGHT);
        }, 0, {}, 1);
    ASSERT_TRUE(menu.shown) << "no menu";
    EXPECT_FALSE(gui_test::pump_until([&] { return tree()->GetEditControl() != nullptr; }, gui_test::scaled_ms(1000)))
        << "the node's rename opened";
    focus_test::key(WXK_DOWN);
    EXPECT_TRUE(gui_test::pump_until([&] { return view->selected_id() != id; })) << "Down did not move the tree";
    EXPECT_EQ(tree()->GetItemText(view->find_item_by_id(id)), name);
}

// The keys on the page's lowest check box: the arrows leave them there (a check box has
// no use for them), never on the window itself or in the Tracks window below.
TEST_F(PopEighthsBass, ArrowsOnACheckBoxLeaveTheKeysThere) {
    wxWindow* box = field(MUSICIAN_FORM_NO_DRUM_FILLS_ID);
    ASSERT_NE(box, nullptr);
    gui_test::pointer_to(view->page()->ClientToScreen(wxPoint(view->page()->GetClientSize().x / 2, view->page()->GetClientSize().y / 2)));
    while (!shown_whole(box) && gui_test::wheel(1)) {}
    ASSERT_TRUE(shown_whole(box));
    focus_test::click(box, wxPoint(box->GetSize().x / 2, box->GetSize().y / 2));
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == box; }));
    const int row = tracks->grid()->current_row();
    for (const int code : {WXK_DOWN, WXK_DOWN, WXK_RIGHT, WXK_DOWN}) focus_test::key(code);
    gui_test::pump_until_idle();
    EXPECT_EQ(wxGetApp().get_active_view(), view);
    EXPECT_EQ(wxWindow::FindFocus(), box) << "the keys went to " << describe(wxWindow::FindFocus());
    EXPECT_EQ(tracks->grid()->current_row(), row) << "an arrow moved the tracks window's cursor";
}

}  // namespace
