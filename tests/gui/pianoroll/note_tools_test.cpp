// The piano roll's note tools on the real note pane of a song track: drawing, moving,
// resizing and pitch-dragging notes with snap, rubber-band selection and the typed
// nudges, each undone from the Edit menu; erase drags that Esc or a lost capture
// cancel without a trace; scrubbing a huge chord; the pane's right-button menu; and
// drags with the real pointer.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CValueEdit.h"
#include "core/document/CUndoManager.h"
#include "core/pianoroll/piano_roll_edit_commands.h"
#include "core/pianoroll/piano_roll_note_properties.h"
#include "core/pianoroll/piano_roll_notes.h"
#include "core/pianoroll/piano_roll_tools.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "tracks/tracks_support.h"
#include "gui/pianoroll/CMultiNotePropertiesDlg.h"
#include "gui/pianoroll/CNotePropertiesDlg.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollView.h"
#include "gui/pianoroll/CPianoRollWnd.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>

using tracks_test::LoopbackOutputs;

namespace {

constexpr int PORT = 1;

struct PianoRollNoteTools : ::testing::Test {
    LoopbackOutputs outputs{2};
    CVorbelDoc* doc = nullptr;
    CPianoRollView* view = nullptr;
    CPianoRollWnd* window = nullptr;
    CPianoRollEditArea* area = nullptr;

