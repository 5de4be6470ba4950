// The piano roll's tool bar clicked with the mouse: the tools as a radio group kept for
// the next piano roll, Solo, Snap, the lane switch, the lane list and its quick panel,
// and the edit button's menus (the main Edit menu on a song track, the riff commands
// with their number prompt on a riff).
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/CResourceManager.h"
#include "gui/base/command_ids.h"
#include "gui/base/engine_messages.h"
#include "gui/app/shell_startup.h"
#include "core/base/message_boxes.h"
#include "common/song_riff.h"
#include "gui/controls/CBitmapHotSpotPanel.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/CBitmapToggleButton.h"
#include "gui/controls/CEnterNumberDlg.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "core/document/CUndoManager.h"
#include "core/document/snap_values.h"
#include "core/pianoroll/piano_roll_edit_commands.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "core/styles/style_records.h"
#include "gui/pianoroll/CPianoRollControllers.h"
#include "gui/pianoroll/CPianoRollKeys.h"
#include "gui/pianoroll/CPianoRollToolbar.h"
#include "gui/pianoroll/CPianoRollView.h"
#include "gui/pianoroll/CPianoRollWnd.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

// Runs View > Piano Roll as its menu item does; the piano roll of the current track.
CPianoRollView* open_piano_roll(CVorbelDoc* doc) {
    wxCommandEvent run(wxEVT_MENU, menu_id(cmd::VIEW_PIANO_ROLL));
    g_main_frame->ProcessWindowEvent(run);
    gui_test::pump_until_idle();
    const CSongTrack* track = doc->song().get_current_track();
    for (wxView* v : doc->GetViewsVector())
        if (auto* view = dynamic_cast<CPianoRollView*>(v); view && track && view->list() == &track->m_event_list)
            return view;
    return nullptr;
}

// Clicks the window at a client point (its middle by default) with the mouse.
void click(wxUIActionSimulator&, wxWindow* window, wxPoint at = wxDefaultPosition) {
    if (at == wxDefaultPosition) at = wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2);
    EXPECT_TRUE(gui_test::click_at(window, at)) << "the click reached no window";
}

// The button's face as drawn now, and a bitmap resource, as pixels.
wxImage face_of(CCustomControl* control) {
    const wxSize size = control->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    control->draw(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}
bool same_pixels(const wxImage& a, unsigned resource) {
    const auto bitmap = CResourceManager::load_resource_file(resource);
    if (!bitmap) return false;
    const wxImage b = bitmap->ConvertToImage();
    if (a.GetSize() != b.GetSize()) return false;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) || a.GetBlue(x, y) != b.GetBlue(x, y))
                return false;
    return true;
}

// Answers the Enter A Number dialog with a typed value, noting its title and range.
struct NumberAnswer {
    std::string title;
    int min = 0, max = 0, offered = 0;
    gui_test::Answering<CEnterNumberDlg> typing(const char* text) {
        return gui_test::Answering<CEnterNumberDlg>([this, text](CEnterNumberDlg* d) {
            title = d->GetTitle().utf8_string();
            min = d->m_min;
            max = d->m_max;
            offered = d->item<CValueEdit>(ENTER_NUMBER_EDIT_ID)->get_value();
            d->item<CValueEdit>(ENTER_NUMBER_EDIT_ID)->text_ctrl()->ChangeValue(text);
            d->item<CShadedButton>(IDOK)->click();
            return d->GetReturnCode();
        });
    }
};

struct PianoRollToolbarTest : ::testing::Test {
    CVorbelDoc* doc = nullptr;
    CPianoRollView* view = nullptr;
    CPianoRollWnd* window = nullptr;
    CPianoRollToolbar* bar = nullptr;
    wxUIActionSimulator sim;

    void TearDown() override {
        g_piano_roll_tool = 0;
        if (!doc) return;
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    // A new song whose first track holds two notes, its piano roll open and in front.
    void open() {
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        CSongTrack* track = doc->song().get_current_track();
        ASSERT_NE(track, nullptr);
        track->m_event_list.append_event(0, 0x90, 60, 100, 120);
        track->m_event_list.append_event(480, 0x90, 64, 90, 120);
        reopen();
    }
    void reopen() {
        view = open_piano_roll(doc);
        ASSERT_NE(view, nullptr);
        window = view->window();
        bar = window->toolbar();
        static_cast<wxAuiMDIChildFrame*>(view->GetFrame())->Activate();
        view->GetFrame()->Raise();
        gui_test::display_caught_up();
    }
    CEventList& list() { return *view->list(); }
    int tools_on() {
        int on = 0;
        for (int t = 0; t < 4; ++t) on += bar->tool_button(t)->m_on;
        return on;
    }
};

}  // namespace

