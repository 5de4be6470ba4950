// The transport bar of the main window: its read-outs for the active song, the tempo
// steps and the typed tempo, the loop switch, the lights, and its look.
#include "core/app/transport_readouts.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CTransportBar.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/CEnterTextDlg.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/CBitmapTextCtrl.h"
#include "gui/controls/CInPlaceEdit.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "tracks/tracks_support.h"
#include "gui/tracks/CTracksGrid.h"

#include <wx/dcmemory.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

using namespace tracks_test;

namespace {

// Clicks the middle of the window's client area. A click that misses is a non-fatal failure, so
// the test goes on and its later checks fail too.
void click(wxWindow* w, int button = wxMOUSE_BTN_LEFT) {
    EXPECT_TRUE(gui_test::click_at(w, wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2), button))
        << "the click reached no window";
}

class TransportBar : public TracksWindow {
protected:
    // The base class comes first because it sets up the window and song used here. The click
    // helpers act on the real display, so the main frame is raised and the drawing awaited before
    // a test starts.
    void SetUp() override {
        TracksWindow::SetUp();
        bar = g_transport_bar;
        ASSERT_NE(bar, nullptr);
        g_main_frame->Raise();
        gui_test::display_caught_up();
    }
    // Reads the tempo list at the song's current position, not the bar's text, so a test can check
    // the stored value and the read-out separately.
    int tempo() { return song().m_tempo_list.tempo_at(song().get_current_clocks()); }
    // Writes straight into the tempo event at clock 0, which must exist, so the bar has to be
    // refreshed by hand. Clearing the modified flag lets a later IsModified() check answer for the
    // test's own action alone.
    void set_tempo(int bpm) {
        song().m_tempo_list.tempo_event_at(0)->dur = static_cast<std::uint16_t>(bpm);
        bar->update_tempo(&song(), 0);
        doc->Modify(false);
    }
    // Types into the in-place edit that a click on the tempo field opens, then ends it with Return
    // or Escape. Waiting for tempo_edit() to become null lets the caller read the result and open
    // the edit again.
    void type_tempo(const std::string& text, int end_key) {
        click(bar->field(FIELD_TEMPO));
        // A failed assertion here leaves the helper, not the calling test.
        ASSERT_TRUE(bar->tempo_edit() && bar->tempo_edit()->is_open());
        wxTextCtrl* edit = bar->tempo_edit()->edit_window();
        edit->SetFocus();
        // Key strokes go to the focused window, so typing waits until the edit has the focus.
        gui_test::pump_until([edit] { return wxWindow::FindFocus() == edit; }, 1000);
        gui_test::type_keys(text, 0);
        gui_test::key(end_key);
        gui_test::pump_until([this] { return !bar->tempo_edit(); }, 2000);
    }
    CTransportBar* bar = nullptr;
};

}  // namespace

TEST_F(TransportBar, ShowsTheActiveSongAndStepsItsTempoFromTheButtons) {
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->field_text(FIELD_CLOCK_SOURCE), "Int");
    EXPECT_EQ(bar->field_text(FIELD_POSITION), song().m_time_sig_list.clocks_to_text(0));
    EXPECT_TRUE(bar->light_on(LIGHT_STOP));
    EXPECT_FALSE(bar->light_on(LIGHT_PLAY));

    // Less than a full step below the limit: 295 + 10 would be 305 and is held at 300.
    set_tempo(295);
    EXPECT_EQ(bar->field_text(FIELD_TEMPO), "295");
    click(bar->button(10), wxMOUSE_BTN_RIGHT);   // +10
    EXPECT_EQ(tempo(), 300);
    EXPECT_EQ(bar->field_text(FIELD_TEMPO), "300");
    EXPECT_TRUE(doc->IsModified());
    doc->Modify(false);
    click(bar->button(10));   // +1 at the limit: nothing
    click(bar->button(10), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(tempo(), 300);
    EXPECT_FALSE(doc->IsModified());
    click(bar->button(9));   // -1
    EXPECT_EQ(tempo(), 299);

    // The same at the lower end: 25 - 10 would be 15 and is held at 20.
    set_tempo(25);
    click(bar->button(9), wxMOUSE_BTN_RIGHT);   // -10
    EXPECT_EQ(tempo(), 20);
    doc->Modify(false);
    click(bar->button(9));
    EXPECT_EQ(tempo(), 20);
    EXPECT_FALSE(doc->IsModified());
    // The keys of the main window take the same way.
    set_tempo(21);
    wxCommandEvent down10(wxEVT_MENU, menu_id(cmd::TEMPO_DOWN_10));
    g_main_frame->GetEventHandler()->ProcessEvent(down10);
    EXPECT_EQ(tempo(), 20);
}

