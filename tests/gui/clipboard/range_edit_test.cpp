// The shared range-edit pattern as a dialog built on it shows it: the launch range in
// measure.beat.tick, the track choice, "&All", the OK refusals and the one undo item;
// and the snap value menu.
#include "clipboard_fixture.h"
#include "gui/controls/CEnterNumberDlg.h"
#include "gui/controls/CPopupMenu.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/CUndoManager.h"
#include "core/document/snap_values.h"
#include "gui/document/CRangeEditDlg.h"
#include "gui/document/snap_menu.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

using namespace clipboard_test;

namespace {

// The template places its controls under these ids and CSoftenDlg passes the same ids to its base
// class, which finds the from, thru, "&All" and track controls by them. The two uses have to
// agree.
constexpr int FROM_ID = 7001, THRU_ID = 7002, ALL_ID = 7003, TRACKS_ID = 7004;

const DIALOG_TEMPLATE SOFTEN_TEMPLATE = {
    "Soften",
    230,
    92,
    {
        {ID_STATIC, DLG_STATIC, "From:", {7, 8}},
        {FROM_ID, DLG_CUSTOM, "", {32, 6, 82, 12}},
        {ID_STATIC, DLG_STATIC, "Thru:", {7, 24}},
        {THRU_ID, DLG_CUSTOM, "", {32, 22, 82, 12}},
        {ALL_ID, DLG_BUTTON, "&All", {122, 21, 40, 14}},
        {TRACKS_ID, DLG_CUSTOM, "", {7, 42, 216, 0}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 68, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 68, 65, 20}},
        {HELP_BUTTON_ID, DLG_BUTTON, "Help", {140, 68, 65, 20}},
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// A range edit of the simplest kind: every note of the range (or every selected note)
// gets velocity 1.
class CSoftenDlg : public CRangeEditDlg {
public:
    explicit CSoftenDlg(wxWindow* parent)
        : CRangeEditDlg(parent, SOFTEN_TEMPLATE, {FROM_ID, THRU_ID, ALL_ID, TRACKS_ID}, true) {}
    // The caller fills this before run() and reads it afterwards. In between the base class works
    // on its own m_range: init_controls copies the options in, and read_controls copies them out
    // again once read_range() has taken over what the controls show.
    RANGE_EDIT_HEAD m_options;

protected:
    void init_controls() override { m_range = m_options; }
    void update_controls() override { show_range(); }
    void read_controls() override {
        read_range();
        m_options = m_range;
    }
    const char* undo_name() const override { return "Soften"; }
    // Scaling from 1 to 1 gives every note in the range velocity 1, whatever it had before. Both
    // ends count, so from and thru may be the same clock. It handles one event list; the track
    // choice and the undo item are left to the base class.
    void apply(CEventList& events, std::uint32_t from, std::uint32_t to) override {
        events.scale_velocities(from, to, 1, 1, false);
    }
};

// The song and its undo manager point at each other, so an edit made by the dialog can be counted
// and named through the undo pointer. The tracks are style tracks on purpose: the choice of MIDI
// tracks then finds none and OK has to refuse.
struct RangeEditDialog : ::testing::Test {
    CSong song;
    CUndoManager* undo = nullptr;
    test::BoxRecorder boxes;

    void SetUp() override {
        undo = new CUndoManager;
        undo->m_song = &song;
        song.m_undo_manager = undo;
        fill_song(song, 2, TRACK_KIND_STYLE);
    }
    // For a note-on event data2 is the velocity. The note number is an index into the track's
    // event list, and not a key or a clock.
    int velocity(int track, int note) { return song.m_tracks.get_at(track)->m_event_list[note].data2; }
};

}  // namespace

TEST_F(RangeEditDialog, StartsFromTheLaunchAndRefusesWhatItCannotDo) {
    song.m_tracks.get_at(1)->m_selected = 1;
    // The selection ends before clock 960, while the dialog's thru time is inclusive. It therefore
    // opens at 959, shown as 2.4.119: 480 for the first measure, 360 for three beats of 120, and
    // 119 ticks.
    song.set_selection(480, 960, false, nullptr);
    RANGE_EDIT_HEAD start;
    range_edit_launch(song, start, nullptr, false);
    CSoftenDlg dlg(nullptr);
    dlg.m_song = &song;
    dlg.m_options = start;
    int result = 0;
    wxTEST_DIALOG(result = dlg.run(), Answering<CSoftenDlg>([&](CSoftenDlg* d) {
                      EXPECT_EQ(text_of(d, FROM_ID), "2.1.000");
                      EXPECT_EQ(text_of(d, THRU_ID), "2.4.119");
                      EXPECT_EQ(selection(d, TRACKS_ID), TRACK_CHOICE_SELECTED);
                      EXPECT_EQ(d->item<CColorComboBox>(TRACKS_ID)->GetString(0), "1 selected track");

                      // 3.1.000 is clock 960, one past the thru time of 959, which is the smallest
                      // step that makes the range run backwards.
                      type(d, FROM_ID, "3.1.000");
                      press(d, IDOK);
                      EXPECT_EQ(d->GetReturnCode(), 0) << "still open";
                      EXPECT_EQ(boxes.boxes.back().text, "The thru time must be greater than the from time.");
                      EXPECT_EQ(text_of(d, FROM_ID), "3.1.000") << "what was typed stays";

                      // "&All" replaces the bad entry with the whole song, 0 to 3839, which is
                      // eight measures of 480 less one clock. The range is valid again, so the
                      // next refusal can only come from the track choice.
                      press(d, ALL_ID);
                      EXPECT_EQ(text_of(d, FROM_ID), "1.1.000");
                      EXPECT_EQ(text_of(d, THRU_ID), "8.4.119");

                      choose(d, TRACKS_ID, TRACK_CHOICE_MIDI);   // every track is a style track
                      press(d, IDOK);
                      EXPECT_EQ(d->GetReturnCode(), 0);
                      EXPECT_EQ(boxes.boxes.back().text, "No tracks of the type selected could be found.");
                      EXPECT_EQ(undo->undo_count(), 0);

                      type(d, FROM_ID, "2.1.000");
                      type(d, THRU_ID, "2.1.000");   // one clock
                      choose(d, TRACKS_ID, TRACK_CHOICE_ALL);
                      press(d, IDOK);
                      return d->GetReturnCode();
                  }));
    EXPECT_EQ(result, IDOK);
    // Two boxes for two refusals: the third OK passed without one, so equal from and thru times
    // are accepted.
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(undo->undo_count(), 1);
    EXPECT_EQ(undo->undo_name(), "Soften");
    EXPECT_EQ(dlg.m_options.from_clocks, 480u);
    EXPECT_EQ(dlg.m_options.thru_clocks, 480u);
    // Only track 1 was selected at launch, but the last choice was all tracks, so both change,
    // under a single undo item. Note 1 starts at clock 480 and is the only one hit; its neighbours
    // keep 100.
    for (int t : {0, 1}) {
        EXPECT_EQ(velocity(t, 0), 100);
        EXPECT_EQ(velocity(t, 1), 1);
        EXPECT_EQ(velocity(t, 2), 100);
    }
}

TEST_F(RangeEditDialog, SelectedEventsTakeNoRangeAndNoSongMeansNoDialog) {
    song.m_tracks.get_at(0)->m_event_list[3].flags |= EVF_SELECTED;
    CSoftenDlg dlg(nullptr);
    dlg.m_song = &song;
    // The range 0 to 479 is a decoy. It covers event 0, which has to keep its velocity, and not
    // the flagged event 3, which has to change, so the result shows that the flag decides and the
    // range is ignored.
    dlg.m_options = {0, 479, TRACK_CHOICE_SELECTED_EVENTS, 0};
    wxTEST_DIALOG(dlg.run(), Answering<CSoftenDlg>([&](CSoftenDlg* d) {
                      EXPECT_FALSE(usable(d, FROM_ID));
                      EXPECT_FALSE(usable(d, THRU_ID));
                      // The row counts the selected events and names their track by its one-based
                      // number and then its name, so index 0 reads "track 1: T0".
                      EXPECT_EQ(d->item<CColorComboBox>(TRACKS_ID)->GetString(7), "1 selected event(s) on track 1: T0");
                      press(d, IDOK);
                      return d->GetReturnCode();
                  }));
    EXPECT_EQ(velocity(0, 3), 1);
    EXPECT_EQ(velocity(0, 0), 100) << "only the selected events";

    CSoftenDlg without(nullptr);
    EXPECT_EQ(without.run(), IDCANCEL);   // shows nothing (a shown dialog fails the test)
}

TEST(SnapMenu, ChecksTheSettingAndOtherAsksForClocks) {
    // Fills a fresh menu for each setting and collects the label of every checked item. Comparing
    // the whole vector also catches a menu with two checks or with none.
    auto checked = [](int on, int clocks) {
        CPopupMenu menu;
        fill_snap_menu(menu, on, clocks);
        std::vector<std::string> labels;
        for (const wxMenuItem* item : menu.menu()->GetMenuItems())
            if (item->IsCheckable() && item->IsChecked()) labels.push_back(item->GetItemLabelText().utf8_string());
        return labels;
    };
    // No named note value is 100 clocks long, so the check falls on "Other...". A quarter note is
    // 120 clocks, which makes 180 the dotted quarter. With snap off the clocks don't matter and
    // "No Snap" is checked.
    EXPECT_EQ(checked(1, 100), std::vector<std::string>{"Other..."});
    EXPECT_EQ(checked(1, 180), std::vector<std::string>{"Dotted Quarter Note"});
    EXPECT_EQ(checked(0, 180), std::vector<std::string>{"No Snap"});

    int on = 1, clocks = 100;
    std::string prompt;
    wxTEST_DIALOG(EXPECT_TRUE(apply_snap_choice(SNAP_OTHER_COMMAND, on, clocks)),
                  Answering<CEnterNumberDlg>([&](CEnterNumberDlg* d) {
                      EXPECT_EQ(d->GetTitle(), "Snap clocks");
                      EXPECT_EQ(d->item<CValueEdit>(ENTER_NUMBER_EDIT_ID)->get_value(), 100);
                      // Zero clocks can be entered and means no snap: the call still reports a
                      // choice, but it turns the setting off as well as storing 0. Cancel, further
                      // down, returns false and leaves the setting as it was.
                      type(d, ENTER_NUMBER_EDIT_ID, "0");
                      press(d, IDOK);
                      return d->GetReturnCode();
                  }));
    EXPECT_EQ(on, 0);
    EXPECT_EQ(clocks, 0);
    wxTEST_DIALOG(EXPECT_FALSE(apply_snap_choice(SNAP_OTHER_COMMAND, on, clocks)),
                  Answering<CEnterNumberDlg>([](CEnterNumberDlg*) { return IDCANCEL; }));
    EXPECT_EQ(on, 0);
}

TEST(SnapMenu, TheShownMenuTakesAChoiceFromTheKeyboard) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Snap", wxPoint(40, 40), wxSize(300, 200));
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(gui_test::activate(frame));
    // This has to be set up before the menu opens, because choose_snap_from_menu does not return
    // until the menu is closed. The keys are held back until menu_up reports the menu; sent
    // earlier they would go to the frame.
    gui_test::WhenReady keys(gui_test::menu_up, [] {
        wxUIActionSimulator sim;
        sim.Char(WXK_DOWN);   // "&No Snap"
        sim.Char(WXK_DOWN);   // "Whole Note"
        sim.Char(WXK_RETURN);
    });
    // Neither starting value matches the outcome, so both have to be written by the choice: on
    // becomes 1, and clocks becomes 480, four quarter notes of 120.
    int on = 0, clocks = 7;
    const wxPoint at = frame->ClientToScreen(wxPoint(20, 20));
    EXPECT_TRUE(choose_snap_from_menu(on, clocks, true, 0, frame, &at));
    EXPECT_EQ(on, 1);
    EXPECT_EQ(clocks, 480);
    frame->Destroy();
    // Destroy() only marks a top-level window for deletion. Running the event loop until it is
    // idle lets the frame really go before the next test starts.
    gui_test::pump_until_idle();
}
