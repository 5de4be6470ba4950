// The tracks window's tool bar, clicked with the real pointer: its arrival after the
// grid, the buttons that wait for a band style, Go To Measure, Delete, Choose Patch and
// a drop-down menu.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/app/view_window_commands.h"
#include "common/test_support.h"
#include "gui/controls/CBitmapPushButton.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "core/song/CSong.h"
#include "tracks/tracks_support.h"
#include "gui/tracks/CChoosePatchDlg.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksToolBar.h"
#include "gui/tracks/CTracksView.h"

#include <wx/aui/tabmdi.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <cstring>

using namespace tracks_test;

namespace {

// Checks the tracks window's tool bar by what a user sees and what the song becomes: layout,
// enabled buttons, pop-up menus, dialogs and undo names. Tests set up tracks, band styles and the
// current clock directly on the song, then press a button with the real pointer and read the song,
// the views or the recorded message boxes. The bar is created only once events have run after the
// window opens, so the ToolBar fixture looks it up after its base class has built the window.
// ChoosePatchButton extends that fixture with its own MIDI device table and a view that records
// hints. The numbers below are the ids given to the bar to find its buttons.
constexpr int TRACK_TYPE = 2885, CHOOSE_PATCH = 2886, SELECT_MENU = 2887, DELETE_BUTTON = 2888, COMPOSE_MODE = 2892,
              KEEP_MODE = 2893, ERASE_MODE = 2894, STYLE_BUILDER = 2895, EDIT_MUSICIAN = 2896, GO_TO_MEASURE = 2897,
              FAST_FORWARD = 2902;

// Works without the fixture because it needs the moment before the bar exists. Nothing that runs
// the event loop may be added before display_caught_up, or the first half would be checked too
// late.
TEST(TracksFrame, ToolBarArrivesAfterTheGridAndAResizeBeforeLeavesTheGridInPlace) {
    CVorbelDoc* doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    wxWindow* frame = tracks_view(doc)->GetFrame();
    wxWindow* grid_panel = tracks_view(doc)->grid()->GetParent();
    EXPECT_EQ(find_tracks_tool_bar(frame), nullptr);
    // The layout is forced while there is no bar. The grid must stay at the top left corner and
    // not leave a gap for a bar that has not arrived.
    frame->SetSize(wxSize(700, 300));
    frame->Layout();
    EXPECT_EQ(grid_panel->GetPosition(), wxPoint(0, 0));

    // Running the pending events lets the bar arrive. The grid panel is still the same window, so
    // its pointer stays good and its top must now sit exactly one bar height lower.
    gui_test::display_caught_up();
    CTracksToolBar* bar = find_tracks_tool_bar(frame);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetSize().y, CTracksToolBar::HEIGHT);
    EXPECT_EQ(grid_panel->GetPosition().y, CTracksToolBar::HEIGHT);
    // Buttons are told apart by their class and separators by their shared id, so a child that is
    // neither changes no count.
    int buttons = 0, separators = 0;
    for (wxWindow* child : bar->GetChildren()) {
        if (dynamic_cast<CBitmapPushButton*>(child)) ++buttons;
        if (child->GetId() == CTracksToolBar::SEPARATOR_ID) ++separators;
    }
    EXPECT_EQ(buttons, 18);
    EXPECT_EQ(separators, 6);
    // 24-pixel bitmaps from x 6; a separator 4 pixels after a button and the next 6 after it.
    EXPECT_EQ(bar->button(TRACK_TYPE)->GetRect(), wxRect(6, 2, 24, 24));
    // The first button ends at 6 + 24 = 30, where this one starts without a gap. This one ends at
    // 54, the separator stands at 58, and the next button follows at 64.
    EXPECT_EQ(bar->button(CHOOSE_PATCH)->GetRect(), wxRect(30, 2, 24, 24));
    EXPECT_EQ(bar->button(SELECT_MENU)->GetRect(), wxRect(64, 2, 24, 24));
    EXPECT_EQ(bar->button(SELECT_MENU)->GetToolTipText(), "Select an un-select tracks.");
    EXPECT_EQ(bar->button(FAST_FORWARD)->GetToolTipText(), "Fast forward");
    // With the modified flag cleared, closing has no unsaved change to ask about; a question here
    // would hold up the run.
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
}

