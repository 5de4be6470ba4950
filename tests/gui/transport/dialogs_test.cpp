// The transport's dialogs as their commands and the transport bar open them: Clock
// Source, Metronome Settings with the drum note chooser, Punch, Loop & Recording
// Settings, and the two waiting dialogs.
#include "gui/app/CMainApp.h"
#include "gui/app/CTransportBar.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CChooseDlg.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CPunchLoopSettingsDlg.h"
#include "gui/document/CSongInfoDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_post.h"
#include "core/app/transport_readouts.h"
#include "gui/midi/CClockSourceDlg.h"
#include "gui/midi/CMetronomeSettingsDlg.h"
#include "gui/midi/waiting_dialogs.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "tracks/tracks_support.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <cstring>

using namespace tracks_test;

namespace {

// Presses a button through its own click handler and returns the code the dialog then holds, so a
// handler can end with `return push(dlg, IDOK)` and pass that code on as the dialog's answer. For
// a button that leaves the dialog open, such as the one that copies the punch range to the loop,
// the result is ignored.
int push(CTemplateDialog* dlg, int id) {
    dlg->item<CShadedButton>(id)->click();
    return dlg->GetReturnCode();
}

// wxChoice::SetSelection sends no event, so the wxEVT_CHOICE a user's pick would cause is sent by
// hand. Without it the dialog would not learn of the new row, and fields that depend on it would
// keep their old enabled state.
void choose(wxChoice* list, int row) {
    list->SetSelection(row);
    gui_test::send_command(list, wxEVT_CHOICE, row);
}

// wxTEST_DIALOG calls the handler in place of the modal loop, before the dialog is on the screen,
// so it has to be shown for the picture and hidden again afterwards.
void shot(wxDialog* dlg, const std::string& name) {
    dlg->Show();
    gui_test::keep_window_shot(dlg, name);
    dlg->Hide();
}

// Runs each test on a real song and puts the global settings back afterwards, because both the
// tests and an OK in the dialogs write to them. Only SETTINGS_VALUES is covered: a test that sets
// a field of the application object, such as m_start_playback_on_midi_input, resets it itself.
class TransportDialogs : public TracksWindow {
protected:
    void SetUp() override {
        TracksWindow::SetUp();
        // Copied after the base set-up, so the values put back are those the window was opened
        // with. TearDown restores them before the base class takes the window down.
        saved = g_settings_values;
    }
    void TearDown() override {
        g_settings_values = saved;
        TracksWindow::TearDown();
    }
    // Sends the command straight to the document. ProcessEvent returns only when the handler is
    // done, so a modal dialog opens and ends inside this call, as wxTEST_DIALOG needs. Nothing is
    // pumped afterwards: a test that waits for the engine polls its state itself.
    void run(int command) {
        wxCommandEvent event(wxEVT_MENU, menu_id(command));
        doc->ProcessEvent(event);
    }
    SETTINGS_VALUES saved;
};

}  // namespace

