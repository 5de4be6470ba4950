// Finding and opening the windows of a song from the View menu, their titles, Tile
// Tracks and Measures, and closing the tracks window. The measures, piano roll and event
// list windows are their templates' stand-in windows until those views exist.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/app/view_window_commands.h"
#include "core/base/settings_values.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "core/song/CSong.h"
#include "tracks/tracks_support.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <wx/aui/tabmdi.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

using namespace tracks_test;

namespace {

class ViewWindows : public TracksWindow {
protected:
    ViewWindows() { tracks_window_alone = true; }   // the tests count the windows the commands open
    void TearDown() override {
        g_doc_command_hooks.enter_number = saved_enter_number;
        g_settings_values = saved_settings;
        g_tile_without_asking = 0;
        TracksWindow::TearDown();
    }
    void run(int command) {
        wxCommandEvent e(wxEVT_MENU, menu_id(command));
        g_main_frame->ProcessWindowEvent(e);
        gui_test::pump_until_idle();
    }
    wxView* active() const { return wxGetApp().get_active_view(); }
    static bool enabled(int command) {
        wxUpdateUIEvent e(menu_id(command));
        e.SetEventObject(g_main_frame);
        g_main_frame->ProcessWindowEvent(e);
        return !e.GetSetEnabled() || e.GetEnabled();
    }
    wxView* only(wxDocTemplate* view_template) {
        wxView* found = nullptr;
        for (wxView* v : doc->GetViewsVector())
            if (v->GetClassInfo() == view_template->GetViewClassInfo()) {
                EXPECT_EQ(found, nullptr) << "a second window of the kind";
                found = v;
            }
        return found;
    }
    static std::string title(wxView* v) { return static_cast<wxAuiMDIChildFrame*>(v->GetFrame())->GetTitle().utf8_string(); }
    std::string song_title() const { return doc->GetUserReadableName().utf8_string(); }