class ToolBar : public TracksWindow {
protected:
    // The test framework constructs the fixture before it calls SetUp, so the flag is already set
    // when TracksWindow::SetUp runs.
    ToolBar() { tracks_window_alone = true; }   // Go To Measure opens the measures window
    void SetUp() override {
        // Has to come first: the view whose frame is searched for the bar comes from the base
        // class.
        TracksWindow::SetUp();
        bar = find_tracks_tool_bar(view->GetFrame());
        ASSERT_NE(bar, nullptr);
    }
    // Refreshes the buttons before reading, so a test can change the song and ask at once without
    // waiting for idle time. IsThisEnabled reads the button's own state and ignores a disabled
    // parent.
    bool enabled(int id) {
        bar->update_buttons();
        return bar->button(id)->IsThisEnabled();
    }
    // The tracks window may be behind another tab, such as the measures window, so it is activated
    // and drawn before the pointer moves. The point 12, 12 is the middle of a 24-pixel button.
    void click(int id) {
        static_cast<wxAuiMDIChildFrame*>(view->GetFrame())->Activate();
        gui_test::display_caught_up();
        EXPECT_TRUE(gui_test::click_at(bar->button(id), wxPoint(12, 12))) << "the click reached no window";
    }
    // Returns the element inside the song's own list, so a test can go on filling in the style it
    // just added. A result of 0 from add_band_styles means success.
    BAND_STYLE& add_band_style(std::uint32_t id) {
        EXPECT_EQ(song().add_band_styles(1), 0);
        BAND_STYLE& b = song().m_isr_song->band_styles.back();
        b.id = id;
        return b;
    }
    CTracksToolBar* bar = nullptr;
    wxUIActionSimulator sim;
};

// Tries four pairs of song position and current row, which separates the buttons that depend on
// the position alone from those that also depend on the track.
TEST_F(ToolBar, BandStyleButtonsWaitForTheFirstBandStyleChange) {
    BAND_STYLE& rock = add_band_style(700);
    CSongTrack& style = midi_track(0, 0, 0);
    style.m_kind = TRACK_KIND_STYLE;
    ASSERT_EQ(song().add_musicians(&rock, 1, 0, -1), 0);
    // The track id ties the musician to row 0. It can be set only after add_musicians has made the
    // entry, and it is the reason Edit Musician is expected on row 0 and not on row 1.
    rock.musicians[0].track_id = style.m_id;
    midi_track(1, 0, 1);
    // The only change is at clock 480, so position 0 has no band style in force, while position
    // 480 itself already counts as inside it.
    song().m_band_style_list.append_band_style(480, 700);
    go_to(0, 0);
    song().set_current_clocks_quiet(480);

    // Two columns stand for two buttons each: keep_erase for Keep and Erase, go_to for Go To
    // Measure and Style Builder. The blank row 5 at clock 480 still has go_to true, because those
    // two look at the position and not at the track.
    struct Case {
        std::uint32_t position;
        int row;
        bool compose, keep_erase, musician, go_to;
    };
    for (const Case& c : {Case{0, 0, false, false, false, false},      // before the first change
                          Case{480, 0, true, true, true, true},        // the style track's musician
                          Case{480, 1, false, true, false, true},      // a MIDI track: no musician
                          Case{480, 5, false, false, false, true}}) {  // a blank track
        song().set_current_clocks_quiet(c.position);
        go_to(c.row, 0);
        SCOPED_TRACE(testing::Message() << "position " << c.position << " row " << c.row);
        EXPECT_EQ(enabled(COMPOSE_MODE), c.compose);
        EXPECT_EQ(enabled(KEEP_MODE), c.keep_erase);
        EXPECT_EQ(enabled(ERASE_MODE), c.keep_erase);
        EXPECT_EQ(enabled(EDIT_MUSICIAN), c.musician);
        EXPECT_EQ(enabled(GO_TO_MEASURE), c.go_to);
        EXPECT_EQ(enabled(STYLE_BUILDER), c.go_to);   // a band style in force to add musicians to
        EXPECT_TRUE(enabled(TRACK_TYPE));
    }
    // Returns to the case where every button checked above is enabled, so that the picture shows
    // them that way.
    song().set_current_clocks_quiet(480);
    go_to(0, 0);
    bar->update_buttons();
    gui_test::display_caught_up();
    keep_screenshot(view->GetFrame(), "issue-26-tool-bar");
}

