// The song document in the running program: a song is created, saved, closed and
// opened again through the document manager; Save, Save As and closing follow the
// song's path and modified flag; undo and redo restore the song and tell every view.
#include "core/base/data_folders.h"
#include "core/base/message_boxes.h"
#include "gui/app/CMainApp.h"
#include "common/test_support.h"
#include "core/grid/CGridLayouts.h"
#include "core/document/CHarmonyPresets.h"
#include "core/grid/CTrackLayouts.h"
#include "core/document/CUndoManager.h"
#include "core/document/song_document_files.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CMidiExportSettingsDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <algorithm>

namespace {

// A view that keeps every hint it is sent.
class RecordingView : public wxView {
public:
    void OnDraw(wxDC*) override {}
    // The two lists grow together, one entry each per hint, so an index found in hints also finds
    // that hint's data in payloads. A hint without a payload adds an empty DOCUMENT_HINT to keep
    // them in step.
    void OnUpdate(wxView*, wxObject* hint) override {
        hints.push_back(CHintObject::number_of(hint));
        const DOCUMENT_HINT* h = CHintObject::payload_of(hint);
        payloads.push_back(h ? *h : DOCUMENT_HINT{});
    }
    std::vector<int> hints;
    std::vector<DOCUMENT_HINT> payloads;
};

std::vector<wxDocument*> open_documents() {
    const wxDocVector docs = wxGetApp().doc_manager()->GetDocumentsVector();
    return std::vector<wxDocument*>(docs.begin(), docs.end());
}

// Compares addresses and never reads through doc, so it can be asked about a document that has
// already been closed and deleted.
bool is_open(wxDocument* doc) {
    const auto docs = open_documents();
    return std::find(docs.begin(), docs.end(), doc) != docs.end();
}

// An empty path with wxDOC_NEW makes a new document instead of opening a file. The cast gives null
// when no document was made or it is of another class, so callers assert the result before using
// it.
CVorbelDoc* new_song() {
    return wxDynamicCast(wxGetApp().doc_manager()->CreateDocument("", wxDOC_NEW), CVorbelDoc);
}

// Clearing the flag first keeps the close from asking whether to save. The document goes away with
// its views, so afterwards doc may be compared, as is_open() does, but not used.
void close(CVorbelDoc* doc) {
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
}

// Replaces the user in a save: message boxes are answered Yes and recorded, and each request for a
// path is kept in asked and answered with answer. The size of asked therefore tells whether a save
// had to ask.
struct SongDocument : ::testing::Test {
    test::TempDir dir;
    test::BoxRecorder boxes{IDYES};
    std::string folder;
    std::vector<SAVE_PATH_REQUEST> asked;
    std::string answer;   // empty: Cancel
    AskSavePathFn previous;

    void SetUp() override {
        // The folder ends in a slash because at() joins names by plain concatenation and the first
        // test compares it with the result of path_folder().
        folder = dir.path().string() + "/";
        g_song_folder = folder;
        previous = set_ask_save_path_hook([this](const SAVE_PATH_REQUEST& r, std::string& path) {
            asked.push_back(r);
            path = answer;
            return !answer.empty();
        });
    }
    // The hook captures this, so it must be replaced before the fixture is destroyed; a later save
    // would otherwise call into a dead object.
    void TearDown() override { set_ask_save_path_hook(previous); }
    std::string at(const std::string& name) const { return folder + name; }
};

}  // namespace