TEST_F(PianoRollToolbarTest, ToolButtonsAreARadioGroupAndTheNextPianoRollStartsWithTheLastTool) {
    open();
    EXPECT_EQ(bar->GetRect(), wxRect(0, 0, window->GetClientSize().x - 16, 34));
    EXPECT_EQ(bar->tool_button(1)->GetRect(), wxRect(30, 2, 30, 30));
    EXPECT_EQ(bar->lane_list()->GetPosition(), wxPoint(125, 5));
    EXPECT_EQ(bar->quick_lanes()->GetRect(), wxRect(280, 2, 31, 30));
    EXPECT_EQ(bar->edit_button()->GetRect(), wxRect(386 + 38 + 5, 2, 38, 30));
    EXPECT_EQ(bar->lane_list()->GetCount(), unsigned(PR_LANE_ENTRIES));
    EXPECT_EQ(bar->lane_list()->GetSelection(), 0);
    gui_test::keep_window_shot(view->GetFrame(), "issue-40-tool-bar");

    for (int tool : {PR_TOOL_ERASE, PR_TOOL_ERASE, PR_TOOL_EDIT, PR_TOOL_SCRUB}) {
        click(sim, bar->tool_button(tool));
        EXPECT_EQ(window->model().m_tool, tool);
        EXPECT_EQ(bar->tool_button(tool)->m_on, 1) << tool;
        EXPECT_EQ(tools_on(), 1) << tool;
    }
    // The keys choose through the same command.
    wxKeyEvent d(wxEVT_CHAR);
    d.m_keyCode = d.m_uniChar = 'd';
    window->GetEventHandler()->ProcessEvent(d);
    EXPECT_EQ(bar->tool_button(PR_TOOL_DRAW)->m_on, 1);
    EXPECT_EQ(tools_on(), 1);

    // A new piano roll starts with the tool chosen last.
    view->GetFrame()->Close();
    gui_test::pump_until_idle();
    reopen();
    EXPECT_EQ(window->model().m_tool, PR_TOOL_DRAW);
    EXPECT_EQ(bar->tool_button(PR_TOOL_DRAW)->m_on, 1);
    EXPECT_EQ(tools_on(), 1);
}

TEST_F(PianoRollToolbarTest, SoloSnapAndTheLaneSwitchWorkFromTheirButtons) {
    open();
    CSongTrack* track = doc->song().find_track_by_event_list(&list());
    ASSERT_NE(track, nullptr);
    click(sim, bar->solo_button());
    EXPECT_EQ(track->m_solo, 1);
    EXPECT_EQ(bar->solo_button()->m_on, 1);
    click(sim, bar->solo_button());
    EXPECT_EQ(track->m_solo, 0);
    EXPECT_EQ(bar->solo_button()->m_on, 0);
    // A solo set elsewhere reaches the button through the song's hint.
    doc->song().set_track_solo(&list(), 1);
    gui_test::pump_until_idle();
    EXPECT_EQ(bar->solo_button()->m_on, 1);
    doc->song().set_track_solo(&list(), 0);
    gui_test::pump_until_idle();

    // Snap: "&No Snap" from the button's menu.
    CPianoRollModel& m = window->model();
    m.m_snap_on = 1;
    m.m_snap_clocks = 120;
    doc->Modify(false);
    const gui_test::SHOWN_MENU snap =
        gui_test::use_popup(window, [&] { click(sim, bar->snap_button()); }, menu_id(SNAP_NONE_COMMAND));
    ASSERT_TRUE(snap.shown);
    EXPECT_EQ(snap.items.at(0).label, "No Snap");
    EXPECT_EQ(m.m_snap_on, 0);
    EXPECT_TRUE(doc->IsModified());
    // The auto-release look passes.
    EXPECT_TRUE(gui_test::pump_until([&] { return bar->snap_button()->state() != BBS_PRESSED; }));
    gui_test::pump_until_idle();
    EXPECT_TRUE(same_pixels(face_of(bar->snap_button()), 293));   // the snap-off face

    // The lane switch hides the lane and brings it back at its stored height.
    const int stored = m.m_stored_controller_height, shown = m.m_controller_height;
    ASSERT_GT(shown, 0);
    const int keys_height = window->keys()->GetSize().y;
    click(sim, bar->lane_button());
    EXPECT_EQ(m.m_controller_height, 0);
    EXPECT_EQ(bar->lane_button()->m_on, 1);
    EXPECT_EQ(window->keys()->GetSize().y, keys_height + shown);
    click(sim, bar->lane_button());
    EXPECT_EQ(m.m_controller_height, stored);
    EXPECT_EQ(bar->lane_button()->m_on, 0);
    EXPECT_EQ(window->keys()->GetSize().y, keys_height + shown - stored);
}

