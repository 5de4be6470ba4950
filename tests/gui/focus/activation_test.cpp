// Every command that brings a window forward gives it the keyboard: the View
// accelerators and menu, the Window menu, a click on a window's tab and a window opened
// by a command; the keys typed next arrive there. Keys held with Ctrl or Alt in a grid
// are command keys: they switch windows and never start a cell edit.
#include "focus_support.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/controls/CInPlaceEdit.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/base/command_ids.h"
#include "gui/eventlist/CEventListEditView.h"
#include "gui/eventlist/CEventListGrid.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/pianoroll/CPianoRollView.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <wx/aui/auibook.h>
#include <wx/docview.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

using focus_test::WINDOW_KIND;

namespace {

const WINDOW_KIND& kind(const std::string& name) {
    for (const WINDOW_KIND& k : focus_test::window_kinds())
        if (k.name == name) return k;
    throw std::invalid_argument(name);
}

class Activation : public focus_test::SongWindows {
protected:
    void SetUp() override {
        SongWindows::SetUp();
        if (HasFatalFailure()) return;
        // As the program opens a song: the chord sheet tiled under the tracks, the
        // other windows as tabs beside the tracks. A click into each makes the cell the
        // keys go to current.
        arrange(view_of(kind("tracks")), view_of(kind("chord sheet")));
        // The chord voicing editor as a user left it, scrolled to its list of chord types:
        // keys never go to a control out of view.
        const WINDOW_KIND& voicings = kind("chord voicing editor");
        voicings.click_point(*view_of(voicings));
        for (const char* name : {"event list", "tracks"}) click_into(name);
    }
    void click_into(const std::string& name) {
        const WINDOW_KIND& k = kind(name);
        wxView* view = view_of(k);
        if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame())) frame->Activate();
        gui_test::display_caught_up();
        focus_test::click(k.clicked(*view), k.click_point(*view));
    }
    // The window came forward and the keys typed next arrived in it.
    void expect_keys_reach(const std::string& name, const std::string& how) {
        SCOPED_TRACE(how + " -> " + name);
        const WINDOW_KIND& k = kind(name);
        wxView* view = view_of(k);
        EXPECT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == view; }, 1000))
            << "the window did not come forward";
        // What coming forward queued (the style editor rebuilds a tree that waited) runs first.
        gui_test::pump_until_idle();
        const std::string arrived = k.type_keys(*view, ++m_visits);
        EXPECT_FALSE(arrived.empty()) << "the keys typed next did not arrive";
        if (!arrived.empty()) std::printf("focus after %s: %s\n", how.c_str(), arrived.c_str());
    }
    template <class VIEW>
    VIEW* find_view() const {
        for (wxView* v : doc->GetViewsVector())
            if (auto* found = dynamic_cast<VIEW*>(v)) return found;
        return nullptr;
    }
    static bool editing(const CGridViewBase& grid) { return grid.inplace_edit() && grid.inplace_edit()->is_open(); }
    CTracksGrid& tracks_grid() { return *static_cast<CTracksView*>(view_of(kind("tracks")))->grid(); }
    CEventListGrid& event_grid() { return *static_cast<CEventListEditView*>(view_of(kind("event list")))->grid(); }

    int m_visits = 0;
};

}  // namespace

// Each View accelerator, pressed while another window has the keyboard.
TEST_F(Activation, ViewAcceleratorsGiveTheWindowTheKeys) {
    struct ROW {
        int key;
        const char* from;
        const char* to;
    };
    const ROW rows[] = {{'2', "tracks", "chord sheet"},    {'1', "chord sheet", "tracks"},
                        {'3', "tracks", "style editor"},   {'4', "style editor", "chord voicing editor"},
                        {'E', "tracks", "event list"},     {'P', "tracks", "piano roll"},
                        {'2', "piano roll", "chord sheet"}, {'1', "event list", "tracks"}};
    for (const ROW& r : rows) {
        click_into(r.from);
        focus_test::key(r.key, wxMOD_CONTROL);
        expect_keys_reach(r.to, std::string("Ctrl+") + char(r.key) + " from the " + r.from);
    }
}

