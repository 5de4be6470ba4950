// Copy, cut and paste of song data in open songs, asking through the installed Copy
// and Paste dialogs: Cancel, the paste that runs out of tracks, a cut of nothing, and
// a copy that outlives its song.
#include "gui/app/CMainApp.h"
#include "clipboard_fixture.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CCopySongDataDlg.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CPasteSongDataDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/fileio/song_data_edit.h"

#include <algorithm>

using namespace clipboard_test;

namespace {

// Attached to a document as an extra view, it draws nothing and notes the number of each hint the
// document sends out. Tests use it to see whether, and how often, the views were told of a change.
class HintView : public wxView {
public:
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView*, wxObject* hint) override { hints.push_back(CHintObject::number_of(hint)); }
    std::vector<int> hints;
};

// The names and events of the song's first tracks, to tell whether it changed.
std::vector<std::string> picture(CSong& song, int tracks = 256) {
    std::vector<std::string> out;
    for (int i = 0; i < tracks; ++i) {
        const CSongTrack& t = *song.m_tracks.get_at(i);
        // A track becomes its name and event count, such as "T1:4". That shows tracks filled,
        // emptied or renamed, but two lists of equal length look the same. By default all 256
        // tracks are compared, blank ones included.
        out.push_back(t.m_name + ":" + std::to_string(t.m_event_list.count()));
    }
    return out;
}

struct SongDataCommands : ::testing::Test {
    test::BoxRecorder boxes;
    std::vector<CVorbelDoc*> docs;

    void TearDown() override {
        for (CVorbelDoc* doc : docs) close(doc);
        // The clipboard belongs to the program and outlives the test. Left filled, it would break
        // a later test that expects to find no song data in it.
        global_copy_buffer().free_contents();
    }
    // Creates a new document, hangs a HintView on it and fills the given number of tracks. On
    // failure it returns null and leaves view unset, so callers check the document first.
    // wxWidgets deletes a document's views along with it, so the view may be used only until the
    // document is closed.
    CVorbelDoc* open(HintView*& view, int tracks) {
        auto* doc = wxDynamicCast(wxGetApp().doc_manager()->CreateDocument("", wxDOC_NEW), CVorbelDoc);
        if (!doc) return nullptr;
        view = new HintView;
        view->SetDocument(doc);
        for (int i = 0; i < doc->song().m_tracks.get_size(); ++i) doc->song().m_tracks.get_at(i)->reset();   // no template tracks
        fill_song(doc->song(), tracks);
        docs.push_back(doc);
        return doc;
    }
    void close(CVorbelDoc* doc) {
        // Only a document still listed in docs is closed, and the pointer is compared without
        // being followed. A test may therefore close a document itself before its end.
        if (std::find(docs.begin(), docs.end(), doc) == docs.end()) return;
        docs.erase(std::find(docs.begin(), docs.end(), doc));
        // Closing a modified document would bring up the question whether to save it, and nothing
        // here answers that.
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
    }
    // Covers the first four measures, 0 to 1919, of every track, with properties, events and
    // tempo. The chord flag stays 0, which the Cancel test relies on to see whether the dialog
    // wrote to the record.
    static SONG_COPY_SETTINGS all_tracks() {
        SONG_COPY_SETTINGS s{};
        s.from = 0;
        s.thru = 1919;
        s.track_scope = TRACK_CHOICE_ALL;
        s.copy_all_track_properties = s.include_track_events = s.include_tempo = 1;
        s.is_set = 1;
        return s;
    }
    // One overwriting paste that puts the copied tracks one after another from the given
    // zero-based track. It takes properties and events only, so tempo in the copy is not pasted.
    static SONG_PASTE_SETTINGS packed_from(int track) {
        SONG_PASTE_SETTINGS p{};
        p.repetitions = 1;
        p.destination = PASTE_SEQUENTIAL;
        p.starting_track = track;
        p.paste_mode = PASTE_OVERWRITE;
        p.paste_track_properties = p.paste_track_events = 1;
        p.is_set = 1;
        return p;
    }
};

