// The song edit dialogs as the Edit commands open them: what each shows, what OK does
// to the song (one undo step), the records kept for the run, and the refusals.
#include "clipboard/clipboard_fixture.h"
#include "gui/controls/CNoteLengthCombo.h"
#include "gui/controls/CPercentSlider.h"
#include "doc_fixture.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CAdjustDlg.h"
#include "gui/document/CChangeKeySigDlg.h"
#include "gui/document/CChangeTimeSigDlg.h"
#include "gui/document/CChordEnharmonicsDlg.h"
#include "gui/document/CControllerFillDlg.h"
#include "gui/document/CDeleteTempoChangesDlg.h"
#include "gui/document/CHumanizeDlg.h"
#include "gui/document/CInsertMeasuresDlg.h"
#include "gui/document/CInsertTempoChangesDlg.h"
#include "gui/document/CQuantizeDlg.h"
#include "gui/document/CTransposeChordsDlg.h"
#include "gui/document/CVelocityCompressorDlg.h"
#include "gui/document/CVelocityScaleDlg.h"

#include <wx/uiaction.h>

using namespace clipboard_test;

namespace {

// Gives each test three MIDI tracks with the same four notes, so an operation that reaches the
// wrong track or measure shows up as a difference between them.
class SongEditDialogs : public SongDocTest {
protected:
    void SetUp() override {
        SongDocTest::SetUp();
        for (int t = 0; t < 3; ++t) {
            CSongTrack& track = *song().m_tracks.get_at(t);
            track.m_kind = TRACK_KIND_MIDI;
            track.m_name = "T" + std::to_string(t);
            // The notes fall at clocks 10, 490, 970 and 1450, one in each measure and 10 clocks
            // late, which gives Quantize and Humanize an offset to change. Velocity and length are
            // both 100.
            for (uint32_t m = 0; m < 4; ++m) track.m_event_list.append_event(m * 480 + 10, EV_NOTE_ON, 60, 100, 100);
        }
    }
    CUndoManager& undo() { return *doc->get_undo_manager(); }
    // The index is the place in the event list, not the number of the note: events a test inserts
    // shift the ones after them.
    const EVENT32& note(int track, int index) { return song().m_tracks.get_at(track)->m_event_list[index]; }

    // Runs the command with the answer; the dialog's end code.
    template <class DLG>
    int open(int command, std::function<int(DLG*)> answer) {
        // Stays -1 if the command opens no dialog, so a comparison with IDOK fails in that case
        // too.
        int code = -1;
        wxTEST_DIALOG(run(command), Answering<DLG>([&](DLG* d) {
                          code = answer(d);
                          return code;
                      }));
        return code;
    }
    // Records the message boxes raised during a test, including those that appear while a dialog
    // is still open, so a refusal can be checked by its text.
    test::BoxRecorder boxes;
};

// Returns the code the dialog holds after the click. An OK that was refused leaves it at 0, so a
// test expecting IDOK notices the refusal.
template <class DLG>
int ok(DLG* d) {
    press(d, IDOK);
    return d->GetReturnCode();
}

template <class DLG>
int cancel(DLG* d) {
    press(d, IDCANCEL);
    return IDCANCEL;
}

void set_slider(CTemplateDialog* d, int id, int value) { d->item<CPercentSlider>(id)->set_value(value, false); }

}  // namespace