// Checks the three outcomes of the button: a menu closed without a choice, a menu item chosen, and
// a direct jump when there is nothing to choose between.
TEST_F(ToolBar, GoToMeasureOffersEachPlacementOfTheBandStyle) {
    add_band_style(700);
    add_band_style(800);
    // 4/4, 480 clocks a measure: "Rock" on measures 2, 6 and 8, "Jazz" on 4.
    for (auto [clock, id] : {std::pair{480u, 700u}, {1440u, 800u}, {2400u, 700u}, {3360u, 700u}})
        song().m_band_style_list.append_band_style(clock, id);
    wxDocTemplate* measures = wxGetApp().m_measures_template;

    // Clock 3000 lies between the changes at 2400 and 3360, so style 700 is in force. It is placed
    // three times, which gives three menu items. Closing the menu must neither move the song nor
    // open the measures window.
    song().set_current_clocks_quiet(3000);
    const gui_test::SHOWN_MENU dismissed = gui_test::use_popup(bar, [this] { click(GO_TO_MEASURE); });
    ASSERT_TRUE(dismissed.shown);
    ASSERT_EQ(dismissed.items.size(), 3u);
    EXPECT_EQ(song().get_current_clocks(), 3000u);
    EXPECT_EQ(find_song_view(doc, measures), nullptr);

    gui_test::menus_closed();   // GTK lets go of the closed menu's grab
    // The item id comes from the first menu. It still fits because the position has not moved, so
    // the button builds the same list again. The third placement is at clock 3360, and 3360 / 480
    // + 1 gives measure 8.
    ASSERT_TRUE(gui_test::use_popup(bar, [this] { click(GO_TO_MEASURE); }, dismissed.items[2].id).shown);
    EXPECT_EQ(song().get_current_clocks(), 3360u);   // the third item: measure 8
    ASSERT_NE(find_song_view(doc, measures), nullptr);
    EXPECT_EQ(wxGetApp().get_active_view(), find_song_view(doc, measures));

    // Clock 1500 is past the change at 1440 and before the one at 2400, so style 800 is in force.
    // Its single placement makes the click go straight back to 1440.
    song().set_current_clocks_quiet(1500);   // one placement: no menu
    click(GO_TO_MEASURE);
    EXPECT_EQ(song().get_current_clocks(), 1440u);
    // The tracks view and the measures view make two. Opening another measures window instead of
    // reusing the first would make three.
    EXPECT_EQ(doc->GetViewsVector().size(), 2u);   // the measures window came forward again
}

TEST_F(ToolBar, DeleteAsksForTheCurrentTrackOnlyWithoutSelectedTracks) {
    midi_track(0, 0, 0);
    midi_track(1, 0, 1);
    go_to(0, 0);
    // No has to come before Yes, since it leaves both tracks in place for the second pass. After
    // the Yes the track from row 1 moves up, so the channel seen in row 0 changes from 0 to 1.
    for (int answer : {IDNO, IDYES}) {
        test::BoxRecorder boxes(answer);
        click(DELETE_BUTTON);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Delete current track?");
        EXPECT_EQ(boxes.boxes[0].default_button, IDYES);
        EXPECT_EQ(track(0).m_channel, answer == IDNO ? 0 : 1);
    }
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Delete Track");

    // Row 0 now holds the track that moved up. Once a track is selected the button must not add
    // its own question, or two boxes would be recorded. The No keeps the track.
    track(0).m_selected = 1;
    test::BoxRecorder boxes(IDNO);
    click(DELETE_BUTTON);
    ASSERT_EQ(boxes.boxes.size(), 1u);   // only the view's own question
    EXPECT_EQ(boxes.boxes[0].text, "Delete 1 selected track?");
}

// Every hint the document sends, with whether it named an object.
class HintSpy : public wxView {
public:
    // wxView leaves OnDraw abstract, so an empty body is needed even though the spy shows nothing.
    void OnDraw(wxDC*) override {}
    // A hint may come without a payload; it is then recorded as naming no object instead of being
    // read through a null pointer.
    void OnUpdate(wxView*, wxObject* hint) override {
        const DOCUMENT_HINT* payload = CHintObject::payload_of(hint);
        hints.emplace_back(CHintObject::number_of(hint), payload && payload->has_object);
    }
    std::vector<std::pair<int, bool>> hints;
};

