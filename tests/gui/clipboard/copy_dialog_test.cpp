// The Copy, Cut and Delete dialog on the caller's record: presets, the one-track rule,
// what may be used, the range check and the event filter it opens.
#include "clipboard_fixture.h"
#include "gui/document/CCopySongDataDlg.h"
#include "gui/document/CEventFilterDlg.h"

using namespace clipboard_test;

namespace {

using CopyAnswer = Answering<CCopySongDataDlg>;

// The boxes for the lists that belong to the whole song and not to a track. The one-track rule has
// to untick and disable them together, so the test of that rule walks this table and names the
// failing id.
constexpr int LIST_BOXES[] = {CS_TEMPO_ID,      CS_TIME_SIGS_ID,   CS_KEY_SIGS_ID, CS_BAND_STYLES_ID, CS_CHORDS_ID,
                              CS_DRUM_FILLS_ID, CS_PROGRESSION_ID, CS_COMMENTS_ID, CS_PART_NAMES_ID};

// Each test starts from a song of three tracks, T0 to T2, and a record that the dialog reads and,
// on OK, writes back. The recorder collects the message boxes, so a refused OK can be checked by
// its text after the dialog has gone.
struct CopyDialog : ::testing::Test {
    CSong song;
    SONG_COPY_SETTINGS settings{};
    test::BoxRecorder boxes;

    void SetUp() override {
        fill_song(song, 3);
        // A measure of 4/4 is 480 clocks here, and the thru time is itself part of the range: 480
        // to 959 is exactly the second measure, which the dialog shows as starting at 2.1.000.
        settings.from = 480;
        settings.thru = 959;
        settings.track_scope = TRACK_CHOICE_ALL;
        settings.include_track_events = 1;
        settings.is_set = 1;
    }
    // Opens the dialog on the fixture's record and lets `answer` play the user: it works the
    // controls, and what it returns stands for the result of the modal dialog. The assignment sits
    // inside the macro because wxTEST_DIALOG runs a statement and yields no value. Checks on
    // `settings` belong after the call, once the dialog has written its result or been cancelled.
    int run(int mode, std::function<int(CCopySongDataDlg*)> answer) {
        int result = 0;
        wxTEST_DIALOG(result = run_copy_song_data_dialog(song, settings, mode), CopyAnswer(std::move(answer)));
        return result;
    }
};

// Presses OK and hands on the code the dialog set for itself, not a fixed IDOK. An OK that the
// range check refuses leaves the code at 0, so the caller's comparison with IDOK fails.
int ok(CCopySongDataDlg* d) {
    press(d, IDOK);
    return d->GetReturnCode();
}

}  // namespace

TEST_F(CopyDialog, EverythingForOneTrackLeavesOnlyTrackEvents) {
    settings.track_scope = TRACK_CHOICE_ONE;
    // The index counts from 0 and the dialog's text from 1, so index 1 reads "track 2" with the
    // name T1.
    settings.track_index = 1;
    // Set beforehand so that the preset has something to clear: the record must come back with the
    // filter off.
    settings.use_event_filter = 1;
    EXPECT_EQ(run(SONG_DATA_CUT,
                  [](CCopySongDataDlg* d) {
                      EXPECT_EQ(d->GetTitle(), "Cut");
                      EXPECT_EQ(d->item<CColorComboBox>(CS_TRACKS_ID)->GetString(1), "Only track 2: T1");
                      // The preset asks for all the lists, but the one-track choice is stronger:
                      // only the track events may stay ticked.
                      choose(d, CS_PRESETS_ID, 2);   // "Everything"
                      for (int id : LIST_BOXES) {
                          EXPECT_FALSE(ticked(d, id)) << id;
                          EXPECT_FALSE(usable(d, id)) << id;
                      }
                      EXPECT_FALSE(ticked(d, CS_TRACK_PROPERTIES_ID));
                      EXPECT_FALSE(usable(d, CS_TRACK_PROPERTIES_ID));
                      EXPECT_TRUE(ticked(d, CS_TRACK_EVENTS_ID));
                      EXPECT_TRUE(ticked(d, CS_DELETE_HOLE_ID));
                      EXPECT_FALSE(usable(d, CS_ADJUST_PUNCH_ID));
                      // The presets list is a menu of actions and keeps no choice: it goes back to
                      // its first row after each use.
                      EXPECT_EQ(selection(d, CS_PRESETS_ID), 0);
                      return ok(d);
                  }),
              IDOK);
    // The unary plus promotes a small integer field to int, so a failure prints a number and not a
    // character.
    EXPECT_EQ(+settings.include_track_events, 1);
    EXPECT_EQ(+settings.use_event_filter, 0);
    EXPECT_EQ(+settings.keep_times, 0);
    // The fields are flags of 0 or 1, so the sum is 0 only when each of them is.
    EXPECT_EQ(+settings.copy_all_track_properties + settings.include_chords + settings.include_tempo +
                  settings.include_controller_context,
              0);
}