TEST_F(SongEditDialogs, AdjustKeepsItsLastOkAndWorksOnTheChosenTracks) {
    // Tracks 0 and 2 are selected with track 1 left out between them, so the result shows that the
    // choice follows the selection and not a span of tracks.
    song().m_tracks.get_at(0)->m_selected = song().m_tracks.get_at(2)->m_selected = 1;
    EXPECT_EQ(open<CAdjustDlg>(cmd::ADJUST,
                               [](CAdjustDlg* d) {
                                   EXPECT_EQ(selection(d, AD_TRACKS_ID), TRACK_CHOICE_SELECTED);
                                   EXPECT_EQ(d->item<CColorComboBox>(AD_TRACKS_ID)->GetString(0),
                                             "2 selected tracks");
                                   d->UpdateWindowUI(wxUPDATE_UI_RECURSE);   // what idle time does
                                   for (int id : {AD_FROM_ID, AD_THRU_ID, AD_VELOCITY_ID, AD_TRANSPOSE_ID})
                                       EXPECT_TRUE(d->item<CValueEdit>(id)->text_ctrl()->IsEnabled()) << id;
                                   EXPECT_TRUE(usable(d, AD_DURATION_PERCENT_ID));
                                   EXPECT_FALSE(usable(d, AD_CHANNEL_ID));
                                   // Setting a fixed duration and scaling it by percent exclude
                                   // each other, so ticking one disables the other.
                                   tick(d, AD_SET_DURATION_ID, true);
                                   EXPECT_FALSE(usable(d, AD_DURATION_PERCENT_ID));
                                   type(d, AD_TRANSPOSE_ID, "-12");
                                   type(d, AD_FROM_ID, "1.2.000");
                                   press(d, AD_RESET_ID);   // everything but the range and tracks
                                   EXPECT_EQ(text_of(d, AD_TRANSPOSE_ID), "0");
                                   EXPECT_FALSE(ticked(d, AD_SET_DURATION_ID));
                                   EXPECT_EQ(text_of(d, AD_FROM_ID), "1.2.000");
                                   EXPECT_EQ(selection(d, AD_TRACKS_ID), TRACK_CHOICE_SELECTED);
                                   // The range has to go back to the start of the measure: 1.2.000
                                   // is clock 120, which would leave out the note at 10.
                                   type(d, AD_FROM_ID, "1.1.000");
                                   type(d, AD_TRANSPOSE_ID, "5");
                                   return ok(d);
                               }),
              IDOK);
    // Two tracks were changed, yet the command must make a single undo step.
    EXPECT_EQ(undo().undo_count(), 1);
    EXPECT_EQ(undo().undo_name(), "Adjust");
    EXPECT_EQ(note(0, 0).data1, 65);
    EXPECT_EQ(note(1, 0).data1, 60) << "not selected";
    EXPECT_EQ(note(2, 0).data1, 65);
    // The second note is at clock 490, past the first measure, which ends at 480. Thru was not
    // typed, so this also checks the range the dialog opens with.
    EXPECT_EQ(note(0, 1).data1, 60) << "outside the measure";

    // Only OK stores the values. The 7 typed here is dropped by Cancel, and the third opening must
    // show 5 again.
    open<CAdjustDlg>(cmd::ADJUST, [](CAdjustDlg* d) {
        EXPECT_EQ(text_of(d, AD_TRANSPOSE_ID), "5") << "the last OK";
        type(d, AD_TRANSPOSE_ID, "7");
        return cancel(d);
    });
    open<CAdjustDlg>(cmd::ADJUST, [](CAdjustDlg* d) {
        EXPECT_EQ(text_of(d, AD_TRANSPOSE_ID), "5") << "not the Cancel";
        return cancel(d);
    });
    EXPECT_EQ(undo().undo_count(), 1);
}