TEST_F(SongDocument, NewSongIsSavedClosedAndOpenedAgain) {
    CVorbelDoc* doc = new_song();
    ASSERT_NE(doc, nullptr);
    // Copied now, because the save below gives the document another filename while the file under
    // the reserved name still has to be checked.
    const std::string reserved = std::string(doc->GetFilename().utf8_str());
    EXPECT_EQ(path_folder(reserved), folder);
    EXPECT_EQ(doc->GetTitle(), wxString::FromUTF8(path_file_title(reserved)));
    EXPECT_TRUE(doc->GetTitle().StartsWith("New Song "));
    EXPECT_FALSE(doc->has_been_saved());

    doc->song().m_title = "Kept Song";
    doc->song().m_tracks.get_at(0)->m_event_list.append_event(0, EV_NOTE_ON, 60, 100, 120);
    doc->set_modified(true);
    EXPECT_TRUE(doc->GetTitle().EndsWith("*"));

    // A file that took the reserved name meanwhile is not written over: Save asks.
    test::write_file(reserved, "someone else's file");
    answer = at("Kept.cmp");
    ASSERT_TRUE(doc->on_file_save());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].suggested_name, path_file_title(reserved));
    EXPECT_EQ(asked[0].folder, folder);
    EXPECT_EQ(asked[0].default_extension, "cmp");
    EXPECT_EQ(test::read_file(reserved), "someone else's file");
    EXPECT_EQ(doc->GetTitle(), "Kept");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->has_been_saved());

    // Saved once, Save writes in place without asking.
    doc->song().m_author = "Second Save";
    doc->set_modified(true);
    ASSERT_TRUE(doc->on_file_save());
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(doc->GetTitle(), "Kept");

    close(doc);
    EXPECT_FALSE(is_open(doc));

    auto* again = wxDynamicCast(wxGetApp().doc_manager()->CreateDocument(at("Kept.cmp"), wxDOC_SILENT), CVorbelDoc);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetTitle(), "Kept");
    EXPECT_FALSE(again->IsModified());
    EXPECT_TRUE(again->has_been_saved());
    EXPECT_EQ(again->song().m_title, "Kept Song");
    EXPECT_EQ(again->song().m_author, "Second Save");
    // One note was appended; the End Of Track that the list keeps behind its events makes the
    // count two.
    EXPECT_EQ(again->song().m_tracks.get_at(0)->m_event_list.count(), 2u);
    EXPECT_TRUE(boxes.boxes.empty());
    close(again);
}

TEST_F(SongDocument, FailedOpenLeavesNoDocument) {
    test::write_file(at("broken.cmp"), "this is not a song");
    // Compared with a count taken beforehand rather than with zero, so documents that are already
    // open do not disturb the check.
    const std::size_t before = open_documents().size();
    EXPECT_EQ(wxGetApp().doc_manager()->CreateDocument(at("broken.cmp"), wxDOC_SILENT), nullptr);
    EXPECT_EQ(open_documents().size(), before);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::warning) << boxes.boxes[0].text;
}

TEST_F(SongDocument, DecliningToSaveOverAnOldFormatFileWritesNothing) {
    // The length is given because the text holds a zero byte: 3 letters, the zero and 14 more
    // characters make 18. Without it the string would end after "CMP".
    const std::string old = std::string("CMP\0old song bytes", 18);
    test::write_file(at("old.cmp"), old);
    CVorbelDoc* doc = new_song();
    ASSERT_NE(doc, nullptr);
    doc->set_modified(true);
    boxes.boxes.clear();
    // Takes over from the fixture's recorder, which would answer Yes, until the end of the test.
    test::BoxRecorder no(IDNO);
    answer = at("old.cmp");
    EXPECT_FALSE(doc->on_file_save_as());
    EXPECT_EQ(test::read_file(at("old.cmp")), old);
    EXPECT_TRUE(doc->IsModified());
    // Two boxes in order: the question, then the message that the save failed. Declining counts as
    // a failed save, so the document also keeps its modified flag.
    ASSERT_EQ(no.boxes.size(), 2u);
    EXPECT_EQ(no.boxes[0].kind, BoxKind::question);
    EXPECT_EQ(no.boxes[0].text, OLD_FORMAT_QUESTION);
    EXPECT_EQ(no.boxes[0].default_button, IDNO);   // Enter must not overwrite the old file
    EXPECT_EQ(no.boxes[1].text, "Unable to save [" + at("old.cmp") + "]");
    close(doc);
}