TEST_F(PianoRollToolbarTest, QuickLanePanelAndListChooseTheControllerLane) {
    open();
    CPianoRollControllers* lane = window->controllers();
    // Region 3, the lower right square: the sustain pedal.
    click(sim, bar->quick_lanes(), wxPoint(16 + 7, 16 + 6));
    EXPECT_TRUE(gui_test::pump_until([&] { return bar->lane_list()->GetSelection() == 66; }, 2000));
    EXPECT_EQ(bar->lane_list()->GetStringSelection(), "64. Damper Pedal (Sustain)");
    EXPECT_EQ(lane->lane_kind(), LANE_CONTROLLER);
    EXPECT_EQ(lane->controller(), 64);
    EXPECT_TRUE(window->HasFocus());
    struct Case {
        wxPoint at;
        int entry, kind, controller;
    };
    for (const Case& c : {Case{{7, 21}, 1, LANE_PITCH_WHEEL, 0}, Case{{21, 7}, 13, LANE_CONTROLLER, 11},
                          Case{{7, 7}, 0, LANE_VELOCITY, 0}}) {
        click(sim, bar->quick_lanes(), c.at);
        EXPECT_TRUE(gui_test::pump_until([&] { return bar->lane_list()->GetSelection() == c.entry; }, 2000));
        EXPECT_EQ(lane->lane_kind(), c.kind) << c.entry;
        EXPECT_EQ(lane->controller(), c.controller) << c.entry;
    }
    // A choice in the list itself: entry 9 is controller 7.
    bar->lane_list()->SetSelection(9);
    gui_test::send_command(bar->lane_list(), wxEVT_CHOICE, 9);
    EXPECT_EQ(bar->lane_list()->GetStringSelection(), "7. Volume");
    EXPECT_EQ(lane->lane_kind(), LANE_CONTROLLER);
    EXPECT_EQ(lane->controller(), 7);
}

TEST_F(PianoRollToolbarTest, EditButtonOpensTheMainEditMenuOnASongTrack) {
    open();
    wxKeyEvent v(wxEVT_CHAR);
    v.m_keyCode = v.m_uniChar = 'V';
    window->GetEventHandler()->ProcessEvent(v);
    ASSERT_EQ(list()[0].data2, 105);
    const int items = doc->get_undo_manager()->undo_count();
    const gui_test::SHOWN_MENU edit =
        gui_test::use_popup(window->GetParent(), [&] { click(sim, bar->edit_button()); }, menu_id(cmd::EDIT_UNDO));
    ASSERT_TRUE(edit.shown);
    EXPECT_TRUE(gui_test::pump_until([&] { return list()[0].data2 == 100; }, 2000));
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), items - 1);
}

