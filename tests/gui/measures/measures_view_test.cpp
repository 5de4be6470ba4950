// The measures window on a composed song: it opens from the measures template, paints
// the chord sheet (staff, chords, numbers, band style names, part names), moves the chord
// cursor and the first shown measure by keys, wheel and scroll bar, selects with Shift,
// and follows the playing measure over the loopback ports.
#include "gui/app/CMainApp.h"
#include "gui/base/command_ids.h"
#include "core/base/settings_values.h"
#include "core/measures/CMeasurePainter.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "new_song_sheet.h"
#include "core/song/CSong.h"
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_midi.h"
#include "core/song/song_engine.h"
#include "gui/measures/CChordPositionReadout.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <memory>

namespace {

using K = MEASURE_ITEM_KINDS;

// Does nothing unless VORBEL_SCREENSHOT_DIR is set. The picture is cut out of the X root window
// with ImageMagick's import, so the window has to be painted first, and whatever lies over it on
// the screen is in the picture too.
void keep_screenshot(wxWindow* window, const std::string& name) {
    const char* dir = std::getenv("VORBEL_SCREENSHOT_DIR");
    if (!dir) return;
    gui_test::redrawn(window);
    const wxRect r = window->GetScreenRect();
    // The crop geometry is width x height + x + y in screen pixels; a 900 by 600 window at 10, 20
    // gives 900x600+10+20.
    const std::string command = "import -window root -crop " + std::to_string(r.width) + "x" +
                                std::to_string(r.height) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y) +
                                " +repage '" + dir + "/" + name + ".png'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// A composed song of 32 measures with its own measures window for each test. The tests count 480
// clocks to a measure and 120 to a beat, with measures counted from 0 in the code and from 1 on
// the sheet.
class MeasuresWindow : public ::testing::Test {
protected:
    void SetUp() override {
        gui_test::new_normal_song(doc);
        // An ASSERT in a helper returns only from the helper, so SetUp has to stop here itself
        // before it uses a null document.
        if (HasFatalFailure()) return;
        // The template's 16 measures of chords again in measures 17-32: a 32-measure song.
        CTimeSigEventList& ts = song().m_time_sig_list;
        // The chords are collected before one is inserted, because inserting while walking
        // m_chord_list would change the count and the positions the loop reads. A chord at clock
        // 480 is copied to 16 * 480 + 480 = 8160.
        std::vector<EVENT32> chords;
        for (std::uint32_t i = 0; i < song().m_chord_list.count(); ++i)
            if (song().m_chord_list[i].status == EV_CHORD && song().m_chord_list[i].clocks < ts.measure_to_clocks(16))
                chords.push_back(song().m_chord_list[i]);
        for (EVENT32 chord : chords) {
            chord.clocks += ts.measure_to_clocks(16);
            song().m_chord_list.insert(chord, true);
        }
        // The punch and loop ends are the last clock inside the range, hence the - 1: 32 * 480 - 1
        // = 15359.
        song().m_punch_out = song().m_loop_to = ts.measure_to_clocks(32) - 1;  // Compose composes the punch range
        // The settings are global to the test program, so the replay switch is off only while
        // Compose runs and is then put back for the tests that follow.
        const int replay = g_settings_values.composer_replay_after_compose;
        g_settings_values.composer_replay_after_compose = 0;
        wxCommandEvent compose(wxEVT_MENU, menu_id(cmd::COMPOSE));
        doc->ProcessEvent(compose);
        g_settings_values.composer_replay_after_compose = replay;
        song().m_part_name_list.insert_text(0, "Verse");
        song().m_part_name_list.insert_text(song().m_time_sig_list.measure_to_clocks(8), "Chorus");
        song().m_comments_list.insert_text(song().m_time_sig_list.measure_to_clocks(4), "softer");
        // One snap step is a beat, so a 4/4 measure has four cursor places, and a position between
        // two of them belongs to the earlier one.
        song().m_snap_clocks = 120;
        song().m_measures_snap_active = 1;
        view = dynamic_cast<CMeasuresView*>(wxGetApp().m_measures_template->CreateView(doc));
        ASSERT_NE(view, nullptr);
        canvas = view->canvas();
        ASSERT_NE(canvas, nullptr);
        wxWindow* top = wxGetTopLevelParent(view->GetFrame());
        // A fixed size, because the number of lines shown, and with it what a page scrolls,
        // depends on the window.
        gui_test::resize(top, wxSize(900, 600));
        canvas->SetFocus();
        gui_test::pump_until([this] { return wxWindow::FindFocus() == canvas; }, 1000);
        canvas->redraw();
    }
    // GoogleTest runs this after a failed SetUp as well, so the document may be null. Playback
    // stops before the song goes, and the modified flag is cleared so that closing asks no
    // question about saving.
    void TearDown() override {
        if (!doc) return;
        song().stop_if_playing();
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    CSong& song() { return doc->song(); }
    CMeasureLayout& layout() { return canvas->layout(); }
    static void key(int code, int modifiers = wxMOD_NONE) { gui_test::key(code, modifiers); }

    CVorbelDoc* doc = nullptr;
    CMeasuresView* view = nullptr;
    CMeasuresCanvas* canvas = nullptr;
};

}  // namespace

TEST_F(MeasuresWindow, PaintsTheChordSheetOfTheComposedSong) {
    EXPECT_EQ(song().m_measures_view_open, 1u);
    // measure_at counts from 0, so 32 means that the song's end lies at or behind the start of
    // measure 33, clock 15360.
    EXPECT_GE(song().m_time_sig_list.measure_at(song().get_end_clocks(true)), 32);
    ASSERT_GE(layout().m_lines.count, 3);
    CMeasureCell& first = layout().m_cells[0];
    EXPECT_EQ(first.m_measure, 0);
    // Painted: the staff and the chords item have their hit rectangles, the number its text.
    ASSERT_NE(CMeasurePainter::find_item(first, K::CHORDS), nullptr);
    EXPECT_GE(CMeasurePainter::find_item(first, K::CHORDS)->hit_rect.left, 0);
    EXPECT_STREQ(first.m_number_text, "1");
    // Fatal when null, since the next line reads through the pointer.
    ASSERT_NE(first.m_chord, nullptr);
    EXPECT_EQ(first.m_chord->status, EV_CHORD);
    EXPECT_EQ(first.m_band_style->status, EV_BAND_STYLE);
    EXPECT_EQ(first.m_part_name->status, EV_MEASURE_ITEM);
    // The cursor at the start, shown with its position.
    EXPECT_EQ(canvas->navigator().cursor(), 0u);
    EXPECT_GT(canvas->cursor_rect().right, canvas->cursor_rect().left);
    ASSERT_NE(view->readout(), nullptr);
    // The read-out counts measures and beats from 1, so clock 0 reads 1.1 and clock 120 reads 1.2.
    EXPECT_EQ(view->readout()->text(), "1.1");
    keep_screenshot(wxGetTopLevelParent(view->GetFrame()), "issue-32-chord-sheet");
}

TEST_F(MeasuresWindow, KeysWheelAndScrollBarMoveTheCursorAndTheFirstMeasure) {
    key(WXK_RIGHT);
    EXPECT_EQ(canvas->navigator().cursor(), 120u);
    EXPECT_EQ(song().get_current_clocks(), 120u);
    EXPECT_EQ(view->readout()->text(), "1.2");
    key(WXK_DOWN);
    EXPECT_EQ(canvas->navigator().cursor(), 4 * 480u + 120u);  // four measures a line
    // Down left the cursor in the second line, measures 4 to 7 counted from 0, and End goes to the
    // start of the last of them: 7 * 480 = 3360.
    key(WXK_END);
    EXPECT_EQ(canvas->navigator().cursor(), 7 * 480u);
    key(WXK_PAGEDOWN);
    // How many lines a page holds depends on the window, so the test reads the new first measure
    // from the layout and checks the cursor against it.
    const int first_after_page = layout().m_first_measure;
    EXPECT_GT(first_after_page, 0);
    EXPECT_EQ(canvas->navigator().cursor(), song().m_time_sig_list.measure_to_clocks(first_after_page));
    key(WXK_PAGEUP);
    EXPECT_EQ(layout().m_first_measure, 0);
    key(WXK_HOME, wxMOD_CONTROL);
    EXPECT_EQ(canvas->navigator().cursor(), 0u);

    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    // One notch towards the user, a rotation of one whole delta, scrolls by one line, which is
    // four measures. The event goes straight to the canvas and needs no mouse pointer.
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    canvas->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(layout().m_first_measure, 4);
    wheel.m_wheelRotation = 120;
    canvas->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(layout().m_first_measure, 0);

    wxScrollWinEvent line_down(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
    canvas->GetEventHandler()->ProcessEvent(line_down);
    EXPECT_EQ(layout().m_first_measure, 4);
    // The scroll bar counts in measures and not in lines, so one line down puts it at 4.
    EXPECT_EQ(canvas->GetScrollPos(wxVERTICAL), 4);
}

TEST_F(MeasuresWindow, ShiftArrowsSelectAndTheSelectionIsShown) {
    key(WXK_RIGHT, wxMOD_SHIFT);
    key(WXK_RIGHT, wxMOD_SHIFT);
    EXPECT_EQ(song().get_select_from(), 0u);
    EXPECT_EQ(song().get_select_to(), 240u);
    key(WXK_DOWN, wxMOD_SHIFT);
    // Two steps right made 240 clocks and Down adds a line of four measures: 1920 + 240 = 2160,
    // with the start still at 0.
    EXPECT_EQ(song().get_select_to(), 4 * 480u + 240u);
    // One rectangle for each measure touched: the four of the first line and the half of measure 5
    // up to clock 2160.
    EXPECT_EQ(CMeasurePainter::selection_rects(layout(), song().get_select_from(), song().get_select_to()).size(),
              5u);
    keep_screenshot(wxGetTopLevelParent(view->GetFrame()), "issue-32-selection");
    key(WXK_LEFT);
    EXPECT_FALSE(song().has_selection());
}

TEST_F(MeasuresWindow, PositionHintsMoveTheCursorAndThePlayingMeasureFollowsPlayback) {
    // Stopped: the cursor follows, no measure is playing.
    song().set_current_clocks_quiet(9 * 480 + 130);
    doc->broadcast_current_clocks(nullptr);
    // Clock 4450 lies between the beats at 4440 and 4560, and the cursor takes the earlier one, 9
    // * 480 + 120.
    EXPECT_EQ(canvas->navigator().cursor(), 9 * 480u + 120u);
    EXPECT_EQ(canvas->playing_measure(), -1);
    EXPECT_LE(layout().m_first_measure, 9);

    gui_test::LoopbackOutputs outputs;
    song().set_current_clocks(0);
    song().m_looping_disabled = 1;
    song().play(false);
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 4; }, 3000));
    ASSERT_TRUE(song().is_this_song_playing());
    // Positions inside the cursor's place leave the sheet as it is; a new place paints it once,
    // when the toolkit draws, however many positions came before.
    song().m_hold_position_sync = 1;  // the playing engine's own positions stay out
    // The paint handler stays bound to the canvas after the test body has returned, until TearDown
    // closes the window. The shared pointer keeps the counter alive that long; a reference to a
    // local would dangle.
    auto painted = std::make_shared<int>(0);
    int& paints = *painted;
    // Skip lets the event go on to the canvas's own paint handler; without it the sheet would not
    // be drawn.
    canvas->Bind(wxEVT_PAINT, [painted](wxPaintEvent& e) { ++*painted, e.Skip(); });
    const std::uint32_t beat = song().m_time_sig_list.measure_to_clocks(14);
    song().set_current_clocks_quiet(beat);
    doc->broadcast_current_clocks(nullptr);
    ASSERT_TRUE(gui_test::pump_until([&] { return paints > 0; }));
    gui_test::pump_until_idle();
    // The paint for the jump to measure 15 is waited for and finished first, so that the count
    // from here belongs to the positions below.
    paints = 0;
    // Ten positions from 6725 to 6770, all in the cursor place at 6720, so none of them calls for
    // a paint. Only the jump to 7200 after the loop does.
    for (std::uint32_t c = beat + 5; c <= beat + 50; c += 5) {
        song().set_current_clocks_quiet(c);
        doc->broadcast_current_clocks(nullptr);
    }
    song().set_current_clocks_quiet(beat + 480);
    doc->broadcast_current_clocks(nullptr);
    ASSERT_TRUE(gui_test::pump_until([&] { return paints > 0; }));
    EXPECT_LE(paints, 2);
    song().m_hold_position_sync = 0;
    // Measure 2 lies before the place just shown and 13 after it, so the sheet has to follow in
    // both directions. Nothing is pumped between the broadcast and the checks: the canvas must
    // have updated when the broadcast returns.
    for (int m : {2, 13}) {
        song().set_current_clocks_quiet(song().m_time_sig_list.measure_to_clocks(m) + 10);
        doc->broadcast_current_clocks(nullptr);
        EXPECT_EQ(canvas->playing_measure(), m);
        EXPECT_LE(layout().m_first_measure, m);
        EXPECT_EQ(view->readout()->text(), "---");
    }
    keep_screenshot(wxGetTopLevelParent(view->GetFrame()), "issue-32-playing");
    song().stop_sequencer();
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; }, 3000));
    // Stopped, a position moves the cursor and leaves the playing measure to the stop hint.
    song().set_current_clocks_quiet(5 * 480);
    doc->broadcast_current_clocks(nullptr);
    EXPECT_EQ(canvas->navigator().cursor(), 5 * 480u);
    EXPECT_EQ(canvas->playing_measure(), 13);
    doc->send_hint(HINT_PLAYBACK_STOPPED);
    EXPECT_EQ(canvas->playing_measure(), -1);
}

