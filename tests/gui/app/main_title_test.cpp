// The main window's title always names the active song (also after a failed open, a
// close and a click on another song's tab), and its placement comes back exactly.
#include "gui/app/CMainApp.h"
#include "core/app/main_window_text.h"
#include "core/base/message_boxes.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/base/modal_boxes.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/display.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <memory>

namespace {

std::string title() { return g_main_frame->GetTitle().utf8_string(); }

std::string title_of(CVorbelDoc* doc) {
    return "VORBEL Rozavediradi 6 - " + doc->GetTitle().utf8_string() + " (no current style)";
}

// Clicks the tab of the song's window as the user would.
void click_tab(CVorbelDoc* doc) {
    wxAuiNotebook* nb = g_main_frame->GetNotebook();
    wxWindow* page = doc->GetFirstView()->GetFrame();
    wxAuiTabCtrl* ctrl = nullptr;
    int idx = -1;
    ASSERT_TRUE(nb->FindTab(page, &ctrl, &idx));
    wxUIActionSimulator sim;
    gui_test::act_until(
        [&] {
            const wxRect r = ctrl->GetPage(idx).rect;
            gui_test::click_at(ctrl, wxPoint(r.x + 8, r.y + r.height / 2));
        },
        [&] { return nb->GetPage(nb->GetSelection()) == page; }, 4000);
    gui_test::display_caught_up();
}

}  // namespace

TEST(MainTitle, NamesTheActiveSongAfterFailedOpensClosesAndTabClicks) {
    CMainApp& app = wxGetApp();
    test::TempDir dir;
    CVorbelDoc* first = app.new_empty_song();
    CVorbelDoc* second = app.new_empty_song();
    ASSERT_TRUE(first && second);
    for (CVorbelDoc* doc : {first, second}) gui_test::settle_song_windows(doc, false);
    EXPECT_EQ(title(), title_of(second));

    // A damaged Standard MIDI File: its own message, and the title still names the song.
    test::write_file(dir / "broken.mid", "MThd but nothing more");
    {
        test::BoxRecorder boxes;
        EXPECT_EQ(app.open_document_file((dir / "broken.mid").string()), nullptr);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        // It names the file, then what is wrong in it.
        EXPECT_EQ(boxes.boxes[0].text.rfind("Unable to load " + (dir / "broken.mid").string() + ".\nInvalid MIDI file", 0), 0u)
            << boxes.boxes[0].text;
    }
    EXPECT_EQ(title(), title_of(second));

    click_tab(first);
    EXPECT_EQ(app.get_active_document(), first);
    EXPECT_EQ(title(), title_of(first));
    click_tab(second);
    EXPECT_EQ(title(), title_of(second));

    app.doc_manager()->CloseDocument(second, true);
    gui_test::pump_until_idle();
    EXPECT_EQ(app.get_active_document(), first);
    EXPECT_EQ(title(), title_of(first));
    app.doc_manager()->CloseDocument(first, true);
}

// File > Close on the last song, chosen as the menu dispatches it: the title names no
// song any more.
TEST(MainTitle, NamesNoSongOnceTheLastSongClosed) {
    CMainApp& app = wxGetApp();
    app.doc_manager()->CloseDocuments(true);   // the song of the start
    gui_test::pump_until_idle();
    CVorbelDoc* only = app.new_empty_song();
    ASSERT_NE(only, nullptr);
    ASSERT_EQ(title(), title_of(only));
    const std::string empty = compose_main_title(APPLICATION_TITLE, false, "", "", false);
    wxCommandEvent close(wxEVT_MENU, menu_id(cmd::FILE_CLOSE));
    close.SetEventObject(g_main_frame->GetMenuBar());
    g_main_frame->ProcessWindowEvent(close);
    EXPECT_TRUE(gui_test::pump_until([&] { return app.get_active_document() == nullptr; }));
    EXPECT_TRUE(gui_test::pump_until([&] { return title() == empty; })) << title();
}

// Each "start" is a new main window made from the stored placement, as at the next run.
TEST(MainPlacement, TheStoredRectangleAndMaximisedStateComeBack) {
    SETTINGS_VALUES& s = g_settings_values;
    const SETTINGS_VALUES saved = s;
    CMainFrame* const running = g_main_frame;
    auto start = [running] {
        std::unique_ptr<CMainFrame> frame(new CMainFrame(nullptr));
        g_main_frame = running;
        return frame;
    };
    auto stored = [&s] {
        return wxRect(wxPoint(s.main_window_placement_left, s.main_window_placement_top),
                      wxPoint(s.main_window_placement_right - 1, s.main_window_placement_bottom - 1));
    };
    s.main_window_placement_left = 60;
    s.main_window_placement_top = 40;
    s.main_window_placement_right = 960;
    s.main_window_placement_bottom = 680;
    s.main_window_placement_status = 1;
    {
        auto frame = start();
        EXPECT_EQ(frame->GetRect(), wxRect(60, 40, 900, 640));
        const wxRect moved(100, 70, 800, 500);
        frame->SetSize(moved);
        frame->store_placement();
        EXPECT_EQ(stored(), moved);
        EXPECT_EQ(s.main_window_placement_status, 1);
    }
    {
        auto frame = start();
        EXPECT_EQ(frame->GetRect(), wxRect(100, 70, 800, 500));
        frame->Maximize(true);
        frame->Show();
        ASSERT_TRUE(gui_test::pump_until([&] { return frame->IsMaximized(); }));
        frame->store_placement();
        EXPECT_EQ(s.main_window_placement_status, 3);
        EXPECT_EQ(stored().GetSize(), wxSize(800, 500));
    }
    {
        auto frame = start();
        frame->Show();
        EXPECT_TRUE(gui_test::pump_until([&] { return frame->IsMaximized(); }));
    }
    s = saved;
    gui_test::pump_until_idle();
}