TEST_F(TransportDialogs, ClockSourceEnablesTheTimeCodeFieldsAndStoresWithOneUndoItem) {
    song().m_sync_settings.clock_source = 2;   // from a damaged file: no item shown
    song().m_sync_settings.smpte_format = 9;
    const int undo_before = doc->get_undo_manager()->undo_count();
    wxTEST_DIALOG(run(cmd::CLOCK_SOURCE), gui_test::Answering<CClockSourceDlg>([](CClockSourceDlg* dlg) {
                      auto* source = dlg->item<wxChoice>(CLOCK_SOURCE_COMBO_ID);
                      EXPECT_EQ(source->GetSelection(), wxNOT_FOUND);
                      // The stored format 9 lies past the end of the list and is shown as row 3.
                      // The list is disabled because the clock source is not time code.
                      EXPECT_EQ(dlg->item<wxChoice>(SMPTE_FORMAT_COMBO_ID)->GetSelection(), 3);
                      EXPECT_FALSE(dlg->item<wxChoice>(SMPTE_FORMAT_COMBO_ID)->IsEnabled());
                      return push(dlg, IDOK);
                  }));
    // OK with no row selected stores source 0, not the -1 of wxNOT_FOUND, and the whole dialog
    // adds a single undo item.
    EXPECT_EQ(song().m_sync_settings.clock_source, 0);
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), undo_before + 1);
    EXPECT_EQ(g_transport_bar->field_text(FIELD_CLOCK_SOURCE), "Int");

    wxTEST_DIALOG(run(cmd::CLOCK_SOURCE), gui_test::Answering<CClockSourceDlg>([](CClockSourceDlg* dlg) {
                      auto* source = dlg->item<wxChoice>(CLOCK_SOURCE_COMBO_ID);
                      EXPECT_FALSE(dlg->item<CValueEdit>(SMPTE_FRAMES_ID)->IsEnabled());
                      choose(source, 1);
                      EXPECT_TRUE(dlg->item<CValueEdit>(SMPTE_FRAMES_ID)->IsEnabled());
                      // The frames field is not narrowed to the chosen format: at 25 frames a
                      // second the numbers run from 0 to 24, yet a typed 29 is kept, as the check
                      // of offset_frames below shows.
                      choose(dlg->item<wxChoice>(SMPTE_FORMAT_COMBO_ID), 1);   // 25 frames still take 29
                      dlg->item<CValueEdit>(SMPTE_FRAMES_ID)->SetLabel("29");
                      dlg->item<CValueEdit>(SMPTE_SECONDS_ID)->SetLabel("10");
                      dlg->item<wxCheckBox>(SMPTE_RESTART_ID)->SetValue(false);
                      shot(dlg, "issue-27-clock-source");
                      return push(dlg, IDOK);
                  }));
    // A reference to the live settings, so it follows every later change. The Cancel check further
    // down therefore needs the separate copy `kept`; compared with `sync`, the song would only be
    // compared with itself.
    const SYNC_SETTINGS& sync = song().m_sync_settings;
    EXPECT_EQ(sync.clock_source, 1);
    EXPECT_EQ(sync.smpte_format, 1);
    EXPECT_EQ(sync.offset_frames, 29);
    EXPECT_EQ(sync.offset_seconds, 10);
    EXPECT_EQ(g_settings_values.sequencer_auto_restart_playback_if_smpte_dropped, 0);
    EXPECT_EQ(g_transport_bar->field_text(FIELD_CLOCK_SOURCE), "SMPTE");

    // Cancel leaves the song, the setting and the history.
    const SYNC_SETTINGS kept = sync;
    const int undo_count = doc->get_undo_manager()->undo_count();
    wxTEST_DIALOG(run(cmd::CLOCK_SOURCE), gui_test::Answering<CClockSourceDlg>([](CClockSourceDlg* dlg) {
                      choose(dlg->item<wxChoice>(CLOCK_SOURCE_COMBO_ID), 0);
                      dlg->item<wxCheckBox>(SMPTE_RESTART_ID)->SetValue(true);
                      return push(dlg, IDCANCEL);
                  }));
    // Comparing the whole structure catches a change to any sync field, including those this test
    // never touches.
    EXPECT_EQ(std::memcmp(&kept, &song().m_sync_settings, sizeof kept), 0);
    EXPECT_EQ(g_settings_values.sequencer_auto_restart_playback_if_smpte_dropped, 0);
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), undo_count);
}

