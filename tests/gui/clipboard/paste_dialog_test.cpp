// The Paste dialog on a clipboard's content: what it offers and ticks per paste mode,
// the destination, the repetitions and the starting track it opens with.
#include "clipboard_fixture.h"
#include "core/document/range_edit.h"
#include "gui/document/CPasteSongDataDlg.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/fileio/song_data_edit.h"

using namespace clipboard_test;

namespace {

using PasteAnswer = Answering<CPasteSongDataDlg>;

// The song-wide lists, which is every box offered() looks at except track properties, track events
// and the linked box. A list box added to the dialog has to be added in both places, or the
// slide-tracks check passes it by.
constexpr int LIST_BOXES[] = {PS_TEMPO_ID,      PS_TIME_SIGS_ID,   PS_KEY_SIGS_ID, PS_BAND_STYLES_ID, PS_CHORDS_ID,
                              PS_DRUM_FILLS_ID, PS_PROGRESSION_ID, PS_COMMENTS_ID, PS_PART_NAMES_ID};

// The ids of the boxes that are ticked and usable.
std::vector<int> offered(CPasteSongDataDlg* d) {
    std::vector<int> ids;
    // The ids come back in the order of this list, and the tests compare whole vectors, so an
    // expected list has to follow the same order. A box that is ticked but greyed is left out, and
    // so is a usable box without a tick.
    for (int id : {PS_TRACK_PROPERTIES_ID, PS_TRACK_EVENTS_ID, PS_TEMPO_ID, PS_TIME_SIGS_ID, PS_KEY_SIGS_ID,
                   PS_BAND_STYLES_ID, PS_LINKED_ID, PS_CHORDS_ID, PS_DRUM_FILLS_ID, PS_PROGRESSION_ID, PS_COMMENTS_ID,
                   PS_PART_NAMES_ID})
        if (ticked(d, id) && usable(d, id)) ids.push_back(id);
    return ids;
}

// The source song fills the buffer and the dialog opens on the target song. The copy record starts
// with no include flag set, so a test first sets the flags it wants and then calls
// fill_clipboard(); flags set later don't reach the buffer.
struct PasteDialog : ::testing::Test {
    CSong source, target;
    CCopyBuffer buffer;
    SONG_COPY_SETTINGS copy{};
    SONG_PASTE_SETTINGS paste{};
    test::BoxRecorder boxes;

    void SetUp() override {
        fill_song(source, 2);
        fill_song(target, 3);
        // One chord and one key signature at clock 480 lie inside the copied range, so a copy that
        // includes those lists has something to offer.
        source.m_chord_list.append_event(480, EV_CHORD, 0, 1, 0);
        source.m_key_sig_list.append_event(480, EV_KEY_SIG, 2, 0, 0);
        copy.from = 0;
        // The thru time is inclusive: at 480 clocks a measure, 0 to 1919 is exactly the first four
        // measures.
        copy.thru = 1919;
        copy.track_scope = TRACK_CHOICE_ALL;
        copy.is_set = 1;
        paste.repetitions = 3;
        paste.destination = PASTE_SEQUENTIAL;
        paste.starting_track = 4;
        paste.paste_mode = PASTE_OVERWRITE;
        paste.is_set = 1;
    }
    // The final 1 copies without asking; with 0 the Copy dialog would open and need an answer. The
    // copy goes to the fixture's own buffer, so these tests leave the program-wide clipboard
    // alone.
    void fill_clipboard() { copy_song_data(source, &copy, SONG_DATA_COPY, &buffer, 1); }
    // Opens the dialog modally on the target song and runs the answer while it is up. What the
    // answer returns becomes the dialog's result, so an answer that presses OK returns
    // GetReturnCode(): a refused OK then arrives as 0 and fails the test instead of passing for
    // IDOK.
    int run(bool fixed, std::function<int(CPasteSongDataDlg*)> answer, const char* caption = nullptr) {
        int result = 0;
        wxTEST_DIALOG(result = run_paste_song_data_dialog(target, buffer, paste, fixed, caption),
                      PasteAnswer(std::move(answer)));
        return result;
    }
};

}  // namespace

