// What a song opens by itself once it is read: its chord sheet (always, by the setting,
// or when the song was saved with it open), its Song Information when it asks for it,
// and the tracks window where it was last, or tiled with the chord sheet when no place
// was ever stored.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "core/base/settings_values.h"
#include "core/base/win_types.h"
#include "common/test_support.h"
#include "gui/document/CSongInfoDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include "core/document/CUndoManager.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <filesystem>

namespace {

class SongOpening : public ::testing::Test {
protected:
    // A stored place: no tiling, which would open the chord sheet by itself.
    void SetUp() override {
        g_settings_values.tracks_view_window_placement.showCmd = 1;
        g_settings_values.tracks_view_window_placement.rcNormalPosition = RECT{0, 0, 400, 300};
    }
    void TearDown() override {
        for (CVorbelDoc* d : {saved_doc, opened}) close(d);
        g_settings_values = saved_settings;
    }
    static void close(CVorbelDoc*& d) {
        if (!d) return;
        d->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(d, true);
        d = nullptr;
        gui_test::pump_until_idle();
    }
    // A song file saved with the flags it asks for at opening.
    std::string song_file(bool measures_open, bool show_info) {
        g_settings_values.always_open_measures_view = 0;
        saved_doc = wxGetApp().new_empty_song();
        EXPECT_NE(saved_doc, nullptr);
        gui_test::pump_until_idle();
        saved_doc->song().m_measures_view_open = measures_open;
        saved_doc->song().m_show_info_on_open = show_info;
        const std::string path = (dir / "asks.cmp").string();
        EXPECT_TRUE(saved_doc->OnSaveDocument(wxString::FromUTF8(path)));
        close(saved_doc);
        return path;
    }
    // Opens the file and lets the queued opening steps run.
    void open(const std::string& path) {
        opened = wxGetApp().open_document_file(path);
        ASSERT_NE(opened, nullptr);
        gui_test::pump_until_idle();
    }
    wxView* measures() const { return opened ? find(wxGetApp().m_measures_template) : nullptr; }
    wxView* find(wxDocTemplate* t) const {
        for (wxView* v : opened->GetViewsVector())
            if (v->GetClassInfo() == t->GetViewClassInfo()) return v;
        return nullptr;
    }

    test::TempDir dir;
    SETTINGS_VALUES saved_settings = g_settings_values;
    CVorbelDoc* saved_doc = nullptr;
    CVorbelDoc* opened = nullptr;
};

TEST_F(SongOpening, TheChordSheetOpensBySettingOrWhenTheSongWasSavedWithIt) {
    struct ROW {
        int always;
        bool saved_open, sheet;
    };
    for (const ROW row : {ROW{1, false, true}, ROW{0, false, false}, ROW{0, true, true}}) {
        SCOPED_TRACE(testing::Message() << "always " << row.always << ", saved open " << row.saved_open);
        const std::string path = song_file(row.saved_open, false);
        g_settings_values.always_open_measures_view = row.always;
        open(path);
        EXPECT_EQ(measures() != nullptr, row.sheet);
        if (row.sheet) { EXPECT_EQ(wxGetApp().get_active_view(), measures()); }
        close(opened);
    }
    // A new song opens its chord sheet too.
    g_settings_values.always_open_measures_view = 1;
    opened = wxGetApp().new_empty_song();
    gui_test::pump_until([&] { return measures() != nullptr; }, 2000);
    EXPECT_NE(measures(), nullptr);
}

TEST_F(SongOpening, SongInformationOpensByItselfWhenTheSongAsksForIt) {
    const std::string path = song_file(false, true);
    int shown = 0;
    wxTEST_DIALOG(open(path), gui_test::Answering<CSongInfoDlg>([&](CSongInfoDlg*) {
                      ++shown;
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(shown, 1);
}

// Without a stored place the tracks window and the chord sheet are tiled, one above the
// other; the place is stored when the tracks window closes, and the next song keeps it:
// tiled again (a place that was a tab of its own stays one, see ViewWindows).
TEST_F(SongOpening, TheTracksWindowIsTiledUntilItsPlaceIsStored) {
    g_settings_values.tracks_view_window_placement = WINDOWPLACEMENT{};
    g_settings_values.always_open_measures_view = 1;
    opened = wxGetApp().new_empty_song();
    ASSERT_NE(opened, nullptr);
    gui_test::pump_until([&] { return measures() != nullptr; }, 2000);
    gui_test::pump_until_idle();
    ASSERT_NE(measures(), nullptr);
    const wxRect tracks = opened->find_tracks_view()->GetFrame()->GetScreenRect();
    const wxRect sheet = measures()->GetFrame()->GetScreenRect();
    EXPECT_FALSE(tracks.Intersects(sheet)) << "tiled windows side by side or stacked";
    gui_test::keep_window_shot(g_main_frame, "issue-50-new-song-tiled");
    close(opened);
    EXPECT_FALSE(is_placement_empty(g_settings_values.tracks_view_window_placement));

    opened = wxGetApp().new_empty_song();
    gui_test::pump_until([&] { return measures() != nullptr; }, 2000);
    gui_test::pump_until_idle();
    ASSERT_NE(measures(), nullptr);
    EXPECT_FALSE(opened->find_tracks_view()->GetFrame()->GetScreenRect().Intersects(
        measures()->GetFrame()->GetScreenRect()));
}

// An old version-1 song, composed by F7 in its tracks window: the musicians' tracks and
// the MIDI tracks after them keep their rows, with no blank row between them, and the
// MIDI tracks keep their notes.
TEST_F(SongOpening, FSevenOnAnOldVersionOneSongKeepsItsTracksInTheirRows) {
    g_settings_values.always_open_measures_view = 0;
    g_settings_values.composer_replay_after_compose = 0;
    const std::string path = (dir / "old_v1.cmp").string();
    std::filesystem::copy_file(VORBEL_TEST_DATA "/fuzz/song_files/old_v1.cmp", path);
    open(path);
    CSong& song = opened->song();
    auto names = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < 9 && i < song.m_tracks.get_size(); ++i) out.push_back(song.m_tracks.get_at(i)->m_name);
        return out;
    };
    const std::vector<std::string> before = names();
    ASSERT_EQ(before.size(), 9u);
    ASSERT_EQ(before[5], "Keys");
    ASSERT_EQ(before[6], "Fretless Bass");
    auto* view = dynamic_cast<CTracksView*>(opened->find_tracks_view());
    ASSERT_NE(view, nullptr);
    gui_test::settle_song_windows(opened);

    wxWindow* grid = view->grid();
    grid->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([grid] { return wxWindow::FindFocus() == grid; }, 2000));
    wxUIActionSimulator().Char(WXK_F7);
    ASSERT_TRUE(gui_test::pump_until([&] { return opened->get_undo_manager()->undo_count() == 1; },
                                     20000));
    EXPECT_EQ(opened->get_undo_manager()->undo_name().rfind("Compose ", 0), 0u);
    EXPECT_EQ(names(), before);
    for (int i : {5, 6}) {
        const CEventList& list = song.m_tracks.get_at(i)->m_event_list;
        EXPECT_GE(list.count(), 2u) << song.m_tracks.get_at(i)->m_name;   // its note and the end
    }
}

}  // namespace
