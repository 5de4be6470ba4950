// Opening the menu bar's Measures menu from the tracks window, with the keyboard as a
// user does: the song's measures window comes forward and the menu's items answer.
#include "app/ui/CMainApp.h"
#include "app/ui/CMainFrame.h"
#include "ui/command_ids.h"
#include "base/CFilePath.h"
#include "base/program_folder.h"
#include "document/ui/CVorbelDoc.h"
#include "gui_test_support.h"
#include "views/measures/CMeasuresView.h"
#include "views/measures/measures_command_ids.h"
#include "views/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

TEST(MenuOpen, TheMeasuresMenuBringsTheSongsMeasuresWindowAndItsItemsAnswer) {
    CMainApp& app = wxGetApp();
    CVorbelDoc* doc = app.new_empty_song();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(dynamic_cast<CTracksView*>(app.get_active_view()), nullptr);
    g_main_frame->Raise();
    gui_test::pump_events(50);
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
    gui_test::pump_events(20);
}

// Help > View Readme is offered and has a file to show beside the program.
TEST(HelpMenu, ViewReadmeHasAShippedFile) {
    EXPECT_TRUE(gui_test::menu_bar_item(menu_id(cmd::HELP_VIEW_README)).enabled);
    EXPECT_TRUE(file_exists(get_program_folder() + "Readme.txt")) << get_program_folder();
}