TEST_F(SongEditDialogs, QuantizeRefusesAZeroGridAndTakesTheSensitivity) {
    // After the two inserts the track starts with the note at 10, the controller at 130 and the
    // note at 170, which are indexes 0, 1 and 2 in the checks below.
    CEventList& events = song().m_tracks.get_at(1)->m_event_list;
    events.insert_event_values(false, 130, 0xB1, 7, 90, 0);
    events.insert_event_values(false, 170, EV_NOTE_ON, 64, 90, 30);
    song().m_tracks.get_at(1)->m_selected = 1;
    EXPECT_EQ(open<CQuantizeDlg>(cmd::QUANTIZE,
                                 [this](CQuantizeDlg* d) {
                                     EXPECT_EQ(d->item<CNoteLengthCombo>(QU_GRID_ID)->GetValue(), "8th note");
                                     EXPECT_TRUE(usable(d, QU_EDIT_FILTER_ID));
                                     d->item<CNoteLengthCombo>(QU_GRID_ID)->SetValue("0");
                                     press(d, IDOK);
                                     // The refused OK never ended the dialog, so its code is still
                                     // 0. The grid also returns to its last valid text, and the
                                     // test goes on with the same dialog.
                                     EXPECT_EQ(d->GetReturnCode(), 0) << "still open";
                                     EXPECT_EQ(boxes.boxes.back().text, GRID_REFUSED_TEXT);
                                     EXPECT_EQ(d->item<CNoteLengthCombo>(QU_GRID_ID)->GetValue(), "8th note");
                                     d->item<CNoteLengthCombo>(QU_GRID_ID)->SetValue("Quarter note");
                                     set_slider(d, QU_SENSITIVITY_ID, 50);   // within 30 clocks of a line
                                     // 2.1.000 is clock 480, which keeps the notes from 490 on out
                                     // of the range.
                                     type(d, QU_THRU_ID, "2.1.000");
                                     return ok(d);
                                 }),
              IDOK);
    EXPECT_EQ(undo().undo_count(), 1);
    EXPECT_EQ(note(1, 0).clocks, 0u);
    // The controller is only 10 clocks from the line at 120, well within the sensitivity, so
    // nothing but the filter can have held it at 130.
    EXPECT_EQ(note(1, 1).clocks, 130u) << "the filter keeps controllers";
    EXPECT_EQ(note(1, 2).clocks, 170u) << "50 clocks from its line: outside the sensitivity";
    // The filter is needed only while the command runs and must be off again in every track
    // afterwards, including the tracks that were not chosen.
    for (int t = 0; t < 3; ++t) EXPECT_FALSE(song().m_tracks.get_at(t)->m_event_list.filter_on());
}

TEST_F(SongEditDialogs, HumanizeAndVelocityDialogsRunTheirOperation) {
    song().m_tracks.get_at(0)->m_selected = 1;
    open<CHumanizeDlg>(cmd::HUMANIZE, [](CHumanizeDlg* d) {
        EXPECT_EQ(text_of(d, HU_DRIFT_MIN_ID), "-4");
        EXPECT_EQ(text_of(d, HU_DRIFT_RATE_ID), "480");
        // Min is typed above Max on purpose, and both variances are set to 0 so that drift is the
        // only change left. The first note moves by the 5 of Min, from clock 10 to 15.
        type(d, HU_DRIFT_MIN_ID, "5");
        type(d, HU_DRIFT_MAX_ID, "3");
        type(d, HU_TIME_VARIANCE_ID, "0");
        type(d, HU_VELOCITY_VARIANCE_ID, "0");
        return ok(d);
    });
    EXPECT_EQ(note(0, 0).clocks, 15u);
    EXPECT_EQ(undo().undo_name(), "Humanize");

    open<CVelocityScaleDlg>(cmd::VELOCITY_SCALE, [](CVelocityScaleDlg* d) {
        // 4.4.119 is clock 3 * 480 + 3 * 120 + 119 = 1919, the last of measure 4, so the note at
        // 1450 is inside the range. Choosing a preset must not put the old Thru back over text
        // that has not been read yet.
        type(d, VS_THRU_ID, "4.4.119");   // typed, not yet read
        choose(d, VS_PRESETS_ID, 6);      // "Louder"
        EXPECT_EQ(text_of(d, VS_THRU_ID), "4.4.119");
        EXPECT_EQ(text_of(d, VS_START_ID), "115");
        // The preset list returns to row 0 once the preset has filled the fields.
        EXPECT_EQ(selection(d, VS_PRESETS_ID), 0);
        return ok(d);
    });
    // The last of the four notes is checked because it is reached only if the typed Thru was used.
    EXPECT_EQ(note(0, 3).data2, 115);

    open<CVelocityCompressorDlg>(cmd::VELOCITY_COMPRESSOR, [](CVelocityCompressorDlg* d) {
        choose(d, VC_PRESETS_ID, 3);   // "Heavy Compression"
        EXPECT_EQ(d->item<CPercentSlider>(VC_STRENGTH_ID)->get_value(), 60);
        return ok(d);
    });
    // Builds on the velocity 115 left by the scaling above, so the two commands cannot change
    // places. Strength 60 takes 60 percent of the distance to 64: 60 * 51 / 100 is 30 in whole
    // numbers, giving 85.
    EXPECT_EQ(note(0, 0).data2, 115 - 60 * (115 - 64) / 100);
    EXPECT_EQ(undo().undo_count(), 3);
}