TEST_F(TransportDialogs, MetronomeStoresChannelsNotesAndCountsAndFromTheTempoReadout) {
    LoopbackOutputs outputs(3);
    g_settings_values.metronome_port = 5;   // beyond the 3 open outputs: no selection
    g_settings_values.metronome_use_pc_speaker = 1;
    g_settings_values.metronome_channel = 9;
    wxTEST_DIALOG(g_transport_bar->field_click(FIELD_TEMPO, 4),   // a right press on the tempo
                  gui_test::Answering<CMetronomeSettingsDlg>([](CMetronomeSettingsDlg* dlg) {
                      auto* pc = dlg->item<wxCheckBox>(METRONOME_PC_SPEAKER_ID);
                      // The speaker box is disabled and unchecked although the setting was 1, and
                      // OK then stores 0.
                      EXPECT_FALSE(pc->IsEnabled());
                      EXPECT_FALSE(pc->GetValue());
                      // Channels are stored from 0 and shown from 1: the stored 9 appears as 10,
                      // the "1" typed below is stored as 0, and "16" in the last dialog as 15.
                      EXPECT_EQ(dlg->item<CValueEdit>(METRONOME_CHANNEL_ID)->get_value(), 10);
                      auto* ports = dlg->item<wxChoice>(METRONOME_PORT_ID);
                      EXPECT_EQ(ports->GetCount(), 3u);
                      EXPECT_EQ(ports->GetSelection(), wxNOT_FOUND);
                      dlg->item<CValueEdit>(METRONOME_CHANNEL_ID)->SetLabel("1");
                      dlg->item<CValueEdit>(METRONOME_RECORDING_LEAD_IN_ID)->SetLabel("3");
                      dlg->item<CValueEdit>(METRONOME_NOTE_ID)->SetLabel("20");
                      // The note chooser on 20: "High Q" is selected; Cowbell gives 56.
                      wxTEST_DIALOG(push(dlg, METRONOME_CHOOSE_NOTE_ID),
                                    gui_test::Answering<CChooseDlg>([](CChooseDlg* choose) {
                                        auto* list = choose->item<wxListBox>(CHOOSE_LIST_ID);
                                        // Note 20 lies below the chooser's range, so it opens on
                                        // the first entry. The chooser runs as a second modal
                                        // dialog inside the first one's handler, hence the nested
                                        // wxTEST_DIALOG.
                                        EXPECT_EQ(list->GetStringSelection(), "High Q");
                                        list->SetStringSelection("Cowbell");
                                        return push(choose, IDOK);
                                    }));
                      EXPECT_EQ(dlg->item<CValueEdit>(METRONOME_NOTE_ID)->get_value(), 56);
                      shot(dlg, "issue-27-metronome-settings");
                      return push(dlg, IDOK);
                  }));
    const SETTINGS_VALUES& s = g_settings_values;
    EXPECT_EQ(s.metronome_use_pc_speaker, 0);
    EXPECT_EQ(s.metronome_channel, 0);
    EXPECT_EQ(s.metronome_note, 56);
    // No port was selected in the list, so OK stores wxNOT_FOUND, which is -1, in place of the
    // unusable 5.
    EXPECT_EQ(s.metronome_port, -1);
    // The lead-in belongs to the song and not to the settings, which is why OK also has to mark
    // the document modified.
    EXPECT_EQ(song().m_recording_lead_in, 3);
    EXPECT_TRUE(doc->IsModified());

    // A value different from the one just stored, and a cleared modified flag, so that anything
    // Cancel wrote would show.
    g_settings_values.metronome_channel = 3;
    doc->Modify(false);
    wxTEST_DIALOG(run(cmd::METRONOME_SETTINGS), gui_test::Answering<CMetronomeSettingsDlg>([](CMetronomeSettingsDlg* dlg) {
                      dlg->item<CValueEdit>(METRONOME_CHANNEL_ID)->SetLabel("16");
                      dlg->item<CValueEdit>(METRONOME_RECORDING_LEAD_IN_ID)->SetLabel("9");
                      return push(dlg, IDCANCEL);
                  }));
    EXPECT_EQ(g_settings_values.metronome_channel, 3);
    EXPECT_EQ(song().m_recording_lead_in, 3);
    EXPECT_FALSE(doc->IsModified());
    wxTEST_DIALOG(run(cmd::METRONOME_SETTINGS), gui_test::Answering<CMetronomeSettingsDlg>([](CMetronomeSettingsDlg* dlg) {
                      dlg->item<CValueEdit>(METRONOME_CHANNEL_ID)->SetLabel("16");
                      return push(dlg, IDOK);
                  }));
    EXPECT_EQ(g_settings_values.metronome_channel, 15);
}