TEST_F(PasteDialog, AChordsOnlyCopyOffersOnlyChordsAndNoDestination) {
    copy.include_chords = 1;
    fill_clipboard();
    // The record asks for track events and tempo, which the copy lacks, and not for chords, which
    // it has. Only the chords box may end up ticked, so the opening ticks follow the clipboard's
    // content and not the record.
    paste.paste_track_events = paste.paste_tempo = 1;
    EXPECT_EQ(run(false,
                  [](CPasteSongDataDlg* d) {
                      EXPECT_EQ(d->GetTitle(), "Paste");
                      EXPECT_EQ(offered(d), std::vector<int>{PS_CHORDS_ID});
                      EXPECT_FALSE(usable(d, PS_DESTINATION_ID)) << "the copy holds no track";
                      EXPECT_FALSE(usable(d, PS_TRACK_EVENTS_ID));
                      EXPECT_EQ(text_of(d, PS_REPETITIONS_ID), "3");
                      return IDCANCEL;
                  }),
              IDCANCEL);
    EXPECT_EQ(+paste.paste_track_events, 1) << "Cancel leaves the record";
}

TEST_F(PasteDialog, ModesTickWhatTheyCanPasteAndSwitchingBackRestoresTheTicks) {
    copy.include_track_events = copy.copy_all_track_properties = 1;
    copy.include_chords = copy.include_key_sigs = 1;
    fill_clipboard();
    const std::vector<int> everything = {PS_TRACK_PROPERTIES_ID, PS_TRACK_EVENTS_ID, PS_KEY_SIGS_ID, PS_CHORDS_ID};
    EXPECT_EQ(run(false,
                  [&](CPasteSongDataDlg* d) {
                      EXPECT_EQ(offered(d), everything);
                      // This untick is made by hand and is meant to be lost: the trip to the
                      // slide-tracks mode and back ticks everything the copy holds again, chords
                      // included.
                      tick(d, PS_CHORDS_ID, false);
                      choose(d, PS_PASTE_MODE_ID, PASTE_SLIDE_TRACKS);
                      EXPECT_EQ(offered(d), (std::vector<int>{PS_TRACK_PROPERTIES_ID, PS_TRACK_EVENTS_ID}));
                      for (int id : LIST_BOXES) {
                          EXPECT_FALSE(ticked(d, id)) << id;
                          EXPECT_FALSE(usable(d, id)) << id;
                      }
                      choose(d, PS_PASTE_MODE_ID, PASTE_OVERWRITE);
                      EXPECT_EQ(offered(d), everything);
                      choose(d, PS_PASTE_MODE_ID, PASTE_SLIDE);   // key signatures never slide
                      EXPECT_FALSE(ticked(d, PS_KEY_SIGS_ID));
                      EXPECT_FALSE(usable(d, PS_KEY_SIGS_ID));
                      EXPECT_TRUE(ticked(d, PS_CHORDS_ID));
                      press(d, IDOK);
                      return d->GetReturnCode();
                  }),
              IDOK);
    EXPECT_EQ(+paste.paste_mode, PASTE_SLIDE);
    // OK stores what the boxes show in the mode chosen last. Key signatures were ticked under
    // overwrite, but the switch to slide cleared them, so 0 is written.
    EXPECT_EQ(+paste.paste_key_sigs, 0);
    EXPECT_EQ(+paste.paste_chords, 1);
    EXPECT_EQ(+paste.repetitions, 3);
}