    // A MIDI track with note A (clock 480, note 60, 120 clocks) and note B (960, 62),
    // its piano roll at 4 clocks a pixel and 20-pixel rows from note 64 down, snap 60.
    void SetUp() override {
        g_piano_roll_tool = PR_TOOL_EDIT;   // a new piano roll starts with the last tool chosen
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        CSongTrack& track = *song().m_tracks.get_at(0);
        track.m_kind = TRACK_KIND_MIDI;
        track.m_port = PORT;
        track.m_channel = 0;
        track.m_event_list.append_event(480, 0x90, 60, 100, 120);
        track.m_event_list.append_event(960, 0x90, 62, 100, 120);
        tracks_test::tracks_view(doc)->grid()->set_current_row(0);
        wxCommandEvent run(wxEVT_MENU, menu_id(cmd::VIEW_PIANO_ROLL));
        g_main_frame->ProcessWindowEvent(run);
        gui_test::pump_until_idle();
        for (wxView* v : doc->GetViewsVector())
            if (auto* roll = dynamic_cast<CPianoRollView*>(v)) view = roll;
        ASSERT_NE(view, nullptr);
        window = view->window();
        area = window->edit_area();
        view->GetFrame()->Raise();
        window->SetFocus();
        CPianoRollModel& m = window->model();
        m.set_h_level(2);
        m.set_v_level(4);
        m.m_top_note = 64;
        m.m_left_clock = 0;
        m.m_snap_on = 1;
        m.m_snap_clocks = 60;
        window->invalidate_all();
        gui_test::display_caught_up();
        ASSERT_GE(area->GetClientSize().y, 200);
        ASSERT_GE(area->GetClientSize().x, 400);
    }
    void TearDown() override {
        if (!doc) return;
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    CSong& song() { return doc->song(); }
    CEventList& list() { return *view->list(); }
    CUndoManager& undo() { return *doc->get_undo_manager(); }
    int row(int note) const { return window->model().y_of(note) + 10; }
    std::vector<EVENT32> events() { return {list().events(), list().events() + list().count()}; }
    bool unchanged(const std::vector<EVENT32>& before) {
        return before.size() == list().count() &&
               (before.empty() || std::memcmp(before.data(), list().events(), before.size() * sizeof(EVENT32)) == 0);
    }

    void mouse(wxEventType type, int x, int y, bool ctrl = false, bool alt = false) {
        wxMouseEvent e(type);
        e.SetPosition(wxPoint(x, y));
        e.SetControlDown(ctrl);
        e.SetAltDown(alt);
        e.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
        e.SetEventObject(area);
        area->GetEventHandler()->ProcessEvent(e);
    }
    // A left drag on the pane, with a move half way.
    void drag(wxPoint from, wxPoint to, bool ctrl = false, bool alt = false) {
        mouse(wxEVT_LEFT_DOWN, from.x, from.y, ctrl, alt);
        mouse(wxEVT_MOTION, (from.x + to.x) / 2, (from.y + to.y) / 2, ctrl, alt);
        mouse(wxEVT_MOTION, to.x, to.y, ctrl, alt);
        mouse(wxEVT_LEFT_UP, to.x, to.y, ctrl, alt);
        gui_test::pump_until_idle();
    }
    void type(int c) {
        wxKeyEvent e(wxEVT_CHAR);
        e.m_keyCode = c;
        e.m_uniChar = wxChar(c);
        e.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(e);
    }
    void escape() {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.m_keyCode = WXK_ESCAPE;
        e.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(e);
    }
    // Edit > Undo as the menu runs it; the list must then be as it was.
    void undo_to(const std::vector<EVENT32>& before, const char* name) {
        EXPECT_EQ(undo().undo_name(), name);
        wxCommandEvent e(wxEVT_MENU, menu_id(cmd::EDIT_UNDO));
        g_main_frame->ProcessWindowEvent(e);
        gui_test::pump_until_idle();
        EXPECT_TRUE(unchanged(before)) << name;
    }
    // Short messages sent to the track's port, as (status, note).
    static std::vector<std::pair<int, int>> sent() {
        std::vector<std::pair<int, int>> out;
        for (std::uint32_t m : LoopbackOutputs::sent(PORT)) out.emplace_back(int(m & 0xFF), int((m >> 8) & 0xFF));
        return out;
    }
};

}  // namespace

TEST_F(PianoRollNoteTools, DrawMoveResizePitchDragSelectAndNudgeEachUndone) {
    CPianoRollModel& m = window->model();
    const std::vector<EVENT32> start = events();
    // Draw: a click at clock 1000 snaps to 1020 with the last drawn length (a quarter).
    type('d');
    ASSERT_EQ(m.m_tool, PR_TOOL_DRAW);
    mouse(wxEVT_LEFT_DOWN, 250, row(63));
    mouse(wxEVT_LEFT_UP, 250, row(63));
    ASSERT_EQ(list().count(), 4u);
    EXPECT_EQ(list()[2].clocks, 1020u);
    EXPECT_EQ(list()[2].data1, 63);
    EXPECT_EQ(+list()[2].dur, 120);
    EXPECT_TRUE(doc->IsModified());
    undo_to(start, PR_UNDO_ADD_NOTE);
    // A drag of 3 pixels is still a click; a longer one sets the length (and the next click's).
    drag(wxPoint(300, row(57)), wxPoint(303, row(57)));
    ASSERT_EQ(list().count(), 4u);
    EXPECT_EQ(+list()[2].dur, 120);
    undo_to(start, PR_UNDO_ADD_NOTE);
    drag(wxPoint(300, row(57)), wxPoint(340, row(57)));
    EXPECT_EQ(+list()[2].dur, 160);
    EXPECT_EQ(area->last_drawn_duration(), 160);
    undo_to(start, PR_UNDO_ADD_NOTE);
    // Below note 0 a press draws nothing and the release lets the mouse go.
    const int items_before = undo().undo_count();
    m.m_top_note = 3;
    drag(wxPoint(300, row(-2)), wxPoint(340, row(-2)));
    EXPECT_TRUE(unchanged(start));
    EXPECT_EQ(undo().undo_count(), items_before);
    EXPECT_FALSE(area->HasCapture());
    m.m_top_note = 64;

    // Edit tool on note A (x 120..149): the first third moves it (snapped) ...
    type('s');
    mouse(wxEVT_LEFT_DOWN, 122, row(60));
    EXPECT_EQ(area->zone(), PR_ZONE_MOVE);
    mouse(wxEVT_MOTION, 154, row(60));
    EXPECT_EQ(area->moving_rect().left, 152);
    mouse(wxEVT_LEFT_UP, 154, row(60));
    EXPECT_EQ(list()[0].clocks, 600u);   // 608 snapped
    undo_to(start, PR_UNDO_EDIT_TIME);
    // ... the last third resizes it, unsnapped, never below 3 clocks ...
    drag(wxPoint(147, row(60)), wxPoint(181, row(60)));
    EXPECT_EQ(+list()[0].dur, 244);
    undo_to(start, PR_UNDO_EDIT_DURATION);
    drag(wxPoint(147, row(60)), wxPoint(60, row(60)));
    EXPECT_EQ(+list()[0].dur, 3);
    undo_to(start, PR_UNDO_EDIT_DURATION);
    // ... and the middle changes its pitch, sounding each pitch it passes.
    LoopbackOutputs::clear();
    drag(wxPoint(135, row(60)), wxPoint(135, row(62)));
    EXPECT_EQ(list()[0].data1, 62);
    gui_test::pump_until([] { return sent().size() >= 6; }, 1000);
    EXPECT_EQ(sent(), (std::vector<std::pair<int, int>>{{0x90, 60}, {0x80, 60}, {0x90, 61}, {0x80, 61}, {0x90, 62}, {0x80, 62}}));
    undo_to(start, PR_UNDO_EDIT_PITCH);

    // Rubber band over both notes, then Ctrl over A only, then Alt over both.
    const int items = undo().undo_count();
    mouse(wxEVT_LEFT_DOWN, 100, row(63));
    mouse(wxEVT_MOTION, 300, row(59));
    EXPECT_EQ(area->band_rect().left, 100);
    EXPECT_EQ(area->band_rect().right, 300);
    window->Update();
    gui_test::display_caught_up();
    gui_test::keep_window_shot(view->GetFrame(), "issue-40-note-tools");
    mouse(wxEVT_LEFT_UP, 300, row(59));
    EXPECT_TRUE(list()[0].flags & EVF_SELECTED);
    EXPECT_TRUE(list()[1].flags & EVF_SELECTED);
    drag(wxPoint(100, row(61)), wxPoint(200, row(59)), true);
    EXPECT_FALSE(list()[0].flags & EVF_SELECTED);
    EXPECT_TRUE(list()[1].flags & EVF_SELECTED);
    drag(wxPoint(100, row(63)), wxPoint(300, row(59)), false, true);
    EXPECT_TRUE(list()[0].flags & EVF_SELECTED);
    EXPECT_FALSE(list()[1].flags & EVF_SELECTED);
    EXPECT_EQ(undo().undo_count(), items);   // selecting records nothing

    // Typed nudges reach only the selected note A.
    const std::vector<EVENT32> selected = events();
    type('V');
    EXPECT_EQ(list()[0].data2, 105);
    EXPECT_EQ(list()[1].data2, 100);
    undo_to(selected, "Change Event Velocities");
    type('K');
    EXPECT_EQ(+list()[0].dur, 115);
    undo_to(selected, "Change Event Durations");
    type('l');
    EXPECT_EQ(+list()[0].dur, 121);
    undo_to(selected, "Change Event Durations");
}

TEST_F(PianoRollNoteTools, ResizeDragScrollsByTimerOutsideThePane) {
    mouse(wxEVT_LEFT_DOWN, 147, row(60));
    const int outside = area->GetClientSize().x + 20;
    mouse(wxEVT_MOTION, outside, row(60));
    EXPECT_TRUE(gui_test::pump_until([&] { return window->model().m_left_clock >= 240; }, 3000));
    mouse(wxEVT_LEFT_UP, outside, row(60));
    EXPECT_EQ(+list()[0].dur, window->model().clock_at(outside) - 480);
    const std::uint32_t left = window->model().m_left_clock;
    gui_test::pump_events(150);   // a while for a scroll that must not come
    EXPECT_EQ(window->model().m_left_clock, left);   // the release stopped it
}

TEST_F(PianoRollNoteTools, EscapeOrALostCaptureDuringAnEraseDragLeavesTheListAsItWas) {
    const std::vector<EVENT32> start = events();
    const int items = undo().undo_count();
    type('e');
    for (int way = 0; way < 2; ++way) {
        mouse(wxEVT_LEFT_DOWN, 135, row(60));
        mouse(wxEVT_MOTION, 255, row(62));
        EXPECT_EQ(window->model().m_erase_marks.size(), 2u);
        EXPECT_TRUE(unchanged(start));
        int shown = 0;   // the marked notes are no longer painted
        piano_roll_visible_notes(window->model(), 400, 200, [&](const PIANO_ROLL_NOTE_CELL&) { ++shown; });
        EXPECT_EQ(shown, 0);
        if (way == 0) {
            escape();
        } else {
            wxMouseCaptureLostEvent lost(area->GetId());
            lost.SetEventObject(area);
            area->GetEventHandler()->ProcessEvent(lost);
        }
        EXPECT_FALSE(area->HasCapture());
        mouse(wxEVT_LEFT_UP, 255, row(62));
        EXPECT_TRUE(unchanged(start)) << way;
        EXPECT_TRUE(window->model().m_erase_marks.empty());
        EXPECT_EQ(undo().undo_count(), items);
    }
    // Released, the drag erases both notes and with them the End Of Track.
    drag(wxPoint(135, row(60)), wxPoint(255, row(62)));
    EXPECT_EQ(list().count(), 0u);
    EXPECT_EQ(undo().undo_count(), items + 1);
    undo_to(start, PR_UNDO_ERASE_NOTES);
}

// A key that reorders the notes under an Erase drag: the marked note is not the one
// that goes.
TEST_F(PianoRollNoteTools, AnEraseDragNeverTakesANoteAKeyMovedIntoTheMarksPlace) {
    list()[0].clocks = 958;   // note A just before note B, and marked
    list()[0].flags |= EVF_SELECTED;
    type('e');
    mouse(wxEVT_LEFT_DOWN, 250, row(62));   // B marked
    ASSERT_EQ(window->model().m_erase_marks.size(), 1u);
    type('T');   // A moves 5 clocks, past B
    ASSERT_EQ(list()[1].data1, 60);
    mouse(wxEVT_LEFT_UP, 250, row(62));
    // B stays (the drag ended without effect); A, which nobody marked, is still there.
    ASSERT_EQ(list().count(), 3u);
    EXPECT_EQ(list()[0].data1, 62);
    EXPECT_EQ(list()[1].data1, 60);
    EXPECT_TRUE(window->model().m_erase_marks.empty());
}

// The song closes while an edit's change message still waits in the queue.
TEST_F(PianoRollNoteTools, AChangeMessageLeftWhenTheSongClosesGoesNowhere) {
    type('V');
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
    doc = nullptr;
    gui_test::pump_until_idle();
}

TEST_F(PianoRollNoteTools, ScrubbingAHugeChordSounds128AndEscapeSilencesThem) {
    for (int i = 0; i < 140; ++i) list().insert_event_values(true, 1440, 0x90, std::uint8_t(i % 128), 90, 240);
    type('b');
    LoopbackOutputs::clear();
    mouse(wxEVT_LEFT_DOWN, 380, row(60));   // clock 1520
    EXPECT_EQ(area->scrub().sounding(), 128u);
    gui_test::pump_until([] { return sent().size() >= 128; }, 1000);   // the tap lags a little
    gui_test::pump_until_idle();
    const auto on = sent();
    EXPECT_EQ(on.size(), 128u);
    EXPECT_TRUE(std::all_of(on.begin(), on.end(), [](auto& s) { return s.first == 0x90; }));
    EXPECT_TRUE(area->HasCapture());
    LoopbackOutputs::clear();
    escape();
    gui_test::pump_until([] { return sent().size() >= 128; }, 1000);
    gui_test::pump_until_idle();
    const auto off = sent();
    EXPECT_EQ(off.size(), 128u);
    EXPECT_TRUE(std::all_of(off.begin(), off.end(), [](auto& s) { return s.first == 0x80; }));
    EXPECT_FALSE(area->scrub().active());
    mouse(wxEVT_LEFT_UP, 380, row(60));
    gui_test::pump_until_idle();
    EXPECT_EQ(sent().size(), 128u);   // nothing more at the release
}

TEST_F(PianoRollNoteTools, RightClickOnEmptySpaceOpensTheMenuWithTheToolChecked) {
    list()[0].flags |= EVF_SELECTED;
    type('d');
    int shown = 0;
    area->track_menu = [&](wxMenu& menu, const wxPoint&) {
        ++shown;
        menu.UpdateUI();
        EXPECT_TRUE(menu.IsChecked(menu_id(32889)));    // Draw Notes
        EXPECT_FALSE(menu.IsChecked(menu_id(32886)));
        EXPECT_FALSE(menu.IsEnabled(menu_id(32917)));   // Import MIDI File...: no style editor
        EXPECT_EQ(menu.GetLabel(menu_id(32890)), "Scrub Notes\tB");
        return menu_id(32890);
    };
    mouse(wxEVT_RIGHT_DOWN, 300, row(50));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(window->model().m_tool, PR_TOOL_SCRUB);
    area->track_menu = [&](wxMenu&, const wxPoint&) { return menu_id(32911); };   // Vertical > Zoom In
    const int level = window->model().m_v_level;
    mouse(wxEVT_RIGHT_DOWN, 300, row(50));
    EXPECT_EQ(window->model().m_v_level, level - 1);
    area->track_menu = nullptr;
}

TEST_F(PianoRollNoteTools, HoverShowsTheNoteInTheStatusBar) {
    mouse(wxEVT_MOTION, 135, row(60));
    EXPECT_TRUE(g_main_frame->is_pane_text(piano_roll_hover_text(window->model(), &list()[0])));
    EXPECT_EQ(g_main_frame->shown_pane_text().rfind("Time:2.1.000  Note:C5  Ch:1  Vel:100  Dur:120", 0), 0u);
    // Moving on within a zone keeps its cursor; no new one is made for every move.
    const wxCursor pitch = area->GetCursor();
    ASSERT_TRUE(pitch.IsOk());
    mouse(wxEVT_MOTION, 136, row(60));
    EXPECT_TRUE(area->GetCursor().IsSameAs(pitch));
    mouse(wxEVT_MOTION, 300, row(50));
    EXPECT_TRUE(g_main_frame->has_no_pane_text());
}

// The real pointer through the X server: the window stays enabled under the main
// frame's menu updates, a Draw drag captures the mouse and draws, and a band selects.
TEST_F(PianoRollNoteTools, RealPointerDrawsAndSelects) {
    static_cast<wxAuiMDIChildFrame*>(view->GetFrame())->Activate();
    g_main_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    gui_test::pump_until_idle();
    EXPECT_TRUE(window->IsEnabled());
    auto drag_to = [&](wxPoint from, wxPoint to) {
        std::vector<wxPoint> over;
        for (int step = 1; step <= 4; ++step) over.push_back(from + (to - from) * step / 4);
        EXPECT_TRUE(gui_test::drag(area, from, over)) << "the press reached no window";
    };
    type('d');
    drag_to(wxPoint(200, row(58)), wxPoint(260, row(58)));
    ASSERT_TRUE(gui_test::pump_until([&] { return list().count() == 4; }, 2000));
    EXPECT_EQ(list()[1].clocks, 780u);   // 800 snapped
    EXPECT_EQ(list()[1].data1, 58);
    EXPECT_EQ(+list()[1].dur, 1040 - 780);
    EXPECT_FALSE(area->HasCapture());
    type('s');
    drag_to(wxPoint(100, row(63)), wxPoint(300, row(57)));
    EXPECT_TRUE(gui_test::pump_until([&] { return (list()[2].flags & EVF_SELECTED) != 0; }, 2000));
    EXPECT_TRUE(list()[0].flags & EVF_SELECTED);
    EXPECT_TRUE(list()[1].flags & EVF_SELECTED);
    // A right click on empty space opens the pane's menu; the keys choose "Scrub Notes",
    // its fourth item.
    const gui_test::SHOWN_MENU menu = gui_test::use_popup(area, [&] {
        gui_test::click_at(area, wxPoint(400, row(50)), wxMOUSE_BTN_RIGHT);
    }, menu_id(32890), [] { gui_test::keep_window_shot(g_main_frame, "issue-40-note-tools-menu"); });
    ASSERT_TRUE(menu.shown) << "the note pane's menu";
    ASSERT_GE(menu.items.size(), 4u);
    EXPECT_EQ(menu.items[3].label, "Scrub Notes");
    EXPECT_TRUE(gui_test::pump_until([&] { return window->model().m_tool == PR_TOOL_SCRUB; }, 3000));
}

// Edit > Undo in the middle of a drag replaces the list: the drag ends without effect.
TEST_F(PianoRollNoteTools, AnUndoDuringADragCancelsIt) {
    type('d');
    mouse(wxEVT_LEFT_DOWN, 400, row(50));
    mouse(wxEVT_LEFT_UP, 400, row(50));
    ASSERT_EQ(list().count(), 4u);
    for (int tool : {'s', 'e'}) {
        type(tool);
        mouse(wxEVT_LEFT_DOWN, 122, row(60));
        mouse(wxEVT_MOTION, 250, row(60));
        const std::vector<EVENT32> before = events();
        const int items = undo().undo_count();
        wxCommandEvent e(wxEVT_MENU, menu_id(cmd::EDIT_UNDO));
        g_main_frame->ProcessWindowEvent(e);
        gui_test::pump_until_idle();
        mouse(wxEVT_MOTION, 260, row(60));
        mouse(wxEVT_LEFT_UP, 260, row(60));
        EXPECT_FALSE(area->HasCapture());
        EXPECT_EQ(list()[0].clocks, 480u);
        EXPECT_EQ(list().count(), 3u);
        EXPECT_EQ(undo().undo_count(), items - 1);   // only the undone drawing went
        EXPECT_FALSE(unchanged(before));
        // Put the drawn note back for the next round.
        wxCommandEvent redo(wxEVT_MENU, menu_id(cmd::EDIT_REDO));
        g_main_frame->ProcessWindowEvent(redo);
        gui_test::pump_until_idle();
        ASSERT_EQ(list().count(), 4u);
    }
}

// A right press on a note opens its properties: the one-note dialog, or the several-notes
// dialog once notes are selected; each OK is one step of Edit > Undo.
TEST_F(PianoRollNoteTools, RightPressOnANoteOpensItsPropertiesEachUndone) {
    const std::vector<EVENT32> start = events();
    const auto set_velocity = [](CNotePropertiesBaseDlg* d, const char* velocity) {
        d->edit(NP_VELOCITY_ID)->text_ctrl()->SetValue(velocity);
        wxWindow* ok = d->find_item(IDOK);
        wxCommandEvent click(wxEVT_BUTTON, ok->GetId());
        click.SetEventObject(ok);
        ok->GetEventHandler()->ProcessEvent(click);
        return d->GetReturnCode();
    };
    wxTEST_DIALOG(mouse(wxEVT_RIGHT_DOWN, 130, row(60)),
                  gui_test::Answering<CNotePropertiesDlg>([&](CNotePropertiesDlg* d) { return set_velocity(d, "55"); }));
    EXPECT_EQ(list()[0].data2, 55);
    EXPECT_EQ(list()[1].data2, 100);
    undo_to(start, NOTE_PROPERTIES_UNDO_NAME);

    drag(wxPoint(100, row(63)), wxPoint(300, row(59)));   // both notes selected
    const std::vector<EVENT32> selected = events();
    wxTEST_DIALOG(mouse(wxEVT_RIGHT_DOWN, 250, row(62)),
                  gui_test::Answering<CMultiNotePropertiesDlg>(
                      [&](CMultiNotePropertiesDlg* d) { return set_velocity(d, "44"); }));
    EXPECT_EQ(list()[0].data2, 44);
    EXPECT_EQ(list()[1].data2, 44);
    undo_to(selected, MULTIPLE_NOTE_PROPERTIES_UNDO_NAME);
}
