// Song windows closed from elsewhere while a modal box runs: the box ends first (as its
// Cancel or its only button would), then the song closes; Escape ends the welcome box.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/controls/CNeverShowAgainDlg.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/base/modal_boxes.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "gui/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

bool song_open(CVorbelDoc* doc) {
    return std::ranges::count(wxGetApp().doc_manager()->GetDocumentsVector(), doc) > 0;
}

wxDialog* shown_dialog() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) return d;
    return nullptr;
}

// A new song whose tracks window queues the welcome box, as the first window of a run does.
CVorbelDoc* song_with_welcome() {
    g_tracks_welcome_shown = false;
    g_settings_values.dont_show_welcome_message = 0;
    return wxGetApp().new_empty_song();
}

struct BOX_KIND {
    const char* name;
    bool welcome;                     // the box comes by itself with the song's window
    std::function<void()> open;       // otherwise: opens it and returns when it ends
};

}  // namespace

TEST(ModalBoxes, ASongClosedUnderAnOpenBoxEndsTheBoxFirst) {
    gui_test::RealDialogs real;
    const BOX_KIND kinds[] = {
        {"welcome box", true, {}},
        {"message box", false, [] { warning_box("A file could not be read."); }},
        {"template dialog", false, [] {
             wxCommandEvent go_to(wxEVT_MENU, menu_id(cmd::GO_TO));
             g_main_frame->ProcessWindowEvent(go_to);
         }},
    };
    for (const BOX_KIND& kind : kinds) {
        // Both ways a song window is closed from elsewhere: its window, and the song itself.
        for (const bool whole_song : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (whole_song ? ", song closed" : ", window closed"));
            CVorbelDoc* doc = kind.welcome ? song_with_welcome() : wxGetApp().new_empty_song();
            ASSERT_NE(doc, nullptr);
            bool closed_under_box = false;
            gui_test::WhenReady close([] { return modal_box_running(); }, [&] {
                closed_under_box = modal_box_running();
                if (whole_song)
                    wxGetApp().doc_manager()->CloseDocument(doc);
                else
                    doc->GetFirstView()->GetFrame()->Close();
                // Nothing is gone while the box runs.
                EXPECT_TRUE(song_open(doc));
            });
            if (kind.open) kind.open();
            EXPECT_TRUE(gui_test::pump_until([&] { return !song_open(doc); }, 10000));
            EXPECT_TRUE(closed_under_box);
            EXPECT_FALSE(modal_box_running());
        }
    }
    g_settings_values.dont_show_welcome_message = 1;
}

TEST(ModalBoxes, EscapeEndsTheWelcomeBoxWithItsOnlyButton) {
    gui_test::RealDialogs real;
    CNeverShowAgainDlg* escaped = nullptr;
    wxUIActionSimulator sim;
    gui_test::WhenReady press([] { return dynamic_cast<CNeverShowAgainDlg*>(shown_dialog()) != nullptr; }, [&] {
        auto* box = dynamic_cast<CNeverShowAgainDlg*>(shown_dialog());
        box->Raise();
        gui_test::pump_until([box] { return wxGetTopLevelParent(wxWindow::FindFocus()) == box; }, 2000);
        escaped = box;
        sim.Char(WXK_ESCAPE);
    });
    // A key that went to no window (the box just mapped) is pressed again; the box ends
    // should the keys do nothing, so that the test cannot hang.
    wxLongLong escaped_at = 0;
    gui_test::WhenReady again([&] { return escaped_at != 0 && wxGetLocalTimeMillis() - escaped_at > 3000; },
                              [&] {
                                  if (shown_dialog() == escaped) sim.Char(WXK_ESCAPE);
                              });
    gui_test::WhenReady stop(
        [&] {
            if (escaped && escaped_at == 0) escaped_at = wxGetLocalTimeMillis();
            return escaped_at != 0 && wxGetLocalTimeMillis() - escaped_at > 8000;
        },
        [] {
            if (wxDialog* box = shown_dialog()) box->EndModal(wxID_CANCEL);
        });
    CVorbelDoc* doc = song_with_welcome();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(gui_test::pump_until([&] { return escaped && !shown_dialog(); }, 20000));
    EXPECT_FALSE(stop.done()) << "Escape left the box open";
    // OK keeps the box's ticked "Never show this message again".
    EXPECT_EQ(g_settings_values.dont_show_welcome_message, 1);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
    g_settings_values.dont_show_welcome_message = 1;
}

TEST(ModalBoxes, TheSaveQuestionNamesTheSongWithoutItsMarkUnderTheProgramsName) {
    CVorbelDoc* doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    doc->set_modified(true);
    const std::string title = doc->GetTitle().utf8_string();
    ASSERT_EQ(title.back(), '*');
    std::string text, caption;
    gui_test::Answering<wxMessageDialog> answer([&](wxMessageDialog* box) {
        text = box->GetMessage().utf8_string();
        caption = box->GetTitle().utf8_string();
        return wxID_NO;
    });
    wxTEST_DIALOG(EXPECT_TRUE(wxGetApp().doc_manager()->CloseDocument(doc)), answer);
    EXPECT_EQ(text, "Do you want to save changes to " + title.substr(0, title.size() - 1) + "?");
    EXPECT_EQ(caption, APPLICATION_TITLE);
}