TEST_F(SongEditDialogs, ControllerFillPresetsAndTheRamp) {
    open<CControllerFillDlg>(cmd::CONTROLLER_FILL, [](CControllerFillDlg* d) {
        EXPECT_EQ(d->item<CColorComboBox>(CF_TRACKS_ID)->GetCount(), 7u) << "no selected-events choice";
        choose(d, CF_CONTROLLER_ID, 10);
        // Called directly because the test cannot hold the Control key through the list event.
        // With the key held the preset leaves the controller at 10; the same list used without it,
        // just below, changes the controller to 7.
        d->choose_preset(3, true);   // Control held
        EXPECT_EQ(selection(d, CF_CONTROLLER_ID), 10);
        choose(d, CF_PRESETS_ID, 1);   // "Fade out from 127"
        EXPECT_EQ(selection(d, CF_CONTROLLER_ID), 7);
        EXPECT_EQ(text_of(d, CF_START_ID), "127");
        EXPECT_EQ(text_of(d, CF_END_ID), "0");
        return ok(d);
    });
    EXPECT_EQ(undo().undo_name(), "Controller Fill");
}

TEST_F(SongEditDialogs, InsertMeasuresInTicksOnlyMovesTheCurrentTrack) {
    song().m_tracks.get_at(2)->m_selected = 1;
    EXPECT_EQ(open<CInsertMeasuresDlg>(cmd::INSERT_MEASURES,
                                       [this](CInsertMeasuresDlg* d) {
                                           EXPECT_EQ(selection(d, IM_TRACKS_ID), 2) << "a track is selected";
                                           // A count in ticks has no time signature and no blank
                                           // measures, so those controls are disabled, the punch
                                           // adjustment is unticked and the tick count takes the
                                           // place of the measure count.
                                           choose(d, IM_UNIT_ID, 1);   // ticks
                                           EXPECT_FALSE(usable(d, IM_NUMERATOR_ID));
                                           EXPECT_FALSE(usable(d, IM_BLANK_MEASURES_ID));
                                           EXPECT_FALSE(ticked(d, IM_ADJUST_PUNCH_ID));
                                           EXPECT_TRUE(shown(d, IM_COUNT_TICKS_ID));
                                           EXPECT_FALSE(shown(d, IM_COUNT_MEASURES_ID));
                                           type(d, IM_COUNT_TICKS_ID, "100");
                                           choose(d, IM_TRACKS_ID, 1);   // current track
                                           (void)this;
                                           return ok(d);
                                       }),
              IDOK);
    // The current track is asked of the song instead of assumed. Its first note moves from 10 to
    // 10 + 100 = 110, while the others keep 10 even if they are selected.
    const int current = song().get_current_track_index();
    for (int t = 0; t < 3; ++t) EXPECT_EQ(note(t, 0).clocks, t == current ? 110u : 10u) << t;
    EXPECT_EQ(undo().undo_name(), "Insert Measures");
}

