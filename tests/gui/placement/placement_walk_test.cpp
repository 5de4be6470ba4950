// Every dialog, file dialog, message box and help viewer that the main window's menus
// open, each the first time in this run, opens centred over the window that asked for it
// and wholly on the screen; so does the help viewer over each of them that has a Help
// button. The walk prints every window and where it lay.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/view_window_commands.h"
#include "gui/base/command_ids.h"
#include "gui/measures/measures_command_ids.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include "gui_test_support.h"
#include "placement_check.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>
#include <wx/menu.h>

#include <set>

using namespace placement_test;

namespace {

// The commands the menu walk leaves to others: each opens a window in the main window's
// tabs, not a dialog (the style editor's and the Style Builder's walks open them), a
// menu (the Layouts menu is walked item by item below), the chord edit in the sheet, or
// has nothing to do in this song (a song not changed has nothing to save).
const std::set<int> NOT_DIALOGS = {cmd::STYLE_BUILDER, cmd::EDIT_CURRENT_BAND_STYLE, cmd::EDIT_TRACK_MUSICIAN,
                                   cmd::EDIT_PROGRESSION_STYLE, cmd::TRACK_LAYOUTS, cmd::FILE_SAVE_ALL,
                                   mcmd::EDIT_CHORD, mcmd::SNAP};
// Help menu items that open the help viewer though their names end in no dots.
const std::set<int> VIEWER_ITEMS = {cmd::HELP_TUTORIALS, cmd::HELP_TOPICS, cmd::HELP_INDEX,
                                    cmd::HELP_KEYBOARD_SHORTCUTS, cmd::HELP_VIEW_README};

bool opens_something(const wxMenuItem* item) {
    return item->GetItemLabelText().EndsWith("...") || VIEWER_ITEMS.count(command_id(item->GetId()));
}

// A new song with notes on a MIDI track, selected, and its tracks and chord sheet windows.
class PlacementWalk : public ::testing::Test {
protected:
    void SetUp() override {
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        CSongTrack& t = *doc->song().m_tracks.get_at(0);
        t.m_kind = TRACK_KIND_MIDI;
        t.m_name = "Piano";
        for (std::uint32_t c = 0; c < 8 * 480; c += 240) t.m_event_list.append_event(c, EV_NOTE_ON, 60, 100, 120);
        t.m_event_list.fix_end_of_track();
        doc->song().set_selection(0, 8 * 480 - 1, false, nullptr);
        gui_test::settle_song_windows(doc);
    }
    void TearDown() override {
        if (!doc) return;
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    // Every item of the menu that opens something, as the menu bar sends it, when enabled
    // and not walked before.
    void walk_menu(WALK& walk, std::set<int>& walked, wxMenu* menu, const std::string& path) {
        for (wxMenuItem* item : menu->GetMenuItems()) {
            const std::string name = path + " > " + item->GetItemLabelText().utf8_string();
            if (wxMenu* sub = item->GetSubMenu()) {
                walk_menu(walk, walked, sub, name);
                continue;
            }
            const int id = item->GetId();
            if (!opens_something(item) || NOT_DIALOGS.count(command_id(id)) || walked.count(id)) continue;
            if (!gui_test::menu_bar_item(id).enabled) continue;
            walked.insert(id);
            open_and_check(walk, name, [id] {
                wxCommandEvent choose(wxEVT_MENU, id);
                g_main_frame->ProcessWindowEvent(choose);
            }, g_main_frame);
        }
    }
    // The tracks window's Layouts menu, each item that opens something chosen from it.
    void walk_layouts_menu(WALK& walk) {
        auto* tracks = dynamic_cast<CTracksView*>(doc->find_tracks_view());
        activate(tracks);
        const auto open = [] {
            wxCommandEvent choose(wxEVT_MENU, menu_id(cmd::TRACK_LAYOUTS));
            g_main_frame->ProcessWindowEvent(choose);
        };
        for (const gui_test::SHOWN_ITEM& item : gui_test::use_popup(tracks->grid(), open).items)
            if (item.enabled && wxString::FromUTF8(item.label).EndsWith("..."))
                open_and_check(walk, "Tracks > Layouts... > " + item.label,
                               [&] { gui_test::use_popup(tracks->grid(), open, item.id); }, g_main_frame);
    }
    void activate(wxView* view) {
        static_cast<wxAuiMDIChildFrame*>(view->GetFrame())->Activate();
        gui_test::pump_until_idle();
    }

    CVorbelDoc* doc = nullptr;
};

}  // namespace

// One menu of the main window's menu bar a case, walked with the tracks window active,
// then with the chord sheet active (its own commands).
class MenuPlacementWalk : public PlacementWalk, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuPlacementWalk, EveryDialogOfTheMenu) {
    gui_test::RealDialogs real;
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    const int index = bar->FindMenu(GetParam());
    ASSERT_NE(index, wxNOT_FOUND);
    WALK walk;
    std::set<int> walked;
    for (wxView* view : {doc->find_tracks_view(), find_song_view(doc, wxGetApp().m_measures_template)}) {
        activate(view);
        walk_menu(walk, walked, bar->GetMenu(size_t(index)), GetParam());
    }
    if (std::string(GetParam()) == "Tracks") walk_layouts_menu(walk);
    walk.report(GetParam());
    EXPECT_GT(walk.windows, 0);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuPlacementWalk,
                         ::testing::Values("File", "Edit", "Tracks", "Transport", "Measures", "Styles", "Settings",
                                           "Window", "Help"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