TEST_F(TransportDialogs, DrumNoteChooserClampsItsStartAndKeepsTheNoteOnCancel) {
    std::uint8_t result = 0;
    wxTEST_DIALOG(result = choose_gm_drum_note(20), gui_test::Answering<CChooseDlg>([](CChooseDlg* dlg) {
                      EXPECT_EQ(dlg->item<wxListBox>(CHOOSE_LIST_ID)->GetStringSelection(), "High Q");
                      return push(dlg, IDCANCEL);
                  }));
    // Cancel returns the note passed in, 20, and not the entry the list was moved to.
    EXPECT_EQ(result, 20);
    wxTEST_DIALOG(result = choose_gm_drum_note(100), gui_test::Answering<CChooseDlg>([](CChooseDlg* dlg) {
                      EXPECT_EQ(dlg->item<wxListBox>(CHOOSE_LIST_ID)->GetStringSelection(), "Open Surdo");
                      return push(dlg, IDOK);
                  }));
    // 100 is above the range and becomes the last entry, note 87. With 61 names, one for each
    // note, the range is 27 to 87, so "High Q" is note 27.
    EXPECT_EQ(result, 87);
    EXPECT_EQ(gm_drum_note_names().size(), 61u);
}

// The song stores the last clock inside a range, while the dialog shows the clock after it: 1919
// appears as 1920 and 959 as 960. OK takes the one off again, so an untouched punch out comes back
// as 1919.
TEST_F(TransportDialogs, PunchLoopStoresTheRangesOnePastTheirEnds) {
    song().m_punch_in = 0;
    song().m_punch_out = 1919;
    song().m_loop_from = 0;
    song().m_loop_to = 959;
    song().m_looping_disabled = 1;
    g_settings_values.loop_follows_punch = 0;
    wxTEST_DIALOG(run(cmd::PUNCH_LOOP_RECORDING_SETTINGS),
                  gui_test::Answering<CPunchLoopSettingsDlg>([this](CPunchLoopSettingsDlg* dlg) {
                      EXPECT_EQ(dlg->item<CValueEdit>(PUNCH_OUT_ID)->get_value(), 1920);
                      EXPECT_EQ(dlg->item<CValueEdit>(PUNCH_LOOP_TO_ID)->get_value(), 960);
                      EXPECT_TRUE(dlg->item<wxCheckBox>(PUNCH_DISABLE_LOOPING_ID)->GetValue());
                      dlg->item<CValueEdit>(PUNCH_IN_ID)->SetLabel(
                          wxString::FromUTF8(song().m_time_sig_list.clocks_to_text(480)));
                      // Copies the punch fields to the loop fields and leaves the dialog open. The
                      // loop does not follow the punch yet, so this button is what moves its start
                      // to 480.
                      push(dlg, PUNCH_LOOP_EQUALS_PUNCH_ID);
                      EXPECT_EQ(dlg->item<CValueEdit>(PUNCH_LOOP_FROM_ID)->GetLabel(),
                                dlg->item<CValueEdit>(PUNCH_IN_ID)->GetLabel());
                      dlg->item<wxCheckBox>(PUNCH_DISABLE_LOOPING_ID)->SetValue(false);
                      dlg->item<wxCheckBox>(PUNCH_LOOP_FOLLOWS_ID)->SetValue(true);
                      shot(dlg, "issue-27-punch-loop-settings");
                      return push(dlg, IDOK);
                  }));
    EXPECT_EQ(song().m_punch_in, 480u);
    EXPECT_EQ(song().m_punch_out, 1919u);
    EXPECT_EQ(song().m_loop_from, 480u);
    EXPECT_EQ(song().m_loop_to, 1919u);
    EXPECT_EQ(song().m_looping_disabled, 0);
    EXPECT_EQ(g_settings_values.loop_follows_punch, 1);
    // The bar pads its times on the left to 10 characters, so the expected text needs the same
    // padding.
    EXPECT_EQ(g_transport_bar->field_text(FIELD_LOOP_FROM),
              right_aligned(song().m_time_sig_list.clocks_to_text(480), 10));

    // A punch out typed before the punch in is raised to it; the loop now follows.
    wxTEST_DIALOG(run(cmd::PUNCH_LOOP_RECORDING_SETTINGS),
                  gui_test::Answering<CPunchLoopSettingsDlg>([this](CPunchLoopSettingsDlg* dlg) {
                      dlg->item<CValueEdit>(PUNCH_IN_ID)->SetLabel(
                          wxString::FromUTF8(song().m_time_sig_list.clocks_to_text(3840)));
                      return push(dlg, IDOK);
                  }));
    EXPECT_EQ(song().m_punch_in, 3840u);
    // Only a lower bound is checked, because the minimum punch distance, which this test does not
    // set, can push the end further out.
    EXPECT_GE(song().m_punch_out, 3840u);
    EXPECT_EQ(song().m_loop_from, 3840u);
}