TEST_F(PasteDialog, MirrorNeedsNoStartingTrackAndRepetitionsStayIn16Bits) {
    copy.include_track_events = 1;
    fill_clipboard();
    EXPECT_EQ(run(false,
                  [](CPasteSongDataDlg* d) {
                      // The row number is the zero-based track index, while the row's text counts
                      // from one: row 2 reads "3. T2". The list has a row for each of the 256
                      // tracks, although only three were filled.
                      EXPECT_EQ(selection(d, PS_START_TRACK_ID), 4);
                      EXPECT_EQ(d->item<CColorComboBox>(PS_START_TRACK_ID)->GetCount(), 256u);
                      EXPECT_EQ(d->item<CColorComboBox>(PS_START_TRACK_ID)->GetString(2), "3. T2");
                      EXPECT_TRUE(usable(d, PS_START_TRACK_ID));
                      choose(d, PS_DESTINATION_ID, PASTE_MIRROR);
                      EXPECT_FALSE(usable(d, PS_START_TRACK_ID));
                      choose(d, PS_DESTINATION_ID, PASTE_SINGLE_TRACK);
                      EXPECT_TRUE(usable(d, PS_START_TRACK_ID));
                      // 100000 does not fit in 16 bits; cut down to them it would turn into 34464.
                      // OK accepts the entry without a refusal and stores the maximum instead.
                      type(d, PS_REPETITIONS_ID, "100000");
                      press(d, IDOK);
                      return d->GetReturnCode();
                  }),
              IDOK);
    // The unary plus hands EXPECT_EQ a plain value in place of the record's own field.
    EXPECT_EQ(+paste.destination, PASTE_SINGLE_TRACK);
    EXPECT_EQ(+paste.repetitions, PASTE_REPETITIONS_MAX);
}

TEST_F(PasteDialog, FixedRepetitionsShowOneAndOkChecksTheChoices) {
    copy.include_track_events = 1;
    fill_clipboard();
    // The record still says 3 repetitions from SetUp. With the fixed flag the dialog shows 1 in a
    // greyed field, and OK writes that 1 back over the 3.
    EXPECT_EQ(run(
                  true,
                  [&](CPasteSongDataDlg* d) {
                      EXPECT_EQ(d->GetTitle(), "Paste MIDI File");
                      EXPECT_EQ(text_of(d, PS_REPETITIONS_ID), "1");
                      EXPECT_FALSE(usable(d, PS_REPETITIONS_ID));
                      // Both choices are emptied at once to pin the order of the checks: the first
                      // OK complains about the destination only, and the paste mode has its turn
                      // once the destination is valid. After each refusal the dialog stays open,
                      // with a return code of 0.
                      d->item<CColorComboBox>(PS_DESTINATION_ID)->SetSelection(wxNOT_FOUND);
                      d->item<CColorComboBox>(PS_PASTE_MODE_ID)->SetSelection(wxNOT_FOUND);
                      press(d, IDOK);
                      EXPECT_EQ(d->GetReturnCode(), 0);
                      EXPECT_EQ(boxes.boxes.back().text, "You must choose a valid destination mode.");
                      d->item<CColorComboBox>(PS_DESTINATION_ID)->SetSelection(PASTE_MIRROR);
                      press(d, IDOK);
                      EXPECT_EQ(boxes.boxes.back().text, "You must choose a valid paste mode.");
                      d->item<CColorComboBox>(PS_PASTE_MODE_ID)->SetSelection(PASTE_MERGE);
                      press(d, IDOK);
                      return d->GetReturnCode();
                  },
                  "Paste MIDI File"),
              IDOK);
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(+paste.repetitions, 1);
    EXPECT_EQ(+paste.paste_mode, PASTE_MERGE);
}

TEST_F(PasteDialog, AStartTrackOutsideTheSongOpensOnTheFirstBlankTrack) {
    copy.include_track_events = 1;
    fill_clipboard();
    // One value on either side of the valid indexes 0 to 255. This goes through paste_song_data
    // and not run(), because the test is about the start track the command itself hands to the
    // dialog.
    for (int start : {-1, 300}) {
        paste.starting_track = start;
        // -2 is neither a row nor wxNOT_FOUND, which is -1, so an answer that never ran can't be
        // mistaken for an empty selection.
        int shown_start = -2;
        wxTEST_DIALOG(EXPECT_EQ(paste_song_data(target, &paste, &buffer, 0, nullptr), IDCANCEL),
                      PasteAnswer([&](CPasteSongDataDlg* d) {
                          shown_start = selection(d, PS_START_TRACK_ID);
                          return IDCANCEL;
                      }));
        EXPECT_EQ(shown_start, 3) << start;   // tracks 0-2 hold notes
        EXPECT_EQ(+paste.starting_track, start) << "Cancel leaves the record";
    }
}