// Replaces the global devices and channel map with one known synth, so the patches offered do not
// depend on the machine. The saved copies are member initialisers, which run before SetUp clears
// the originals.
class ChoosePatchButton : public ToolBar {
protected:
    void SetUp() override {
        ToolBar::SetUp();
        g_devices.clear();
        MIDI_DEVICE synth;   // "Piano" and "Bass" (program 33)
        synth.kind = DEVICE_INSTRUMENT;
        synth.patches.resize(2);
        std::strcpy(synth.patches[0].name, "Piano");
        std::strcpy(synth.patches[1].name, "Bass");
        synth.patches[1].program = 33;
        ASSERT_TRUE(append_device(synth));
        // The synth is the first device in the emptied table, so its index is 0. All 16 channels
        // of port 0 point to it, including channel 5, which the test uses.
        for (int ch = 0; ch < 16; ++ch) set_port_channel_device(0, ch, 0);
        // Setting the document also adds the spy to the document's views, which is how it receives
        // the hints.
        spy.SetDocument(doc);
    }
    void TearDown() override {
        // Closing a document deletes the views still attached to it, and the spy is a member of
        // the fixture, not a heap object. It must be taken off before the base class closes the
        // song.
        doc->RemoveView(&spy);
        spy.SetDocument(nullptr);   // the song goes before the spy
        ToolBar::TearDown();
        g_devices = saved_devices;
        g_port_channel_map = saved_map;
    }
    std::vector<MIDI_DEVICE> saved_devices = g_devices;
    PORT_CHANNEL_MAP saved_map = g_port_channel_map;
    HintSpy spy;
};