// Used as the last step of an answer. If the dialog refuses OK, the return code is not IDOK and
// the caller sees that the dialog was not accepted.
int ok(CTemplateDialog* d) {
    press(d, IDOK);
    return d->GetReturnCode();
}

}  // namespace

TEST_F(SongDataCommands, CancelChangesNeitherTheSongNorTheClipboard) {
    HintView* view = nullptr;
    CVorbelDoc* doc = open(view, 4);
    ASSERT_TRUE(doc);
    CSong& song = doc->song();
    CCopyBuffer& clipboard = global_copy_buffer();
    RIFF riff{};
    // An empty RIFF serves as a marker: if either cancelled command touched the clipboard, its
    // content type would no longer be CONTENT_RIFF.
    clipboard.copy_riff(&riff);
    const std::vector<std::string> before = picture(song);
    SONG_COPY_SETTINGS copy = all_tracks();
    for (int mode : {SONG_DATA_COPY, SONG_DATA_CUT}) {
        wxTEST_DIALOG(copy_song_data(song, &copy, mode, nullptr, 0),
                      Answering<CCopySongDataDlg>([](CCopySongDataDlg* d) {
                          // The preset changes the ticks in the dialog only. The caller's record
                          // must still have include_chords at 0 after Cancel, since the record is
                          // written on OK alone.
                          choose(d, CS_PRESETS_ID, 2);   // "Everything", then Cancel
                          return IDCANCEL;
                      }));
    }
    EXPECT_EQ(clipboard.m_content_type, CCopyBuffer::CONTENT_RIFF);
    EXPECT_EQ(copy.include_chords, 0);

    // A null buffer stands for the program-wide clipboard, and the 1 skips the dialog. This real
    // copy replaces the RIFF, so that the Paste dialog has something to open on.
    copy_song_data(song, &copy, SONG_DATA_COPY, nullptr, 1);
    ASSERT_TRUE(clipboard.has_song_data());
    SONG_PASTE_SETTINGS paste = packed_from(10);
    wxTEST_DIALOG(EXPECT_EQ(paste_song_data(song, &paste, nullptr, 0, nullptr), IDCANCEL),
                  Answering<CPasteSongDataDlg>([](CPasteSongDataDlg*) { return IDCANCEL; }));
    EXPECT_EQ(picture(song), before);
    // The copy holds all 256 tracks and not just the four filled ones, because the scope was all
    // tracks. The cancelled paste leaves that content in place.
    EXPECT_EQ(clipboard.m_track_indexes.size(), 256u);
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), 0);
    EXPECT_TRUE(view->hints.empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SongDataCommands, APackedPasteOutOfTracksIsOneUndoStepAndTellsTheViews) {
    HintView* view = nullptr;
    CVorbelDoc* doc = open(view, 6);
    ASSERT_TRUE(doc);
    CSong& song = doc->song();
    SONG_COPY_SETTINGS copy = all_tracks();
    copy_song_data(song, &copy, SONG_DATA_COPY, nullptr, 1);
    const std::vector<std::string> before = picture(song);
    // Starting this close to the last track, index 255, makes the paste run short. It is no
    // failure: the tracks that fit are pasted, a box tells of the shortage, and the result is
    // still IDOK.
    SONG_PASTE_SETTINGS paste = packed_from(250);
    int shown_start = -1;
    wxTEST_DIALOG(EXPECT_EQ(paste_song_data(song, &paste, nullptr, 0, nullptr), IDOK),
                  Answering<CPasteSongDataDlg>([&](CPasteSongDataDlg* d) {
                      shown_start = selection(d, PS_START_TRACK_ID);
                      return ok(d);
                  }));
    EXPECT_EQ(shown_start, 250);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // rfind with position 0 tests how the text begins, so the wording after this opening may vary.
    EXPECT_EQ(boxes.boxes[0].text.rfind("There weren't enough tracks available for the paste", 0), 0u);
    // Sequential placing keeps the order, so track 250 gets "T0" and track 254 gets "T4".
    for (int i = 250; i < 255; ++i) EXPECT_EQ(song.m_tracks.get_at(i)->m_name, "T" + std::to_string(i - 250));
    // The song-changed hint must come exactly once for the whole paste and not once per track.
    // Hints of other kinds are not counted here.
    EXPECT_EQ(std::count(view->hints.begin(), view->hints.end(), HINT_SONG_CHANGED), 1);
    CUndoManager* undo = doc->get_undo_manager();
    ASSERT_EQ(undo->undo_count(), 1);
    EXPECT_EQ(undo->undo_name(), "Paste Song Data");
    EXPECT_TRUE(doc->IsModified());
    // A single undo has to bring back the names and event counts of all the tracks, which shows
    // that the paste was recorded as one step.
    ASSERT_TRUE(doc->on_edit_undo());
    EXPECT_EQ(picture(song), before);
}