TEST_F(MeasuresWindow, PunchKeysAndHashMarks) {
    key(WXK_DOWN);
    key(WXK_F9);
    key(WXK_F10);
    EXPECT_EQ(song().m_punch_in, 4 * 480u);
    // Down put the cursor at the start of measure 5, clock 1920. F10 takes the last clock of that
    // measure, 2399, so the punch range is exactly one measure.
    EXPECT_EQ(song().m_punch_out, 5 * 480u - 1);
    const std::uint32_t hash = song().m_hash_mark_type;
    // Cleared so that the modified flag checked below can only come from the H key.
    doc->Modify(false);
    key('H');
    EXPECT_NE(song().m_hash_mark_type, hash);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(MeasuresWindow, ViewToolBarHidesAndShowsTheToolBarAboveTheSheet) {
    ASSERT_NE(view->toolbar(), nullptr);
    const int top = canvas->GetPosition().y;
    EXPECT_GT(top, 0);
    // The same command hides the tool bar and, run again below, makes it anew. The canvas moves up
    // to 0 in between and has to return to its old top.
    view->run_command(32862);
    gui_test::pump_until_idle();
    EXPECT_EQ(view->toolbar(), nullptr);
    EXPECT_EQ(view->readout(), nullptr);
    EXPECT_EQ(canvas->GetPosition().y, 0);
    wxUpdateUIEvent e(32862);
    view->ProcessEvent(e);
    EXPECT_FALSE(e.GetChecked());
    wxUpdateUIEvent snap(32855);  // its menu opens under the tool bar's button
    view->ProcessEvent(snap);
    EXPECT_FALSE(snap.GetEnabled());
    key(WXK_RIGHT);  // no read-out to update
    view->run_command(32862);
    gui_test::pump_until_idle();
    ASSERT_NE(view->toolbar(), nullptr);
    EXPECT_EQ(canvas->GetPosition().y, top);
    // The new read-out has to take the cursor's present place, moved to clock 120 while no tool
    // bar was there to show it.
    EXPECT_EQ(view->readout()->text(), "1.2");
    wxUpdateUIEvent snap_again(32855);
    view->ProcessEvent(snap_again);
    EXPECT_TRUE(snap_again.GetEnabled());
    EXPECT_TRUE(snap_again.GetChecked());
}