TEST(PianoRollToolbarRiff, EditButtonRunsTheRiffCommandsWithTheirPrompt) {
    CVorbelDoc* doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    CSong& song = doc->song();
    const SONG_RIFF made = add_song_riff(song, 4, 4);
    ASSERT_NE(made.riff, nullptr);
    BAND_STYLE& band = *made.band;
    MUSICIAN_STYLE& musician = *made.musician;
    RIFF& riff = *made.riff;
    riff.events.clear();
    EVENT32 events[3]{};
    for (int i = 0; i < 2; ++i) {
        events[i].clocks = std::uint32_t(i * 240);
        events[i].status = 0x90;
        events[i].data1 = std::uint8_t(60 + 60 * i);   // 60 and 120
        events[i].data2 = 100;
        events[i].dur = 120;
    }
    events[2].clocks = 240;
    events[2].status = EV_END_OF_TRACK;
    for (const EVENT32& ev : events) riff.events.insert(riff.events.count(), ev, 1);

    wxUIActionSimulator sim;
    auto* frame = new wxFrame(g_main_frame, wxID_ANY, "Riff", wxPoint(60, 60));
    frame->SetClientSize(640, 400);
    CEventList working;
    auto* roll = new CPianoRollWnd;
    ASSERT_TRUE(roll->create_for_riff(frame, wxRect(0, 0, 640, 400), &working, &song, doc, &band, &musician,
                                      &musician.grooves[0], &riff, frame));
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(gui_test::activate(frame));
    CPianoRollToolbar* bar = roll->toolbar();

    // Transpose, 12 up, the top note held at 127.
    NumberAnswer answer;
    gui_test::SHOWN_MENU edit;
    wxTEST_DIALOG(edit = gui_test::use_popup(frame, [&] { click(sim, bar->edit_button()); }, menu_id(PR_CMD_TRANSPOSE),
                                             [&] { gui_test::keep_window_shot(frame, "issue-40-riff-edit-menu"); }),
                  answer.typing("12"));
    ASSERT_TRUE(edit.shown);
    // The fifth item; the separator is no item.
    ASSERT_GE(edit.items.size(), 5u);
    EXPECT_EQ(edit.items[4].label, "Transpose...");
    EXPECT_EQ(answer.title, "Transpose");
    EXPECT_EQ(answer.min, -127);
    EXPECT_EQ(answer.max, 127);
    EXPECT_EQ(working[0].data1, 72);
    EXPECT_EQ(working[1].data1, 127);
    EXPECT_EQ(g_transpose_value, 12);
    EXPECT_EQ(song.m_undo_manager->undo_name(), "Piano Roll - Transpose");

    // The lane chosen in a riff is kept in the riff's view state.
    click(sim, bar->quick_lanes(), wxPoint(16 + 7, 16 + 6));
    EXPECT_TRUE(gui_test::pump_until([&] { return riff.riff_bytes[6] == 64; }, 2000));
    EXPECT_EQ(riff.riff_bytes[5], LANE_CONTROLLER);

    // A right click on the tool bar asks the riff's owner for its event list editor,
    // once that is allowed.
    int requests = 0;
    frame->Bind(EVT_ENGINE_MESSAGE, [&](CEngineMessageEvent& e) {
        if (e.message() == WM_OPEN_RIFF_EVENT_LIST) ++requests;
        else e.Skip();
    });
    const int allowed = g_allow_riff_event_list_editor;
    for (int allow : {0, 1}) {
        g_allow_riff_event_list_editor = allow;
        EXPECT_TRUE(gui_test::click_at(bar, wxPoint(bar->GetClientSize().x - 20, 20), wxMOUSE_BTN_RIGHT));
        EXPECT_EQ(requests, allow);
    }
    g_allow_riff_event_list_editor = allowed;

    frame->Destroy();
    gui_test::pump_until_idle();
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
}

// The edit button's menu item by item against the menu bar's, with no note selected and
// with both selected; Delete chosen from it removes the selected notes.
TEST_F(PianoRollToolbarTest, EditMenuAgreesWithTheMenuBarAndItsDeleteActs) {
    open();
    for (const bool selected : {false, true}) {
        const std::string situation = selected ? "notes selected" : "no selection";
        if (selected) list().select_by_index(0, 1, true);
        const gui_test::SHOWN_MENU shown = gui_test::use_popup(window->GetParent(), [&] { click(sim, bar->edit_button()); });
        ASSERT_TRUE(shown.shown) << situation;
        int compared = 0;
        for (const gui_test::SHOWN_ITEM& item : shown.items) {
            const gui_test::SHOWN_ITEM menu = gui_test::menu_bar_item(item.id);
            if (menu.id != item.id) continue;
            EXPECT_EQ(item.enabled, menu.enabled) << "piano roll edit menu, " << situation << ": " << item.label;
            EXPECT_EQ(item.checked, menu.checked) << "piano roll edit menu, " << situation << ": " << item.label;
            ++compared;
        }
        EXPECT_EQ(compared, int(shown.items.size())) << situation;
        EXPECT_GT(compared, 20) << situation;
    }
    ASSERT_EQ(list().count_selected(), 2u);
    CEventList& notes = doc->song().get_current_track()->m_event_list;   // outlives the window
    gui_test::use_popup(window->GetParent(), [&] { click(sim, bar->edit_button()); }, menu_id(cmd::EDIT_DELETE));
    EXPECT_TRUE(gui_test::pump_until([&] { return notes.count_selected() == 0; }, 2000)) << "Delete did nothing";
    EXPECT_TRUE(notes.count() == 0 || notes[0].status == EV_END_OF_TRACK) << "notes left";
}