    CMainApp& app = wxGetApp();
    decltype(g_doc_command_hooks.enter_number) saved_enter_number = g_doc_command_hooks.enter_number;
    SETTINGS_VALUES saved_settings = g_settings_values;
};

TEST_F(ViewWindows, CtrlTwoBringsTheMeasuresWindowForwardInsteadOfASecond) {
    grid->SetFocus();
    gui_test::pump_until([&] { return wxWindow::FindFocus() == grid; });
    gui_test::key('2', wxMOD_CONTROL);   // in the grid, which takes plain digits as typing
    gui_test::pump_until([&] { return doc->GetViewsVector().size() == 2; }, 1000);
    wxView* measures = only(app.m_measures_template);
    ASSERT_NE(measures, nullptr);
    EXPECT_EQ(active(), measures);
    EXPECT_EQ(title(measures), song_title() + " - Measures (Ctrl+2)");

    run(cmd::VIEW_TRACKS);
    EXPECT_EQ(active(), view);
    run(cmd::VIEW_MEASURES);
    EXPECT_EQ(only(app.m_measures_template), measures);
    EXPECT_EQ(active(), measures);
    EXPECT_EQ(doc->GetViewsVector().size(), 2u);
}

TEST_F(ViewWindows, PianoRollPerCurrentTrack) {
    midi_track(0, 0, 0).m_name = "Bass";
    midi_track(1, 0, 1).m_name = "Keys";
    go_to(0, 0);
    auto ctrl_p = [&] {
        gui_test::key('p', wxMOD_CONTROL);
    };
    ctrl_p();
    wxView* first = active();
    ASSERT_NE(first, view);
    EXPECT_EQ(title(first), song_title() + " - Piano Roll (track 1: Bass)");
    run(cmd::VIEW_TRACKS);
    ctrl_p();
    EXPECT_EQ(active(), first);
    EXPECT_EQ(doc->GetViewsVector().size(), 2u);

    run(cmd::VIEW_TRACKS);
    go_to(1, 0);
    run(cmd::VIEW_PIANO_ROLL);
    EXPECT_EQ(doc->GetViewsVector().size(), 3u);
    EXPECT_EQ(title(active()), song_title() + " - Piano Roll (track 2: Keys)");
}

TEST_F(ViewWindows, AlternateTitlesPutTheKindFirstAndJoinTheEventListTrackWithADash) {
    midi_track(0, 0, 0).m_name = "Bass";
    go_to(0, 0);
    run(cmd::VIEW_EVENT_LIST);
    wxView* events = active();
    const std::string t = song_title();
    EXPECT_EQ(title(events), t + " - Event List (track 1: Bass)");
    g_settings_values.use_alternate_title_bar_format = 1;
    doc->update_view_titles();
    EXPECT_EQ(title(events), "Event List - " + t + " (track 1 - Bass)");
    EXPECT_EQ(title(view), "Tracks - " + t + " (Ctrl+1)");
}

// The lower window's height over the notebook's, in percent.
int lower_share(wxView* upper, wxView* lower) {
    const wxRect up = upper->GetFrame()->GetScreenRect();
    const wxRect down = lower->GetFrame()->GetScreenRect();
    EXPECT_LT(up.GetBottom(), down.GetTop());
    const int total = g_main_frame->GetNotebook()->GetClientSize().y;
    // The two share the whole height but for their tab rows and the sash: no other pane
    // takes a part.
    EXPECT_GT(up.height + down.height, total * 85 / 100) << up.height << " + " << down.height << " of " << total;
    return (down.height * 100 + total / 2) / total;
}

// Tracks on top, then the measures window active goes on top.
TEST_F(ViewWindows, TileAsksTheSecondTimeWithTheLastAnswer) {
    std::vector<int> proposed;
    int answer = 70;
    g_doc_command_hooks.enter_number = [&](const std::string& title, const std::string& prompt, int lo, int hi, int help,
                                           int& value) {
        EXPECT_EQ(title, "Tile Tracks and Measures");
        EXPECT_EQ(prompt, "Enter tracks view height %");
        EXPECT_EQ(std::vector<int>({lo, hi, help}), std::vector<int>({10, 90, 380}));
        proposed.push_back(value);
        value = answer;
        return true;
    };
    g_settings_values.tracks_view_auto_tile_vertical_pct = 50;
    g_tile_without_asking = 1;   // as when the tracks window opened without a stored placement
    run(cmd::TILE_TRACKS_AND_MEASURES);
    EXPECT_TRUE(proposed.empty());
    wxView* measures = only(app.m_measures_template);
    ASSERT_NE(measures, nullptr);
    EXPECT_EQ(active(), view);   // the tracks window on top ends active
    // Tab rows and the sash take their part of the height: the share comes within a few percent.
    EXPECT_NEAR(lower_share(view, measures), 50, 6);

    run(cmd::TILE_TRACKS_AND_MEASURES);
    EXPECT_EQ(proposed, std::vector<int>{50});
    EXPECT_EQ(g_settings_values.tracks_view_auto_tile_vertical_pct, 70);
    EXPECT_NEAR(lower_share(view, measures), 30, 6);
    keep_screenshot(g_main_frame, "issue-26-tile-tracks-and-measures");

    // The measures window active: it goes on top.
    static_cast<wxAuiMDIChildFrame*>(measures->GetFrame())->Activate();
    gui_test::pump_until_idle();
    ASSERT_EQ(active(), measures);
    answer = 40;
    run(cmd::TILE_TRACKS_AND_MEASURES);
    EXPECT_EQ(active(), measures);
    EXPECT_NEAR(lower_share(measures, view), 40, 6);

    answer = 0;
    g_doc_command_hooks.enter_number = [](const std::string&, const std::string&, int, int, int, int&) { return false; };
    run(cmd::TILE_TRACKS_AND_MEASURES);   // Cancel changes nothing
    EXPECT_EQ(g_settings_values.tracks_view_auto_tile_vertical_pct, 40);
}

// A tile keeps its shares while the height it shares changes, as when the window
// manager's maximise of a first start lands after the tile on a busy machine (here the
// transport bar hidden and shown, which no window manager delays); once its sash is
// dragged by hand, the windows keep the heights the drag gave them.
TEST_F(ViewWindows, ATileKeepsItsSharesAsItsHeightChangesUntilItsSashIsDragged) {
    g_settings_values.tracks_view_auto_tile_vertical_pct = 50;
    g_tile_without_asking = 1;
    run(cmd::TILE_TRACKS_AND_MEASURES);
    wxView* measures = only(app.m_measures_template);
    ASSERT_NE(measures, nullptr);
    ASSERT_NEAR(lower_share(view, measures), 50, 6);
    wxAuiNotebook* notebook = g_main_frame->GetNotebook();
    wxWindow* lower = measures->GetFrame();
    // View > Transport, and the panes laid out again at the notebook's new height: how
    // much that grew.
    bool bar_shown = true;
    const auto toggle_transport_bar = [&] {
        const int height = notebook->GetClientSize().y;
        run(cmd::VIEW_TRANSPORT);
        bar_shown = !bar_shown;
        EXPECT_TRUE(gui_test::pump_until([&] { return notebook->GetClientSize().y != height; })) << "the height stayed";
        gui_test::pump_until_idle();
        return notebook->GetClientSize().y - height;
    };
    struct ShowTheBar {
        const bool& shown;
        std::function<int()> toggle;
        ~ShowTheBar() {
            if (!shown) toggle();
        }
    } show_the_bar{bar_shown, toggle_transport_bar};
    int lower_height = lower->GetSize().y;
    const int grown = toggle_transport_bar();
    ASSERT_GT(grown, 20);
    EXPECT_NEAR(lower->GetSize().y, lower_height + grown / 2, 1) << "the tile left the lower window its height";
    lower_height = lower->GetSize().y;

    // The sash between the two, just above the lower pane's tab row, dragged 60 pixels up.
    wxAuiTabCtrl* lower_tabs = nullptr;
    int index = -1;
    ASSERT_TRUE(notebook->FindTab(lower, &lower_tabs, &index));
    const wxPoint sash(notebook->GetClientSize().x / 2, lower_tabs->GetPosition().y - 3);
    gui_test::act_until([&] { gui_test::drag(notebook, sash, {sash - wxPoint(0, 30), sash - wxPoint(0, 60)}); },
                        [&] { return lower->GetSize().y > lower_height + 30; }, 1000);
    const int dragged = lower->GetSize().y;
    ASSERT_GT(dragged, lower_height + 30) << "no drag of the sash reached it";
    EXPECT_LT(toggle_transport_bar(), -20);
    EXPECT_EQ(lower->GetSize().y, dragged) << "the tile took back the height the drag gave";
}

// A first run tiles its start-up song unasked. A song made later and tiled takes the
// whole height, with that song still open and after it was closed: no pane of the
// earlier tiling keeps a share.
TEST_F(ViewWindows, TileAfterTheStartUpSongWasTiledTakesTheWholeHeight) {
    int answer = 70;
    g_doc_command_hooks.enter_number = [&](const std::string&, const std::string&, int, int, int, int& value) {
        value = answer;
        return true;
    };
    std::vector<CVorbelDoc*> songs;
    struct CloseSongs {
        std::vector<CVorbelDoc*>& songs;
        ~CloseSongs() {
            for (CVorbelDoc* song : songs) {
                song->Modify(false);
                wxGetApp().doc_manager()->CloseDocument(song, true);
            }
            gui_test::pump_until_idle(3000);
        }
    } close_songs{songs};
    g_settings_values.first_time_run = 1;
    g_settings_values.tracks_view_window_placement = {};
    g_settings_values.always_open_measures_view = 1;
    CVorbelDoc* start_up = app.new_empty_song();
    ASSERT_NE(start_up, nullptr);
    songs.push_back(start_up);
    gui_test::settle_song_windows(start_up, false);
    ASSERT_TRUE(gui_test::pump_until_idle(3000));
    wxView* start_up_measures = find_song_view(start_up, app.m_measures_template);
    ASSERT_NE(start_up_measures, nullptr);
    // Tiled by itself, the chord sheet opened last on top.
    ASSERT_NEAR(lower_share(start_up_measures, start_up->find_tracks_view()), 50, 6);
    g_settings_values.first_time_run = 0;
    g_settings_values.tracks_view_window_placement = saved_settings.tracks_view_window_placement;
    g_settings_values.always_open_measures_view = 0;

    CVorbelDoc* later = app.new_empty_song();
    ASSERT_NE(later, nullptr);
    songs.push_back(later);
    gui_test::settle_song_windows(later);
    wxView* tracks = later->find_tracks_view();
    run(cmd::TILE_TRACKS_AND_MEASURES);
    wxView* measures = find_song_view(later, app.m_measures_template);
    ASSERT_NE(measures, nullptr);
    EXPECT_NEAR(lower_share(tracks, measures), 30, 6);

    // The start-up song closed as the user closes it, by its tracks window.
    start_up->Modify(false);
    start_up->find_tracks_view()->GetFrame()->Close();
    songs.erase(songs.begin());
    ASSERT_TRUE(gui_test::pump_until_idle(3000));
    answer = 40;
    run(cmd::TILE_TRACKS_AND_MEASURES);
    EXPECT_NEAR(lower_share(tracks, measures), 60, 6);
}

// The tracks window's place when its song closed comes back with the next song: tiled
// with the measures window when it was tiled, else alone in its tab.
TEST_F(ViewWindows, TheNextSongOpensTiledWhenTheLastOneClosedTiled) {
    g_settings_values.first_time_run = 0;
    g_settings_values.tracks_view_auto_tile_vertical_pct = 60;
    g_tile_without_asking = 1;
    run(cmd::TILE_TRACKS_AND_MEASURES);
    ASSERT_NEAR(lower_share(view, only(app.m_measures_template)), 40, 6);
    auto close_and_open_another = [this] {
        doc->Modify(false);
        view->GetFrame()->Close();   // as the user closes the song, by its tracks window
        doc = nullptr;
        view = nullptr;
        EXPECT_TRUE(gui_test::pump_until_idle(3000));
        doc = app.new_empty_song();
        ASSERT_NE(doc, nullptr);
        gui_test::settle_song_windows(doc, false);
        EXPECT_TRUE(gui_test::pump_until_idle(3000));
        view = dynamic_cast<CTracksView*>(doc->find_tracks_view());
        ASSERT_NE(view, nullptr);
        grid = view->grid();
    };
    close_and_open_another();
    wxView* measures = only(app.m_measures_template);
    ASSERT_NE(measures, nullptr) << "not tiled again";
    EXPECT_NEAR(lower_share(view, measures), 40, 6);

    // Alone in its tab when the song closed: alone again.
    measures->GetFrame()->Close();
    EXPECT_TRUE(gui_test::pump_until_idle(3000));
    close_and_open_another();
    EXPECT_EQ(only(app.m_measures_template), nullptr);
}

TEST_F(ViewWindows, TileReopensAClosedTracksWindowBelowTheActiveMeasures) {
    run(cmd::VIEW_MEASURES);
    wxView* measures = active();
    ASSERT_NE(measures, view);
    delete view;   // the song keeps its measures window
    view = nullptr;
    gui_test::pump_until_idle();
    ASSERT_EQ(doc->find_tracks_view(), nullptr);
    ASSERT_EQ(active(), measures);
    // Without the tracks window there is no current track to show.
    EXPECT_FALSE(enabled(cmd::VIEW_PIANO_ROLL));
    EXPECT_FALSE(enabled(cmd::VIEW_EVENT_LIST));
    EXPECT_TRUE(enabled(cmd::VIEW_TRACKS));

    g_tile_without_asking = 1;
    run(cmd::TILE_TRACKS_AND_MEASURES);
    wxView* tracks = doc->find_tracks_view();
    ASSERT_NE(tracks, nullptr);
    EXPECT_EQ(active(), measures);   // the measures window stays on top and active
    EXPECT_NEAR(lower_share(measures, tracks), 50, 6);
}

TEST_F(ViewWindows, ClosingTheTracksFrameClosesTheSongAskingOnce) {
    run(cmd::VIEW_MEASURES);
    doc->set_modified(true);
    int asked = 0;
    auto answer = [&](int button) {
        return gui_test::Answering<wxMessageDialog>([&asked, button](wxMessageDialog*) {
            ++asked;
            return button;
        });
    };
    wxTEST_DIALOG(view->GetFrame()->Close(), answer(wxID_CANCEL));
    gui_test::pump_until_idle();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(doc->GetViewsVector().size(), 2u);   // Cancel keeps every window

    const std::size_t songs = app.doc_manager()->GetDocumentsVector().size();
    wxTEST_DIALOG(view->GetFrame()->Close(), answer(wxID_NO));
    doc = nullptr;   // gone with its windows
    gui_test::pump_until_idle();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(app.doc_manager()->GetDocumentsVector().size(), songs - 1);
}

}  // namespace

namespace {

// Window > Close All closes page after page: each song goes with its first page, once.
TEST_F(ViewWindows, WindowCloseAllClosesEverySongWithItsWindows) {
    run(cmd::VIEW_MEASURES);
    CVorbelDoc* other = app.new_empty_song();
    ASSERT_NE(other, nullptr);
    gui_test::pump_until_idle();
    wxMenu* window = g_main_frame->GetWindowMenu();
    const int close_all = window->FindItem("Close All");
    ASSERT_NE(close_all, wxNOT_FOUND);
    wxCommandEvent e(wxEVT_MENU, close_all);
    g_main_frame->ProcessWindowEvent(e);
    doc = nullptr;
    gui_test::pump_until_idle();
    EXPECT_EQ(g_main_frame->GetNotebook()->GetPageCount(), 0u);
    EXPECT_TRUE(app.doc_manager()->GetDocumentsVector().empty());
    ASSERT_NE(app.new_empty_song(), nullptr);   // as after start-up
    gui_test::pump_until_idle();
}

}  // namespace