// OK without changes leaves the punch range alone (setting it would widen this short
// one) but stores the loop again, which the bar shows from the hint.
TEST_F(TransportDialogs, PunchLoopOkWithoutChangesKeepsThePunchAndSendsTheLoopAgain) {
    // The punch range below holds 1439 - 480 + 1 = 960 clocks, less than this minimum of 2000. If
    // OK set the range again, the punch out would move and the check for 1439 would fail.
    g_settings_values.punch_minimum_punch_distance = 2000;
    g_settings_values.loop_follows_punch = 0;
    song().m_punch_in = 480;
    song().m_punch_out = 1439;
    song().m_loop_from = 960;   // behind the bar's back
    song().m_loop_to = 1919;
    song().m_looping_disabled = 0;
    // The loop was written straight into the song, so the bar still shows its old start. Keeping
    // that text lets the test prove that OK refreshed the field and that it was not right
    // beforehand.
    const std::string before = g_transport_bar->field_text(FIELD_LOOP_FROM);
    wxTEST_DIALOG(run(cmd::PUNCH_LOOP_RECORDING_SETTINGS),
                  gui_test::Answering<CPunchLoopSettingsDlg>([](CPunchLoopSettingsDlg* dlg) { return push(dlg, IDOK); }));
    EXPECT_EQ(song().m_punch_in, 480u);
    EXPECT_EQ(song().m_punch_out, 1439u);
    EXPECT_EQ(song().m_loop_from, 960u);
    EXPECT_EQ(song().m_loop_to, 1919u);
    const std::string shown = right_aligned(song().m_time_sig_list.clocks_to_text(960), 10);
    EXPECT_NE(before, shown);
    EXPECT_EQ(g_transport_bar->field_text(FIELD_LOOP_FROM), shown);
}

TEST(WaitingTexts, ChaseAndMismatch) {
    // The time is packed one byte to a part, hours in the highest byte: 0x01020304 reads as
    // 01:02:03:04. The text ends with a space.
    EXPECT_EQ(smpte_chase_text(0x01020304), "Chasing SMPTE: 01:02:03:04 ");
    EXPECT_EQ(smpte_mismatch_text(1, 2),
              "The SMPTE format that was received does not match the SMPTE format for your song\n\nExpected: 25 "
              "Frame\nReceived: 30 Frame Drop.");
    // Skips the fixed start of the message: 80 characters of sentence, two line breaks and the 10
    // of "Expected: " make 92. Format 7 has no name and gives "Unknown format" instead of failing.
    EXPECT_EQ(smpte_mismatch_text(7, 0).substr(92), "Unknown format\nReceived: 24 Frame.");
}