TEST_F(CopyDialog, APresetKeepsTheTypedRangeAndChoice) {
    EXPECT_EQ(run(SONG_DATA_COPY,
                  [](CCopySongDataDlg* d) {
                      EXPECT_EQ(text_of(d, CS_FROM_ID), "2.1.000");
                      type(d, CS_FROM_ID, "3.1.000");
                      type(d, CS_THRU_ID, "3.1.000");   // From equal to Thru is one clock
                      // Unlike choose(), this sends no event, so the new choice exists in the
                      // control alone. The preset that follows must not put back TRACK_CHOICE_ALL
                      // from the record.
                      d->item<CColorComboBox>(CS_TRACKS_ID)->SetSelection(TRACK_CHOICE_MIDI);   // not yet read
                      choose(d, CS_PRESETS_ID, 12);   // "Chords"
                      EXPECT_EQ(text_of(d, CS_FROM_ID), "3.1.000");
                      EXPECT_EQ(selection(d, CS_TRACKS_ID), TRACK_CHOICE_MIDI);
                      EXPECT_TRUE(ticked(d, CS_CHORDS_ID));
                      EXPECT_FALSE(ticked(d, CS_TRACK_EVENTS_ID));
                      // The filter applies to track events, which this preset leaves out, so its
                      // box cannot be used either.
                      EXPECT_FALSE(usable(d, CS_USE_FILTER_ID));
                      return ok(d);
                  }),
              IDOK);
    // Measure 3 starts at (3 - 1) * 480 = 960, and both ends may be the same clock.
    EXPECT_EQ(+settings.from, 960);
    EXPECT_EQ(+settings.thru, 960);
    EXPECT_EQ(+settings.track_scope, TRACK_CHOICE_MIDI);
    EXPECT_EQ(+settings.include_chords, 1);
    EXPECT_EQ(+settings.include_track_events, 0);
}

TEST_F(CopyDialog, SelectedEventsTakeNoRangeNoHoleAndNoList) {
    // Starts as 1 so that the 0 at the end shows the dialog cleared it when selected events were
    // chosen.
    settings.include_chords = 1;
    settings.track_index = 0;
    // One flagged event on track index 0 gives the count and the track name in the text of row 7.
    song.m_tracks.get_at(0)->m_event_list[2].flags |= EVF_SELECTED;
    EXPECT_EQ(run(SONG_DATA_DELETE,
                  [](CCopySongDataDlg* d) {
                      EXPECT_EQ(d->GetTitle(), "Delete");
                      EXPECT_FALSE(shown(d, CS_TRACK_PROPERTIES_ID));
                      EXPECT_FALSE(shown(d, CS_TRACK_MIX_ID));
                      EXPECT_TRUE(shown(d, CS_DELETE_HOLE_ID));
                      EXPECT_EQ(d->item<CColorComboBox>(CS_TRACKS_ID)->GetString(7),
                                "1 selected event(s) on track 1: T0");
                      choose(d, CS_TRACKS_ID, TRACK_CHOICE_SELECTED_EVENTS);
                      for (int id : {CS_FROM_ID, CS_THRU_ID, CS_DELETE_HOLE_ID, CS_CHORDS_ID})
                          EXPECT_FALSE(usable(d, id)) << id;
                      EXPECT_FALSE(ticked(d, CS_DELETE_HOLE_ID));
                      EXPECT_FALSE(ticked(d, CS_CHORDS_ID));
                      return ok(d);
                  }),
              IDOK);
    EXPECT_EQ(+settings.track_scope, TRACK_CHOICE_SELECTED_EVENTS);
    // The record holds the opposite of the hole box: unticked means that the times are kept, 1,
    // and ticked gives 0.
    EXPECT_EQ(+settings.keep_times, 1);
    EXPECT_EQ(+settings.include_chords, 0);
}