// View menu items chosen with the keyboard from the open menu.
TEST_F(Activation, ViewMenuItemsGiveTheWindowTheKeys) {
    const std::pair<int, const char*> rows[] = {{cmd::VIEW_MEASURES, "chord sheet"},
                                                {cmd::VIEW_STYLE_EDITOR, "style editor"},
                                                {cmd::VIEW_TRACKS, "tracks"}};
    click_into("tracks");
    for (const auto& [command, name] : rows) {
        const gui_test::SHOWN_MENU menu =
            gui_test::use_popup(g_main_frame, [] { wxUIActionSimulator().Char('v', wxMOD_ALT); }, menu_id(command));
        ASSERT_TRUE(menu.shown) << name;
        expect_keys_reach(name, "View menu");
    }
}

// A click on a window's tab.
TEST_F(Activation, ATabsClickGivesTheWindowTheKeys) {
    wxAuiNotebook* notebook = g_main_frame->GetNotebook();
    for (const char* name : {"event list", "style editor", "piano roll", "tracks"}) {
        wxAuiTabCtrl* tabs = nullptr;
        int index = -1;
        ASSERT_TRUE(notebook->FindTab(view_of(kind(name))->GetFrame(), &tabs, &index)) << name;
        click_into("chord sheet");
        tabs->MakeTabVisible(index, tabs);   // as the strip's arrows do
        gui_test::redrawn(tabs);             // the strip places its tabs as it paints
        const wxRect tab = tabs->GetPage(size_t(index)).rect;
        ASSERT_FALSE(tab.IsEmpty()) << name;
        focus_test::click(tabs, wxPoint(tab.x + 12, tab.y + tab.height / 2));
        expect_keys_reach(name, "a click on its tab");
    }
}

// A window that a command opens anew.
TEST_F(Activation, AWindowOpenedByACommandTakesTheKeys) {
    for (const char* name : {"piano roll", "chord sheet"}) {
        view_of(kind(name))->GetFrame()->Close(true);
        gui_test::pump_until_idle();
    }
    click_into("tracks");
    focus_test::key('P', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::pump_until([&] { return (views[5] = find_view<CPianoRollView>()) != nullptr; }, 1000));
    expect_keys_reach("piano roll", "Ctrl+P opening a new piano roll");
    focus_test::key('2', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::pump_until([&] { return (views[1] = find_view<CMeasuresView>()) != nullptr; }, 1000));
    expect_keys_reach("chord sheet", "Ctrl+2 opening a new chord sheet");
}

// Ctrl+1 to Ctrl+4 in the event list switch windows; no key held with Ctrl or Alt opens
// an edit of a grid's cell or changes it.
TEST_F(Activation, KeysWithCtrlOrAltInAGridNeverEditACell) {
    CUndoManager& undo = *doc->get_undo_manager();
    const std::pair<int, const char*> switches[] = {
        {'1', "tracks"}, {'2', "chord sheet"}, {'3', "style editor"}, {'4', "chord voicing editor"}};
    for (const auto& [key, name] : switches) {
        click_into("event list");
        const int steps = undo.undo_count();
        focus_test::key(key, wxMOD_CONTROL);
        EXPECT_FALSE(editing(event_grid())) << "Ctrl+" << char(key) << " in the event list";
        EXPECT_EQ(undo.undo_count(), steps) << "Ctrl+" << char(key) << " in the event list";
        expect_keys_reach(name, std::string("Ctrl+") + char(key) + " in the event list");
    }
    // Keys no menu holds, with Ctrl or Alt, on a cell that digits and letters edit.
    struct GRID_ROW {
        const char* name;
        CGridViewBase* grid;
    };
    for (const GRID_ROW& g : {GRID_ROW{"event list", &event_grid()}, GRID_ROW{"tracks", &tracks_grid()}})
        for (const auto& [key, modifiers] : std::vector<std::pair<int, int>>{
                 {'7', wxMOD_CONTROL}, {'7', wxMOD_ALT}, {'9', wxMOD_CONTROL | wxMOD_SHIFT}, {'Q', wxMOD_ALT},
                 {WXK_RETURN, wxMOD_CONTROL}, {WXK_RETURN, wxMOD_ALT}}) {
            click_into(g.name);
            const int steps = undo.undo_count();
            focus_test::key(key, modifiers);
            EXPECT_FALSE(editing(*g.grid)) << g.name << ": key " << key << " with " << modifiers;
            EXPECT_EQ(undo.undo_count(), steps) << g.name << ": key " << key << " with " << modifiers;
            focus_test::key(WXK_ESCAPE);
        }
}