TEST_F(TransportDialogs, MidiInputStartsPlaybackOnceAndOnlyForPlaybackOnTheInternalClock) {
    LoopbackOutputs outputs(1);
    midi_track(0, 0, 0);
    song().m_looping_disabled = 1;
    CMainApp& app = wxGetApp();
    app.m_start_playback_on_midi_input = 1;
    bool shown = false;
    wxTEST_DIALOG(run(cmd::PLAY), gui_test::Answering<CWaitingForMidiInputDlg>([&](CWaitingForMidiInputDlg* dlg) {
                      shown = true;
                      EXPECT_TRUE(CWaitingForMidiInputDlg::is_open());
                      shot(dlg, "issue-27-waiting-for-midi-input");
                      // The engine reports input: the song plays and the dialog ends.
                      plat::post_message(dlg->engine_window(), WM_SEQ_MIDI_INPUT_STARTS_PLAYBACK, 0, 0);
                      // The handler stands in for the modal loop, so it must pump events itself
                      // for the posted message to arrive. State 4 is playback, 5 recording and 0
                      // stopped.
                      gui_test::pump_until([] { return song_engine_isr_state() == 4; }, 3000);
                      // No button is pressed: the code returned is the one the dialog set when the
                      // message ended it.
                      return dlg->GetReturnCode();
                  }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(song_engine_isr_state(), 4);
    EXPECT_EQ(app.m_start_playback_on_midi_input, 1);
    EXPECT_FALSE(CWaitingForMidiInputDlg::is_open());
    song_engine_stop_playback();
    // Stopping may not be complete when the call returns, so the next command waits until the
    // engine reports 0.
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; }, 3000));

    // Recording never waits.
    run(cmd::RECORD);
    // The wait for input is still switched on here, yet recording reaches state 5 without a dialog
    // to answer.
    EXPECT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 5; }, 3000));
    song_engine_stop_playback();
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; }, 3000));
    // This field is not part of the settings TearDown restores; left on, it would make Play wait
    // in later tests.
    app.m_start_playback_on_midi_input = 0;
}

TEST_F(TransportDialogs, SmpteWaitShowsTheChaseAndEndsWhenPlaybackStarts) {
    LoopbackOutputs outputs(1);
    midi_track(0, 0, 0);
    song().m_sync_settings.clock_source = 1;
    song().m_sync_settings.smpte_format = 1;
    wxGetApp().m_start_playback_on_midi_input = 1;   // not for a song on time code
    std::string chase;
    wxTEST_DIALOG(run(cmd::PLAY), gui_test::Answering<CWaitingForSmpteDlg>([&](CWaitingForSmpteDlg* dlg) {
                      EXPECT_EQ(dlg->status_text(), "Waiting for SMPTE sync...");
                      EXPECT_EQ(song().m_waiting_for_smpte, 1);
                      plat::post_message(dlg->engine_window(), WM_SEQ_SMPTE_CHASE_TIME, 0, 0x01020304);
                      // The chase time was posted, not sent, so the status text changes only once
                      // the queue has been worked off.
                      gui_test::pump_until_idle();
                      chase = dlg->status_text();
                      shot(dlg, "issue-27-waiting-for-smpte");
                      return push(dlg, IDCANCEL);
                  }));
    wxGetApp().m_start_playback_on_midi_input = 0;
    EXPECT_EQ(chase, "Chasing SMPTE: 01:02:03:04 ");
    // Cancel has to clear the song's waiting flag as well as leave the engine stopped, which is
    // polled for next.
    EXPECT_EQ(song().m_waiting_for_smpte, 0);
    EXPECT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; }, 3000));
}