TEST_F(TransportBar, TypedTempoIsClampedAndEscapeKeepsIt) {
    set_tempo(120);
    // Values out of range are pulled to the nearer limit: 500 becomes 300 and 7 becomes 20.
    type_tempo("500", WXK_RETURN);
    EXPECT_EQ(tempo(), 300);
    EXPECT_EQ(bar->field_text(FIELD_TEMPO), "300");
    type_tempo("7", WXK_RETURN);
    EXPECT_EQ(tempo(), 20);
    doc->Modify(false);
    // 150 is within the range, so a tempo still at 20 shows that Escape dropped the text and not
    // that a limit changed it.
    type_tempo("150", WXK_ESCAPE);
    EXPECT_EQ(tempo(), 20);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(TransportBar, LoopClickTogglesLoopingAndClockSourceClickTogglesTheClock) {
    song().m_loop_from = 0;
    // The loop end is stored as the last clock inside the loop, while the bar shows the clock
    // after it: 959 is read out as 960.
    song().m_loop_to = 959;
    song().m_looping_disabled = 0;
    bar->update_loop(&song());
    EXPECT_EQ(bar->field_text(FIELD_LOOP_TO), right_aligned(song().m_time_sig_list.clocks_to_text(960), 10));
    click(bar->field(FIELD_LOOP_FROM));
    // The flag is inverted: 1 means looping is off, and the two loop fields then show words in
    // place of positions, padded to the same ten characters.
    EXPECT_EQ(song().m_looping_disabled, 1);
    EXPECT_EQ(bar->field_text(FIELD_LOOP_FROM), "   Looping");
    EXPECT_EQ(bar->field_text(FIELD_LOOP_TO), "  Disabled");

    click(bar->field(FIELD_CLOCK_SOURCE));
    EXPECT_EQ(song().m_sync_settings.clock_source, 1);
    EXPECT_EQ(bar->field_text(FIELD_CLOCK_SOURCE), "SMPTE");
    EXPECT_TRUE(doc->IsModified());
    click(bar->field(FIELD_CLOCK_SOURCE));
    EXPECT_EQ(bar->field_text(FIELD_CLOCK_SOURCE), "Int");
}

TEST_F(TransportBar, FollowsTheSongsHints) {
    // The fields are set directly, so the hint is what brings the new selection to the bar.
    song().m_select_from = 0;
    song().m_select_to = 480;
    doc->send_hint(HINT_TIME_SELECTION_CHANGED);
    EXPECT_EQ(bar->field_text(FIELD_SELECT_TO), right_aligned(song().m_time_sig_list.clocks_to_text(480), 10));

    song().set_current_clocks_quiet(960);
    doc->broadcast_current_clocks();
    EXPECT_EQ(bar->field_text(FIELD_POSITION), song().m_time_sig_list.clocks_to_text(960));

    // Root 10 is ten semitones above C. The flats flag picks the spelling, Bb or A#, while root
    // and mode stay the same.
    doc->m_playback_key_root = 10;
    doc->m_playback_key_mode = 5;
    doc->m_playback_key_flats = 1;
    doc->send_hint(HINT_PLAYBACK_KEY_SIG);
    EXPECT_EQ(bar->field_text(FIELD_KEY), "Bb Minor");
    doc->m_playback_key_flats = 0;
    doc->send_hint(HINT_PLAYBACK_KEY_SIG);
    EXPECT_EQ(bar->field_text(FIELD_KEY), "A# Minor");
    // The playback tempo arrives by its own hint, without a change to the tempo list. Two digits
    // are padded to three characters.
    doc->m_playback_tempo = 97;
    doc->send_hint(HINT_PLAYBACK_TEMPO);
    EXPECT_EQ(bar->field_text(FIELD_TEMPO), " 97");
}

TEST_F(TransportBar, RightEndAtAWideBarOnlyAndAPicture) {
    const wxSize saved = bar->GetSize();
    // Painting into a bitmap of the bar's size runs the drawing code at once, without waiting for
    // a paint event. At 700 the right end is left out, which is reported as -1.
    for (int width : {1000, 700}) {
        bar->SetSize(width, saved.y);
        wxBitmap bitmap(width, saved.y);
        wxMemoryDC dc(bitmap);
        bar->paint_background(dc);
        if (width == 1000)
            EXPECT_GT(bar->right_end_drawn_at(), 761);
        else
            EXPECT_EQ(bar->right_end_drawn_at(), -1);
    }
    // The bar is a global shared with the other tests, so its size is put back.
    bar->SetSize(saved);
    g_main_frame->Layout();
    song().m_select_from = 480;
    song().m_select_to = 1920;
    bar->update_all();
    gui_test::display_caught_up();
    gui_test::keep_window_shot(g_main_frame, "issue-27-transport-bar-stopped");
}

// A plain TEST, since the fixture would bring a song with it. Open documents are closed first and
// the pending events run before the bar is read.
TEST(TransportBarWithoutSong, DashesNoLightsNoMenuAndViewTransportHidesIt) {
    wxGetApp().doc_manager()->CloseDocuments(true);
    gui_test::pump_until_idle();
    CTransportBar* bar = g_transport_bar;
    ASSERT_NE(bar, nullptr);
    bar->update_all();
    EXPECT_EQ(bar->field_text(FIELD_POSITION), "       ---");
    EXPECT_EQ(bar->field_text(FIELD_CLOCK_SOURCE), "  ---");
    EXPECT_EQ(bar->field_text(FIELD_TEMPO), "---");
    EXPECT_EQ(bar->field_text(FIELD_KEY), "          ---");
    for (int l = 0; l < LIGHT_COUNT; ++l) EXPECT_FALSE(bar->light_on(TransportLight(l)));
    EXPECT_FALSE(bar->has_context_menu());
    click(bar->field(FIELD_TEMPO));   // only refreshes: no edit opens
    EXPECT_EQ(bar->tempo_edit(), nullptr);
    // Without a song there is no clock source to toggle, so the dashes stay.
    click(bar->field(FIELD_CLOCK_SOURCE));
    EXPECT_EQ(bar->field_text(FIELD_CLOCK_SOURCE), "  ---");

    // The command toggles, so sending it twice also leaves the bar shown for the tests that
    // follow.
    wxCommandEvent toggle(wxEVT_MENU, menu_id(cmd::VIEW_TRANSPORT));
    g_main_frame->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_FALSE(bar->IsShown());
    g_main_frame->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_TRUE(bar->IsShown());
}

TEST_F(TransportBar, PositionClickGoesToThePlaceTypedInGoTo) {
    // The song's own time signatures turn clock 1920 into text, which serves both as the input and
    // as the expected read-out.
    const std::string target = song().m_time_sig_list.clocks_to_text(1920);
    std::string title;
    // The click opens a modal dialog and does not return until it closes, so the answer is set up
    // beforehand and the title is kept for checking afterwards.
    wxTEST_DIALOG(click(bar->field(FIELD_POSITION)), gui_test::Answering<CEnterTextDlg>([&](CEnterTextDlg* dlg) {
                      title = dlg->GetTitle().utf8_string();
                      dlg->item<CValueEdit>(ENTER_TEXT_EDIT_ID)->text_ctrl()->ChangeValue(wxString::FromUTF8(target));
                      dlg->item<CShadedButton>(IDOK)->click();
                      return dlg->GetReturnCode();
                  }));
    EXPECT_EQ(title, "Go To Measure.Beat.Tick");
    EXPECT_EQ(song().get_current_clocks(), 1920u);
    EXPECT_EQ(bar->field_text(FIELD_POSITION), target);
}