TEST_F(SongDataCommands, ACutOfNoTrackAndNoListChangesNothing) {
    HintView* view = nullptr;
    CVorbelDoc* doc = open(view, 3);
    ASSERT_TRUE(doc);
    CSong& song = doc->song();
    const std::vector<std::string> before = picture(song);
    SONG_COPY_SETTINGS cut = all_tracks();
    wxTEST_DIALOG(cut_song_data(song, &cut, nullptr), Answering<CCopySongDataDlg>([](CCopySongDataDlg* d) {
                      // The record came in with all tracks and tempo; these two choices replace
                      // both, leaving track events of selected tracks as the only thing to cut. As
                      // no track is selected, the command reports that and stops before the
                      // clipboard, the undo list or the views are touched.
                      choose(d, CS_TRACKS_ID, TRACK_CHOICE_SELECTED);   // no track is selected
                      choose(d, CS_PRESETS_ID, 3);                      // "Track events"
                      return ok(d);
                  }));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "No tracks of the type selected could be found.");
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), 0);
    EXPECT_EQ(picture(song), before);
    EXPECT_FALSE(global_copy_buffer().has_song_data());
    EXPECT_TRUE(view->hints.empty());
}

TEST_F(SongDataCommands, SongDataPastesAfterItsSongIsClosed) {
    HintView* view = nullptr;
    CVorbelDoc* first = open(view, 2);
    ASSERT_TRUE(first);
    SONG_COPY_SETTINGS copy = all_tracks();
    wxTEST_DIALOG(copy_song_data(first->song(), &copy, SONG_DATA_COPY, nullptr, 0),
                  Answering<CCopySongDataDlg>([](CCopySongDataDlg* d) {
                      // Narrows the copy to the second measure, clocks 480 to 959, through the
                      // dialog, so the paste below also shows that typed times are used and not
                      // the 0 to 1919 of the record.
                      type(d, CS_FROM_ID, "2.1.000");
                      type(d, CS_THRU_ID, "2.4.119");
                      return ok(d);
                  }));
    // The source song is gone before the paste begins, so the clipboard must hold its own copies
    // of the events and names and no pointers into the song.
    close(first);
    CVorbelDoc* second = open(view, 0);
    ASSERT_TRUE(second);
    SONG_PASTE_SETTINGS paste = packed_from(0);
    // Mirror puts each track back at the index it was copied from, which is why the checks below
    // look at track 1 for "T1".
    paste.destination = PASTE_MIRROR;
    // The paste goes to the song's current position. Clock 1920 is four measures of 480, shown in
    // the dialog as 5.1.000, and the note copied from the start of the range at 480 lands exactly
    // there.
    second->song().set_current_clocks_quiet(1920);
    wxTEST_DIALOG(EXPECT_EQ(paste_song_data(second->song(), &paste, nullptr, 0, nullptr), IDOK),
                  Answering<CPasteSongDataDlg>([](CPasteSongDataDlg* d) {
                      EXPECT_EQ(text_of(d, PS_TO_TIME_ID), "5.1.000");
                      return ok(d);
                  }));
    const CEventList& pasted = second->song().m_tracks.get_at(1)->m_event_list;
    ASSERT_GE(pasted.count(), 1u);
    EXPECT_EQ(pasted[0].clocks, 1920u);
    EXPECT_EQ(pasted[0].data1, 61);
    EXPECT_EQ(second->song().m_tracks.get_at(1)->m_name, "T1");
}
