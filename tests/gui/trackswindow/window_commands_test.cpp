// Close Extra and Close Other Songs from the Window menu, over the windows of real songs.
// The measures window is a stand-in window of the measures template until that view exists.
#include "gui/app/CMainApp.h"
#include "core/base/settings_values.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "gui/tracks/CTracksView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool enabled(int command) {
    wxUpdateUIEvent e(menu_id(command));
    e.SetEventObject(g_main_frame);
    g_main_frame->ProcessWindowEvent(e);
    return !e.GetSetEnabled() || e.GetEnabled();
}

void run(int command) {
    wxCommandEvent e(wxEVT_MENU, menu_id(command));
    g_main_frame->ProcessWindowEvent(e);
    gui_test::pump_until_idle();
}

std::vector<CVorbelDoc*> songs() {
    std::vector<CVorbelDoc*> docs;
    wxGetApp().collect_open_documents(docs);
    return docs;
}

void close_every_song() {
    for (CVorbelDoc* doc : songs()) {
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
    }
    gui_test::pump_until_idle();
}

// The songs start with their tracks window alone: the tests count the windows commands open.
struct WindowCommands : ::testing::Test {
    void SetUp() override {
        close_every_song();
        g_settings_values.always_open_measures_view = 0;
    }
    void TearDown() override {
        close_every_song();
        g_settings_values.always_open_measures_view = saved_always_open;
        ASSERT_NE(wxGetApp().new_empty_song(), nullptr);   // as after start-up
    }
    int saved_always_open = g_settings_values.always_open_measures_view;
};

TEST_F(WindowCommands, CloseExtraKeepsEveryTracksWindowOfTheSong) {
    CVorbelDoc* doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    gui_test::pump_until_idle();
    EXPECT_FALSE(enabled(cmd::CLOSE_EXTRA));   // nothing to close
    ASSERT_NE(wxGetApp().m_tracks_template->CreateView(doc, wxDOC_NEW), nullptr);
    wxView* measures = wxGetApp().m_measures_template->CreateView(doc, wxDOC_NEW);
    ASSERT_NE(measures, nullptr);
    measures->GetFrame()->Raise();
    gui_test::pump_until_idle();
    ASSERT_EQ(doc->GetViewsVector().size(), 3u);
    ASSERT_TRUE(enabled(cmd::CLOSE_EXTRA));
    run(cmd::CLOSE_EXTRA);
    const auto views = doc->GetViewsVector();
    ASSERT_EQ(views.size(), 2u);
    for (wxView* v : views) EXPECT_NE(dynamic_cast<CTracksView*>(v), nullptr);
    EXPECT_FALSE(enabled(cmd::CLOSE_EXTRA));
}

TEST_F(WindowCommands, CloseOtherSongsOnlyWithAnotherSongOpen) {
    CVorbelDoc* first = wxGetApp().new_empty_song();
    ASSERT_NE(first, nullptr);
    gui_test::pump_until_idle();
    EXPECT_FALSE(enabled(cmd::CLOSE_OTHER_SONGS));
    first->Modify(true);   // the close_untouched_song rule keeps it when the next opens
    CVorbelDoc* second = wxGetApp().new_empty_song();
    ASSERT_NE(second, nullptr);
    gui_test::pump_until_idle();
    ASSERT_EQ(songs().size(), 2u);
    ASSERT_EQ(wxGetApp().get_active_document(), second);
    ASSERT_TRUE(enabled(cmd::CLOSE_OTHER_SONGS));
    first->Modify(false);   // no question about saving
    run(cmd::CLOSE_OTHER_SONGS);
    EXPECT_EQ(songs(), std::vector<CVorbelDoc*>{second});
    EXPECT_FALSE(enabled(cmd::CLOSE_OTHER_SONGS));
}

}  // namespace