TEST_F(SongEditDialogs, SignatureChordAndTempoDialogs) {
    // The selection runs from measure 5 to the start of measure 9, and the key signature dialog
    // must take its From from there.
    song().set_selection(4 * 480, 8 * 480, false, nullptr);
    open<CChangeKeySigDlg>(cmd::CHANGE_KEY_SIGNATURE, [](CChangeKeySigDlg* d) {
        EXPECT_EQ(text_of(d, KS_FROM_ID), "5.1.000");
        choose(d, KS_ROOT_ID, 3);   // "D"
        return ok(d);
    });
    // Clock 5000 is well past the end of the selection at 3840, so this also checks that the new
    // key is still in effect there.
    EXPECT_EQ(song().m_key_sig_list.key_sig_at(5000)->data1, 2);

    // The hook is called directly, not through the menu command, so that the test decides the
    // values the dialog opens with.
    wxTEST_DIALOG(g_doc_command_hooks.change_time_sig(doc, {4, 20, 4}),
                  Answering<CChangeTimeSigDlg>([](CChangeTimeSigDlg* d) {
                      EXPECT_EQ(selection(d, TS_NUMERATOR_ID), 4) << "\"5\"";
                      EXPECT_EQ(d->item<CValueEdit>(TS_MEASURE_ID)->get_value(), 5);
                      // The rows start at 1, so the row is one less than the numerator: row 4 is 5
                      // and row 2 is 3.
                      choose(d, TS_NUMERATOR_ID, 2);   // 3/4
                      type(d, TS_MEASURE_ID, "0");     // no measure before the first
                      return ok(d);
                  }));
    // Measure 0 was held to the first measure, so the change is found at clock 0. From here on a
    // measure has 3 * 120 = 360 clocks.
    EXPECT_EQ(song().m_time_sig_list.time_sig_at(0)->data1, 3);

    // Four measures of 360 clocks put the chord at the start of measure 5. It is added straight to
    // the list and so makes no undo step.
    song().m_chord_list.append_event(4 * 360, EV_CHORD, 0, 0, 4);
    open<CTransposeChordsDlg>(cmd::TRANSPOSE_CHORDS, [this](CTransposeChordsDlg* d) {
        tick(d, TC_CHORDS_ID, false);
        tick(d, TC_KEY_SIGS_ID, false);
        // With both kinds unticked OK is refused and the dialog stays open, which lets the test
        // correct the choice and press OK again.
        press(d, IDOK);
        EXPECT_EQ(boxes.boxes.back().text, "You have selected nothing to transpose.");
        tick(d, TC_CHORDS_ID, true);
        type(d, TC_HALF_STEPS_ID, "2");
        // Makes the range the whole song, so the chord is reached whatever range the dialog opened
        // with. Its root then goes from 0 to 2.
        press(d, TC_ALL_ID);
        return ok(d);
    });
    EXPECT_EQ(song().m_chord_list[0].data1, 2);

    open<CInsertTempoChangesDlg>(cmd::INSERT_TEMPO_CHANGES, [](CInsertTempoChangesDlg* d) {
        EXPECT_EQ(text_of(d, IT_START_ID), "120");
        EXPECT_EQ(text_of(d, IT_STEP_ID), "1");
        type(d, IT_END_ID, "140");
        type(d, IT_STEP_ID, "99999");   // held to 16 bits
        return ok(d);
    });
    EXPECT_EQ(song().m_tempo_list.count(), 3u) << "a step past the range: 140 at Thru only (120 at From repeats)";
    // Tempo events keep their tempo in dur. Index 0 is the tempo at the start, so the inserted 140
    // is index 1.
    EXPECT_EQ(+song().m_tempo_list[1].dur, 140);
    EXPECT_EQ(undo().undo_name(), "Insert Tempo Changes");
    EXPECT_TRUE(state(cmd::DELETE_TEMPO_CHANGES).enabled);
    open<CDeleteTempoChangesDlg>(cmd::DELETE_TEMPO_CHANGES, [](CDeleteTempoChangesDlg* d) {
        press(d, DT_ALL_ID);
        return ok(d);
    });
    EXPECT_EQ(song().m_tempo_list.count(), 2u) << "the tempo at 0 and the end";
    // One step each for key signature, time signature, transposed chords, inserted tempos and
    // deleted tempos.
    EXPECT_EQ(undo().undo_count(), 5);
}