TEST_F(SongDocument, SongFromAMidiFileSavesThroughSaveAsAndClosesAsASongFile) {
    std::vector<std::string> exported;
    MIDI_FILE_HOOKS hooks;
    hooks.export_file = [&](CSong&, const std::string& p) {
        exported.push_back(p);
        return 0;
    };
    // The export hook holds a reference to the local list exported, so the previous hooks are put
    // back before this test returns.
    const MIDI_FILE_HOOKS previous_hooks = set_midi_file_hooks(hooks);

    CVorbelDoc* doc = new_song();
    ASSERT_NE(doc, nullptr);
    // With false the views are not told of the new name; the title is set separately on the next
    // line.
    doc->SetFilename(wxString::FromUTF8(at("Groove.mid")), false);
    doc->set_title("Groove");
    doc->set_modified(true);
    ASSERT_EQ(doc->GetTitle(), "Groove*");

    answer = at("Out.MID");
    bool saved = false;   // Save As a MIDI file first shows the export settings
    wxTEST_DIALOG(saved = doc->on_file_save(), wxExpectDismissableModal<CMidiExportSettingsDlg>(IDOK));
    ASSERT_TRUE(saved);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].suggested_name, "Groove");
    EXPECT_EQ(exported, std::vector<std::string>{at("Out.MID")});
    // Exporting to MIDI is not a save of the song: the document keeps its own filename and stays
    // modified, which is why closing it still has to ask.
    EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(at("Groove.mid")));
    EXPECT_TRUE(doc->IsModified());

    // Closing asks under the song name; No drops the changes.
    bool kept = true;
    // A true result means that closing may go on. Before that the filename changes from Groove.mid
    // to Groove.cmp, so a song that came from a MIDI file is treated as a song file from here on.
    wxTEST_DIALOG(kept = doc->OnSaveModified(), wxExpectModal<wxMessageDialog>(wxNO));
    EXPECT_TRUE(kept);
    EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(at("Groove.cmp")));
    EXPECT_FALSE(doc->IsModified());
    set_midi_file_hooks(previous_hooks);
    close(doc);
}

TEST_F(SongDocument, SaveAllSavesOnlyModifiedSongs) {
    CVorbelDoc* a = new_song();
    CVorbelDoc* b = new_song();
    ASSERT_TRUE(a && b);
    // Neither song has been written yet, so the names must differ by reservation and not because a
    // file already exists.
    EXPECT_NE(a->GetFilename(), b->GetFilename());
    b->set_modified(true);
    const std::string b_name = std::string(b->GetFilename().utf8_str());
    answer = at("B.cmp");
    CVorbelDoc::on_file_save_all();
    // Two songs are open but one path was asked for, which shows that the unmodified song was
    // passed over.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].suggested_name, path_file_title(b_name));
    EXPECT_EQ(b->GetTitle(), "B");
    EXPECT_FALSE(b->IsModified());
    close(a);
    close(b);
}

