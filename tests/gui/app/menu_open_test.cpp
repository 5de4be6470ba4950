// Opening the menu bar's Measures menu from the tracks window, with the keyboard as a
// user does: the song's measures window comes forward and the menu's items answer.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/CFilePath.h"
#include "core/base/program_folder.h"
#include "common/test_support.h"
#include "gui/base/CHelpSystem.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/measures/measures_command_ids.h"
#include "gui/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(MenuOpen, TheMeasuresMenuBringsTheSongsMeasuresWindowAndItsItemsAnswer) {
    CMainApp& app = wxGetApp();
    CVorbelDoc* doc = app.new_empty_song();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(dynamic_cast<CTracksView*>(app.get_active_view()), nullptr);
    g_main_frame->Raise();
    gui_test::display_caught_up();
    const gui_test::SHOWN_MENU menu =
        gui_test::use_popup(g_main_frame, [] { wxUIActionSimulator().Char('m', wxMOD_ALT); });
    ASSERT_TRUE(menu.shown) << "main frame: Alt+M";
    EXPECT_NE(dynamic_cast<CMeasuresView*>(app.get_active_view()), nullptr);
    const gui_test::SHOWN_ITEM* edit_chord = menu.find(menu_id(mcmd::EDIT_CHORD));
    ASSERT_NE(edit_chord, nullptr);
    EXPECT_TRUE(edit_chord->enabled) << "Measures menu: \"" << edit_chord->label << "\"";
    // And back: the Tracks menu brings the tracks window forward.
    const gui_test::SHOWN_MENU tracks =
        gui_test::use_popup(g_main_frame, [] { wxUIActionSimulator().Char('k', wxMOD_ALT); });
    ASSERT_TRUE(tracks.shown) << "main frame: Alt+K";
    EXPECT_NE(dynamic_cast<CTracksView*>(app.get_active_view()), nullptr);
    doc->Modify(false);
    app.doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
}

namespace {

// Alt+H opens the Help menu, then the item's mnemonic chooses it.
void choose_help_item(char mnemonic) {
    gui_test::activate(g_main_frame);
    bool menu_opened = false;
    auto opened = [&](wxMenuEvent& e) {
        menu_opened = true;
        e.Skip();
    };
    g_main_frame->Bind(wxEVT_MENU_OPEN, opened);
    wxUIActionSimulator sim;
    EXPECT_TRUE(gui_test::act_until([&] { sim.Char('h', wxMOD_ALT); }, [&] { return menu_opened; }, 4000));
    EXPECT_TRUE(gui_test::pump_until(gui_test::menu_up)) << "the Help menu took no keys";
    gui_test::key(mnemonic);
    g_main_frame->Unbind(wxEVT_MENU_OPEN, opened);
}

}  // namespace

// Help > View Readme is offered and has a file to show beside the program.
TEST(HelpMenu, ViewReadmeHasAShippedFile) {
    EXPECT_TRUE(gui_test::menu_bar_item(menu_id(cmd::HELP_VIEW_README)).enabled);
    EXPECT_TRUE(file_exists(get_program_folder() + "Readme.txt")) << get_program_folder();
}

// Help > View Readme, chosen from the menu: the desktop's opener gets the file; where
// there is no opener, or it finds no program for the file, the help viewer shows it.
TEST(HelpMenu, ViewReadmeShowsTheFileWhereverTheDesktopCannot) {
    gui_test::StandInOpener opener;
    const fs::path& bin = opener.folder();
    const std::string readme = get_program_folder() + "Readme.txt";
    struct Case {
        const char* opener;   // the script standing in for xdg-open; null: none
        bool in_help;
    };
    const Case cases[] = {
        {nullptr, true},
        {"#!/bin/sh\necho \"$1\" > \"$0.args\"\nexit 3\n", true},
        {"#!/bin/sh\necho \"$1\" > \"$0.args\"\nexit 0\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener ? c.opener : "no opener");
        fs::remove(bin / "xdg-open.args");
        opener.set(c.opener);
        g_help_system.close_all();
        gui_test::pump_until_idle();
        choose_help_item('r');   // View Readme
        if (c.opener) {
            EXPECT_TRUE(gui_test::pump_until([&] { return fs::exists(bin / "xdg-open.args"); }, 3000));
            EXPECT_EQ(test::read_file(bin / "xdg-open.args"), readme + "\n");
        }
        if (c.in_help) {
            EXPECT_TRUE(gui_test::pump_until([] { return g_help_system.current_page() == "Readme.txt"; }, 5000));
        } else {
            gui_test::pump_events(1500);   // a while after the opener ran: a failure would show the viewer
            EXPECT_FALSE(g_help_system.is_open());
        }
    }
    g_help_system.close_all();
    gui_test::pump_until_idle();
}

// Help > Go To ... Web Site and Check For Program Update, chosen from the menu: where
// there is no opener, or it fails, a box says so and gives the address.
TEST(HelpMenu, WebAddressesSayWhereNoProgramOpensThem) {
    gui_test::StandInOpener opener;
    struct Case {
        char mnemonic;
        const char* opener;   // the script standing in for xdg-open; null: none
        std::string told;
    };
    const std::string site = "https://www.halvern.example/";
    const std::string update = "https://www.halvern.example/cgi-bin/vorbel_pro_6_update_check.cgi?";
    const Case cases[] = {
        {'g', nullptr, "The web site cannot be opened: no program on this desktop opens web pages.\n\nIts address is " + site},
        {'g', "#!/bin/sh\nexit 3\n",
         "The web site cannot be opened: no program on this desktop opens web pages.\n\nIts address is " + site},
        {'c', nullptr,
         "The program update check cannot be opened: no program on this desktop opens web pages.\n\nIts address is " +
             update},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.mnemonic) + (c.opener ? " failing opener" : " no opener"));
        opener.set(c.opener);
        test::BoxRecorder boxes;
        choose_help_item(c.mnemonic);
        ASSERT_TRUE(gui_test::pump_until([&] { return !boxes.boxes.empty(); }, 5000));
        EXPECT_EQ(boxes.boxes[0].text.rfind(c.told, 0), 0u) << boxes.boxes[0].text;
        EXPECT_EQ(boxes.boxes.size(), 1u);
    }
}