// Pictures of every dialog as it opens, kept as "$VORBEL_SCREENSHOT_DIR/issue-37-*.png".
TEST_F(SongEditDialogs, Pictures) {
    song().m_tracks.get_at(1)->m_selected = 1;
    // Returns a generic lambda, so one helper answers every dialog type. Each answer is IDCANCEL,
    // which keeps the song as it was for the next picture.
    auto shot = [](const char* name) {
        return [name](auto* d) {
            // Moves the pointer to the corner of the screen so that no control is drawn as
            // hovered.
            wxUIActionSimulator().MouseMove(0, 0);
            keep_dialog_shot(d, name);
            d->Hide();
            return IDCANCEL;
        };
    };
    wxTEST_DIALOG(run(cmd::ADJUST), Answering<CAdjustDlg>([&](CAdjustDlg* d) {
                      EXPECT_TRUE(usable(d, AD_FROM_ID));
                      // IsThisEnabled looks at the text control's own state and ignores its
                      // parents, unlike IsEnabled.
                      EXPECT_TRUE(d->item<CValueEdit>(AD_FROM_ID)->text_ctrl()->IsThisEnabled());
                      EXPECT_EQ(selection(d, AD_TRACKS_ID), 0);
                      return shot("issue-37-adjust")(d);
                  }));
    wxTEST_DIALOG(run(cmd::QUANTIZE), Answering<CQuantizeDlg>(shot("issue-37-quantize")));
    wxTEST_DIALOG(run(cmd::HUMANIZE), Answering<CHumanizeDlg>(shot("issue-37-humanize")));
    wxTEST_DIALOG(run(cmd::VELOCITY_SCALE), Answering<CVelocityScaleDlg>(shot("issue-37-velocity-scale")));
    wxTEST_DIALOG(run(cmd::VELOCITY_COMPRESSOR),
                  Answering<CVelocityCompressorDlg>(shot("issue-37-velocity-compressor")));
    wxTEST_DIALOG(run(cmd::CONTROLLER_FILL), Answering<CControllerFillDlg>(shot("issue-37-controller-fill")));
    wxTEST_DIALOG(run(cmd::INSERT_MEASURES), Answering<CInsertMeasuresDlg>(shot("issue-37-insert-measures")));
    wxTEST_DIALOG(run(cmd::CHANGE_KEY_SIGNATURE), Answering<CChangeKeySigDlg>(shot("issue-37-change-key-sig")));
    wxTEST_DIALOG(run(cmd::CHANGE_TIME_SIGNATURE), Answering<CChangeTimeSigDlg>(shot("issue-37-change-time-sig")));
    wxTEST_DIALOG(run(cmd::TRANSPOSE_CHORDS), Answering<CTransposeChordsDlg>(shot("issue-37-transpose-chords")));
    wxTEST_DIALOG(run(cmd::INSERT_TEMPO_CHANGES),
                  Answering<CInsertTempoChangesDlg>(shot("issue-37-insert-tempo-changes")));
    // The insert dialog above was cancelled and added nothing, so a tempo change is put in here
    // for the delete dialog to work on.
    song().m_tempo_list.set_tempo_at(960, 90);
    wxTEST_DIALOG(run(cmd::DELETE_TEMPO_CHANGES),
                  Answering<CDeleteTempoChangesDlg>(shot("issue-37-delete-tempo-changes")));
    int mode = 2;
    wxTEST_DIALOG(run_chord_enharmonics_dialog(song(), {0, 479}, mode),
                  Answering<CChordEnharmonicsDlg>(shot("issue-37-chord-enharmonics")));
}