// The adjust boxes depend on two conditions, so each is broken in turn while the other holds:
// first the hole is kept, then the choice is narrowed to instruments. The tick made before that
// must be there when both hold again.
TEST_F(CopyDialog, AdjustNeedsAllTracksWithTheHoleDeleted) {
    EXPECT_EQ(run(SONG_DATA_CUT,
                  [](CCopySongDataDlg* d) {
                      EXPECT_TRUE(ticked(d, CS_DELETE_HOLE_ID));
                      EXPECT_TRUE(usable(d, CS_ADJUST_PUNCH_ID));
                      EXPECT_TRUE(usable(d, CS_ADJUST_LOOP_ID));
                      tick(d, CS_ADJUST_PUNCH_ID, true);
                      tick(d, CS_DELETE_HOLE_ID, false);
                      EXPECT_FALSE(usable(d, CS_ADJUST_PUNCH_ID));
                      EXPECT_FALSE(usable(d, CS_ADJUST_LOOP_ID));
                      tick(d, CS_DELETE_HOLE_ID, true);
                      choose(d, CS_TRACKS_ID, TRACK_CHOICE_INSTRUMENTS);
                      EXPECT_FALSE(usable(d, CS_ADJUST_PUNCH_ID));
                      choose(d, CS_TRACKS_ID, TRACK_CHOICE_ALL);
                      EXPECT_TRUE(ticked(d, CS_ADJUST_PUNCH_ID)) << "a choice of all tracks keeps the tick";
                      return ok(d);
                  }),
              IDOK);
    EXPECT_EQ(+settings.adjust_punch, 1);
    EXPECT_EQ(+settings.keep_times, 0);
}

TEST_F(CopyDialog, TrackEventsRuleTheFilterAndThePropertyBoxesExcludeEachOther) {
    // With the filter on from the start, its edit button can be used at once, and unticking the
    // track events later has a tick to remove.
    settings.use_event_filter = 1;
    EXPECT_EQ(run(SONG_DATA_COPY,
                  [](CCopySongDataDlg* d) {
                      // Copy removes nothing from the song, so there is no hole to delete and no
                      // loop to adjust.
                      EXPECT_FALSE(shown(d, CS_DELETE_HOLE_ID));
                      EXPECT_FALSE(shown(d, CS_ADJUST_LOOP_ID));
                      EXPECT_TRUE(usable(d, CS_EDIT_FILTER_ID));
                      // The filter dialog opens from within the answer to the copy dialog, so it
                      // needs an expectation of its own around the press.
                      wxTEST_DIALOG(press(d, CS_EDIT_FILTER_ID), Answering<CEventFilterDlg>([](CEventFilterDlg* f) {
                                        choose(f, EF_PRESETS_ID, 5);   // all controllers
                                        press(f, IDOK);
                                        return f->GetReturnCode();
                                    }));
                      EXPECT_TRUE(ticked(d, CS_USE_FILTER_ID)) << "the filter dialog touches no control";
                      tick(d, CS_TRACK_EVENTS_ID, false);
                      EXPECT_FALSE(ticked(d, CS_USE_FILTER_ID));
                      EXPECT_FALSE(usable(d, CS_USE_FILTER_ID));
                      EXPECT_FALSE(usable(d, CS_EDIT_FILTER_ID));

                      tick(d, CS_TRACK_MIX_ID, true);
                      tick(d, CS_TRACK_PROPERTIES_ID, true);
                      EXPECT_FALSE(ticked(d, CS_TRACK_MIX_ID));
                      tick(d, CS_TRACK_MIX_ID, true);
                      EXPECT_FALSE(ticked(d, CS_TRACK_PROPERTIES_ID));

                      // These are clocks 961 and 960: From is one clock too late, the smallest
                      // range that is refused.
                      type(d, CS_FROM_ID, "3.1.001");
                      type(d, CS_THRU_ID, "3.1.000");
                      press(d, IDOK);
                      EXPECT_EQ(d->GetReturnCode(), 0) << "From after Thru keeps it open";
                      return IDCANCEL;
                  }),
              IDCANCEL);
    EXPECT_EQ(boxes.boxes.back().text, "The thru time must be greater than the from time.");
    // The answer unticked the track events and accepted a new filter, yet neither reaches the
    // record: the dialog's changes, the nested filter included, are written only with OK.
    EXPECT_EQ(+settings.include_track_events, 1) << "Cancel leaves the caller's record";
    EXPECT_EQ(+settings.event_filter.kinds, 0);
}

TEST_F(CopyDialog, TheFilterChosenInItsDialogComesBackWithOk) {
    EXPECT_EQ(run(SONG_DATA_COPY,
                  [](CCopySongDataDlg* d) {
                      tick(d, CS_USE_FILTER_ID, true);
                      wxTEST_DIALOG(press(d, CS_EDIT_FILTER_ID), Answering<CEventFilterDlg>([](CEventFilterDlg* f) {
                                        choose(f, EF_PRESETS_ID, 12);   // pan controllers
                                        press(f, IDOK);
                                        return f->GetReturnCode();
                                    }));
                      return ok(d);
                  }),
              IDOK);
    EXPECT_EQ(+settings.use_event_filter, 1);
    EXPECT_EQ(+settings.event_filter.kinds, EF_CONTROLLERS);
    // Pan is MIDI controller 10, and the flags are indexed by controller number.
    EXPECT_EQ(+settings.event_filter.controllers[10], 1);
}