TEST_F(ChoosePatchButton, OkGivesTheGroupThePatchAndCancelSendsTheEmptyHint) {
    CSongTrack& other = midi_track(1, 0, 5);
    CSongTrack& t = track(2);   // no kind yet, on the other track's port and channel
    t.m_port = 0;
    t.m_channel = 5;
    go_to(2, 0);
    // Clearing the flag here lets the later IsModified check speak for the clicks and not for the
    // preparation of the tracks.
    doc->Modify(false);
    spy.hints.clear();
    // Cancel must still send exactly one hint, without an object, and leave the track without a
    // kind.
    wxTEST_DIALOG(click(CHOOSE_PATCH), gui_test::Answering<CChoosePatchDlg>([](CChoosePatchDlg*) { return wxID_CANCEL; }));
    EXPECT_EQ(spy.hints, (std::vector<std::pair<int, bool>>{{HINT_TRACK_PATCH_APPLIED, false}}));
    EXPECT_EQ(t.m_kind, 0);

    spy.hints.clear();
    wxTEST_DIALOG(click(CHOOSE_PATCH), gui_test::Answering<CChoosePatchDlg>([](CChoosePatchDlg* dlg) {
                      // The row is found by its label, so the order of the list does not matter.
                      // The events are run before OK so that the dialog has handled the selection
                      // by then.
                      const long bass = dlg->m_patch_list->FindItem(-1, "Bass");
                      dlg->m_patch_list->SetItemState(bass, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                      gui_test::pump_until_idle();
                      return wxID_OK;
                  }));
    EXPECT_EQ(t.m_kind, TRACK_KIND_MIDI);
    EXPECT_EQ(t.m_patch, 33);
    EXPECT_EQ(other.m_patch, 33);   // the port and channel sound alike
    EXPECT_TRUE(doc->IsModified());
    ASSERT_FALSE(spy.hints.empty());
    // Only the last hint is fixed; others may come before it.
    EXPECT_EQ(spy.hints.back().first, HINT_STYLE_CONTENT_CHANGED);
}

TEST_F(ToolBar, SelectMenuRunsTheSongsSelectionCommands) {
    midi_track(0, 0, 0);
    midi_track(1, 0, 1);
    go_to(0, 0);
    // Pins the order of the menu as well as its contents. The 0 is an entry without a command,
    // which the loop in the mute test skips.
    EXPECT_EQ(CTracksToolBar::menu_commands(SELECT_MENU),
              (std::vector<int>{32922, 32925, 32924, 32927, 32931, 0, 32923, 32928}));
    ASSERT_TRUE(gui_test::use_popup(
                    bar, [this] { click(SELECT_MENU); }, menu_id(cmd::SELECT_ALL_TRACKS),
                    [this] { keep_screenshot(g_main_frame, "issue-26-tool-bar-menu"); })
                    .shown);
    EXPECT_TRUE(track(0).m_selected);
    EXPECT_TRUE(track(1).m_selected);
}

TEST_F(ToolBar, MuteMenuItemsTakeTheTracksViewsStatesAndCommands) {
    midi_track(0, 0, 0);
    midi_track(1, 0, 1);
    go_to(0, 0);
    // 2890 is the id of the button whose menu holds the mute commands; the same id is clicked
    // below.
    const std::vector<int> mute = CTracksToolBar::menu_commands(2890);
    EXPECT_EQ(mute, (std::vector<int>{cmd::MUTE_CURRENT_TRACK, cmd::MUTE_SELECTED_TRACKS, cmd::MUTE_INSTRUMENT_TRACKS,
                                      cmd::MUTE_DRUM_TRACKS, cmd::MUTE_ALL_TRACKS, 0, cmd::UNMUTE_ALL_TRACKS}));
    // Here the view enables only Mute All Tracks: the keyboard skips every other item.
    for (int command : mute)
        if (command != 0)
            view->Bind(wxEVT_UPDATE_UI, [command](wxUpdateUIEvent& e) { e.Enable(command == cmd::MUTE_ALL_TRACKS); },
                       command);
    // Handlers bound later are asked first, so the ones just bound decide the state of the menu
    // items. If the menu took its states from elsewhere, the keyboard would stop on another item
    // and the wrong command would run.
    ASSERT_TRUE(gui_test::use_popup(bar, [this] { click(2890); }, menu_id(cmd::MUTE_ALL_TRACKS)).shown);
    EXPECT_TRUE(track(0).m_mute);
    EXPECT_TRUE(track(1).m_mute);
    EXPECT_FALSE(track(2).m_mute);   // blank
}

// Every button that runs a menu command, and every item of the drop-downs, shows the
// state the menu bar gives the same command: with and without a selected track.
TEST_F(ToolBar, ButtonsAndDropDownsAgreeWithTheMenuBar) {
    midi_track(0, 0, 0);
    midi_track(1, 0, 1);
    go_to(0, 0);
    struct TWIN {
        // A button's id differs from the id of the command it runs, so each pair is written out;
        // the name is only for the failure text.
        int button, command;
        const char* name;
    };
    const TWIN twins[] = {
        {TRACK_TYPE, cmd::EDIT_TRACK_TYPE, "Track type"},
        {2891, cmd::COMPOSE, "Compose"},
        {COMPOSE_MODE, cmd::SET_CURRENT_TRACK_TO_COMPOSE, "Compose mode"},
        {KEEP_MODE, cmd::SET_CURRENT_TRACK_TO_KEEP, "Keep mode"},
        {ERASE_MODE, cmd::SET_CURRENT_TRACK_TO_ERASE, "Erase mode"},
        {2898, cmd::REWIND, "Rewind"},
        {2899, cmd::STOP, "Stop"},
        {2900, cmd::PLAY, "Play"},
        {2901, cmd::REWIND_AND_PLAY, "Rewind and play"},
        {FAST_FORWARD, cmd::FAST_FORWARD, "Fast forward"},
    };
    // Row 0 stays current while row 1 is the one selected, so a command that looks at the
    // selection can be told from one that looks at the current track.
    for (const bool selected : {false, true}) {
        const std::string situation = selected ? "a selected track" : "no selected track";
        track(1).m_selected = selected;
        static_cast<wxAuiMDIChildFrame*>(view->GetFrame())->Activate();
        gui_test::display_caught_up();
        for (const TWIN& twin : twins) {
            // The id is compared first because it tells a missing menu bar item from one that is
            // merely disabled.
            const gui_test::SHOWN_ITEM menu = gui_test::menu_bar_item(menu_id(twin.command));
            EXPECT_EQ(menu.id, menu_id(twin.command)) << twin.name << " has no menu bar item";
            EXPECT_EQ(enabled(twin.button), menu.enabled) << "tracks tool bar, " << situation << ": " << twin.name;
        }
        for (const int drop_down : {SELECT_MENU, 2889, 2890}) {
            // No item is passed, so the menu closes without running a command and the song stays
            // the same for the next drop-down.
            const gui_test::SHOWN_MENU shown = gui_test::use_popup(bar, [&] { click(drop_down); });
            ASSERT_TRUE(shown.shown) << "drop-down " << drop_down;
            // The items shown already carry their menu ids, so they are looked up directly,
            // without menu_id as for the buttons.
            for (const gui_test::SHOWN_ITEM& item : shown.items) {
                const gui_test::SHOWN_ITEM menu = gui_test::menu_bar_item(item.id);
                EXPECT_EQ(menu.id, item.id) << item.label << " has no menu bar item";
                EXPECT_EQ(item.enabled, menu.enabled) << "tracks tool bar menu, " << situation << ": " << item.label;
                EXPECT_EQ(item.checked, menu.checked) << "tracks tool bar menu, " << situation << ": " << item.label;
            }
        }
    }
}

}  // namespace