// Exit (Ctrl+Q) with a changed song: behind the save question the main window stays as
// it is (maximised on a desktop), Cancel leaves it so, and the placement stored on the
// way is the window's normal rectangle, kept at a usable size on the screen.
TEST(MainPlacement, ExitWithAChangedSongLeavesTheWindowAsItIsBehindTheSaveQuestion) {
    CMainApp& app = wxGetApp();
    CVorbelDoc* doc = app.get_active_document();
    const bool made = !doc;
    if (made) {
        doc = app.new_empty_song();
        ASSERT_NE(doc, nullptr);
        gui_test::settle_song_windows(doc);
    }
    doc->Modify(true);
    const bool maximized = g_main_frame->IsMaximized();
    // Where the window's content lies on the screen: wxGTK's own idea of a maximised
    // frame's outer corner depends on which of the window manager's notices came last.
    const auto on_screen = [] {
        return wxRect(g_main_frame->ClientToScreen(wxPoint(0, 0)), g_main_frame->GetClientSize());
    };
    const wxRect before = on_screen();
    const wxRect normal = maximized ? g_main_frame->normal_rect() : g_main_frame->GetRect();
    gui_test::RealDialogs real;
    wxUIActionSimulator sim;
    bool asked = false, maximized_while_asked = false;
    wxRect rect_while_asked;
    // A second and a half after the question shows, as the user looks at it, Cancel.
    wxLongLong asked_at = 0;
    gui_test::WhenReady cancel(
        [&] {
            if (!modal_box_running()) return false;
            if (asked_at == 0) asked_at = wxGetLocalTimeMillis();
            return wxGetLocalTimeMillis() - asked_at >= 1500;
        },
        [&] {
            asked = true;
            maximized_while_asked = g_main_frame->IsMaximized();
            rect_while_asked = on_screen();
            gui_test::keep_window_shot(g_main_frame, "issue-75-exit-question");
            sim.Char(WXK_ESCAPE);   // Cancel
        });
    // Ends the question should the key do nothing, so that the test cannot hang.
    gui_test::WhenReady stop([&] { return asked_at != 0 && wxGetLocalTimeMillis() - asked_at > gui_test::scaled_ms(8000); },
                             [] { close_after_modal_boxes([] {}); });
    gui_test::activate(g_main_frame);
    sim.MouseMove(g_main_frame->GetScreenRect().GetPosition() + wxPoint(g_main_frame->GetSize().x / 2, 200));
    ASSERT_TRUE(gui_test::act_until([&] { sim.Char('q', wxMOD_CONTROL); }, [&] { return asked_at != 0; }, 4000));
    ASSERT_TRUE(gui_test::pump_until([&] { return asked && !modal_box_running(); }, 15000));
    EXPECT_FALSE(stop.done()) << "Escape left the question open";
    gui_test::display_caught_up();   // what the window manager did meanwhile
    EXPECT_EQ(maximized_while_asked, maximized);
    EXPECT_EQ(rect_while_asked, before);
    EXPECT_EQ(g_main_frame->IsMaximized(), maximized);
    EXPECT_EQ(on_screen(), before);
    const SETTINGS_VALUES& s = g_settings_values;
    // Stored from the work area's corner.
    const wxPoint work = wxDisplay(g_main_frame).GetClientArea().GetPosition();
    EXPECT_EQ(wxRect(wxPoint(s.main_window_placement_left, s.main_window_placement_top) + work,
                     wxPoint(s.main_window_placement_right - 1, s.main_window_placement_bottom - 1) + work),
              normal);
    EXPECT_GE(s.main_window_placement_right - s.main_window_placement_left, MAIN_WINDOW_MIN_WIDTH);
    EXPECT_GE(s.main_window_placement_bottom - s.main_window_placement_top, MAIN_WINDOW_MIN_HEIGHT);
    EXPECT_EQ(s.main_window_placement_status, maximized ? 3 : 1);
    // The song stays, as Cancel asks.
    EXPECT_TRUE(std::ranges::count(app.doc_manager()->GetDocumentsVector(), doc));
    doc->Modify(false);
    if (made) app.doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
}