TEST_F(TransportDialogs, CountInOfOneMeasureClicksOnTheMetronomePortChannelAndNotes) {
    LoopbackOutputs outputs(2);
    midi_track(0, 0, 0);
    song().m_looping_disabled = 1;
    song().m_playback_lead_in = 4;   // one 4/4 measure
    SETTINGS_VALUES& s = g_settings_values;
    s.metronome_use_midi = 1;
    s.metronome_accent_first_beat = 1;
    s.metronome_port = 1;
    s.metronome_channel = 9;
    s.metronome_note = 77;
    s.metronome_accent_note = 76;
    // Drops messages recorded before Play, so that the first click found is the first of the
    // count-in.
    LoopbackOutputs::clear();
    run(cmd::PLAY);
    std::vector<int> clicks;
    gui_test::pump_until([&] {
        // Each poll reads the port's messages from the start, so the list is rebuilt; otherwise
        // the first click would be counted again on every pass.
        clicks.clear();
        // A message holds the status in its low byte, then the note, then the velocity. 0x99 is a
        // note-on on the stored channel 9, and velocity 0 means note-off and is skipped. For
        // example 0x644C99 is note 0x4C = 76 at velocity 100.
        for (std::uint32_t m : LoopbackOutputs::sent(1))
            if ((m & 0xFF) == 0x99 && ((m >> 16) & 0xFF) > 0) clicks.push_back(int((m >> 8) & 0xFF));
        return clicks.size() >= 4;
    }, 5000);
    song_engine_stop_playback();
    gui_test::pump_until([] { return song_engine_isr_state() == 0; }, 3000);
    // Must stop the test when there are too few clicks, since the next line forms begin() + 4.
    ASSERT_GE(clicks.size(), 4u);
    // The accent note comes on the first beat and the plain note on the other three. Only four are
    // compared, as a poll may already have seen later clicks.
    EXPECT_EQ(std::vector<int>(clicks.begin(), clicks.begin() + 4), (std::vector<int>{76, 77, 77, 77}));
}

TEST_F(TransportDialogs, SongInformationMarksTheSongModifiedOnlyWhenSomethingChanged) {
    song().m_title = "Blue";
    doc->Modify(false);
    auto ok_as_is = gui_test::Answering<CSongInfoDlg>([](CSongInfoDlg* dlg) {
        EXPECT_EQ(dlg->item<wxTextCtrl>(SONG_INFO_TITLE_ID)->GetValue(), "Blue");
        return push(dlg, IDOK);
    });
    // OK with every field as it was must leave the document unmodified; the next dialog changes
    // one check box only, and that is enough to mark it.
    wxTEST_DIALOG(run(cmd::SONG_INFORMATION), ok_as_is);
    EXPECT_FALSE(doc->IsModified());
    wxTEST_DIALOG(run(cmd::SONG_INFORMATION), gui_test::Answering<CSongInfoDlg>([](CSongInfoDlg* dlg) {
                      dlg->item<wxCheckBox>(SONG_INFO_SHOW_ON_OPEN_ID)->SetValue(true);
                      return push(dlg, IDOK);
                  }));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(song().m_show_info_on_open, 1);
    wxTEST_DIALOG(run(cmd::SONG_INFORMATION), gui_test::Answering<CSongInfoDlg>([](CSongInfoDlg* dlg) {
                      // ChangeValue sends no text event, so the new author is stored only if OK
                      // reads the control itself.
                      dlg->item<wxTextCtrl>(SONG_INFO_AUTHOR_ID)->ChangeValue("Ana");
                      dlg->item<wxTextCtrl>(SONG_INFO_COMMENTS_ID)->ChangeValue("line 1\nline 2");
                      shot(dlg, "issue-27-song-information");
                      return push(dlg, IDOK);
                  }));
    EXPECT_EQ(song().m_author, "Ana");
    EXPECT_EQ(song().m_comments, "line 1\nline 2");
    wxTEST_DIALOG(run(cmd::SONG_INFORMATION), gui_test::Answering<CSongInfoDlg>([](CSongInfoDlg* dlg) {
                      dlg->item<wxTextCtrl>(SONG_INFO_AUTHOR_ID)->ChangeValue("Bo");
                      return push(dlg, IDCANCEL);
                  }));
    EXPECT_EQ(song().m_author, "Ana");
}