TEST_F(SongDocument, UndoAndRedoRestoreTheSongAndTellEveryView) {
    CVorbelDoc* doc = new_song();
    ASSERT_NE(doc, nullptr);
    // The views are on the heap and attach themselves through SetDocument(). They come on top of
    // the view the document already has, and are deleted by hand at the end.
    auto* first = new RecordingView;
    auto* second = new RecordingView;
    first->SetDocument(doc);
    second->SetDocument(doc);
    CSong& song = doc->song();
    CEventList& events = song.m_tracks.get_at(2)->m_event_list;
    events.append_event(0, EV_NOTE_ON, 60, 100, 120);
    events.append_event(240, EV_NOTE_ON, 62, 100, 120);
    // Both the flag and the title mark are cleared here, so that finding them set again further
    // down can only come from recording the undo item.
    doc->Modify(false);
    doc->update_title_mark();

    // The sample edit: Wipe Track records its item, then changes the song.
    CUndoManager* undo = doc->get_undo_manager();
    // The item must be recorded before the song is changed, because it has to hold the state that
    // undo brings back.
    ASSERT_EQ(undo->add_song_item(UNDO_TRACKS, "Wipe Track"), 1);
    EXPECT_TRUE(doc->IsModified());   // recording marks the document
    EXPECT_TRUE(doc->GetTitle().EndsWith("*"));
    events.free_events();

    ASSERT_TRUE(doc->on_edit_undo());
    // The list is fetched again from the song instead of through the events reference, so the
    // check does not depend on the track object surviving the undo. Three events are the two notes
    // and the End Of Track; redo goes back to 0, since free_events() removes that one too.
    EXPECT_EQ(song.m_tracks.get_at(2)->m_event_list.count(), 3u);
    EXPECT_EQ(undo->redo_name(), "Wipe Track");
    for (RecordingView* v : {first, second}) EXPECT_EQ(v->hints, std::vector<int>{HINT_SONG_CHANGED});

    ASSERT_TRUE(doc->on_edit_redo());
    EXPECT_EQ(song.m_tracks.get_at(2)->m_event_list.count(), 0u);
    EXPECT_EQ(undo->undo_name(), "Wipe Track");
    for (RecordingView* v : {first, second})
        EXPECT_EQ(v->hints, (std::vector<int>{HINT_SONG_CHANGED, HINT_SONG_CHANGED}));

    // The view that moved the position is skipped; the others get the clocks.
    song.m_current_clocks = 960;
    doc->broadcast_current_clocks(first);
    EXPECT_EQ(first->hints.size(), 2u);
    ASSERT_EQ(second->hints.back(), HINT_CURRENT_CLOCKS);
    EXPECT_EQ(second->payloads.back().clocks, 960u);

    // Hints the song sends itself reach the views with their lists.
    CEventList* deleted = &song.m_tracks.get_at(0)->m_event_list;
    ASSERT_TRUE(song.delete_track(0, true));
    // Searched for rather than taken from the end, since deleting a track may send further hints
    // after this one. The distance from the start is then the index into payloads.
    auto it = std::find(second->hints.begin(), second->hints.end(), HINT_TRACKS_DELETED);
    ASSERT_NE(it, second->hints.end());
    const DOCUMENT_HINT& payload = second->payloads[static_cast<std::size_t>(it - second->hints.begin())];
    EXPECT_TRUE(payload.has_object);
    EXPECT_TRUE(payload.concerns(deleted));
    EXPECT_FALSE(payload.concerns(&song.m_tracks.get_at(1)->m_event_list));

    // Views leave before the document closes.
    doc->Modify(false);
    // Deleting a view detaches it from the document. wxWidgets deletes a document when its last
    // view leaves, so the check below shows that the document's own view still holds it.
    delete first;
    delete second;
    EXPECT_TRUE(is_open(doc));
    close(doc);
}

TEST_F(SongDocument, ViewPlacementIsReadFromTheFrameAndAnEmptyOneIsIgnored) {
    CVorbelDoc* doc = new_song();
    ASSERT_NE(doc, nullptr);
    wxView* view = doc->GetFirstView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetFrame(), nullptr);
    WINDOWPLACEMENT p;
    // iconic starts as the opposite of the expected result, so the check fails if the call leaves
    // it untouched.
    bool iconic = true, maximized = false;
    doc->get_view_placement(view, p, iconic, maximized);
    // 44 is the size of the Win32 structure: three 4-byte values, two points of 8 bytes and a
    // rectangle of 16.
    EXPECT_EQ(p.length, 44);
    EXPECT_EQ(p.flags, 0);
    EXPECT_EQ(p.showCmd, 1);
    EXPECT_FALSE(iconic);
    EXPECT_EQ(maximized, doc->is_any_view_maximized());
    const wxRect r = view->GetFrame()->GetRect();
    EXPECT_EQ(p.rcNormalPosition.right - p.rcNormalPosition.left, r.GetWidth());
    EXPECT_EQ(p.rcNormalPosition.bottom - p.rcNormalPosition.top, r.GetHeight());

    // Nothing but the length is filled in. Even with both state flags passed as true, the frame
    // must keep the rectangle measured above.
    WINDOWPLACEMENT empty;
    empty.length = 44;
    doc->restore_view_placement(view, empty, true, true);
    EXPECT_EQ(view->GetFrame()->GetRect(), r);
    close(doc);
}

// Uses no fixture and opens no song: it looks at the global stores as the program's start left
// them.
TEST(DocumentStartup, LayoutsAndPresetsWereReadFromTheConfigFolder) {
    EXPECT_EQ(g_track_layouts.path(), g_config_folder + "Track Layouts.cfg");
    EXPECT_EQ(g_event_list_layouts.m_file_path, g_config_folder + "Event List Layouts.cfg");
    EXPECT_EQ(g_harmony_presets.path(), g_config_folder + "Harmony Presets.ini");
}
